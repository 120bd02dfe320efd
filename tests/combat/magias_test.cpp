// The spell book: learning, the bar's entries, casting checks and effects, runes, the area
// facings and the bar's redraw.
#include <algorithm>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/scene/node3d.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/ataque_area.h"
#include "src/combat/magias.h"
#include "src/world/estado_jogador.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

constexpr int MAGO = 311;  // 80 HP, no weakness
constexpr int RATO = 309;  // weak to melee

// Keys deliberately out of alphabetical order: the book's own order is the bar's.
const char* const LIVRO = R"({
  "magias": {
    "zeta": {"nome": "Zeta", "curto": "Z", "tipo": "cura", "cura": [10, 10], "mana": 10, "recarga": 3},
    "cura_leve": {"nome": "Cura Leve", "curto": "Cura", "tipo": "cura", "cura": [20, 20], "mana": 20},
    "raio": {"nome": "Raio", "tipo": "alvo", "dano": [10, 10], "mana": 5, "elemento": "fogo",
             "vocacoes": ["sorcerer", "druid", "novato"]},
    "linha": {"nome": "Linha", "tipo": "area", "forma": "line", "tamanho": 3, "dano": [5, 5]},
    "cone": {"nome": "Cone", "tipo": "area", "forma": "cone", "tamanho": 2, "dano": [5, 5]},
    "caro": {"nome": "Caro", "tipo": "cura", "level": 8, "preco": 120, "cura": [1, 1]},
    "so_knight": {"nome": "Brado", "tipo": "cura", "vocacoes": ["knight"]},
    "lento": {"nome": "Lento", "tipo": "lento", "duracao": 4, "elemento": "gelo"},
    "pilar": {"nome": "Pilar", "tipo": "area_alvo", "forma": "line", "tamanho": 2, "dano": [7, 7], "fisico": true},
    "criar": {"nome": "Criar", "tipo": "conjurar", "item": 2544},
    "estranha": {"nome": "Estranha", "tipo": "xyz"}
  },
  "runas": {"cura_runa": {"nome": "Runa de Cura", "curto": "RC", "ml": 3, "tipo": "cura", "cura": [5, 5]}},
  "elementos": {"fogo": {"cor": "#ff0000", "som": "magia_fogo"}, "gelo": {"cor": "zz"}}
})";

// Puts a real Magias, AlvoCombate and EstadoJogador on the combat fixture and replaces the outward
// calls with recorders: area warnings go to avisos, spoken words to falas. Tests set direcao to
// turn the hero and read the creatures' lost health to see what a spell hit.
class MagiasTeste : public CombateTeste {
 protected:
  // Order matters here: item definitions are filled in before the player state receives the item
  // table, and the book is written to disk before Magias reads it in setup.
  void SetUp() override {
    CombateTeste::SetUp();
    com_heroi(O);
    heroi_vivo = false;  // the creatures stand still
    AcessoTeste::item_defs(mapa)[8704] = {{"name", "Health Potion"}, {"stackable", true}, {"heal", 50}, {"weight", 2}};
    AcessoTeste::item_defs(mapa)[202] = {{"name", "Mana Potion"}, {"stackable", true}, {"mana", 30}};
    AcessoTeste::item_defs(mapa)[203] = {{"name", "Strong Potion"}, {"stackable", true}, {"heal", 90}};
    AcessoTeste::item_defs(mapa)[250] = {{"name", "Runa de Cura"}, {"stackable", true}, {"runa", "cura_runa"}};
    AcessoTeste::item_defs(mapa)[251] = {{"name", "Pedra Lisa"}, {"stackable", true}, {"runa", "nenhuma"}};
    AcessoTeste::item_defs(mapa)[252] = {{"name", "Runa Velha"}, {"stackable", true}, {"runa", "cura_runa"}};
    AcessoTeste::item_defs(mapa)[2544] = {{"name", "Arrow"}, {"stackable", true}};
    AcessoTeste::item_defs(mapa)[2148] = {{"name", "Gold Coin"}, {"stackable", true}, {"weight", 0.1}};
    AcessoTeste::item_defs(mapa)[201] = {{"name", "Gold Coin"}, {"stackable", true}, {"weight", 0.1}};
    AcessoTeste::item_defs(mapa)[9999] = {{"name", "Idol"}};
    estado = std::make_unique<EstadoJogador>(mapa.tabela_itens());
    estado->level = 1;
    estado->magic_level = 0;
    estado->mana = estado->max_mana = 100;
    // Hurt but far from the maximum, so a heal shows up as a change in hp.
    estado->hp = 50;
    estado->max_hp = 150;
    ASSERT_TRUE(eng::files::write_text((raiz / "magias.json").string(), LIVRO));
    ui = arvore.root()->make_child<eng::Node>("Ui");
    auto* mundo_no = arvore.root()->make_child<eng::Node3D>("Mundo");
    alvo = arvore.root()->make_child<AlvoCombate>();
    alvo->setup(mapa, *bots, heroi_fig, &vista, ui, mundo_no, [this] { return heroi_tile; }, {});
    magias = arvore.root()->make_child<Magias>();
    Magias::Colaboradores c;
    c.estado = estado.get();
    c.bots = bots;
    c.alvo = alvo;
    c.mapa = &mapa;
    c.heroi = heroi_fig;
    c.heroi_grid = [this] { return heroi_tile; };
    c.ui = ui;
    c.rng = &rng;
    magias->setup(c, "res://magias.json");
    magias->tiles_area = [](const std::string& forma, int tam, eng::Vec2i o, eng::Vec2i dir, int gz) {
      return AtaqueArea::tiles(forma, tam, o, dir, nullptr, gz);
    };
    magias->aviso_area = [this](const std::vector<eng::Vec2i>& ts, int, eng::Color) { avisos.push_back(ts); };
    magias->direcao_heroi = [this] { return direcao; };
    magias->falar = [this](const std::string& t, float) { falas.push_back(t); };
  }
  // Writes straight into the known list, past the level, price and vocation checks of aprender. A
  // test can so give the hero a spell that its vocation may not cast, as raio for a knight.
  void saber(std::initializer_list<const char*> ids) {
    for (const char* id : ids) estado->magias.push_back(id);
  }
  int mago_em(eng::Vec3i t) {
    int i = criatura(MAGO, t);
    mob(i).parado_teste = true;
    return i;
  }
  // Damage taken since the creature was last at full health, so a test that casts repeatedly
  // either adds the blows up or restores hp in between.
  int perdeu(int i) { return mob(i).max_hp - mob(i).hp; }
  std::string texto_botao(int slot) { return AcessoTeste::botoes(*magias)[size_t(slot)]->text(); }

  VistaFalsa vista;
  eng::Pcg32 rng{5};
  std::unique_ptr<EstadoJogador> estado;
  eng::Node* ui = nullptr;
  AlvoCombate* alvo = nullptr;
  Magias* magias = nullptr;
  eng::Vec2i direcao{0, 1};
  std::vector<std::vector<eng::Vec2i>> avisos;
  std::vector<std::string> falas;
};

// Each case fails one check while satisfying or also failing later ones, which fixes the order:
// unknown spell, already known, vocation, level, price. Level 7 with 999 coins still hears about
// the level, and 119 coins are one short of 120.
TEST_F(MagiasTeste, LearningChecksInOrderAndPaysShopCoinsFirst) {
  estado->vocacao = "knight";
  struct Caso {
    const char* id;
    int level;
    int ouro;
    const char* resposta;
  };
  const Caso casos[] = {
      {"nada", 99, 999, "Nao conheco essa magia."},
      {"cura_leve", 1, 0, "Voce ja sabe Cura Leve."},
      {"raio", 99, 999, "Raio nao e para a sua vocacao."},
      {"caro", 7, 999, "Voce precisa do level 8 para aprender Caro."},
      {"caro", 8, 119, "Voce precisa de 120 GP."},
  };
  for (const Caso& k : casos) {
    estado->level = k.level;
    estado->mochila.clear();
    if (k.ouro) estado->adicionar(2148, k.ouro);
    EXPECT_EQ(magias->aprender(k.id), k.resposta) << k.id;
    // A refusal takes no coins.
    EXPECT_EQ(estado->ouro(), k.ouro) << k.id;
  }
  // The list keeps the book's order and leaves out cura_leve, which the hero knows from the start,
  // and raio, which is not for knights.
  EXPECT_EQ(magias->ensinaveis(), (std::vector<std::string>{"zeta", "linha", "cone", "caro", "so_knight", "lento", "pilar",
                                                            "criar", "estranha"}));
  estado->mochila.clear();
  estado->adicionar(201, 50);
  estado->adicionar(2148, 100);
  estado->adicionar(2148, 100);
  int mudancas = 0;
  estado->mudou.connect([&] { ++mudancas; });
  // The price of 120 takes all 50 coins of item 201 first and the other 70 from the two stacks of
  // 2148, leaving 200 - 70 = 130.
  EXPECT_EQ(magias->aprender("caro"), "");
  EXPECT_EQ(estado->contar(201), 0);
  EXPECT_EQ(estado->contar(2148), 130);
  EXPECT_TRUE(magias->sabe("caro"));
  EXPECT_GT(mudancas, 0);
}

// Five spells, two potions and three runes make ten candidates for nine slots. The items are added
// in another order than the expected one, so the bar's order cannot come from the backpack: 8704
// precedes 203, and rune 250 precedes 251 although 252 was put in first.
TEST_F(MagiasTeste, BarTakesClassSpellsThenBookThenPotionsThenRunesUpToNine) {
  estado->vocacao = "knight";  // its class list starts with golpe_giratorio, not in this book
  saber({"so_knight", "zeta", "linha", "cone", "raio"});
  estado->adicionar(203, 2);
  estado->adicionar(8704, 3);
  estado->adicionar(252, 1);
  estado->adicionar(250, 4);
  estado->adicionar(251, 1);
  const std::vector<Atalho> a = magias->atalhos();
  using T = Atalho::Tipo;
  // cura_leve comes first from the class list; raio does not serve a knight; the third rune is cut.
  EXPECT_EQ(a, (std::vector<Atalho>{{T::magia, "cura_leve", 0}, {T::magia, "zeta", 0}, {T::magia, "linha", 0},
                                    {T::magia, "cone", 0}, {T::magia, "so_knight", 0}, {T::item, "", 8704},
                                    {T::item, "", 203}, {T::runa, "", 250}, {T::runa, "", 251}}));
  AcessoTeste::redesenhar_barra(*magias);
  EXPECT_EQ(texto_botao(0), "[1]\nCura\n20 mana");
  EXPECT_EQ(texto_botao(4), "[5]\nBrado\n0 mana");  // no "curto": the name
  // Potion buttons carry a short caption and the amount held, not the item's name.
  EXPECT_EQ(texto_botao(5), "[6]\nVida\nx3");
  EXPECT_EQ(texto_botao(7), "[8]\nRC\nx4");
  // This item names a rune that the book does not have, so the button falls back on the item's own
  // name.
  EXPECT_EQ(texto_botao(8), "[9]\nPedra Lisa\nx1");
  estado->mochila.clear();
  AcessoTeste::redesenhar_barra(*magias);
  // An empty slot shows its bare number without brackets, and is disabled and faded.
  EXPECT_EQ(texto_botao(8), "9");
  EXPECT_TRUE(AcessoTeste::botoes(*magias)[8]->disabled);
  EXPECT_FLOAT_EQ(AcessoTeste::botoes(*magias)[8]->modulate.a, 0.45f);
}

// Several cases break two rules at once to show which answer wins. Raio with no mana and a running
// recharge is refused for the vocation, and zeta in the same state for the recharge; mana is
// checked after both, where 9 falls one short of 10. A spell in the book but not learnt gets the
// same answer as one that does not exist.
TEST_F(MagiasTeste, CastRefusalsComeInOrderAndSpendNothing) {
  estado->vocacao = "knight";
  saber({"raio", "zeta"});
  struct Caso {
    const char* id;
    int mana;
    double gcd;
    const char* resposta;
  };
  const Caso casos[] = {
      {"nada", 100, 0.0, "Voce nao sabe essa magia."},
      {"caro", 100, 0.0, "Voce nao sabe essa magia."},
      {"raio", 0, 0.5, "Sua vocacao nao usa Raio."},
      {"zeta", 0, 0.5, "Aguarde 0.5 s."},
      {"zeta", 9, 0.0, "Mana insuficiente."},
  };
  for (const Caso& k : casos) {
    estado->mana = k.mana;
    AcessoTeste::gcd(*magias) = k.gcd;
    EXPECT_EQ(magias->lancar(k.id), k.resposta) << k.id;
    EXPECT_EQ(estado->mana, k.mana);
    EXPECT_DOUBLE_EQ(AcessoTeste::gcd(*magias), k.gcd);
    EXPECT_EQ(magias->lancadas, 0);
  }
  // A novato may use raio, and recharge and mana are now in order, so what remains to refuse the
  // cast is the target.
  estado->vocacao = "novato";
  AcessoTeste::gcd(*magias) = 0.0;
  estado->mana = 100;
  // A target spell without a target, then with one 6 tiles away and no "alcance".
  EXPECT_EQ(magias->lancar("raio"), "Marque um alvo primeiro (clique no monstro).");
  const int m = mago_em(O + eng::Vec3i(6, 0, 0));
  alvo->marcar(m);
  EXPECT_EQ(magias->lancar("raio"), "O alvo esta longe demais.");
  EXPECT_EQ(estado->mana, 100);
  EXPECT_EQ(perdeu(m), 0);
  // A cast refused for its target must not start the spell's recharge either.
  EXPECT_EQ(magias->recarga("raio"), 0.0);
}

// Two timers run after a cast: the spell's own recharge, 3 s for zeta, and a shared one of 1 s
// that holds back the other spells. After 1.0 s the shared one is over, so cura_leve passes while
// zeta still has 2.0 s to wait.
TEST_F(MagiasTeste, CooldownsAfterCastAndHealAtFullHp) {
  saber({"zeta"});
  estado->hp = estado->max_hp;
  // Healing at full health is no refusal: the cast goes through, costs its 10 mana and counts.
  EXPECT_EQ(magias->lancar("zeta"), "");
  EXPECT_EQ(estado->mana, 90);
  EXPECT_EQ(estado->hp, estado->max_hp);
  EXPECT_EQ(magias->lancadas, 1);
  EXPECT_EQ(falas, std::vector<std::string>{"Zeta"});
  EXPECT_EQ(magias->lancar("zeta"), "Aguarde 3.0 s.");
  EXPECT_EQ(magias->lancar("cura_leve"), "Aguarde 1.0 s.");
  AcessoTeste::processar(*magias, 1.0);
  EXPECT_EQ(magias->lancar("zeta"), "Aguarde 2.0 s.");
  EXPECT_EQ(magias->lancar("cura_leve"), "");
}

TEST_F(MagiasTeste, PowerScalesRollsAndRounds) {
  struct Caso {
    const char* voc;
    int level, ml;
    int cura;
  };
  // Power 1 + 0.03 level + 0.12 ml; the druid heals 1.3 times the rounded roll.
  const Caso casos[] = {{"novato", 1, 0, 21}, {"novato", 10, 5, 38}, {"druid", 10, 5, 49}, {"sorcerer", 20, 10, 56}};
  // The book's roll is fixed at 20, leaving the power as the one variable. Level 1 gives 20 * 1.03
  // = 20.6, so 21; level 10 with magic level 5 gives 20 * 1.9 = 38, and the druid's 38 * 1.3 =
  // 49.4 becomes 49. Level 20 with magic level 10 gives 20 * 2.8 = 56.
  for (const Caso& k : casos) {
    estado->vocacao = k.voc;
    estado->level = k.level;
    estado->magic_level = k.ml;
    // From 1 HP even the largest heal ends at 57, well under the maximum of 150, so no cap hides a
    // wrong amount.
    estado->hp = 1;
    estado->mana = 100;
    AcessoTeste::gcd(*magias) = 0.0;
    AcessoTeste::cd(*magias).clear();
    ASSERT_EQ(magias->lancar("cura_leve"), "") << k.voc;
    EXPECT_EQ(estado->hp, 1 + k.cura) << k.voc << " " << k.level;
  }
}

// The target stands two tiles to the hero's right, the rat right behind it and a second mage
// beside it. One physical line thus shows the damage on the target, the weakness bonus on the rat
// and the miss on the neighbour.
TEST_F(MagiasTeste, EffectsByType) {
  estado->vocacao = "novato";
  saber({"raio", "lento", "pilar", "criar", "estranha"});
  const int alvo_mob = mago_em(O + eng::Vec3i(2, 0, 0));
  const int atras = criatura(RATO, O + eng::Vec3i(3, 0, 0));
  mob(atras).parado_teste = true;
  const int lado = mago_em(O + eng::Vec3i(2, 1, 0));
  alvo->marcar(alvo_mob);
  // Clears both the shared timer and the spells' own, so each answer below comes from the spell's
  // effect and not from the cast before it.
  auto lancar = [&](const char* id) {
    AcessoTeste::gcd(*magias) = 0.0;
    AcessoTeste::cd(*magias).clear();
    return magias->lancar(id);
  };
  EXPECT_EQ(lancar("raio"), "");
  EXPECT_EQ(perdeu(alvo_mob), 10);
  EXPECT_EQ(lancar("lento"), "");
  EXPECT_DOUBLE_EQ(mob(alvo_mob).lento_t, 4.0);
  EXPECT_EQ(perdeu(alvo_mob), 10);
  // A physical area around the target: the target, the tiles beyond it, melee on the rat.
  EXPECT_EQ(lancar("pilar"), "");
  // A physical spell scales with the weapon skill instead of the magic power. With a skill of 10,
  // for example, 7 * 1.25 = 8.75 rounds to 9. The rat's 1.5 is applied to this rounded value, 13.5
  // becoming 14, so rounding once at the end could give another number.
  const int base = int(std::lround(7 * (1.0 + 0.05 + 0.02 * estado->skill(estado->skill_da_arma()))));
  EXPECT_EQ(perdeu(alvo_mob), 10 + base);
  EXPECT_EQ(perdeu(atras), int(std::lround(base * 1.5)));
  EXPECT_EQ(perdeu(lado), 0);
  ASSERT_EQ(avisos.size(), 1u);
  // The line runs from the hero through the target: direcao still points to (0, 1), yet the tiles
  // extend along x. The two tiles beyond come first and the target's own tile last.
  EXPECT_EQ(avisos[0], (std::vector<eng::Vec2i>{{O.x + 3, O.y}, {O.x + 4, O.y}, {O.x + 2, O.y}}));
  EXPECT_EQ(lancar("criar"), "");
  EXPECT_EQ(estado->contar(2544), 1);
  // Every slot gets an idol, which does not stack. With the arrow then removed, the conjured item
  // finds neither a free slot nor a stack to join.
  for (int i = 0; i < EstadoJogador::MOCHILA_SLOTS; ++i) estado->mochila.push_back(estado->entrada_nova(9999, 1));
  estado->mochila.erase_at(0);  // the arrow goes: nothing to top up
  EXPECT_EQ(lancar("criar"), "Sua mochila esta cheia.");
  EXPECT_EQ(lancar("estranha"), "Magia desconhecida.");
  // Raio, lento, pilar and criar count as cast; the full backpack and the unknown type do not.
  EXPECT_EQ(magias->lancadas, 4);
}

// Surrounds the hero with a still creature on each of the 48 tiles within three steps, so a cast
// is checked for the tiles it must miss as well as those it must hit. The expected shape is worked
// out here from the offsets, apart from the game's own tile code.
TEST_F(MagiasTeste, LineAndConeHitTheTilesInFrontInEveryFacing) {
  estado->vocacao = "novato";
  saber({"linha", "cone"});
  // Maps each offset from the hero to the index of the creature standing there.
  std::map<std::pair<int, int>, int> em;
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy)
      if (dx || dy) em[{dx, dy}] = mago_em(O + eng::Vec3i(dx, dy, 0));
  const eng::Vec2i dirs[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (const char* spell : {"linha", "cone"}) {
    for (const eng::Vec2i d : dirs) {
      // Back to full health before each cast; otherwise a tile hit in an earlier facing would
      // still count as hit.
      for (auto& [k, i] : em) mob(i).hp = mob(i).max_hp;
      direcao = d;
      AcessoTeste::gcd(*magias) = 0.0;
      AcessoTeste::cd(*magias).clear();
      ASSERT_EQ(magias->lancar(spell), "");
      for (const auto& [k, i] : em) {
        const glm::vec2 v(k.first, k.second);
        const float frente = glm::dot(glm::normalize(v), glm::normalize(glm::vec2(d)));
        // A tile lies on the line when its offset equals the facing times its distance in steps.
        // Facing (1, 1), the offset (2, 2) is 2 * (1, 1) and is hit, while (2, 1) is not.
        const bool na_linha = std::string(spell) == "linha" && k.first == d.x * std::max(std::abs(k.first), std::abs(k.second)) &&
                              k.second == d.y * std::max(std::abs(k.first), std::abs(k.second));
        // The cone opens 45 degrees to either side. The cosine there is about 0.7071, so the limit
        // of 0.7 keeps the edge tiles in despite float rounding: facing (1, 0), the offset (1, 1)
        // is hit and (1, 2), at 0.447, is not.
        const bool no_cone = std::string(spell) == "cone" && std::max(std::abs(k.first), std::abs(k.second)) <= 2 &&
                             frente >= 0.7f;
        EXPECT_EQ(perdeu(i) > 0, na_linha || no_cone) << spell << " facing " << d.x << "," << d.y << " at " << k.first
                                                      << "," << k.second;
      }
    }
  }
}

// Yaw 0 faces (0, 1) and grows towards (1, 0). Each direction owns 45 degrees, so the border lies
// at 22.5: 22 stays on (0, 1) and 23 goes to (1, 1). On the negative side -112 is still nearer to
// -90 than to -135. Half turns of either sign agree, and 360 wraps to 0.
TEST(DirecaoGrade, YawGoesToTheNearestOfEightDirections) {
  const float g = float(M_PI / 180.0);
  const std::pair<float, eng::Vec2i> casos[] = {
      {0.0f, {0, 1}},       {22.0f * g, {0, 1}},   {23.0f * g, {1, 1}},    {25.0f * g, {1, 1}},
      {90.0f * g, {1, 0}},  {135.0f * g, {1, -1}}, {180.0f * g, {0, -1}},  {-180.0f * g, {0, -1}},
      {-90.0f * g, {-1, 0}}, {-44.0f * g, {-1, 1}}, {-112.0f * g, {-1, 0}}, {360.0f * g, {0, 1}}};
  for (const auto& [yaw, dir] : casos) EXPECT_EQ(Magias::direcao_grade(yaw), dir) << yaw / g;
}

// The shared timer runs from the start, so the first answer shows that magic level is asked before
// recharge.
TEST_F(MagiasTeste, RuneChecksMagicLevelBeforeRecharge) {
  estado->adicionar(250, 2);
  estado->adicionar(251, 1);
  AcessoTeste::gcd(*magias) = 0.5;
  EXPECT_EQ(magias->usar_runa(250), "Voce precisa de magic level 3 para usar Runa de Cura.");
  estado->magic_level = 3;
  EXPECT_EQ(magias->usar_runa(250), "Aguarde 0.5 s.");
  // Answered while the timer still runs: an item whose rune is not in the book is refused before
  // the recharge is looked at.
  EXPECT_EQ(magias->usar_runa(251), "Isso nao e uma runa.");
  // An empty answer is not proof of a cast. The count of one at the end belongs to rune 250 alone.
  EXPECT_EQ(magias->usar_runa(252), "");  // none held: nothing
  AcessoTeste::gcd(*magias) = 0.0;
  const int mana = estado->mana;
  // A rune is paid for with one item of its stack instead of mana. It starts the shared timer like
  // a spell but speaks no words.
  EXPECT_EQ(magias->usar_runa(250), "");
  EXPECT_EQ(estado->contar(250), 1);
  EXPECT_EQ(estado->mana, mana);
  EXPECT_DOUBLE_EQ(AcessoTeste::gcd(*magias), 1.0);
  EXPECT_EQ(magias->lancadas, 1);
  EXPECT_TRUE(falas.empty());
}

TEST_F(MagiasTeste, MissingOrDamagedBookIsNamedAndLeavesNoSpellsButPotionSlotsWork) {
  const std::string quebrado = (std::filesystem::temp_directory_path() / "vesk_magias_quebrado.json").string();
  // The text breaks off in the middle of an entry, so the file exists but cannot be parsed.
  ASSERT_TRUE(eng::files::write_text(quebrado, "{\"magias\": {\"cura_leve\": {\"nome\": "));
  for (const std::string& livro : {std::string("res://nao_existe.json"), quebrado}) {
    ::testing::internal::CaptureStderr();
    auto* sem = arvore.root()->make_child<Magias>();
    // Shares the fixture's collaborators, so the hero still knows cura_leve and the refusal below
    // comes from the book lacking it.
    sem->setup(magias->c, livro);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Magias] Falha ao ler " + livro + "\n");
    std::vector<int> usados;
    sem->usar_item_cb = [&](int id) { usados.push_back(id); };
    estado->adicionar(8704, 1);
    EXPECT_EQ(sem->lancar("cura_leve"), "Voce nao sabe essa magia.") << livro;
    // With no spells to show, the potion moves up to the first slot. Slot 5 is empty and using it
    // does nothing, which is why the callback has seen a single item.
    EXPECT_EQ(sem->usar_atalho(0), "");
    EXPECT_EQ(sem->usar_atalho(5), "");
    EXPECT_EQ(usados, std::vector<int>{8704}) << livro;
  }
}

// Taking one potion of five leaves the same shortcut in the same slot; what changes is the amount.
// The redraw must therefore react to counts too, yet leave the buttons alone on a frame where
// nothing has changed.
TEST_F(MagiasTeste, BarRedrawsWhenAPotionIsDrunkFromAStack) {
  estado->adicionar(8704, 5);
  arvore.process_frame(0.016);
  // Slot 0 belongs to cura_leve, so the potion stands second.
  EXPECT_EQ(texto_botao(1), "[2]\nVida\nx5");
  const int antes = magias->redesenhos;
  arvore.process_frame(0.016);
  EXPECT_EQ(magias->redesenhos, antes);  // nothing changed, nothing redrawn
  estado->remover(8704, 1);
  arvore.process_frame(0.016);
  EXPECT_EQ(texto_botao(1), "[2]\nVida\nx4");
}

}  // namespace
}  // namespace combate_teste
