/*
 * Adapts a scene body and a camera to the two interfaces through which the combat rules work, so
 * the rules need no scene types. Calls on a figure pass to the body it wraps, and the view answers
 * questions about points as the camera sees them. Figures are shared by the rules while the scene
 * owns the bodies, so a wrapper can outlive its body and existe() has to be asked before the rest.
 */
#pragma once
// The game's actor figure and camera as the combat rules see them.
#include <memory>

#include "engine/scene/object.h"
#include "src/combat/figura_combate.h"

namespace eng {
// Forward declarations spare the files that include this header the full camera, node and body
// headers.
class Camera3D;
class Node;
}  // namespace eng
class BonecoVesk;

class BonecoFigura : public FiguraCombate {
 public:
  // cam may be null: the label rectangles are then empty.
  BonecoFigura(BonecoVesk* boneco, const eng::Camera3D* cam);
  // A new figure built from d under pai.
  static std::shared_ptr<FiguraCombate> criar(eng::Node* pai, const DadosFigura& d, const eng::Camera3D* cam);

  // Gives access to the body itself for code that needs more than the interface; the pointer
  // carries no ownership.
  BonecoVesk* boneco() const { return _b.get(); }

  bool existe() const override;
  eng::Vec3 posicao() const override;
  void set_posicao(eng::Vec3 p) override;
  bool visivel() const override;
  bool visivel_na_arvore() const override;
  void set_visivel(bool v) override;
  void face_dir(float dx, float dz) override;
  void olhar_para(eng::Vec3 p) override;
  void parar_de_olhar() override;
  bool eh_fauna_pulante() const override;
  bool em_pulo() const override;
  void pular_para(eng::Vec3 p, float fator) override;
  void set_andando(bool andando, float vel_fixa) override;
  void alerta() override;
  void telegraph(float dur) override;
  void golpe_snap(float recuperacao) override;
  void rugir() override;
  void pose_neutra() override;
  void sair_da_furia() override;
  void reviver() override;
  float morte_monstro() override;
  void set_hp(int hp, int max_hp) override;
  void set_level(int n) override;
  void falar(const std::string& texto, float dur) override;
  int hp_mostrado() const override;
  int max_hp() const override;
  void texto_flutuante(const std::string& texto, eng::Color cor) override;
  bool atacando() const override;
  void trigger_attack() override;
  void trigger_hit() override;
  void hit_stop(float dur, bool corpo) override;
  void flash_white() override;
  void knockback(eng::Vec3 dir, float metros) override;
  std::string shape() const override;
  std::string nome() const override;
  std::string classe() const override;
  int level() const override;
  bool eh_jogador() const override;
  bool eh_npc() const override;
  int tipo_id() const override;
  bool voa_ou_serpente() const override;
  eng::Rect2 retangulo_nome() const override;
  eng::Rect2 retangulo_fala() const override;
  bool falando() const override;
  void mostrar_rotulos(bool nome, bool fala) override;
  void colocar_fala(eng::Vec2 desvio) override;

 private:
  // A checked reference instead of a plain pointer, because the scene can free the body while the
  // rules still hold this wrapper.
  eng::Ref<BonecoVesk> _b;
  // Plain pointer, tested only for null: a camera given here must outlive the figure.
  const eng::Camera3D* _cam;
};

class VistaCamera : public VistaCombate {
 public:
  // Needs a camera that is not null and lives longer than the view, since each method uses it
  // directly.
  explicit VistaCamera(const eng::Camera3D* cam) : _cam(cam) {}
  bool atras(eng::Vec3 p) const override;
  bool na_vista(eng::Vec3 p) const override;
  float distancia(eng::Vec3 p) const override;
  eng::Vec2 projetar(eng::Vec3 p) const override;
  void ajustar_rotulos() override;

 private:
  const eng::Camera3D* _cam;
};
