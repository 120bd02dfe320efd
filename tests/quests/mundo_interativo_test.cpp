// Fields, readables and digging on the shipped island, and the items file on small fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/combat/registros_combate.h"
#include "src/quests/mundo_interativo.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/quests/acesso_teste.h"

namespace {

namespace fs = std::filesystem;

using Tipo = MundoInterativo::Linha;
// One console line as the hook received it. The colour kind is reached as Tipo because this struct
// uses the name Linha for itself.
struct Linha {
  std::string texto;
  Tipo cor;
};

// Runs the interactive world on the shipped map with its hooks tied to plain members, so a test
// moves the hero by assigning heroi and reads back what the world asked for.
class MundoTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
    auto quests = eng::json::read_object_file("res://data/quests.json");
    ASSERT_TRUE(quests);
    mundo.setup(mapa, &estado, quests->get_dict("buracos_pa"));
    auto& v = mundo.viz;
    // Hooks read the members when called, not when set, so a change in the middle of a test takes
    // effect on the next call.
    v.heroi_tile = [this] { return heroi; };
    v.console = [this](const std::string& t, Tipo c) { linhas.push_back({t, c}); };
    v.toast = [this](const std::string& t) { toasts.push_back(t); };
    v.morrer = [this](const std::string& c) { causa = c; };
    // The hero counts as walking while the route is not empty, so a test ends the walk by clearing
    // caminho.
    v.tem_caminho = [this] { return !caminho.empty(); };
    v.definir_caminho = [this](const std::vector<eng::Vec2i>& r) { caminho = r; };
    v.usar_tile = [this](eng::Vec3i t) { usado = t; };
  }

  // A fixture file under the build's scratch folder.
  std::string arquivo(const std::string& nome, const std::string& texto) {
    // Writing the same name again replaces the earlier file, so tests that need different contents
    // use different names.
    fs::path p = fs::temp_directory_path() / ("vesk_mundo_" + nome);
    eng::files::write_text(p.string(), texto);
    return p.string();
  }

  // The map and the state come before the world that is set up with them, so they are also
  // destroyed after it.
  MapaVesk mapa;
  EstadoJogador estado;
  MundoInterativo mundo;
  eng::Vec3i heroi{32097, 32219, 7};
  std::vector<Linha> linhas;
  std::vector<std::string> toasts;
  std::vector<eng::Vec2i> caminho;
  std::string causa;
  // Starts out equal to NENHUM, so a hook that was never called reads as no tile.
  eng::Vec3i usado{0, 0, -99};
};

// The ids argument is raw attribute text, which lets one helper write both single ids and ranges.
// The numbers are nested inside the field attribute, not beside it.
std::string item(const std::string& ids, const std::string& tipo, const std::string& numeros) {
  return "<item " + ids + " name=\"Campo\"><attribute key=\"type\" value=\"magicfield\"/>"
         "<attribute key=\"field\" value=\"" + tipo + "\">" + numeros + "</attribute></item>";
}
std::string num(const std::string& k, const std::string& v) {
  return "<attribute key=\"" + k + "\" value=\"" + v + "\"/>";
}

// Ranges are cut to 1 through 2000: -5 to 3 gives 1, 2, 3, and 1999 to the largest int gives just
// 1999 and 2000 without walking the rest. A reversed range gives nothing and an unknown field type
// is skipped. Item 70 has the same form as item 10 but follows the entry for 2001, and it is
// expected to be absent.
TEST_F(MundoTeste, ItemsFileRegistersFieldsByIdOrRangeBoundedAtBothEnds) {
  std::string xml = "<items>" + item("id=\"10\"", "fire", num("initdamage", "20")) +
                    item("fromid=\"20\" toid=\"22\"", "poison", num("damage", "9") + num("ticks", "1000")) +
                    item("fromid=\"1999\" toid=\"2147483647\"", "energy", num("initdamage", "5")) +
                    item("fromid=\"40\" toid=\"30\"", "fire", num("initdamage", "5")) +
                    item("fromid=\"-2147483647\" toid=\"-3\"", "fire", num("initdamage", "5")) +
                    item("fromid=\"-5\" toid=\"3\"", "fire", num("initdamage", "5")) +
                    item("id=\"50\"", "fire", num("Damage", "3") + num("damage", "7") + num("ticks", "2000")) +
                    item("id=\"60\"", "water", num("initdamage", "5")) +
                    item("id=\"2001\"", "fire", num("initdamage", "5")) +
                    item("id=\"70\"", "fire", num("initdamage", "5")) + "</items>";
  ASSERT_TRUE(mundo.carregar_itens(arquivo("ids.xml", xml)));
  std::vector<int64_t> ids;
  for (const auto& [id, d] : mundo.campos) ids.push_back(id);
  // Sorted so that the comparison does not depend on the order in which the table is walked.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3, 10, 20, 21, 22, 50, 1999, 2000}));
  EXPECT_EQ(mundo.campo_def(21).get_string("tipo"), "poison");
  EXPECT_EQ(mundo.campo_def(50).get_int("dano"), 7);  // keys compare in lower case, last one wins
  // Ticks are given in milliseconds and kept in seconds, so 2000 becomes 2.0.
  EXPECT_DOUBLE_EQ(mundo.campo_def(50).get_float("intervalo"), 2.0);
  EXPECT_TRUE(mundo.campo_def(60).empty());
}

// Damage without ticks has no rhythm to be dealt in, so it is stored as 0 and the field is
// described as embers. Too many digits stop at the largest int, and "1x2" reads as 12 because
// other characters are skipped.
TEST_F(MundoTeste, ItemsFileNumbersFromDigitsSaturateAndTicklessDamageIsHarmless) {
  std::string xml = "<items>" + item("id=\"1\"", "fire", num("damage", "10")) +
                    item("id=\"2\"", "fire", num("initdamage", "99999999999999999999")) +
                    item("id=\"3\"", "fire", num("initdamage", "1x2")) + "</items>";
  ASSERT_TRUE(mundo.carregar_itens(arquivo("num.xml", xml)));
  EXPECT_FALSE(mundo.campo_def(1).get_bool("fere"));
  EXPECT_EQ(mundo.campo_def(1).get_int("dano"), 0);
  EXPECT_EQ(mundo.descricao_campo(1), " E so brasa: nao queima.");
  EXPECT_EQ(mundo.campo_def(2).get_int("inicial"), 2147483647);
  EXPECT_EQ(mundo.campo_def(3).get_int("inicial"), 12);
  EXPECT_EQ(mundo.campo_def(3).get_int("count"), 1);
}

// An empty name stands for a path that does not exist. The other cases are files cut off midway
// and a JSON list where an object is expected.
TEST_F(MundoTeste, MissingOrDamagedFilesLeaveEmptyTables) {
  struct Caso {
    std::string nome, texto;
    bool itens;
  } casos[] = {
      {"", "", true},
      {"quebrado.xml", "<items><item id=\"1\">", true},
      {"", "", false},
      {"lista.json", "[1, 2]", false},
      {"quebrado.json", "{\"textos\": ", false},
  };
  for (const Caso& c : casos) {
    std::string p = c.nome.empty() ? (fs::temp_directory_path() / "vesk_mundo_nada").string()
                                   : arquivo(c.nome, c.texto);
    if (c.itens) {
      EXPECT_FALSE(mundo.carregar_itens(p)) << c.nome;
      // Setup has already filled this table from the shipped files, so finding it empty shows that
      // a failed load also discards the old contents.
      EXPECT_TRUE(mundo.campos.empty()) << c.nome;
    } else {
      EXPECT_FALSE(mundo.carregar_leitura(p)) << c.nome;
      EXPECT_TRUE(mundo.padrao.empty() && mundo.textos.empty()) << c.nome;
    }
  }
}

// Pins the values the later tests build on: 20 initial damage for fire, 30 for energy, and none
// for poison, whose 100 is spent over time. Embers carry no numbers at all.
TEST_F(MundoTeste, ShippedFieldsCarryTheirNumbersAndDescriptions) {
  struct Caso {
    int64_t id;
    std::string tipo;
    int inicial, dano, count;
    bool fere;
    std::string descricao;
  } casos[] = {
      {1492, "fire", 20, 10, 7, true, " Campo de fogo: tira 20 de vida ao pisar e deixa queimando (Burn)."},
      {1496, "poison", 0, 100, 1, true, " Campo de veneno: deixa envenenado (Poison)."},
      {1495, "energy", 30, 25, 1, true, " Campo de energia: tira 30 de vida ao pisar e deixa eletrizado (Energy)."},
      {1494, "fire", 0, 0, 1, false, " E so brasa: nao queima."},
      {1506, "fire", 0, 0, 1, false, " E so brasa: nao queima."},
  };
  for (const Caso& c : casos) {
    eng::Dict d = mundo.campo_def(c.id);
    EXPECT_EQ(d.get_string("tipo"), c.tipo) << c.id;
    EXPECT_EQ(d.get_int("inicial"), c.inicial) << c.id;
    EXPECT_EQ(d.get_int("dano"), c.dano) << c.id;
    EXPECT_EQ(d.get_int("count"), c.count) << c.id;
    EXPECT_EQ(d.get_bool("fere"), c.fere) << c.id;
    EXPECT_EQ(mundo.descricao_campo(c.id), c.descricao) << c.id;
  }
  EXPECT_NEAR(mundo.campo_def(1492).get_float("intervalo"), 10.0, 0.01);
  EXPECT_EQ(mundo.campo_def(1496).get_int("start"), 5);
  EXPECT_LE(mundo.campo_def(1496).get_float("intervalo"), 5.0);
  EXPECT_EQ(mundo.descricao_campo(1), "");
  // The map must know as many field definitions as the world does, since it is the map that finds
  // the field on a tile.
  EXPECT_EQ(mapa.campos_def.size(), mundo.campos.size());
  EXPECT_EQ(mapa.campo_no_tile(32183, 32209, 9), 1492);
  EXPECT_EQ(mapa.campo_no_tile(32061, 32077, 11), 1496);
  EXPECT_EQ(mapa.campo_no_tile(32116, 32056, 12), 1495);
}

// The duration is count times interval plus half a second: burn lasts 7 * 10 + 0.5 = 70.5, energy
// 10.5. Poison instead gets a very long time and a total of 100, so it ends when that total is
// used up.
TEST_F(MundoTeste, HeroOnFieldsLosesHpAndGetsTheConditions) {
  struct Caso {
    eng::Vec3i tile;
    int perda;
    std::string condicao;
    EstadoJogador::Condicao esperada;
    std::string primeira, segunda;
  } casos[] = {
      {{32183, 32209, 9}, 20, "burn", {7 * 10.0 + 0.5, 0, 10, 10.0, 0},
       "Voce perdeu 20 de vida por um campo de fogo.", "Voce esta queimando."},
      {{32061, 32077, 11}, 0, "poison", {9999.0, 0, 5, 4.0, 100},
       "Voce pisou num campo de veneno.", "Voce esta envenenado."},
      {{32116, 32056, 12}, 30, "energy", {1 * 10.0 + 0.5, 0, 25, 10.0, 0},
       "Voce perdeu 30 de vida por um campo de energia.", "Voce esta eletrizado."},
  };
  int nuvens = 0;
  mundo.viz.nuvem_veneno_heroi = [&] { ++nuvens; };
  // This hook takes over the loss of HP, so it has to lower the HP, write the damage line and
  // report whether the hero died.
  mundo.viz.dano_do_mundo = [&](int dano, const std::string& msg) {
    estado.hp -= dano;
    linhas.push_back({msg, Tipo::dano});
    return estado.hp <= 0;
  };
  for (const Caso& c : casos) {
    // Reset for each case, because exactly one condition and two lines are expected per step.
    estado.hp = estado.max_hp;
    estado.status.clear();
    linhas.clear();
    EXPECT_EQ(mundo.pisou_heroi(c.tile), c.perda) << c.condicao;
    EXPECT_EQ(estado.hp, estado.max_hp - c.perda) << c.condicao;
    ASSERT_EQ(estado.status.size(), 1u) << c.condicao;
    const auto& [nome, cond] = estado.status.front();
    EXPECT_EQ(nome, c.condicao);
    EXPECT_NEAR(cond.t, c.esperada.t, 1e-6) << c.condicao;
    EXPECT_EQ(cond.dano, c.esperada.dano) << c.condicao;
    EXPECT_NEAR(cond.intervalo, c.esperada.intervalo, 1e-6) << c.condicao;
    EXPECT_EQ(cond.total, c.esperada.total) << c.condicao;
    ASSERT_EQ(linhas.size(), 2u) << c.condicao;
    EXPECT_EQ(linhas[0].texto, c.primeira);
    EXPECT_EQ(linhas[0].cor, Tipo::dano);
    EXPECT_EQ(linhas[1].texto, c.segunda);
    EXPECT_EQ(linhas[1].cor, Tipo::aviso);
  }
  // Of the three fields only the poison one asks for the cloud.
  EXPECT_EQ(nuvens, 1);
  EXPECT_EQ(mundo.stats["pisadas"], 3);
  // 20 from fire, none from poison and 30 from energy.
  EXPECT_EQ(mundo.stats["dano_heroi"], 50);
}

TEST_F(MundoTeste, PoisonTicksAtLeastOneAndEndsWhenItsBudgetIsSpent) {
  // Plenty of HP, so that the hero's death cannot end the poison before its total is spent.
  estado.hp = 10000;
  estado.max_hp = 10000;
  mundo.pisou_heroi({32061, 32077, 11});
  int perdido = 0;
  // Each pass covers one 4 second interval. At one damage or more per tick, 100 passes are enough,
  // so the limit of 200 only keeps a poison that does not end from hanging the test.
  for (int i = 0; i < 200 && estado.tem_status("poison"); ++i) {
    for (const auto& [nome, dano] : estado.tick_status(4.0)) perdido += dano;
  }
  EXPECT_FALSE(estado.tem_status("poison"));
  EXPECT_EQ(perdido, 100);
}

// The step returns the field's full 20 although only 15 HP were left, and the HP stops at 0. Death
// comes before the condition, so no burning line is written.
TEST_F(MundoTeste, LethalFieldEndsInDeathWithoutConditionLineAndDeadHeroIsLeftAlone) {
  estado.hp = 15;
  EXPECT_EQ(mundo.pisou_heroi({32183, 32209, 9}), 20);
  EXPECT_EQ(estado.hp, 0);
  EXPECT_EQ(causa, "campo de fogo");
  for (const Linha& l : linhas) EXPECT_NE(l.texto, "Voce esta queimando.");
  int pisadas = mundo.stats["pisadas"];
  // A hero already at 0 HP is ignored: no damage, and the step is not counted.
  EXPECT_EQ(mundo.pisou_heroi({32183, 32209, 9}), 0);
  EXPECT_EQ(mundo.stats["pisadas"], pisadas);
}

// A burning field is placed on a protected tile near the temple. Neither the hero nor a simulated
// player loses HP there, and the step does not enter the statistics.
TEST_F(MundoTeste, FieldsDoNothingInProtectedZonesAndOnHarmlessFields) {
  eng::Vec3i templo = mapa.find_nearest_walkable(mapa.spawn_temple, 8);
  ASSERT_TRUE(mapa.is_protected_zone(templo.x, templo.y, templo.z));
  ASSERT_TRUE(mapa.add_tile_item_admin(templo.x, templo.y, templo.z, 1492));
  BotJogador bp;
  bp.grid = templo;
  bp.hp = bp.max_hp = 100;
  EXPECT_EQ(mundo.pisou_heroi(templo), 0);
  mundo.bot_pisou(bp);
  EXPECT_EQ(bp.hp, 100);
  EXPECT_EQ(estado.hp, estado.max_hp);
  EXPECT_TRUE(estado.status.empty());
  EXPECT_EQ(mundo.stats["pisadas"], 0);
}

// Simulated players get no lasting condition checked here, just one loss: the initial damage, or
// the tick damage when there is no initial one. That is why poison takes 100 at once.
TEST_F(MundoTeste, SimulatedPlayersTakeInitialOrTickDamageDownToZeroOnly) {
  struct Caso {
    eng::Vec3i tile;
    int hp, depois;
  } casos[] = {
      {{32183, 32209, 9}, 100, 80},
      {{32061, 32077, 11}, 100, 0},
      {{32116, 32056, 12}, 10, 0},
      {{32116, 32056, 12}, 0, 0},
  };
  int feridos = 0;
  for (const Caso& c : casos) {
    BotJogador bp;
    bp.grid = c.tile;
    bp.hp = c.hp;
    bp.max_hp = 140;
    mundo.bot_pisou(bp);
    EXPECT_EQ(bp.hp, c.depois) << c.tile.z << " " << c.hp;
    // The player already at 0 HP is not counted, which leaves three of the four cases.
    if (c.hp > 0) ++feridos;
  }
  EXPECT_EQ(mundo.stats["bots_feridos"], feridos);
  EXPECT_EQ(mundo.stats["dano_bots"], 20 + 100 + 30);  // the damage dealt, not the HP left
}

TEST_F(MundoTeste, EveryPositionTextLiesOnAReadableItem) {
  // Without this check an empty table would let the loop below pass without testing anything.
  ASSERT_FALSE(mundo.textos.empty());
  for (const auto& [chave, texto] : mundo.textos) {
    eng::Vec3i t;
    // Keys have the form x,y,z. A malformed key stops the test here before a half-filled position
    // is used.
    ASSERT_EQ(std::sscanf(chave.c_str(), "%d,%d,%d", &t.x, &t.y, &t.z), 3) << chave;
    EXPECT_NE(mundo.legivel_em(t), 0) << chave;
    EXPECT_EQ(mundo.texto_em(t), texto) << chave;  // the position text beats the default
  }
}

// The hero starts 11 tiles away in x and 12 in y, yet the sign is read at once without walking.
// The window keeps the line breaks, while the console gets the text as a single line.
TEST_F(MundoTeste, SignIsReadFromTheTempleAndTheConsoleLineJoinsItsLines) {
  eng::Vec3i placa{32108, 32207, 7};
  std::string texto = mundo.ler(placa);
  EXPECT_NE(texto.find("Loja do Ozu"), std::string::npos);
  EXPECT_EQ(mundo.ultimo_texto, texto);
  EXPECT_TRUE(mundo.leitura_aberta());
  EXPECT_EQ(mundo.stats["leituras"], 1);
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.back().texto.find('\n'), std::string::npos);
  EXPECT_EQ(linhas.back().cor, Tipo::olhar);
  mundo.fechar_leitura();
  EXPECT_FALSE(mundo.leitura_aberta());
}

// A book out of reach returns an empty text, is remembered as pending and gives the hero a route.
// It is read only if the hero arrives in under 15 seconds and on the right floor.
TEST_F(MundoTeste, FarBookSendsTheHeroWalkingAndIsReadOnArrivalUnlessItExpires) {
  eng::Vec3i livro{32070, 32224, 7};
  eng::Vec3i ao_lado = mapa.find_nearest_walkable(livro, 1);
  struct Caso {
    std::string nome;
    double espera;
    eng::Vec3i chegada;
    bool lido;
  } casos[] = {
      {"chega", 1.0, ao_lado, true},
      {"expira", 15.0, ao_lado, false},
      {"muda de andar", 1.0, {ao_lado.x, ao_lado.y, 6}, false},
  };
  for (const Caso& c : casos) {
    heroi = {ao_lado.x + 4, ao_lado.y, 7};
    // Moves the start onto a walkable tile, since the one four steps to the side might be blocked.
    heroi = mapa.find_nearest_walkable(heroi, 3);
    mundo.ultimo_texto.clear();
    caminho.clear();
    EXPECT_EQ(mundo.ler(livro), "") << c.nome;
    EXPECT_EQ(AcessoTeste::pendente(mundo), livro) << c.nome;
    EXPECT_FALSE(caminho.empty()) << c.nome;
    // Time passes while the route still exists. The hero is then put at the arrival tile and the
    // last 0.1 completes the waiting time, reaching the limit of 15 in the second case.
    mundo.tick(c.espera - 0.1);
    heroi = c.chegada;
    caminho.clear();
    mundo.tick(0.1);
    EXPECT_EQ(mundo.ultimo_texto.rfind("Cronicas de Brannholm", 0) == 0, c.lido) << c.nome;
    // The pending book is forgotten in every outcome, so it cannot open later by surprise.
    EXPECT_EQ(AcessoTeste::pendente(mundo), MundoInterativo::NENHUM) << c.nome;
  }
}

// Adds a pile that exists on the shipped map. Its ground is 468 while closed and 469 once dug
// open.
class CavarTeste : public MundoTeste {
 protected:
  eng::Vec3i pilha{32166, 32216, 8};
};

// Three refusals are checked: no shovel, no walkable floor below, and no pile at all, which gives
// an empty text. None may change the ground or record an open hole.
TEST_F(CavarTeste, RefusalsLeaveThePile) {
  heroi = {pilha.x + 1, pilha.y, 8};
  EXPECT_EQ(mundo.cavar(pilha),
            "Um monte de pedras soltas tampa um buraco. Voce precisa de uma pa (Shovel) para cavar.");
  // The second call gives the same refusal as the first, so the comparison holds whichever side is
  // evaluated first.
  EXPECT_EQ(mundo.ultima_pa, mundo.cavar(pilha));
  EXPECT_EQ(mapa.ground_id(pilha.x, pilha.y, pilha.z), 468);
  estado.adicionar(2554);
  ASSERT_TRUE(mundo.tem_pa());
  // A pile laid where the floor below holds nothing to walk on.
  eng::Vec3i rocha{32097, 32219, 7};
  // Floors count downwards, so z + 1 is the one a hole would lead to.
  ASSERT_FALSE(mapa.is_walkable(rocha.x, rocha.y, rocha.z + 1));
  ASSERT_TRUE(mapa.set_tile_ground_admin(rocha.x, rocha.y, rocha.z, 468));
  EXPECT_EQ(mundo.cavar(rocha), "O chao embaixo e rocha pura. Nao da para cavar aqui.");
  EXPECT_EQ(mapa.ground_id(rocha.x, rocha.y, rocha.z), 468);
  EXPECT_EQ(mundo.cavar({1, 1, 7}), "");
  EXPECT_TRUE(mundo.abertos.empty());
}

// An opened hole closes after 60 seconds, but never while the hero stands on it.
TEST_F(CavarTeste, ShovelOpensTheHoleWhichClosesAfterItsTimeButNotUnderTheHero) {
  estado.adicionar(2554);
  heroi = {pilha.x + 1, pilha.y, 8};
  ASSERT_TRUE(mundo.e_pilha(pilha));
  mundo.usar_pilha(pilha);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], "Voce cavou com a pa e abriu um buraco!");
  EXPECT_EQ(mapa.ground_id(pilha.x, pilha.y, pilha.z), 469);
  EXPECT_EQ(mundo.stats["buracos"], 1);
  ASSERT_EQ(mundo.abertos.count(pilha), 1u);
  EXPECT_DOUBLE_EQ(mundo.abertos.at(pilha).t, 60.0);
  // The hero stood beside the pile, so digging must not make them use the hole.
  EXPECT_EQ(usado, MundoInterativo::NENHUM);
  heroi = pilha;
  // The time has run out, but the hero is on the tile, so the hole waits. Once they step off, the
  // very next tick closes it, however short.
  mundo.tick(61.0);
  EXPECT_EQ(mapa.ground_id(pilha.x, pilha.y, pilha.z), 469);
  heroi = {pilha.x + 1, pilha.y, 8};
  mundo.tick(0.01);
  EXPECT_EQ(mapa.ground_id(pilha.x, pilha.y, pilha.z), 468);
  EXPECT_TRUE(mundo.abertos.empty());
}

// When the time is up the ground is 103 and no longer the open hole. The entry is dropped without
// putting the pile back, otherwise the edit would be overwritten.
TEST_F(CavarTeste, AnAdminEditOfAnOpenHoleOutlastsItsClosing) {
  estado.adicionar(2554);
  heroi = {pilha.x + 1, pilha.y, 8};
  ASSERT_EQ(mundo.cavar(pilha), "Voce cavou com a pa e abriu um buraco!");
  ASSERT_TRUE(mapa.set_tile_ground_admin(pilha.x, pilha.y, pilha.z, 103));
  mundo.tick(61.0);
  EXPECT_EQ(mapa.ground_id(pilha.x, pilha.y, pilha.z), 103);
  EXPECT_TRUE(mundo.abertos.empty());
}

// With the hero on the pile itself, opening it also uses the tile at once. Item 240 serves as a
// shovel just as 2554 does.
TEST_F(CavarTeste, DiggingUnderTheHeroDropsTheHeroAtOnce) {
  estado.adicionar(240);
  heroi = pilha;
  EXPECT_EQ(mundo.cavar(pilha), "Voce cavou com a pa e abriu um buraco!");
  EXPECT_EQ(usado, pilha);
}

// The search covers the tile itself and the eight around it, diagonals included. Two tiles away is
// too far.
TEST_F(CavarTeste, PileNearFindsNeighboursWestToEastNorthToSouth) {
  EXPECT_EQ(mundo.pilha_perto(pilha), pilha);
  EXPECT_EQ(mundo.pilha_perto({pilha.x + 1, pilha.y + 1, 8}), pilha);
  EXPECT_EQ(mundo.pilha_perto({pilha.x - 1, pilha.y, 8}), pilha);
  EXPECT_EQ(mundo.pilha_perto({pilha.x + 2, pilha.y, 8}), MundoInterativo::NENHUM);
}

TEST_F(CavarTeste, ClickedTileGivesItsPileOrANeighbourButNeverFromAChestTile) {
  eng::Vec3i clicado{pilha.x + 1, pilha.y, 8};
  // The clicked tile lies on floor 8, so the active floor is set to match.
  mapa.active_floor = 8;
  heroi = clicado;
  // Ignores the screen point and sends a ray straight down onto clicado. As the tile is captured
  // by reference, reassigning it later aims the next click elsewhere.
  mundo.viz.raio_tela = [&](eng::Vec2) {
    eng::Vec3 p = MapaVesk::grid_to_world(clicado.x, clicado.y, clicado.z);
    return MundoInterativo::Raio{p + eng::Vec3(0, 10, 0), {0, -1, 0}};
  };
  bool bau = false;
  mundo.viz.tem_bau = [&](eng::Vec3i t) { return bau && t == clicado; };
  EXPECT_EQ(mundo.pilha_clicada({0, 0}), pilha);
  bau = true;
  EXPECT_EQ(mundo.pilha_clicada({0, 0}), MundoInterativo::NENHUM);
  // The chest hook still answers true, now for the pile's own tile. A chest therefore only stops
  // the search among neighbours, not a click on the pile itself.
  clicado = pilha;
  EXPECT_EQ(mundo.pilha_clicada({0, 0}), pilha);
}

}  // namespace
