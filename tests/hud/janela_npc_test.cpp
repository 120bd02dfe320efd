/*
 * Runs the NPC talk window against a real player state and quest engine, with a small item table
 * and one shop. Words go in through dizer, which logs the player's line and the NPC's answer and
 * returns the answer's data; some answers open the trade area and fill its grid. Purchases and
 * sales change the player state, whose change signal brings the gold line and the buttons up to
 * date. The delayed closing runs on frame time, so tests advance it with process_frame.
 */
#include "src/hud/janela_npc.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text_label.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

using eng::Dict;

namespace {

// Two ids share the name Gold Coin: 2148 and the older 201, and both count as gold. Sword is the
// one entry not marked stackable, so buying it needs a place of its own.
EstadoJogador::TabelaItens tabela() {
  EstadoJogador::TabelaItens t;
  auto pilha = [&](int id, const char* nome) { t[id] = Dict{{"name", nome}, {"stackable", true}}; };
  pilha(2148, "Gold Coin");
  pilha(201, "Gold Coin");
  pilha(2666, "Meat");
  pilha(2667, "Fish");
  t[2400] = Dict{{"name", "Sword"}, {"icon_color", "#c0c0c0"}};
  return t;
}

// Shops are keyed by the NPC's type written as text, so "200" serves abrir(200, ...). The first
// offer uses id 204 on purpose, since the window turns it into 2666.
Dict loja() {
  auto entrada = [](int id, int preco) { return eng::Variant(Dict{{"item_id", id}, {"price", preco}}); };
  Dict l;
  l.set("200", Dict{{"sells", eng::Array{entrada(204, 10), entrada(2400, 100)}},
                    {"buys", eng::Array{entrada(2667, 5)}}});
  return l;
}

// Member order matters: the state is built from itens and the quest engine from the state, so each
// must be declared after what it uses.
struct JanelaNpcTest : hud_test::HudFixture {
  EstadoJogador::TabelaItens itens = tabela();
  EstadoJogador estado{itens};
  MotorQuests motor{estado, VESK_SOURCE_DIR "/tests/quests/fixtures/quests.json"};
  JanelaNpc* janela = camada->make_child<JanelaNpc>();
  std::vector<std::tuple<std::string, std::string, bool>> falas;

  JanelaNpcTest() {
    estado.nick = "Tarin";
    // Drops the starting contents, so gold and item counts in the tests begin at zero.
    estado.mochila.clear();
    janela->setup(estado, motor, loja());
    // Keeps each spoken line as speaker, text and a flag that is true for the player's own words.
    janela->falou.connect([this](const std::string& q, const std::string& t, bool h) { falas.emplace_back(q, t, h); });
  }
  std::string log() const { return AcessoTeste::log(*janela)->get_parsed_text(); }
  // The last line of the log and the colour it was written in.
  std::pair<std::string, eng::Color> ultima() const {
    // Spans that hold only a line break are skipped, so the colour comes from the last span with
    // words in it.
    const auto& spans = AcessoTeste::log(*janela)->spans();
    auto s = std::find_if(spans.rbegin(), spans.rend(), [](const eng::TextSpan& x) { return x.text != "\n"; });
    // With no line break in the log, rfind gives npos, and adding one wraps to 0, so the whole
    // text is returned.
    const std::string t = log();
    return {t.substr(t.rfind('\n') + 1), s == spans.rend() ? eng::Color() : s->color};
  }
  // Fills the top level with full stacks of meat but one place for the given entry.
  void encher(eng::Dict ultima_entrada) {
    // Writes the backpack directly and leaves no free place; the last entry decides what can still
    // be stacked.
    estado.mochila.clear();
    for (int i = 0; i < EstadoJogador::MOCHILA_SLOTS - 1; ++i) estado.mochila.push_back(estado.entrada_nova(2666, 100));
    estado.mochila.push_back(ultima_entrada);
  }
  // Adds " off" to disabled buttons, so one comparison covers order, text and state.
  std::vector<std::string> textos_botoes() const {
    std::vector<std::string> r;
    for (auto* b : AcessoTeste::botoes(*janela)) r.push_back(b->text() + (b->disabled ? " off" : ""));
    return r;
  }
};

const eng::Color VERMELHO = eng::Color::from_hex("ff9d9d");

}  // namespace

TEST_F(JanelaNpcTest, OpeningGreetsAndLogsBothSides) {
  janela->abrir(200, "Ozu", nullptr);
  EXPECT_TRUE(janela->aberta());
  EXPECT_EQ(AcessoTeste::titulo(*janela)->text(), "Ozu");
  // abrir says "hi" for the player by itself, which is why two lines are logged before any dizer.
  EXPECT_EQ(log(), "Voce: hi\nOzu: Ola, Tarin! Bem-vindo a loja.");
  ASSERT_EQ(falas.size(), 2u);
  EXPECT_EQ(falas[0], std::make_tuple(std::string("Voce"), std::string("hi"), true));
  EXPECT_EQ(std::get<2>(falas[1]), false);
  EXPECT_FALSE(AcessoTeste::trade(*janela)->visible());
  // A blank word logs nothing and answers nothing.
  EXPECT_TRUE(janela->dizer("   ").empty());
  EXPECT_EQ(falas.size(), 2u);
}

TEST_F(JanelaNpcTest, TypedMarkupAndNamesShowAsTyped) {
  janela->abrir(200, "Ozu [b]", nullptr);
  janela->dizer("[color=#ff0000]x[/color]");
  // The tags must appear literally in the parsed text; if they were read as markup, they would
  // vanish from it.
  EXPECT_NE(log().find("Voce: [color=#ff0000]x[/color]\n"), std::string::npos) << log();
  EXPECT_NE(log().find("Ozu [b]: Hm?"), std::string::npos) << log();
}

TEST_F(JanelaNpcTest, ExactPriceSpendsOldCoinsFirst) {
  estado.adicionar(201, 30);
  estado.adicionar(2148, 70);
  janela->abrir(200, "Ozu", nullptr);
  // 30 old coins and 70 new ones make exactly 100, so the purchase must combine both kinds and
  // leave nothing.
  EXPECT_TRUE(janela->comprar(2400, 100));
  EXPECT_EQ(estado.ouro(), 0);
  EXPECT_EQ(estado.contar(2400), 1);
  EXPECT_EQ(ultima().first, "Comprou Sword por 100 GP.");

  estado.adicionar(201, 5);
  estado.adicionar(2148, 10);
  // The price of 8 takes all 5 old coins first and then 3 of the 10 new ones, leaving 7.
  EXPECT_TRUE(janela->comprar(2666, 8));
  EXPECT_EQ(estado.contar(201), 0);
  EXPECT_EQ(estado.contar(2148), 7);
  // 7 coins do not cover 100: the purchase is refused and the coins stay as they were.
  EXPECT_FALSE(janela->comprar(2400, 100));
  EXPECT_EQ(ultima(), std::make_pair(std::string("Voce nao tem ouro suficiente."), VERMELHO));
  EXPECT_EQ(estado.contar(2148), 7);
}

TEST_F(JanelaNpcTest, AFullBackpackKeepsGoldAndItems) {
  struct Caso {
    const char* nome;
    eng::Dict ultima_entrada;
    bool compra;
    int item;
  };
  // Each case has enough gold or goods, so only room can fail. Paying 10 out of 50 coins leaves
  // 40, which still fill their place, so neither a sword nor more meat fits. Selling one meat
  // turns a stack of 100 into 99 and frees no place, while the coin stack is already full at 100.
  const Caso casos[] = {
      {"no room and none carried", estado.entrada_nova(2148, 50), true, 2400},
      {"carried stacks are full", estado.entrada_nova(2148, 50), true, 2666},
      {"sale coins find no room", estado.entrada_nova(2148, 100), false, 2666},
  };
  janela->abrir(200, "Ozu", nullptr);
  for (const Caso& c : casos) {
    encher(c.ultima_entrada);
    // Comparing the backpack as written JSON catches any change in order, count or entry, such as
    // a payment taken and not given back.
    const std::string antes = eng::json::write(estado.para_dict().get("mochila"));
    const bool ok = c.compra ? janela->comprar(c.item, 10) : janela->vender(c.item, 5);
    EXPECT_FALSE(ok) << c.nome;
    EXPECT_EQ(ultima(), std::make_pair(std::string("Sua mochila esta cheia."), VERMELHO)) << c.nome;
    EXPECT_EQ(eng::json::write(estado.para_dict().get("mochila")), antes) << c.nome;
  }
}

TEST_F(JanelaNpcTest, ShopGridFollowsGoldAndCountsAfterEachTrade) {
  estado.adicionar(2148, 12);
  janela->abrir(200, "Ozu", nullptr);
  janela->dizer("trade");
  ASSERT_TRUE(AcessoTeste::trade(*janela)->visible());
  EXPECT_EQ(AcessoTeste::lbl_ouro(*janela)->text(), "Seu ouro: 12 GP");
  // Shop id 204 is kept as 2666 (Meat); the sword costs more than the gold carried.
  EXPECT_EQ(janela->itens_loja("sells"), (std::vector<std::pair<int, int>>{{2666, 10}, {2400, 100}}));
  // With 12 gold the meat at 10 can be bought and the sword at 100 cannot; the fish button is off
  // because none is carried.
  EXPECT_EQ(textos_botoes(), (std::vector<std::string>{"Comprar", "Comprar off", "Vender (0) off"}));
  // Three offers at four cells a row give 12 children.
  EXPECT_EQ(AcessoTeste::grade(*janela)->child_count(), 12u);
  // No word is said to the NPC here: the grid must follow the state's own change signal.
  estado.adicionar(2667, 2);
  EXPECT_EQ(textos_botoes().back(), "Vender (2)");
  EXPECT_TRUE(janela->vender(2667, 5));
  // 12 + 5 = 17, and one fish of the two is left.
  EXPECT_EQ(AcessoTeste::lbl_ouro(*janela)->text(), "Seu ouro: 17 GP");
  EXPECT_EQ(textos_botoes().back(), "Vender (1)");
  EXPECT_EQ(ultima().first, "Vendeu Fish por 5 GP.");
  // Pressing a button rebuilds the grid that holds it without freeing it under its own press.
  ui->layout();
  // Buttons are fetched anew for each use, since a rebuild replaces them. Buying meat takes 17
  // down to 7.
  AcessoTeste::botoes(*janela)[0]->pressed.emit();
  EXPECT_EQ(estado.contar(2666), 1);
  EXPECT_EQ(AcessoTeste::lbl_ouro(*janela)->text(), "Seu ouro: 7 GP");
  tree.process_frame(0.016);
}

TEST_F(JanelaNpcTest, ByeClosesAfterTheDelayButNotAWindowReopened) {
  int fechadas = 0;
  janela->fechou.connect([&] { ++fechadas; });
  janela->abrir(200, "Ozu", nullptr);
  EXPECT_EQ(janela->dizer("bye").get_string("acao"), "bye");
  // The window is still open after 0.5 s and closed after 0.65 s, so the delay lies between the
  // two.
  tree.process_frame(0.5);
  EXPECT_TRUE(janela->aberta());
  tree.process_frame(0.15);
  EXPECT_FALSE(janela->aberta());
  EXPECT_EQ(fechadas, 1);

  janela->abrir(200, "Ozu", nullptr);
  janela->dizer("bye");
  tree.process_frame(0.3);
  // Reopening with another NPC while the closing is pending must cancel it: a full second passes
  // afterwards and the window stays open. It also sends no fechou, so the count remains 1.
  janela->abrir(204, "Bea", nullptr);
  tree.process_frame(0.5);
  tree.process_frame(0.5);
  EXPECT_TRUE(janela->aberta());
  EXPECT_EQ(fechadas, 1);
  janela->fechar();
  janela->fechar();  // already hidden: nothing more
  EXPECT_EQ(fechadas, 2);
}

TEST_F(JanelaNpcTest, SpellsAreAnsweredByTheSpellSystem) {
  int aprendidas = 0;
  // These hooks stand in for the spell system: only NPC type 200 teaches, and luz is on offer
  // until aprender has been called once.
  janela->magias.npc_ensina = [](int tipo) { return tipo == 200; };
  janela->magias.ensinaveis = [&] { return aprendidas ? std::vector<std::string>{} : std::vector<std::string>{"luz"}; };
  janela->magias.def = [](const std::string&) { return Dict{{"nome", "Luz"}, {"level", 8}, {"mana", 20}, {"preco", 0}}; };
  janela->magias.aprender = [&](const std::string&) {
    ++aprendidas;
    return std::string();
  };
  janela->abrir(204, "Bea", nullptr);
  // An NPC that does not teach still returns the spells action, but points elsewhere and keeps the
  // trade area closed.
  EXPECT_EQ(janela->dizer("spells").get_string("acao"), "spells");
  EXPECT_EQ(ultima().first, "Bea: Nao ensino magias. Procure Ostrevin no templo ou Ysmera na torre.");
  EXPECT_FALSE(AcessoTeste::trade(*janela)->visible());

  janela->abrir(200, "Ozu", nullptr);
  // The Portuguese word in capitals must work like "spells".
  janela->dizer("MAGIAS");
  EXPECT_EQ(ultima().first, "Ozu: Posso te ensinar: Luz.");
  ASSERT_TRUE(AcessoTeste::trade(*janela)->visible());
  EXPECT_EQ(AcessoTeste::lbl_ouro(*janela)->text(), "Seu ouro: 0 GP  |  Level 1");
  EXPECT_EQ(textos_botoes(), (std::vector<std::string>{"Aprender off"}));
  // The spell asks for level 8 and costs nothing, so the level alone kept the button off. The
  // field is written directly, hence the signal on the next line.
  estado.level = 8;
  estado.mudou.emit();
  ASSERT_EQ(textos_botoes(), (std::vector<std::string>{"Aprender"}));
  AcessoTeste::botoes(*janela)[0]->pressed.emit();
  EXPECT_EQ(ultima().first, "Voce aprendeu Luz! Use pela barra de atalhos (1-9).");
  estado.mudou.emit();
  EXPECT_TRUE(AcessoTeste::botoes(*janela).empty());
  janela->dizer("spells");
  EXPECT_EQ(ultima().first, "Ozu: Ja te ensinei tudo o que serve para a sua vocacao.");
}

TEST_F(JanelaNpcTest, TheOracleReportsTheChosenVocation) {
  std::vector<std::string> escolhas;
  janela->vocacao_escolhida.connect([&](const std::string& v) { escolhas.push_back(v); });
  estado.level = 8;
  janela->abrir(202, "Oraculo", nullptr);
  janela->dizer("paladin");
  // Comparing the whole list also proves that the choice was reported once and that opening the
  // window reported none.
  EXPECT_EQ(escolhas, (std::vector<std::string>{"paladin"}));
}

TEST_F(JanelaNpcTest, WindowSitsAtTheBottomCentreAndGrowsUpward) {
  janela->abrir(200, "Ozu", nullptr);
  ui->layout();
  const eng::Rect2 r = janela->global_rect();
  // A 600 px window centred on 1280 starts at (1280 - 600) / 2 = 340.
  EXPECT_EQ(r.position.x, 340.0f);
  EXPECT_EQ(r.size.x, 600.0f);
  EXPECT_EQ(r.position.y + r.size.y, 720.0f - 68.0f);
  const float sem_trade = r.size.y;
  janela->dizer("trade");
  ui->layout();
  // The trade area adds more than 150 px while the bottom edge stays at 652, so the top edge must
  // have moved up.
  EXPECT_GT(janela->global_rect().size.y, sem_trade + 150.0f);
  EXPECT_EQ(janela->global_rect().position.y + janela->global_rect().size.y, 652.0f);
  // Buttons that take no focus cannot pull the keyboard away from another control when clicked.
  for (auto* b : AcessoTeste::botoes(*janela)) EXPECT_EQ(b->focus_mode, eng::FocusMode::None);
}
