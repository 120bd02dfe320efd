#pragma once
// The game's root started headless on the shipped island, with a fresh user folder and a clock
// and process id of the test's choosing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/scene/scene_tree.h"
#include "src/audio/sfx.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace raiz_teste {

namespace fs = std::filesystem;

constexpr int64_t AGORA = 1'800'000'000;
constexpr int64_t PID = 4242;
constexpr double DT = 1.0 / 30.0;
constexpr uint64_t SEMENTE = 20261231;

class RaizTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(VESK_SOURCE_DIR) / "data/map/manifest.json")) GTEST_SKIP() << "no island";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    usuario = fs::temp_directory_path() /
              (std::string("vesk_raiz_") + info->test_suite_name() + "_" + info->name());
    fs::remove_all(usuario);
    fs::create_directories(usuario);
    eng::files::set_res_root(VESK_SOURCE_DIR);
    eng::files::set_user_root(usuario);
    Sfx::mudo = false;
    Classes::firmeza = 0;
    // The hero's rolls and the figures' idle motions draw from it; the same every run.
    eng::global_rng().seed(SEMENTE);
  }
  void TearDown() override {
    arvore.reset();
    std::error_code ec;
    fs::remove_all(usuario, ec);
  }

  // Starts a root with these user arguments (and engine arguments) in a new tree.
  // `antes` fills the root's neighbours before its start-up runs.
  VeskMain& iniciar(std::vector<std::string> usuario_args = {}, std::vector<std::string> motor = {},
                    int64_t agora = AGORA, const std::function<void(VeskMain&)>& antes = {}) {
    arvore.reset();
    arvore = std::make_unique<eng::SceneTree>();
    eng::Args::set(std::move(motor), std::move(usuario_args));
    auto r = std::make_unique<VeskMain>();
    r->agora_unix = [this] { return relogio; };
    r->pid = [] { return PID; };
    r->ao_sair = [this](int codigo) { saiu.push_back(codigo); };
    r->fabrica_verificador = verificador;
    if (antes) antes(*r);
    relogio = agora;
    raiz = arvore->root()->add_child(std::move(r));
    return *raiz;
  }
  void rodar(double segundos) {
    for (double t = 0.0; t < segundos - 1e-9; t += DT) arvore->process_frame(DT);
  }
  std::string caminho(const std::string& nome) const { return (usuario / nome).string(); }
  void escrever(const std::string& nome, const std::string& texto) {
    ASSERT_TRUE(eng::files::write_text(caminho(nome), texto));
  }
  eng::Dict ler_json(const std::string& nome) const {
    auto v = eng::json::parse_value(eng::files::read_text(caminho(nome)).value_or(""));
    return v && v->is_dict() ? *v->as_dict() : eng::Dict();
  }
  // A hero save made by the state's own writer.
  void salvar_heroi(const std::function<void(EstadoJogador&)>& preparar) {
    MapaVesk m;
    EstadoJogador e(m.tabela_itens());
    preparar(e);
    ASSERT_TRUE(e.salvar(caminho("save_vesk.json")));
  }

  // How a root under `--bot` makes its verifier; none here, so the mode runs without one.
  FabricaVerificador verificador = nullptr;
  fs::path usuario;
  std::unique_ptr<eng::SceneTree> arvore;
  VeskMain* raiz = nullptr;
  int64_t relogio = AGORA;
  std::vector<int> saiu;
};

}  // namespace raiz_teste
