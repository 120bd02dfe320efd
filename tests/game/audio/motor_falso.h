#pragma once
// An in-memory audio back end for the sound tests: players keep what they were told and
// advance only when the test pumps them; "OGG" files are text files holding their length.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "src/audio/motor_som.h"

class FluxoFalso final : public FluxoSom {
 public:
  std::string caminho;
  // Stays at 10 when the file's text is not a number.
  double segundos = 10.0;
  double duracao() const override { return segundos; }
};

// Holds the behaviour shared by flat and positional players; the base supplies the interface to
// override.
template <typename Base>
class TocadorFalsoDe : public Base {
 public:
  std::shared_ptr<FluxoSom> f;
  bool ativo = false;
  double pos = 0.0;
  float vol = 0.0f;
  float tom = 1.0f;
  std::string nome_bus;
  int inicios = 0;

  void set_fluxo(std::shared_ptr<FluxoSom> x) override { f = std::move(x); }
  std::shared_ptr<FluxoSom> fluxo() const override { return f; }
  // Without a stream the player stays inactive, yet inicios still goes up, so it counts attempts
  // rather than sounds heard.
  void tocar(double desde) override {
    ativo = f != nullptr;
    pos = desde;
    ++inicios;
  }
  void parar() override { ativo = false; }
  bool tocando() const override { return ativo; }
  double posicao_reproducao() const override { return pos; }
  void set_volume_db(float db) override { vol = db; }
  float volume_db() const override { return vol; }
  void set_pitch(float p) override { tom = p; }
  void set_bus(const std::string& b) override { nome_bus = b; }
  std::string bus() const override { return nome_bus; }

  // With a 3 s stream, 2.9 plus 0.2 wraps to 0.1 when looping; otherwise the player stops with pos
  // left at 3.1. The d > 0 test keeps fmod from dividing by zero, so an empty loop simply stops.
  void avancar(double dt) {
    if (!ativo || !f) return;
    pos += dt;
    const double d = f->duracao();
    if (pos < d) return;
    if (f->loop && d > 0)
      pos = std::fmod(pos, d);
    else
      ativo = false;
  }
};

using TocadorFalso = TocadorFalsoDe<TocadorSom>;

class Tocador3DFalso final : public TocadorFalsoDe<Tocador3D> {
 public:
  eng::Vec3 p{0.0f};
  float dist_max = 0.0f;
  float unidade = 0.0f;
  void set_posicao(const eng::Vec3& x) override { p = x; }
  eng::Vec3 posicao() const override { return p; }
  void set_distancia_max(float m) override { dist_max = m; }
  float distancia_max() const override { return dist_max; }
  void set_tamanho_unidade(float u) override { unidade = u; }
};

class MotorFalso final : public MotorSom {
 public:
  // Not owned: the caller holds the unique_ptr, so a player must still be alive whenever avancar
  // runs.
  std::vector<TocadorFalso*> tocadores;
  std::vector<Tocador3DFalso*> tocadores_3d;
  // Records each request in order, including those that fail to load.
  std::vector<std::string> carregados;
  std::optional<eng::Vec3> camera;

  std::unique_ptr<TocadorSom> novo_tocador(const std::string& bus) override {
    auto t = std::make_unique<TocadorFalso>();
    t->nome_bus = bus;
    // The pointer is taken before ownership leaves with the return.
    tocadores.push_back(t.get());
    return t;
  }
  std::unique_ptr<Tocador3D> novo_tocador_3d(const std::string& bus) override {
    auto t = std::make_unique<Tocador3DFalso>();
    t->nome_bus = bus;
    tocadores_3d.push_back(t.get());
    return t;
  }
  // A file that reads "ruim" does not decode; otherwise its text is its length in seconds.
  std::shared_ptr<FluxoSom> carregar_ogg(const std::string& caminho) override {
    carregados.push_back(caminho);
    auto txt = eng::files::read_text(caminho);
    // A missing file gives null as well.
    if (!txt || txt->starts_with("ruim")) return nullptr;
    auto f = std::make_shared<FluxoFalso>();
    f->caminho = caminho;
    if (auto s = eng::parse_float(eng::trim(*txt))) f->segundos = *s;
    return f;
  }
  std::optional<eng::Vec3> posicao_camera() const override { return camera; }

  void avancar(double dt) {
    for (auto* t : tocadores) t->avancar(dt);
    for (auto* t : tocadores_3d) t->avancar(dt);
  }
};

// A throwaway data tree for one test: files are written under it and it is the res:// root.
class ArvoreDados {
 public:
  // The process id keeps test programs running side by side out of each other's folder. Settings
  // are reloaded after the root changes, so that they are read from the new tree.
  explicit ArvoreDados(const std::string& nome)
      : raiz(std::filesystem::temp_directory_path() / ("vesk_" + nome + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(raiz);
    std::filesystem::create_directories(raiz / "data");
    eng::files::set_res_root(raiz);
    eng::Settings::reload();
  }
  ~ArvoreDados() { std::filesystem::remove_all(raiz); }
  // The default text gives a one second stream when carregar_ogg reads it.
  void arquivo(const std::string& rel, const std::string& texto = "1") {
    std::filesystem::create_directories((raiz / rel).parent_path());
    std::ofstream(raiz / rel) << texto;
  }
  std::filesystem::path raiz;
};
