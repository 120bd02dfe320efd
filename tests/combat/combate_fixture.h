#pragma once
// A small painted map with the combat creature table, a scene tree to run timers, and figures
// and a camera that record what the rules asked of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/world/mapa_vesk.h"

namespace combate_teste {

namespace fs = std::filesystem;

class FiguraFalsa : public FiguraCombate {
 public:
  explicit FiguraFalsa(DadosFigura d = {}) : dados(std::move(d)), hp(dados.max_hp), max(dados.max_hp) {}

  bool existe() const override { return vivo; }
  eng::Vec3 posicao() const override { return pos; }
  void set_posicao(eng::Vec3 p) override { pos = p; }
  bool visivel() const override { return vis; }
  bool visivel_na_arvore() const override { return vis && arvore; }
  void set_visivel(bool v) override { vis = v; }
  void face_dir(float dx, float dz) override { virada = {dx, dz}; }
  void olhar_para(eng::Vec3 p) override { olhando = p; olha = true; }
  void parar_de_olhar() override { olha = false; }
  bool eh_fauna_pulante() const override { return pulante; }
  bool em_pulo() const override { return pulando; }
  void pular_para(eng::Vec3 p, float) override { reg("pular"); pos = p; }
  void set_andando(bool a, float v) override { andando = a; vel_fixa = v; }
  void alerta() override { reg("alerta"); }
  void telegraph(float d) override { reg(eng::format("telegraph %.2f", double(d))); }
  void golpe_snap(float r) override { reg(eng::format("golpe_snap %.2f", double(r))); swing = true; }
  void rugir() override { reg("rugir"); }
  void pose_neutra() override { reg("pose_neutra"); }
  void sair_da_furia() override { reg("sair_da_furia"); }
  void reviver() override { reg("reviver"); }
  float morte_monstro() override { reg("morte"); return clip_morte; }
  void set_hp(int h, int m) override { hp = h; max = m; reg(eng::format("set_hp %d", h)); }
  int hp_mostrado() const override { return hp; }
  int max_hp() const override { return max; }
  void texto_flutuante(const std::string& t, eng::Color) override { textos.push_back(t); }
  bool atacando() const override { return swing; }
  void trigger_attack() override { reg("ataque"); swing = true; }
  void trigger_hit() override { reg("hit"); }
  void hit_stop(float d, bool corpo) override { reg(eng::format("hit_stop %.3f %d", double(d), int(corpo))); }
  void flash_white() override { reg("flash"); }
  void knockback(eng::Vec3 dir, float m) override {
    reg(eng::format("knockback %.2f", double(m)));
    empurrao = dir;
  }
  std::string shape() const override { return dados.shape; }
  std::string nome() const override { return dados.nome; }
  std::string classe() const override { return dados.classe; }
  int level() const override { return dados.level; }
  bool eh_jogador() const override { return dados.jogador; }
  bool eh_npc() const override { return dados.npc; }
  int tipo_id() const override { return dados.tipo_id; }
  bool voa_ou_serpente() const override { return voa; }
  eng::Rect2 retangulo_nome() const override { return r_nome; }
  eng::Rect2 retangulo_fala() const override { return r_fala; }
  bool falando() const override { return fala; }
  void mostrar_rotulos(bool n, bool f) override { mostra_nome = n; mostra_fala = f; }

  void reg(std::string s) { chamadas.push_back(std::move(s)); }
  int conta(const std::string& prefixo) const {
    int n = 0;
    for (const std::string& c : chamadas) n += c.rfind(prefixo, 0) == 0;
    return n;
  }

  DadosFigura dados;
  bool vivo = true, vis = true, arvore = true;
  eng::Vec3 pos{0.0f};
  eng::Vec2 virada{0.0f};
  eng::Vec3 olhando{0.0f}, empurrao{0.0f};
  bool olha = false, pulante = false, pulando = false, andando = false, swing = false, voa = false;
  float vel_fixa = 0.0f, clip_morte = 0.0f;
  int hp = 1, max = 1;
  std::vector<std::string> chamadas, textos;
  eng::Rect2 r_nome, r_fala;
  bool fala = false, mostra_nome = true, mostra_fala = true;
};

class VistaFalsa : public VistaCombate {
 public:
  bool atras(eng::Vec3 p) const override { return p.z > olho.z + 50.0f; }
  bool na_vista(eng::Vec3 p) const override { return std::abs(p.x - olho.x) < 12.0f; }
  float distancia(eng::Vec3 p) const override { return glm::length(p - olho); }
  // One pixel per centimetre of x and z.
  eng::Vec2 projetar(eng::Vec3 p) const override { return {p.x * 100.0f, p.z * 100.0f}; }
  void ajustar_rotulos() override { ++ajustes; }
  eng::Vec3 olho{0.0f};
  int ajustes = 0;
};

inline eng::Vec3 mundo(eng::Vec3i t) { return MapaVesk::grid_to_world(t.x, t.y, t.z); }

// Origin of the painted pictures: the temple.
inline constexpr eng::Vec3i O{32100, 32210, 7};

class CombateTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "vesk_combate_XXXXXX").string();
    raiz = mkdtemp(modelo.data());
    fs::copy(fs::path(VESK_SOURCE_DIR) / "tests/combat/fixtures", raiz, fs::copy_options::recursive);
    eng::files::set_res_root(raiz);
    mapa.load_world();
    std::vector<std::string> campo(31, std::string(41, '.'));
    pintar({O.x - 20, O.y - 15, 7}, campo);
    pintar({O.x - 20, O.y - 15, 8}, campo);
    bots = arvore.root()->make_child<BotsVida>(7);
    bots->agora_ms = [this] { return agora_ms; };
    bots->setup(mapa, nullptr, nullptr, [this](const DadosFigura& d) {
      auto f = std::make_shared<FiguraFalsa>(d);
      figuras.push_back(f);
      return f;
    });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }

  // One character per tile from origem: '.' grass, '#' wall, '~' water, 'D' door, 'L' locked
  // door, 'T' tree, 'B' bush, 'R' rock ground, 'P' grass in a protected zone.
  void pintar(eng::Vec3i origem, const std::vector<std::string>& linhas) {
    const std::map<char, int> itens = {{'#', 203}, {'D', 300}, {'L', 302}, {'T', 200}, {'B', 220}};
    mapa.comecar_lote();
    for (size_t row = 0; row < linhas.size(); ++row) {
      for (size_t col = 0; col < linhas[row].size(); ++col) {
        int x = origem.x + int(col), y = origem.y + int(row);
        char c = linhas[row][col];
        mapa.set_tile_ground_admin(x, y, origem.z, c == '~' ? 101 : c == 'R' ? 102 : 100);
        mapa.clear_tile_items_admin(x, y, origem.z);
        if (auto it = itens.find(c); it != itens.end()) mapa.add_tile_item_admin(x, y, origem.z, it->second);
        mapa.get_tile(x, y, origem.z)->set("flags", c == 'P' ? 1 : 0);
      }
    }
    mapa.terminar_lote();
  }

  // A creature made through the run-time spawn, standing still on its tile.
  int criatura(int tipo, eng::Vec3i t) {
    int i = bots->add_runtime_spawn(tipo, t.x, t.y, t.z);
    fig(i).pos = mundo(t);
    return i;
  }
  FiguraFalsa& fig(int i) { return static_cast<FiguraFalsa&>(*bots->world_mobs[i].node); }
  Criatura& mob(int i) { return bots->world_mobs[i]; }

  // The hero as the creatures see it.
  void com_heroi(eng::Vec3i t) {
    heroi_tile = t;
    heroi_fig = std::make_shared<FiguraFalsa>(DadosFigura{"Heroi", "humanoid", {}, {}, true});
    heroi_fig->pos = mundo(t);
    bots->heroi = heroi_fig;
    bots->heroi_grid = [this] { return heroi_tile; };
    bots->heroi_vivo = [this] { return heroi_vivo; };
    bots->heroi_defender = [](int bruto) { return BotsVida::Defesa{bruto, "hit"}; };
    bots->heroi_aplicar = [this](int dano, Criatura&) { recebidos.push_back(dano); };
  }
  void mover_heroi(eng::Vec3i t) {
    heroi_tile = t;
    heroi_fig->pos = mundo(t);
  }

  // Frames of dt through the tree, the creature tick included.
  void rodar(double segundos, double dt = 1.0 / 30.0) {
    for (double t = 0.0; t < segundos - 1e-9; t += dt) quadro(dt);
  }
  void quadro(double dt) {
    bots->tick(dt, heroi_tile);
    arvore.process_frame(dt);
    agora_ms += int64_t(dt * 1000.0);
  }

  fs::path raiz;
  MapaVesk mapa;
  eng::SceneTree arvore;
  BotsVida* bots = nullptr;
  std::vector<std::shared_ptr<FiguraFalsa>> figuras;
  std::shared_ptr<FiguraFalsa> heroi_fig;
  eng::Vec3i heroi_tile = O;
  bool heroi_vivo = true;
  std::vector<int> recebidos;
  int64_t agora_ms = 100000;
};

}  // namespace combate_teste
