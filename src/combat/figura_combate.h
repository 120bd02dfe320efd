#pragma once
// What the creature, blow and target rules ask of an actor's figure. The game's figures are
// wrapped by an adapter; tests record the calls. A record may also hold no figure at all.
#include <string>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/ui/rect2.h"

// Body choice and overhead texts of a new figure.
struct DadosFigura {
  std::string nome, shape;
  eng::Color cor, acento;
  bool jogador = false, npc = false;
  std::string classe = "novato";
  int level = 1, max_hp = 1;
  int tipo_id = 0;
  std::string rig_papel;  // "npc" for NPCs
};

class FiguraCombate {
 public:
  virtual ~FiguraCombate() = default;

  // False once the figure was freed; every other answer is then meaningless.
  virtual bool existe() const = 0;

  virtual eng::Vec3 posicao() const = 0;
  virtual void set_posicao(eng::Vec3 p) = 0;
  virtual bool visivel() const = 0;  // its own flag
  virtual bool visivel_na_arvore() const = 0;
  virtual void set_visivel(bool v) = 0;
  virtual void face_dir(float dx, float dz) = 0;
  virtual void olhar_para(eng::Vec3 p) = 0;
  virtual void parar_de_olhar() = 0;

  virtual bool eh_fauna_pulante() const = 0;
  virtual bool em_pulo() const = 0;
  virtual void pular_para(eng::Vec3 p, float fator) = 0;
  virtual void set_andando(bool andando, float vel_fixa) = 0;

  // Creature states.
  virtual void alerta() = 0;
  virtual void telegraph(float dur) = 0;
  virtual void golpe_snap(float recuperacao) = 0;
  virtual void rugir() = 0;
  virtual void pose_neutra() = 0;
  virtual void sair_da_furia() = 0;
  virtual void reviver() = 0;
  // Plays the death clip capped at 2 s; its length, 0 without one.
  virtual float morte_monstro() = 0;

  // Bars, texts and blow feedback.
  virtual void set_hp(int hp, int max_hp) = 0;
  virtual void set_level(int n) = 0;
  // The speech label over the head for dur seconds.
  virtual void falar(const std::string& texto, float dur) = 0;
  virtual int hp_mostrado() const = 0;
  virtual int max_hp() const = 0;
  virtual void texto_flutuante(const std::string& texto, eng::Color cor) = 0;
  virtual bool atacando() const = 0;
  virtual void trigger_attack() = 0;
  virtual void trigger_hit() = 0;
  virtual void hit_stop(float dur, bool corpo) = 0;
  virtual void flash_white() = 0;
  virtual void knockback(eng::Vec3 dir, float metros) = 0;

  virtual std::string shape() const = 0;
  virtual std::string nome() const = 0;
  virtual std::string classe() const = 0;
  virtual int level() const = 0;
  virtual bool eh_jogador() const = 0;
  virtual bool eh_npc() const = 0;
  virtual int tipo_id() const = 0;
  virtual bool voa_ou_serpente() const = 0;

  // Overhead labels, screen rectangles in pixels.
  virtual eng::Rect2 retangulo_nome() const = 0;
  virtual eng::Rect2 retangulo_fala() const = 0;
  virtual bool falando() const = 0;
  virtual void mostrar_rotulos(bool nome, bool fala) = 0;
  // Draws the speech label this many screen pixels away from its own place above the head.
  virtual void colocar_fala(eng::Vec2 desvio) = 0;

  // Layouts this figure still sits out.
  int rot_pula = 0;
};

// The camera as the creature rules see it.
class VistaCombate {
 public:
  virtual ~VistaCombate() = default;
  virtual bool atras(eng::Vec3 p) const = 0;
  virtual bool na_vista(eng::Vec3 p) const = 0;
  virtual float distancia(eng::Vec3 p) const = 0;
  virtual eng::Vec2 projetar(eng::Vec3 p) const = 0;
  // Sets the figures' label scale from the visible screen height.
  virtual void ajustar_rotulos() = 0;
};
