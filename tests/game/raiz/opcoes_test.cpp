// The root's option table, the render scale, the save paths and the flags file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/render/light3d.h"
#include "src/game/opcoes_vesk.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

// Checks how options are parsed and what start-up then does with them. The plain tests call
// OpcoesVesk::ler and VeskMain's static helpers directly, while the FlagsTest cases start the root
// in the fixture's user folder. A test that needs a flags file writes it before iniciar, because
// start-up reads it. A refusal shows as an entry in recusas when the parser is called directly,
// and as a line on stderr when the root starts. The seed variable and the user root belong to the
// whole process, so the tests that change them set them back.
struct CasoOpcao {
  std::vector<std::string> args;
  std::function<bool(const OpcoesVesk&)> confere;
  const char* porque;
};

TEST(OpcoesVeskTest, EachOptionReadsItsValueAndTheLaterOneWins) {
  // The table gives angles in degrees and the options hold radians: 90 becomes about 1.5708,
  // compared within 1e-5 for float rounding.
  const float grau = float(M_PI / 180.0);
  // Repeated options follow three patterns: a plain value replaces the earlier one, magia_em
  // appends to its list and sem_musica counts up. Replacing holds for a bad value too: after a
  // good --pos, one with x at -1 leaves no position at all. List items that are not numbers are
  // dropped one by one, so 2382,x,2651 keeps two.
  const std::vector<CasoOpcao> casos = {
      {{}, [](const OpcoesVesk& o) { return !o.bot && o.foto_quadro == 40 && o.npc_falas.size() == 2 && !o.pos; },
       "defaults"},
      {{"--bot", "--admin", "--director", "--loot", "--sem_hud", "--auto", "--inv", "--perfil_celular"},
       [](const OpcoesVesk& o) {
         return o.bot && o.admin && o.director && o.loot && o.sem_hud && o.auto_hunt && o.inv && o.perfil_celular;
       },
       "flags"},
      {{"--bot=1", "--admins"}, [](const OpcoesVesk& o) { return !o.bot && !o.admin; }, "a flag matches exactly"},
      {{"--foto_quadro=30", "--foto_quadro=50"}, [](const OpcoesVesk& o) { return o.foto_quadro == 50; },
       "the later value wins"},
      {{"--magia_em=10", "--magia_em=20,30"},
       [](const OpcoesVesk& o) { return o.magia_em == std::vector<int>{10, 20, 30}; }, "spell frames add up"},
      {{"--sem_musica", "--sem_musica"}, [](const OpcoesVesk& o) { return o.sem_musica == 2; },
       "the music flag adds again"},
      {{"--pos=1,2,3"}, [](const OpcoesVesk& o) { return o.pos == eng::Vec3i(1, 2, 3); }, "three parts"},
      {{"--pos=1,2"}, [](const OpcoesVesk& o) { return !o.pos; }, "two parts are ignored"},
      {{"--pos=5,5,7", "--pos=-1,2,7"}, [](const OpcoesVesk& o) { return !o.pos; }, "x below 0 is none"},
      {{"--andar=1,-2"}, [](const OpcoesVesk& o) { return o.andar == eng::Vec2i(1, -2); }, "walk offset"},
      {{"--andar=1,2,3"}, [](const OpcoesVesk& o) { return o.andar == eng::Vec2i(0, 0); }, "walk needs two"},
      {{"--abrir_porta=1,2"}, [](const OpcoesVesk& o) { return !o.abrir_porta; }, "door needs three"},
      {{"--yaw=90", "--pitch=-30", "--orbita=10"},
       [grau](const OpcoesVesk& o) {
         return std::abs(*o.yaw - 90 * grau) < 1e-5f && std::abs(*o.pitch + 30 * grau) < 1e-5f &&
                std::abs(o.orbita - 10 * grau) < 1e-5f;
       },
       "degrees are stored in radians"},
      {{"--zoom=0"}, [](const OpcoesVesk& o) { return !o.zoom; }, "a zoom of 0 is none"},
      {{"--foto_quadro=abc"}, [](const OpcoesVesk& o) { return o.foto_quadro == 40; }, "not a number"},
      {{"--npc=12", "--npc_falas=hi,bye,job"},
       [](const OpcoesVesk& o) { return o.npc == 12 && o.npc_falas == std::vector<std::string>{"hi", "bye", "job"}; },
       "npc words"},
      {{"--equipar=2382,x,2651"}, [](const OpcoesVesk& o) { return o.equipar == std::vector<int>{2382, 2651}; },
       "item list"},
      {{"--entrar=Ana,knight"},
       [](const OpcoesVesk& o) { return o.entrar_partes() == std::make_pair(std::string("Ana"), std::string("knight")); },
       "nick and class"},
      {{"--entrar=Ana"}, [](const OpcoesVesk& o) { return !o.entrar_partes(); }, "entrar needs two parts"},
      {{"--save=heroi", "--exportar_sons=sons"},
       [](const OpcoesVesk& o) { return o.save == "heroi" && o.exportar_sons == "sons"; }, "paths"},
      {{"--save="}, [](const OpcoesVesk& o) { return o.save == ""; }, "an empty save name is kept to refuse"},
      {{"--escala_render=0.5", "--sombra=off"},
       [](const OpcoesVesk& o) { return o.escala_render == 0.5f && o.sombra && !o.sombra->ligada && o.sombra->bias == 0.0f; },
       "scale and shadows off"},
      {{"--sombra=0.1,2"},
       [](const OpcoesVesk& o) {
         // 0.1 has no exact float value and gets a tolerance, while 2 is exact and is compared
         // directly.
         return o.sombra && o.sombra->ligada && std::abs(o.sombra->bias - 0.1f) < 1e-6f && o.sombra->normal_bias == 2.0f;
       },
       "bias and normal bias"},
      {{"--desconhecida", "lixo"}, [](const OpcoesVesk& o) { return !o.bot && o.foto.empty(); }, "unknown ignored"},
  };
  // Each row is parsed from scratch, so no option carries over, and the row's last field names the
  // one that failed.
  for (const auto& c : casos) EXPECT_TRUE(c.confere(OpcoesVesk::ler(c.args))) << c.porque;
}

// The seed of a self-verification run: a whole number from the environment, anything else is
// refused with a line and the run keeps its fixed seed.
TEST(OpcoesVeskTest, TheRunSeedIsAWholeNumberFromTheEnvironment) {
  struct Caso {
    const char* valor;  // null: unset
    std::optional<int64_t> semente;
  };
  // Spaces around the number are accepted, but an empty value is refused, unlike an unset one,
  // which is simply no seed. The last value has 20 digits, beyond the 64-bit limit of about
  // 9.2e18, and is refused instead of being cut to fit.
  const Caso casos[] = {{nullptr, std::nullopt}, {"42", 42},         {"-7", -7},
                        {" 12 ", 12},            {"abc", std::nullopt}, {"1.5", std::nullopt},
                        {"", std::nullopt},      {"99999999999999999999", std::nullopt}};
  for (const Caso& c : casos) {
    if (c.valor) {
      setenv("VESK_SEMENTE", c.valor, 1);
    } else {
      unsetenv("VESK_SEMENTE");
    }
    const OpcoesVesk o = OpcoesVesk::ler({"--bot"});
    const std::string nome = c.valor ? c.valor : "(unset)";
    EXPECT_EQ(o.semente, c.semente) << nome;
    // An unset variable gives no seed either, but it must not leave a refusal line.
    const bool recusada = c.valor && !c.semente;
    ASSERT_EQ(o.recusas.size(), recusada ? 1u : 0u) << nome;
    if (recusada) {
      EXPECT_EQ(o.recusas[0], "[Opcoes] VESK_SEMENTE recusada: '" + nome + "' nao e um numero inteiro");
    }
  }
  // The last case leaves its value in the process environment, where later tests would read it.
  unsetenv("VESK_SEMENTE");
}

TEST(EscalaRenderTest, ScreenAndOptionGiveTheScaleAndItsOrigin) {
  const struct {
    bool celular;
    eng::Vec2i tela;
    std::optional<float> opcao;
    float escala;
    const char* origem;
  } casos[] = {
      {false, {1920, 1080}, {}, 1.0f, "padrao"},
      {true, {2400, 1080}, {}, 0.86f, "auto 2400x1080"},
      {true, {3840, 2160}, {}, 0.60f, "auto 3840x2160"},
      {true, {1280, 720}, {}, 1.0f, "auto 1280x720"},
      {false, {1280, 720}, 0.1f, 0.25f, "arg"},
      {false, {1280, 720}, 2.0f, 1.0f, "arg"},
      {true, {2400, 1080}, 0.5f, 0.5f, "arg"},
  };
  for (const auto& c : casos) {
    auto [escala, origem] = VeskMain::calcular_escala(c.celular, c.tela, c.opcao);
    EXPECT_NEAR(escala, c.escala, 1e-5f) << c.origem;
    EXPECT_EQ(origem, c.origem);
  }
}

TEST(CaminhoSaveTest, NamesStayInTheUserFolderAndTestRunsGetTheirOwnFolder) {
  // No name and an empty name are different cases: the first takes a default name, the second is
  // refused. In bot runs the number passed in becomes part of the file name, as in
  // heroi_p4242.json, so runs with different numbers do not share a save. The dots of "../x" stay,
  // but without a separator after them they are just part of a file name.
  const struct {
    std::optional<std::string> nome;
    bool bot;
    const char* caminho;  // "" when refused
  } casos[] = {
      {{}, false, "user://save_vesk.json"},
      {"minha conta", false, "user://minha conta.json"},
      {"heroi:1", false, "user://heroi_1.json"},
      {{}, true, "user://testes_bot/bot_teste_p4242.json"},
      {"heroi", true, "user://testes_bot/heroi_p4242.json"},
      // Folder separators become "_" like any character a file name may not hold.
      {"a/b", false, "user://a_b.json"},
      {"a\\b", false, "user://a_b.json"},
      {"../x", false, "user://.._x.json"},
      {"/etc/x", true, "user://testes_bot/_etc_x_p4242.json"},
      {"", false, ""},
      {"", true, ""},
  };
  for (const auto& c : casos) {
    std::string erro;
    auto p = VeskMain::caminho_save(c.nome, c.bot, 4242, erro);
    EXPECT_EQ(p.value_or(""), c.caminho) << c.nome.value_or("(none)");
    // The error text is filled exactly when no path comes back, so a caller may test either one.
    EXPECT_EQ(erro.empty(), p.has_value());
  }
  // This root is never started; the two helpers need only save_path and put their suffix before
  // the .json ending.
  VeskMain r;
  AcessoTeste::save_path(r) = "user://minha conta.json";
  EXPECT_EQ(AcessoTeste::caminho_mundo(r), "user://minha conta_mundo.json");
  EXPECT_EQ(AcessoTeste::caminho_outfit(r), "user://minha conta_outfit.json");
}

class FlagsTest : public RaizTeste {};

// The flags file's "--" lines join the options after the command line; its flag lines are
// compared whole.
TEST_F(FlagsTest, FlagsFileLinesBecomeOptionsAndFlags) {
  // The empty line is dropped. The padded option is printed with its spaces but trimmed before it
  // is used, and the line with an extra word is printed without counting as the flag.
  escrever("diag.txt", "sem_sfx\n\n  --sem_hud  \nsem_ambiente\n--sem_musica\nsem_sfx extra\n");
  testing::internal::CaptureStdout();
  VeskMain& r = iniciar({"--auto"}, {"--headless"});
  const std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_EQ(saida.find("DIAG [sem_sfx,   --sem_hud  , sem_ambiente, --sem_musica, sem_sfx extra]\n"), 0u) << saida;
  EXPECT_TRUE(Sfx::mudo);
  // The engine's arguments come first and the user's after them. The file's options are kept in a
  // list of their own, since stricter rules apply to them.
  EXPECT_EQ(AcessoTeste::args_linha(r), (std::vector<std::string>{"--headless", "--auto"}));
  EXPECT_EQ(AcessoTeste::args_arquivo(r), (std::vector<std::string>{"--sem_hud", "--sem_musica"}));
  EXPECT_TRUE(AcessoTeste::sem_hud(r));
  EXPECT_TRUE(AcessoTeste::start_auto(r));
  // Both flags leave their system made but not attached.
  EXPECT_EQ(r.ambiente_som, nullptr);
  // The public pointer stays null while the loose one holds the system that was made, so code that
  // uses the public pointer has to allow for null.
  EXPECT_NE(AcessoTeste::ambiente_solto(r), nullptr);
  EXPECT_EQ(r.musica, nullptr);
  EXPECT_NE(AcessoTeste::musica_solta(r), nullptr);
}

// From the flags file, an option that writes files keeps to the user folder: a relative path is
// taken from there, anything that leaves it is refused with a line and start-up goes on.
TEST_F(FlagsTest, FlagsFileWritesOnlyInsideTheUserFolder) {
  // This path lies right beside the user folder, so one step up from the folder is enough to reach
  // it.
  const std::string fora = (usuario.parent_path() / "fora.png").string();
  struct Caso {
    std::string linha;
    std::string foto;  // what --foto= becomes, "" when refused
    bool recusada;
  };
  // The fourth row begins with the user folder's own path and climbs out through "a/../..", so
  // comparing the beginning of the text is not enough: the dots have to be resolved first. An
  // empty path is refused as well.
  const std::vector<Caso> casos = {
      {"--foto=" + fora, "", true},
      {"--foto=../fora.png", "", true},
      {"--foto=user://../fora.png", "", true},
      {"--foto=" + caminho("a/../../fora.png"), "", true},
      {"--foto=", "", true},
      {"--foto=fotos/a.png", caminho("fotos/a.png"), false},
      {"--foto=user://b.png", caminho("b.png"), false},
      {"--foto=" + caminho("c.png"), caminho("c.png"), false},
  };
  for (const Caso& c : casos) {
    const OpcoesVesk o = OpcoesVesk::ler({"--bot"}, {c.linha});
    EXPECT_EQ(o.foto, c.foto) << c.linha;
    ASSERT_EQ(o.recusas.size(), c.recusada ? 1u : 0u) << c.linha;
    if (c.recusada) {
      EXPECT_EQ(o.recusas[0], "[Opcoes] user://diag.txt: " + c.linha + " recusada: grava fora da pasta do usuario");
    }
    // A refused line from the file must not disturb the options of the command line.
    EXPECT_TRUE(o.bot) << c.linha;
  }
  // The command line is the player's own and is taken as it stands, even beside a refusal.
  const OpcoesVesk linha = OpcoesVesk::ler({"--foto=" + fora}, {"--foto=/etc/x.png"});
  // The file's options are read after the command line, yet the refused one does not replace the
  // value already set.
  EXPECT_EQ(linha.foto, fora);
  EXPECT_EQ(linha.recusas.size(), 1u);

  // The same rule as the real start-up meets it: an export to /tmp from the file does not run.
  escrever("diag.txt", "--exportar_sons=" + (usuario.parent_path() / "sons_fora").string() + "\n--foto=" + fora + "\n");
  testing::internal::CaptureStderr();
  VeskMain& r = iniciar();
  const std::string erros = testing::internal::GetCapturedStderr();
  EXPECT_NE(erros.find("[Opcoes] user://diag.txt: --exportar_sons="), std::string::npos) << erros;
  EXPECT_NE(erros.find("[Opcoes] user://diag.txt: --foto=" + fora + " recusada"), std::string::npos) << erros;
  EXPECT_FALSE(AcessoTeste::exportar_sons(r));
  EXPECT_TRUE(AcessoTeste::foto_path(r).empty());
  // Both refusals only drop their option: start-up finishes, the state exists and no quit is asked
  // for.
  EXPECT_FALSE(arvore->quit_requested());
  EXPECT_NE(r.estado, nullptr);
  // Looks at the disk itself, as an export that ran would have made this folder.
  EXPECT_FALSE(raiz_teste::fs::exists(usuario.parent_path() / "sons_fora"));
  EXPECT_EQ(OpcoesVesk::ler({}, {"--exportar_sons=sons"}).exportar_sons, caminho("sons"));
}

TEST_F(FlagsTest, WithoutTheFileNothingIsPrintedAndTheMuteStays) {
  // Set before the start to show that a missing flags file leaves the mute alone instead of
  // clearing it.
  Sfx::mudo = true;
  testing::internal::CaptureStdout();
  VeskMain& r = iniciar();
  const std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_EQ(saida.find("DIAG"), std::string::npos);
  // The start-up lines in their order.
  const size_t escala = saida.find("ESCALA_3D 1.00 (origem: padrao)\n");
  const size_t modelos = saida.find("MODELOS glb=");
  const size_t personagens = saida.find("PERSONAGENS glb=");
  ASSERT_NE(escala, std::string::npos) << saida;
  EXPECT_NE(personagens, std::string::npos) << saida;
  // A missing MODELOS line would give npos, the largest size_t, and fail the second comparison. A
  // missing PERSONAGENS line would pass it, which is why that one has its own check above.
  EXPECT_LT(escala, modelos);
  EXPECT_LT(modelos, personagens);
  EXPECT_TRUE(Sfx::mudo);
  EXPECT_TRUE(AcessoTeste::diag(r).empty());
  EXPECT_NE(r.ambiente_som, nullptr);
  EXPECT_NE(r.musica, nullptr);
  EXPECT_EQ(AcessoTeste::save_path(r), "user://save_vesk.json");
}

TEST_F(FlagsTest, ShadowOptionSetsTheSun) {
  // Each start replaces the root, so every reference here is used only until the next iniciar.
  VeskMain& a = iniciar({"--sombra=off"});
  EXPECT_FALSE(AcessoTeste::sun(a)->shadow_enabled);
  EXPECT_EQ(AcessoTeste::sun(a)->shadow_bias, 0.0f);
  VeskMain& b = iniciar({"--sombra=0.1,2"});
  EXPECT_TRUE(AcessoTeste::sun(b)->shadow_enabled);
  EXPECT_FLOAT_EQ(AcessoTeste::sun(b)->shadow_bias, 0.1f);
  EXPECT_FLOAT_EQ(AcessoTeste::sun(b)->shadow_normal_bias, 2.0f);
  // The phone profile has to reach several systems in one start: the sun's shadows, the map's
  // chunk radius, the sounds and the focus light.
  VeskMain& c = iniciar({"--perfil_celular"});
  EXPECT_EQ(AcessoTeste::sun(c)->shadow_splits, 2);
  EXPECT_EQ(AcessoTeste::sun(c)->shadow_max_distance, 30.0f);
  EXPECT_EQ(c.mapa->CHUNK_RADIUS, 1);
  EXPECT_TRUE(c.mapa->perfil.celular);
  EXPECT_TRUE(c.sfx->perfil.celular);
  EXPECT_FALSE(AcessoTeste::luz_foco(c)->shadow_enabled);
}

// A refused save name ends start-up before any file is read or written.
TEST_F(FlagsTest, RefusedSaveNameStopsBeforeAnything) {
  // An existing save is put there first, so the folder listing at the end can show that no other
  // file joined it.
  escrever("save_vesk.json", "{}");
  testing::internal::CaptureStderr();
  VeskMain& r = iniciar({"--save="});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--save=: nome de save recusado (vazio)"), std::string::npos);
  EXPECT_TRUE(arvore->quit_requested());
  EXPECT_NE(arvore->exit_code(), 0);
  // These null pointers show how early the refusal acts: neither the sounds nor the game state
  // have been made.
  EXPECT_EQ(r.sfx, nullptr);
  EXPECT_EQ(r.estado, nullptr);
  EXPECT_EQ(eng::files::list(usuario.string()), (std::vector<std::string>{"save_vesk.json"}));
}

// A save name with folder separators plays and saves inside the user folder, as a_b.json.
TEST_F(FlagsTest, ASaveNameWithFolderSeparatorsSavesInTheUserFolder) {
  VeskMain& r = iniciar({"--save=a/b"});
  ASSERT_FALSE(arvore->quit_requested());
  ASSERT_NE(r.estado, nullptr);
  EXPECT_EQ(AcessoTeste::save_path(r), "user://a_b.json");
  // One call to salvar has to write both the hero's file and the world's file beside it.
  EXPECT_TRUE(r.salvar());
  EXPECT_TRUE(std::filesystem::exists(caminho("a_b.json")));
  EXPECT_TRUE(std::filesystem::exists(caminho("a_b_mundo.json")));
  // The separator was replaced in the name, not followed, so no folder "a" appears.
  EXPECT_FALSE(std::filesystem::exists(caminho("a")));
}

// Folders given empty are refused before anything starts; a save name that can never be written
// (its folder under a file, or a name longer than a file name may be) stops start-up with
// status 2, while without a name the game starts and tells of failing saves in play.
TEST_F(FlagsTest, EmptyFoldersAndUnwritableSavesAreRefusedAtStart) {
  // The third option holds only a space, which counts as empty too; the message shows the option
  // trimmed.
  for (const char* opcao : {"--path=", "--user-dir=", "--user-dir= "}) {
    const std::string erro = OpcoesVesk::aplicar_pastas({"--headless", opcao});
    EXPECT_EQ(erro.find(eng::trim(opcao) + ": caminho vazio; de uma pasta"), 0u) << opcao;
    // A refused folder leaves the user root as it was.
    EXPECT_EQ(eng::files::user_root(), usuario) << opcao;
  }
  EXPECT_EQ(OpcoesVesk::aplicar_pastas({"--path=" VESK_SOURCE_DIR, "--user-dir=" + caminho("outro")}), "");
  EXPECT_EQ(eng::files::user_root(), usuario / "outro");
  // The accepted option above changed the root for the whole process, and the cases below build on
  // the fixture's folder.
  eng::files::set_user_root(usuario);

  escrever("arquivo", "x");
  // The first folder would lie under a plain file, so it cannot be made. In the second case 250
  // letters plus ".json" make 255 characters, a common limit for file names, and the "_mundo" file
  // of the same name would need 261.
  const struct {
    std::string pasta, nome;
  } casos[] = {
      {caminho("arquivo/U"), "heroi"},
      {usuario.string(), std::string(250, 'n')},
  };
  for (const auto& c : casos) {
    eng::files::set_user_root(c.pasta);
    testing::internal::CaptureStderr();
    VeskMain& r = iniciar({"--save=" + c.nome});
    const std::string erros = testing::internal::GetCapturedStderr();
    EXPECT_NE(erros.find("--save=" + c.nome + ": nao e possivel gravar "), std::string::npos) << erros;
    // Status 2 marks a save that cannot be written; a bad photo path ends with status 1.
    EXPECT_EQ(arvore->exit_code(), 2) << c.pasta;
    EXPECT_EQ(r.estado, nullptr);
  }
  // The root has to point back to the fixture's folder before the listing, which then shows that
  // neither failed start left a file behind.
  eng::files::set_user_root(usuario);
  EXPECT_EQ(eng::files::list(usuario.string()), (std::vector<std::string>{"arquivo"}));
}

// A photo path whose folder cannot be made stops start-up before anything is written; a good
// one has its folders made, and a data-tree path becomes absolute.
TEST_F(FlagsTest, PhotoPathIsCheckedBeforeAnything) {
  escrever("arquivo", "x");
  testing::internal::CaptureStderr();
  // "arquivo" is a plain file, so no folder can be made below it.
  VeskMain& r = iniciar({"--foto=" + caminho("arquivo") + "/fotos/a.png"});
  EXPECT_NE(testing::internal::GetCapturedStderr().find(": nao foi possivel criar ou gravar a pasta "),
            std::string::npos);
  EXPECT_EQ(arvore->exit_code(), 1);
  EXPECT_TRUE(arvore->quit_requested());
  EXPECT_EQ(r.sfx, nullptr);
  EXPECT_EQ(eng::files::list(usuario.string()), (std::vector<std::string>{"arquivo"}));
  VeskMain& b = iniciar({"--foto=" + caminho("fotos/dia/a.png")});
  EXPECT_EQ(AcessoTeste::foto_path(b), caminho("fotos/dia/a.png"));
  EXPECT_TRUE(eng::files::is_dir(caminho("fotos/dia")));
  // The folders are made at start-up, but the check that they can be written leaves no file in
  // them.
  EXPECT_TRUE(eng::files::list(caminho("fotos/dia")).empty());
  std::string erro;
  // A data-tree path that climbs out of the tree gives no path at all.
  EXPECT_EQ(VeskMain::caminho_foto("res://../fora.png", erro), std::nullopt);
}

}  // namespace
