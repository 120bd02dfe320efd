// The hero save at start-up (load, offline credit, starting kit, the end of start-up), the
// world save, the saved position and the test files of the self-verification mode.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::AGORA;
using raiz_teste::PID;
using raiz_teste::RaizTeste;
namespace fs = std::filesystem;

class SaveTest : public RaizTeste {
 protected:
  std::string toast() const {
    return AcessoTeste::lbl_toast(*raiz)->visible() ? AcessoTeste::lbl_toast(*raiz)->text() : "";
  }
  int64_t contar(int id) const { return raiz->estado->contar(id); }
};

TEST_F(SaveTest, WithoutASaveTheHeroGetsTheStartingKitAndNoName) {
  testing::internal::CaptureStdout();
  VeskMain& r = iniciar();
  const std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_EQ(saida.find("ENTROU"), std::string::npos);
  EXPECT_TRUE(r.estado->nick.empty());
  EXPECT_EQ(r.estado->equip["right_hand"], 2382);
  EXPECT_EQ(r.estado->equip["armor"], 2651);
  EXPECT_EQ(r.estado->equip["left_hand"], 2512);
  EXPECT_EQ(contar(8704), 2);
  EXPECT_EQ(contar(2666), 4);
  EXPECT_EQ(contar(2148), 25);
  for (int id : {2120, 2050, 2554, 2580}) EXPECT_EQ(contar(id), 1) << id;
  EXPECT_EQ(r.player_grid, r.mapa->find_nearest_walkable(r.mapa->spawn_temple, 8));
  EXPECT_TRUE(r.mapa->is_walkable(r.player_grid.x, r.player_grid.y, r.player_grid.z));
  EXPECT_EQ(toast(), "");
  EXPECT_FALSE(fs::exists(caminho("save_vesk.json")));
}

// The end of start-up: a saved hero (of a valid class, or the class cycle's "novato") is a
// returning player whom the option never wipes; without one the option makes the character.
TEST_F(SaveTest, EndOfStartUpBranches) {
  const struct {
    const char* nick;  // saved nick, nullptr for no save
    const char* voc;
    std::vector<std::string> args;
    const char* nick_final;
    const char* voc_final;
    const char* linha;  // expected in the output, "" for no ENTROU line
    const char* toast;
  } casos[] = {
      {nullptr, "", {"--entrar=Ana Luz,paladin"}, "Ana Luz", "paladin",
       "ENTROU nick=Ana Luz classe=paladin hp=", "Bem-vindo, Ana Luz, "},
      {nullptr, "", {"--entrar=Ana,mago"}, "", "novato", "", ""},
      {nullptr, "", {"--entrar=Ana,knight,x"}, "", "novato", "", ""},
      {nullptr, "", {"--bot", "--entrar=Ana,knight"}, "", "novato", "", ""},
      {"Lobo", "knight", {}, "Lobo", "knight", "", "Bem-vindo de volta, Lobo!"},
      {"Lobo", "knight", {"--entrar=Ana,druid"}, "Lobo", "knight", "ENTRAR ignorado", "Bem-vindo de volta, Lobo!"},
      {"Lobo", "novato", {"--entrar=Ana,druid"}, "Lobo", "novato", "ENTRAR ignorado", "Bem-vindo de volta, Lobo!"},
      {"", "knight", {"--entrar=Ana,druid"}, "Ana", "druid", "ENTROU nick=Ana classe=druid", "Bem-vindo, Ana, "},
  };
  for (const auto& c : casos) {
    fs::remove_all(usuario);
    fs::create_directories(usuario);
    if (c.nick) {
      salvar_heroi([&](EstadoJogador& e) {
        e.nick = c.nick;
        e.vocacao = c.voc;
        e.adicionar(2160, 3);
      });
    }
    testing::internal::CaptureStdout();
    VeskMain& r = iniciar(c.args);
    const std::string saida = testing::internal::GetCapturedStdout();
    SCOPED_TRACE(c.args.empty() ? std::string("(no option)") : c.args.back());
    EXPECT_EQ(r.estado->nick, c.nick_final);
    EXPECT_EQ(r.estado->vocacao, c.voc_final);
    if (*c.linha)
      EXPECT_NE(saida.find(c.linha), std::string::npos) << saida;
    else
      EXPECT_EQ(saida.find("ENTR"), std::string::npos) << saida;
    EXPECT_EQ(toast().rfind(c.toast, 0), 0u) << toast();
    // A returning hero keeps its backpack.
    if (c.nick && *c.nick) {
      EXPECT_EQ(contar(2160), 3);
    }
  }
}

TEST_F(SaveTest, EnteringByOptionDressesTheKitAndSaves) {
  VeskMain& r = iniciar({"--entrar=Ana,paladin"});
  const Classes::Registro& pal = Classes::dados("paladin");
  EXPECT_EQ(r.estado->max_hp, pal.hp);
  EXPECT_EQ(r.estado->mana, pal.mana);
  EXPECT_EQ(r.estado->magias, pal.magias);
  EXPECT_EQ(contar(2148), 50);  // the starting kit is gone, the class's gold is given
  EXPECT_EQ(AcessoTeste::voc_idx(r), 2);
  for (const auto& [slot, id] : pal.kit)
    if (id != 0 && slot != "ammo") {
      EXPECT_EQ(r.estado->equip[slot], id) << slot;
    }
  const eng::Dict salvo = ler_json("save_vesk.json");
  EXPECT_EQ(salvo.get("nick").to_string(), "Ana");
}

TEST_F(SaveTest, OfflineCreditCountsTheTimeAwayOnce) {
  const struct {
    int64_t fora_s;
    bool mochila_cheia;
    int64_t min;
  } casos[] = {{2 * 3600, false, 120}, {10 * 3600, false, 480}, {2 * 3600, true, 120}};
  for (const auto& c : casos) {
    fs::remove_all(usuario);
    fs::create_directories(usuario);
    salvar_heroi([&](EstadoJogador& e) {
      e.nick = "Lobo";
      e.vocacao = "knight";
      e.idle_ativo = true;
      e.saida_unix = AGORA - c.fora_s;
      e.pos = {0, 0, -99};
      if (c.mochila_cheia)
        for (int i = 0; i < EstadoJogador::MOCHILA_SLOTS; ++i) e.mochila.push_back(eng::Variant(e.entrada_nova(2382, 1)));
    });
    VeskMain& r = iniciar();
    const int64_t xp = c.min * (4 + 2 * 1);
    EXPECT_GE(r.estado->xp, xp);
    EXPECT_EQ(toast(), eng::format("Progresso offline (%lld min de Auto-Hunt): +%lld XP, +%lld GP",
                                   (long long)c.min, (long long)xp, (long long)c.min));
    // Gold with no room in the backpack goes to the bank.
    EXPECT_EQ(c.mochila_cheia ? r.estado->banco : int(contar(2148)), int(c.min));
    EXPECT_EQ(c.mochila_cheia ? int(contar(2148)) : r.estado->banco, 0);
    // The credit was kept at once: a crash now credits nothing again.
    EXPECT_EQ(ler_json("save_vesk.json").get_int("saida_unix"), AGORA);
    arvore.reset();
    VeskMain& de_novo = iniciar({}, {}, AGORA + 30);
    EXPECT_EQ(toast(), "Bem-vindo de volta, Lobo!");
    // A kill and a save later still no second credit.
    de_novo.estado->ganhar_xp(20);
    ASSERT_TRUE(de_novo.salvar());
    iniciar({}, {}, AGORA + 90);
    EXPECT_EQ(toast(), "Bem-vindo de volta, Lobo!");
  }
}

TEST_F(SaveTest, SaveStoresTheHeroTileOrTheTempleWhileDead) {
  VeskMain& r = iniciar();
  r.auto_hunt = true;
  relogio = AGORA + 500;
  ASSERT_TRUE(r.salvar());
  eng::Dict d = ler_json("save_vesk.json");
  EXPECT_TRUE(d.get_bool("idle_ativo"));
  EXPECT_EQ(d.get_int("saida_unix"), AGORA + 500);
  const eng::Vec3i t = r.mapa->spawn_temple;
  r.teleport_player({t.x + 5, t.y + 3, t.z});
  const eng::Vec3i heroi = r.player_grid;
  ASSERT_TRUE(r.salvar());
  EXPECT_EQ(r.estado->pos, heroi);
  AcessoTeste::morto(r) = true;
  ASSERT_TRUE(r.salvar());
  EXPECT_EQ(r.estado->pos, t);
  // The next start begins where the save says: the temple.
  AcessoTeste::morto(r) = false;
  r.teleport_player({t.x + 5, t.y + 3, t.z});
  ASSERT_TRUE(r.salvar());
  VeskMain& d2 = iniciar();
  EXPECT_EQ(d2.player_grid, heroi);
  EXPECT_FALSE(VeskMain().salvar());
}

// A save that fails in play (here the user folder turns into a place under a file) is shown to
// the player once per run of failures, not at every autosave; one that works ends the run.
TEST_F(SaveTest, FailingAutosaveIsToldOncePerRunOfFailures) {
  VeskMain& r = iniciar();
  rodar(1.0);
  escrever("arquivo", "x");
  const std::string quebrada = caminho("arquivo/U");
  struct Passo {
    std::string pasta;
    std::string toast;
  };
  const Passo passos[] = {
      {quebrada, VeskMain::SAVE_FALHOU}, {quebrada, ""}, {quebrada, ""},
      {usuario.string(), ""},            {quebrada, VeskMain::SAVE_FALHOU},
  };
  int n = 0;
  for (const Passo& p : passos) {
    ++n;
    AcessoTeste::lbl_toast(r)->hide();
    eng::files::set_user_root(p.pasta);
    testing::internal::CaptureStderr();
    AcessoTeste::autosave_t(r) = VeskMain::AUTOSAVE_S;
    rodar(raiz_teste::DT);
    const std::string erros = testing::internal::GetCapturedStderr();
    EXPECT_EQ(toast(), p.toast) << "passo " << n;
    EXPECT_EQ(erros.find("[EstadoJogador] Falha ao gravar") != std::string::npos, p.pasta == quebrada) << erros;
  }
  eng::files::set_user_root(usuario);
  EXPECT_TRUE(fs::exists(caminho("save_vesk.json")));
}

class MundoTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (IsSkipped()) return;
    iniciar();
    ligar();
  }
  void ligar() {
    raiz->vizinhos.minimapa_para_dict = [this] { return minimapa; };
    raiz->vizinhos.minimapa_de_dict = [this](const eng::Dict& d) { lido_minimapa.push_back(d); };
    raiz->vizinhos.corpos_para_lista = [this] { return corpos; };
    raiz->vizinhos.corpos_de_lista = [this](const eng::Array& a) { lidos_corpos.push_back(a); };
    raiz->vizinhos.corpos_atualizar_andar = [this](int z) { andares.push_back(z); };
  }
  // A closed door near the temple and the item id of its open counterpart.
  std::pair<eng::Vec3i, int64_t> uma_porta() {
    for (const auto& [t, tile] : AcessoTeste::tile_lookup(*raiz->mapa)) {
      const int64_t id = raiz->mapa->porta_no_tile(t.x, t.y, t.z);
      if (id != 0 && raiz->mapa->porta_def(id).has("par")) return {t, raiz->mapa->porta_def(id).get_int("par")};
    }
    return {{0, 0, -99}, 0};
  }
  eng::Dict minimapa{{"7", eng::Variant(eng::Array{eng::Variant(int64_t(32097) << 16 | 32219)})}};
  eng::Array corpos{eng::Variant(eng::Dict{{"tipo", eng::Variant(304)}})};
  std::vector<eng::Dict> lido_minimapa;
  std::vector<eng::Array> lidos_corpos;
  std::vector<int> andares;
};

TEST_F(MundoTest, WorldSaveRoundTrip) {
  auto [porta, aberta] = uma_porta();
  ASSERT_NE(aberta, 0) << "no door near the temple";
  const int64_t fechada = raiz->mapa->porta_no_tile(porta.x, porta.y, porta.z);
  ASSERT_TRUE(raiz->mapa->definir_porta(porta, aberta));
  ASSERT_TRUE(raiz->salvar_mundo());
  const eng::Dict d = ler_json("save_vesk_mundo.json");
  EXPECT_EQ(d.get_int("versao"), 1);
  const std::string chave = eng::format("%d,%d,%d", porta.x, porta.y, porta.z);
  EXPECT_EQ(d.get("portas").as_dict()->get_int(chave), aberta);
  // Written compactly.
  EXPECT_EQ(eng::files::read_text(caminho("save_vesk_mundo.json"))->find('\n'), std::string::npos);

  raiz->mapa->definir_porta(porta, fechada);
  ASSERT_TRUE(raiz->carregar_mundo());
  EXPECT_EQ(raiz->mapa->porta_no_tile(porta.x, porta.y, porta.z), aberta);
  ASSERT_EQ(lido_minimapa.size(), 1u);
  EXPECT_EQ(eng::json::write(eng::Variant(lido_minimapa[0])), eng::json::write(eng::Variant(minimapa)));
  ASSERT_EQ(lidos_corpos.size(), 1u);
  EXPECT_EQ(eng::json::write(eng::Variant(lidos_corpos[0])), eng::json::write(eng::Variant(corpos)));
  EXPECT_EQ(andares, std::vector<int>{raiz->player_grid.z});
}

TEST_F(MundoTest, DamagedKeysAreSkippedAndWrongTypesReadEmpty) {
  escrever("save_vesk_mundo.json",
           R"({"versao": 9, "minimapa": [1, 2], "corpos": {"a": 1},)"
           R"( "portas": {"1,2": 5, "a,b,c": 5, "1,2,3,4": 5, "32097,32219,7": "x"}})");
  const auto portas = raiz->mapa->portas_mudadas;
  EXPECT_TRUE(raiz->carregar_mundo());
  ASSERT_EQ(lido_minimapa.size(), 1u);
  EXPECT_TRUE(lido_minimapa[0].empty());
  ASSERT_EQ(lidos_corpos.size(), 1u);
  EXPECT_TRUE(lidos_corpos[0].empty());
  EXPECT_EQ(raiz->mapa->portas_mudadas.size(), portas.size());
  EXPECT_EQ(AcessoTeste::toast_inicial(*raiz), "");
}

// A value that is no state of the door on its tile leaves the door as it stands: not a number,
// no item at all, an item that is no door, another kind of door.
TEST_F(MundoTest, ADoorTableValueThatIsNoStateOfThatDoorIsRefused) {
  auto [porta, aberta] = uma_porta();
  ASSERT_NE(aberta, 0) << "no door near the temple";
  const int64_t fechada = raiz->mapa->porta_no_tile(porta.x, porta.y, porta.z);
  int64_t outra = 0;  // a door of another kind
  for (int64_t id : {1209, 1211, 5108})
    if (id != fechada && id != aberta) outra = id;
  const std::string chave = eng::format("%d,%d,%d", porta.x, porta.y, porta.z);
  for (const std::string& valor : {std::string("\"x\""), std::string("99999"), std::string("2148"),
                                  std::to_string(outra), std::string("0"), std::string("-1")}) {
    escrever("save_vesk_mundo.json", R"({"versao": 1, "portas": {")" + chave + R"(": )" + valor + "}}");
    EXPECT_TRUE(raiz->carregar_mundo()) << valor;
    EXPECT_EQ(raiz->mapa->porta_no_tile(porta.x, porta.y, porta.z), fechada) << valor;
    EXPECT_FALSE(raiz->mapa->portas_mudadas.count(porta)) << valor;
  }
  // The door's own other state is taken.
  escrever("save_vesk_mundo.json", R"({"versao": 1, "portas": {")" + chave + R"(": )" + std::to_string(aberta) + "}}");
  EXPECT_TRUE(raiz->carregar_mundo());
  EXPECT_EQ(raiz->mapa->porta_no_tile(porta.x, porta.y, porta.z), aberta);
}

TEST_F(MundoTest, WithoutMinimapOrCorpsesNothingIsWritten) {
  raiz->vizinhos.minimapa_para_dict = nullptr;
  EXPECT_FALSE(raiz->salvar_mundo());
  ligar();
  raiz->vizinhos.corpos_para_lista = nullptr;
  EXPECT_FALSE(raiz->salvar_mundo());
  EXPECT_FALSE(fs::exists(caminho("save_vesk_mundo.json")));
  // The full save still writes the hero.
  EXPECT_TRUE(raiz->salvar());
  EXPECT_TRUE(fs::exists(caminho("save_vesk.json")));
  EXPECT_FALSE(raiz->carregar_mundo());
}

TEST_F(MundoTest, DamagedWorldSaveFallsBackOrIsSetAsideWithItsNameKept) {
  AcessoTeste::save_path(*raiz) = "user://Heroi.json";
  ASSERT_TRUE(raiz->salvar_mundo());
  ASSERT_TRUE(raiz->salvar_mundo());  // a second write keeps the first as the copy
  escrever("Heroi_mundo.json", "{\"versao\": 1, \"mini");
  AcessoTeste::toast_inicial(*raiz).clear();
  EXPECT_TRUE(raiz->carregar_mundo());
  EXPECT_EQ(AcessoTeste::toast_inicial(*raiz), "Mundo save danificado, voltei para a copia anterior");
  fs::remove(caminho("Heroi_mundo.json.bak"));
  escrever("Heroi_mundo.json", "{\"versao\": 1, \"mini");
  AcessoTeste::toast_inicial(*raiz).clear();
  EXPECT_FALSE(raiz->carregar_mundo());
  const std::string aviso = AcessoTeste::toast_inicial(*raiz);
  EXPECT_EQ(aviso.rfind("Mundo save danificado, guardado em ", 0), 0u) << aviso;
  EXPECT_NE(aviso.find("Heroi_mundo.json.corrompido_"), std::string::npos) << aviso;
  // An earlier message is not replaced.
  escrever("Heroi_mundo.json", "{");
  AcessoTeste::toast_inicial(*raiz) = "antes";
  raiz->carregar_mundo();
  EXPECT_EQ(AcessoTeste::toast_inicial(*raiz), "antes");
}

TEST_F(SaveTest, SavedPositionIsRestoredOnlyNearAWalkableTile) {
  VeskMain& r0 = iniciar();
  const eng::Vec3i templo = r0.player_grid;
  const eng::Vec3i perto{templo.x + 4, templo.y + 2, templo.z};
  const eng::Vec3i perto_andavel = r0.mapa->find_nearest_walkable(perto, 6);
  const struct {
    eng::Vec3i pos;
    eng::Vec3i esperado;
  } casos[] = {
      {{0, 0, -99}, templo},                 // never saved
      {perto, perto_andavel},                // walkable nearby
      {{100, 100, 7}, templo},               // nothing walkable there: stays at the temple
  };
  for (const auto& c : casos) {
    salvar_heroi([&](EstadoJogador& e) {
      e.nick = "Lobo";
      e.vocacao = "knight";
      e.pos = c.pos;
    });
    VeskMain& r = iniciar();
    EXPECT_EQ(r.player_grid, c.esperado);
    EXPECT_EQ(r.mapa->active_floor, c.esperado.z);
  }
}

// --- Test files ---

// A file written with the modification time `t` (Unix seconds).
void arquivo_de(const fs::path& p, int64_t t) {
  ASSERT_TRUE(eng::files::write_text(p.string(), "{}"));
  fs::last_write_time(p, fs::file_time_type::clock::from_sys(
                             std::chrono::sys_seconds{std::chrono::seconds(t)}));
}

TEST_F(SaveTest, SweepDeletesOnlyStaleFilesOfOtherRunsInTheTestFolder) {
  const fs::path testes = usuario / VeskMain::PASTA_TESTE;
  fs::create_directories(testes);
  const struct {
    fs::path arquivo;
    int64_t idade_s;
    bool fica;
  } casos[] = {
      {testes / "bot_teste_p17_mundo.json.bak", 7200, false},
      {testes / "bot_teste_p17_outfit.json.tmp", 7200, false},
      {testes / "heroi_p9.json", 7200, false},
      {testes / "bot_teste_p17.json", 1800, true},
      {testes / "save_vesk_p17.json", 7200, true},
      {testes / "bot_teste_p17.txt", 7200, true},
      {testes / "bot_teste_p4242_mundo.json", 7200, false},  // this run's own, deleted at start
      {usuario / "heroi_p2.json", 7200, true},                // a player's save is never swept
      {usuario / "bot_teste_p17.json", 7200, true},
  };
  for (const auto& c : casos) arquivo_de(c.arquivo, AGORA - c.idade_s);
  VeskMain& r = iniciar({"--bot"});
  for (const auto& c : casos) EXPECT_EQ(fs::exists(c.arquivo), c.fica) << c.arquivo;
  EXPECT_EQ(AcessoTeste::save_path(r), "user://testes_bot/bot_teste_p4242.json");
  // The run's saves go to its test files, which the run can list and delete.
  arquivo_de(testes / "bot_teste_p42420.json", AGORA);
  r.vizinhos.minimapa_para_dict = [] { return eng::Dict(); };
  r.vizinhos.corpos_para_lista = [] { return eng::Array(); };
  ASSERT_TRUE(r.salvar());
  ASSERT_TRUE(r.salvar());
  EXPECT_EQ(r.sobras_de_teste_desta_rodada(),
            (std::vector<std::string>{"bot_teste_p4242.json", "bot_teste_p4242.json.bak",
                                      "bot_teste_p4242_mundo.json", "bot_teste_p4242_mundo.json.bak"}));
  AcessoTeste::limpar_save_de_teste(r);
  EXPECT_TRUE(r.sobras_de_teste_desta_rodada().empty());
  // A path swapped to a player's save is not deleted.
  AcessoTeste::save_path(r) = "user://heroi_p2.json";
  AcessoTeste::limpar_save_de_teste(r);
  EXPECT_TRUE(fs::exists(usuario / "heroi_p2.json"));
}

TEST_F(SaveTest, TheVerifierReadsAndSavesACopyOfTheMapThatGoesWithTheRun) {
  const fs::path testes = usuario / VeskMain::PASTA_TESTE;
  const fs::path velha = testes / "mapa_p17", nova = testes / "mapa_p18";
  for (const auto& [pasta, idade_s] : {std::pair{velha, 7200}, std::pair{nova, 60}}) {
    arquivo_de(pasta / "manifest.json", AGORA - idade_s);
    fs::last_write_time(pasta, fs::file_time_type::clock::from_sys(
                                   std::chrono::sys_seconds{std::chrono::seconds(AGORA - idade_s)}));
  }
  const fs::path enviado = fs::path(VESK_SOURCE_DIR) / MapaVesk::MAP_DIR / "spawns.json";
  const auto antes = fs::last_write_time(enviado);

  VeskMain& r = iniciar({"--bot"});
  EXPECT_EQ(r.mapa->pasta_mapa, "user://testes_bot/mapa_p4242");
  EXPECT_TRUE(fs::exists(testes / "mapa_p4242" / "manifest.json"));
  EXPECT_FALSE(fs::exists(velha)) << "a stale copy of another run is swept";
  EXPECT_TRUE(fs::exists(nova)) << "a recent one may belong to a run still going";
  // An editor save lands in the copy; the shipped map is not touched.
  const eng::Vec3i t = r.player_grid;
  ASSERT_TRUE(r.mapa->set_tile_ground_admin(t.x, t.y, t.z, 106));
  EXPECT_GT(r.mapa->save_all_changes(), 0);
  EXPECT_EQ(fs::last_write_time(enviado), antes);
  EXPECT_GT(fs::last_write_time(testes / "mapa_p4242" / "spawns.json"), antes);
  AcessoTeste::sair(r, 0);
  EXPECT_TRUE(fs::exists(testes / "mapa_p4242")) << "kept until the process quits";
  // The exit waits 150 ms of real time before it quits.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  rodar(raiz_teste::DT);
  EXPECT_EQ(saiu, std::vector<int>{0});
  EXPECT_FALSE(fs::exists(testes / "mapa_p4242"));
  // Without the verifier the map is the shipped one.
  EXPECT_EQ(iniciar().mapa->pasta_mapa, "res://data/map");
}

}  // namespace
