// Forwards the combat rules' questions to the actor figure and the camera.
#include "src/combat/boneco_figura.h"

#include "engine/render/camera3d.h"
#include "engine/render/plane.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"

// The body is only referenced here, never deleted by the wrapper.
BonecoFigura::BonecoFigura(BonecoVesk* boneco, const eng::Camera3D* cam) : _b(boneco), _cam(cam) {}

std::shared_ptr<FiguraCombate> BonecoFigura::criar(eng::Node* pai, const DadosFigura& d, const eng::Camera3D* cam) {
  // Without a parent there would be no owner for the body, so no figure is made.
  if (!pai) return nullptr;
  auto b = std::make_unique<BonecoVesk>();
  // These two are not arguments of setup, so they are written first and are in place when it runs.
  b->tipo_id = d.tipo_id;
  b->rig_papel = d.rig_papel;
  b->setup(d.nome, d.shape, d.cor, d.acento, d.jogador, d.npc, d.classe, d.level, d.max_hp);
  // The parent takes ownership of the body and the wrapper keeps a reference to it. The shared
  // pointer therefore controls the life of the wrapper alone.
  return std::make_shared<BonecoFigura>(pai->add_child(std::move(b)), cam);
}

// The one method that tests the reference. The rest go straight through it, so a caller whose
// figure may have left the scene must ask this first.
bool BonecoFigura::existe() const { return _b.valid(); }
eng::Vec3 BonecoFigura::posicao() const { return _b->global_position(); }
void BonecoFigura::set_posicao(eng::Vec3 p) { _b->set_global_position(p); }
bool BonecoFigura::visivel() const { return _b->visible(); }
bool BonecoFigura::visivel_na_arvore() const { return _b->is_visible_in_tree(); }
void BonecoFigura::set_visivel(bool v) { _b->set_visible(v); }
void BonecoFigura::face_dir(float dx, float dz) { _b->face_dir(dx, dz); }
void BonecoFigura::olhar_para(eng::Vec3 p) { _b->olhar_para(p); }
// An empty target passed to the same call ends the look, so there is no separate state to clear.
void BonecoFigura::parar_de_olhar() { _b->olhar_para(std::nullopt); }
bool BonecoFigura::eh_fauna_pulante() const { return _b->eh_fauna_pulante(); }
bool BonecoFigura::em_pulo() const { return _b->em_pulo(); }
void BonecoFigura::pular_para(eng::Vec3 p, float fator) { _b->pular_para(p, fator); }
// Flag and speed are written together so that the body does not pair a new gait with an old speed;
// the creature pass sends 0 when it stops.
void BonecoFigura::set_andando(bool andando, float vel_fixa) {
  _b->walking = andando;
  _b->vel_fixa = vel_fixa;
}
void BonecoFigura::alerta() { _b->alerta(); }
void BonecoFigura::telegraph(float dur) { _b->telegraph(dur); }
void BonecoFigura::golpe_snap(float recuperacao) { _b->golpe_snap(recuperacao); }
void BonecoFigura::rugir() { _b->rugir(); }
void BonecoFigura::pose_neutra() { _b->pose_neutra(); }
void BonecoFigura::sair_da_furia() { _b->sair_da_furia(); }
void BonecoFigura::reviver() { _b->reviver(); }
float BonecoFigura::morte_monstro() { return _b->morte_monstro(); }
void BonecoFigura::set_hp(int hp, int max_hp) { _b->set_hp(hp, max_hp); }
void BonecoFigura::set_level(int n) { _b->set_level(n); }
void BonecoFigura::falar(const std::string& texto, float dur) { _b->say(texto, dur); }
// Reads the body's own number, which is separate from the hp in the creature's record and changes
// through set_hp.
int BonecoFigura::hp_mostrado() const { return _b->hp; }
int BonecoFigura::max_hp() const { return _b->max_hp; }
void BonecoFigura::texto_flutuante(const std::string& texto, eng::Color cor) { _b->spawn_floating_text(texto, cor); }
bool BonecoFigura::atacando() const { return _b->atacando(); }
void BonecoFigura::trigger_attack() { _b->trigger_attack(); }
void BonecoFigura::trigger_hit() { _b->trigger_hit(); }
void BonecoFigura::hit_stop(float dur, bool corpo) { _b->hit_stop(dur, corpo); }
void BonecoFigura::flash_white() { _b->flash_white(); }
void BonecoFigura::knockback(eng::Vec3 dir, float metros) { _b->knockback(dir, metros); }
// The texts are returned by value, so they stay usable after the body is gone.
std::string BonecoFigura::shape() const { return _b->shape; }
std::string BonecoFigura::nome() const { return _b->actor_name; }
std::string BonecoFigura::classe() const { return _b->vocation; }
int BonecoFigura::level() const { return _b->level; }
bool BonecoFigura::eh_jogador() const { return _b->is_player_actor; }
bool BonecoFigura::eh_npc() const { return _b->is_npc_actor; }
int BonecoFigura::tipo_id() const { return _b->tipo_id; }
// Only a rigged body knows whether it flies or crawls; procedural bodies walk.
bool BonecoFigura::voa_ou_serpente() const { return _b->rig && (_b->rig->voa || _b->rig->serpente); }
// Label rectangles are in screen space and need a camera; without one the result is a default
// rectangle, not an error.
eng::Rect2 BonecoFigura::retangulo_nome() const { return _cam ? _b->retangulo_nome(_cam) : eng::Rect2(); }
eng::Rect2 BonecoFigura::retangulo_fala() const { return _cam ? _b->retangulo_fala(_cam) : eng::Rect2(); }
bool BonecoFigura::falando() const { return _b->falando(); }
void BonecoFigura::mostrar_rotulos(bool nome, bool fala) { _b->mostrar_rotulos(nome, fala); }
void BonecoFigura::colocar_fala(eng::Vec2 desvio) {
  // With no camera the offset is dropped without notice.
  if (_cam) _b->colocar_fala(_cam, desvio);
}

// The camera view does not check its pointer, in contrast to the figure above.
bool VistaCamera::atras(eng::Vec3 p) const { return _cam->is_position_behind(p); }
// Radius 0 turns the sphere test into a test of the single point, so a body whose centre is just
// outside counts as out of view.
bool VistaCamera::na_vista(eng::Vec3 p) const { return eng::sphere_in_frustum(p, 0.0f, _cam->get_frustum()); }
float VistaCamera::distancia(eng::Vec3 p) const { return glm::length(p - _cam->global_position()); }
// Despite its name, the camera call goes from a world point to screen pixels.
eng::Vec2 VistaCamera::projetar(eng::Vec3 p) const { return _cam->unproject_position(p); }
// Called on the class, not on one figure: the label sizing follows the viewport height and is
// common to the figures.
void VistaCamera::ajustar_rotulos() { BonecoVesk::ajustar_tela(float(_cam->viewport_size().y)); }
