/*
 * Stands in for the drawn figure and the camera with plain memory, so combat rules can run without
 * a scene. FiguraFalsa keeps the state the rules set and hands it back through the getters, while
 * one-off orders go as text, in call order, into a log that tests search by prefix. Nothing
 * advances by itself: a flag stays as it is until a call or the test changes it. The log and the
 * speech list grow until a test clears them, which matters in long runs. VistaFalsa answers from
 * simple geometry around an eye point the test may move.
 */
#pragma once
// Figures and a camera that record what the combat rules asked of them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "src/combat/figura_combate.h"

namespace combate_teste {

class FiguraFalsa : public FiguraCombate {
 public:
  // hp and max read from dados, not from d, which has already been moved from. This relies on
  // dados being declared above them, since members are initialised in declaration order.
  explicit FiguraFalsa(DadosFigura d = {}) : dados(std::move(d)), hp(dados.max_hp), max(dados.max_hp) {}

  // Only the test changes vivo: neither set_hp with 0 nor morte_monstro makes the figure stop
  // existing.
  bool existe() const override { return vivo; }
  eng::Vec3 posicao() const override { return pos; }
  void set_posicao(eng::Vec3 p) override { pos = p; }
  bool visivel() const override { return vis; }
  // Setting arvore to false hides the figure as a hidden parent would, while visivel still answers
  // true.
  bool visivel_na_arvore() const override { return vis && arvore; }
  void set_visivel(bool v) override { vis = v; }
  void face_dir(float dx, float dz) override { virada = {dx, dz}; }
  void olhar_para(eng::Vec3 p) override { olhando = p; olha = true; }
  // The last point stays in olhando, so check olha before reading it.
  void parar_de_olhar() override { olha = false; }
  bool eh_fauna_pulante() const override { return pulante; }
  bool em_pulo() const override { return pulando; }
  // The jump lands at once and its duration is ignored; em_pulo follows pulando, which the test
  // sets.
  void pular_para(eng::Vec3 p, float) override { reg("pular"); pos = p; }
  void set_andando(bool a, float v) override { andando = a; vel_fixa = v; }
  void alerta() override { reg("alerta"); }
  void telegraph(float d) override { reg(eng::format("telegraph %.2f", double(d))); }
  // swing stays true after this or trigger_attack; the test must clear it to end the blow.
  void golpe_snap(float r) override { reg(eng::format("golpe_snap %.2f", double(r))); swing = true; }
  void rugir() override { reg("rugir"); }
  void pose_neutra() override { reg("pose_neutra"); }
  void sair_da_furia() override { reg("sair_da_furia"); }
  void reviver() override { reg("reviver"); }
  float morte_monstro() override { reg("morte"); return clip_morte; }
  // Stored unclamped, and the maximum is left out of the log: set_hp(0, 50) records "set_hp 0".
  void set_hp(int h, int m) override { hp = h; max = m; reg(eng::format("set_hp %d", h)); }
  void set_level(int n) override { dados.level = n; reg(eng::format("set_level %d", n)); }
  // Does not set fala, so falando keeps the answer the test chose.
  void falar(const std::string& t, float d) override {
    falas.push_back(t);
    reg(eng::format("fala %s %.1f", t.c_str(), double(d)));
  }
  int hp_mostrado() const override { return hp; }
  int max_hp() const override { return max; }
  void texto_flutuante(const std::string& t, eng::Color) override { textos.push_back(t); }
  bool atacando() const override { return swing; }
  void trigger_attack() override { reg("ataque"); swing = true; }
  void trigger_hit() override { reg("hit"); }
  void hit_stop(float d, bool corpo) override { reg(eng::format("hit_stop %.3f %d", double(d), int(corpo))); }
  void flash_white() override { reg("flash"); }
  // Records the push without moving pos; empurrao holds just the latest direction.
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
  void colocar_fala(eng::Vec2 d) override { desvio_fala = d; }

  void reg(std::string s) { chamadas.push_back(std::move(s)); }
  // rfind from position 0 matches only at the start of an entry. Mind shared prefixes: "hit" also
  // counts "hit_stop 0.050 1", while "set_hp 0" does not count "set_hp 10".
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
  std::vector<std::string> chamadas, textos, falas;
  eng::Rect2 r_nome, r_fala;
  eng::Vec2 desvio_fala{0.0f};
  bool fala = false, mostra_nome = true, mostra_fala = true;
};

class VistaFalsa : public VistaCombate {
 public:
  // With the eye at the origin, a point at z = 50 is not yet behind and one at 50.5 is.
  bool atras(eng::Vec3 p) const override { return p.z > olho.z + 50.0f; }
  // Looks at x alone, so a point can be in view and behind at once.
  bool na_vista(eng::Vec3 p) const override { return std::abs(p.x - olho.x) < 12.0f; }
  float distancia(eng::Vec3 p) const override { return glm::length(p - olho); }
  // One pixel per centimetre of x and z.
  eng::Vec2 projetar(eng::Vec3 p) const override { return {p.x * 100.0f, p.z * 100.0f}; }
  void ajustar_rotulos() override { ++ajustes; }
  eng::Vec3 olho{0.0f};
  int ajustes = 0;
};

}  // namespace combate_teste
