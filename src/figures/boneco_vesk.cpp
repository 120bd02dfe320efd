// Figure record, the twelve-step build and the choice of body.
#include "src/figures/boneco_vesk.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/scene/scene_tree.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"
#include "src/models/sombra_contato.h"

namespace {

// Assembles an actor's figure: setup stores the actor's data, then _build_visual detaches the old
// body, makes fresh pivots, fills them with a procedural body, a rig or a catalogue model, and
// adds dressing, signal eyes, shadow and labels before merging. The raw pointers and piece lists
// filled on the way refer to nodes owned by their parents, so a rebuild has to reset them before
// anything reads them. Each body builder returns the label height, which goes on to the overhead
// UI. A change of class runs the same build again through _reconstruir.
constexpr float PI = 3.14159265358979f;

// p is local to the pivot chosen by pai, and its x is half the gap between the eyes: a rodent's
// 0.05 puts them at -0.05 and +0.05.
struct LinhaOlhos {
  enum class Pai { Cabeca, Corpo } pai;
  eng::Vec3 p;
  float r;
};

// Eye placement by shape, for the procedural bodies other than the biped.
const std::map<std::string_view, LinhaOlhos>& olhos_por_forma() {
  using P = LinhaOlhos::Pai;
  static const std::map<std::string_view, LinhaOlhos> t = {
      {"rodent", {P::Cabeca, {0.05f, 0.06f, 0.385f}, 0.026f}},
      {"spider", {P::Corpo, {0.06f, 0.1f, 0.26f}, 0.03f}},
      {"insect", {P::Corpo, {0.06f, 0.08f, 0.2f}, 0.03f}},
      {"quadruped", {P::Cabeca, {0.075f, 0.3f, 0.57f}, 0.035f}},
      {"woolly", {P::Cabeca, {0.075f, 0.3f, 0.57f}, 0.035f}},
      {"antlered", {P::Cabeca, {0.075f, 0.3f, 0.57f}, 0.035f}},
      {"serpent", {P::Corpo, {0.07f, 0.1f, 0.38f}, 0.035f}},
      {"worm", {P::Corpo, {0.07f, 0.1f, 0.38f}, 0.035f}},
  };
  return t;
}
// Serves any shape without a row, as _montar_corpo gives an unknown shape the blob body. A new
// non-biped shape needs a row in both tables, or its eyes land where a blob's would.
constexpr LinhaOlhos OLHOS_BLOB{LinhaOlhos::Pai::Corpo, {0.11f, 0.14f, 0.27f}, 0.045f};

}  // namespace

BonecoVesk::BonecoVesk() : eng::Node3D("BonecoVesk") {}

BonecoVesk::~BonecoVesk() = default;

// A node without a parent is left alone and not freed. The queued callback does nothing itself;
// its captured pointer keeps the node alive until the call is dropped.
void BonecoVesk::_soltar(eng::Node* n) {
  eng::Node* pai = n->parent();
  if (!pai) return;
  eng::SceneTree* arvore = pai->tree();
  std::shared_ptr<eng::Node> solto(pai->remove_child(n).release());
  if (arvore) arvore->call_deferred([solto] {});
}

eng::Pcg32& BonecoVesk::sorteio() { return rng ? *rng : eng::global_rng(); }

void BonecoVesk::reset_classe() {
  perfil_celular = false;
  escala_tela = 1.0f;
  _flutuantes.clear();
  ao_falar = nullptr;
  prof_us = 0;
  prof_n = 0;
  _q_cam = -1;
  _cam_pos = eng::Vec3(0.0f);
  _planos.reset();
  _cam_atual = nullptr;
  rng = nullptr;
}

// Switching off blanks rig_papel whatever it held. Neither way rebuilds the body, so the change
// shows only at the next build.
void BonecoVesk::set_usa_rig_heroi(bool on) {
  _usa_rig_heroi = on;
  rig_papel = on ? "heroi" : "";
}

// Tells whether the actor qualifies, not whether a rig was built, which is usa_rig. Type 309 with
// no role and neither actor flag qualifies; the default type 0 does not.
bool BonecoVesk::eh_monstro_rig() const {
  return rig_papel.empty() && !is_player_actor && !is_npc_actor && tipo_id >= 300;
}

// The build at the end reads tipo_id too, which is not a parameter, so it must be set before this
// call.
void BonecoVesk::setup(const std::string& p_name, const std::string& p_shape, eng::Color p_col,
                       eng::Color p_acc, bool p_is_player, bool p_is_npc,
                       const std::string& p_voc, int p_level, int p_max_hp) {
  actor_name = p_name;
  shape = p_shape;
  main_color = p_col;
  accent_color = p_acc;
  is_player_actor = p_is_player;
  is_npc_actor = p_is_npc;
  vocation = p_voc;
  level = p_level;
  max_hp = p_max_hp;
  hp = max_hp;
  _life_t = float(sorteio().randf_range(0.0, 2.0 * PI));
  set_process(true);
  _build_visual();
}

eng::Node3D* BonecoVesk::_pivo(eng::Node3D* pai, const std::string& nome) {
  return pai->make_child<eng::Node3D>(nome);
}

// The legs hang from the rig and not from the body pivot, so moving the body leaves them in place,
// while head, arms and back follow it. All pivots start at the origin; the body builder places
// them.
void BonecoVesk::_criar_pivos() {
  _root_rig = _pivo(this, "Rig");
  _body_pivot = _pivo(_root_rig, "PivoCorpo");
  _head_pivot = _pivo(_body_pivot, "PivoCabeca");
  _arm_l = _pivo(_body_pivot, "PivoBracoE");
  _arm_r = _pivo(_body_pivot, "PivoBracoD");
  sock_corpo = _pivo(_body_pivot, "corpo");
  sock_costas = _pivo(_body_pivot, "costas");
  _leg_l = _pivo(_root_rig, "PivoPernaE");
  _leg_r = _pivo(_root_rig, "PivoPernaD");
  sock_mao_d = _pivo(_arm_r, "mao_d");
  sock_mao_e = _pivo(_arm_l, "mao_e");
  sock_cabeca = _pivo(_head_pivot, "cabeca");
}

void BonecoVesk::_build_visual() {
  // Collected first because _soltar changes the child list being walked. The first build drops
  // every child, even one added from outside; later builds drop only those tagged META_VISUAL.
  std::vector<eng::Node*> velhos;
  for (const auto& c : children())
    if (!_montado || c->has_meta(META_VISUAL)) velhos.push_back(c.get());
  for (eng::Node* n : velhos) _soltar(n);
  _filhos_de_fora.clear();
  for (const auto& c : children()) _filhos_de_fora.push_back(c.get());
  // Every list of pieces starts empty: a body of another source leaves none of its pieces in
  // them, and the dressing must never reach a piece that the detach above freed.
  _visual_meshes.clear();
  _orig_mats.clear();
  _pecas_camisa.clear();
  _pecas_calca.clear();
  _pecas_bota.clear();
  _olhos_pisca.clear();
  _olhos_fonte.clear();
  _olhos_mescla = nullptr;

  _criar_pivos();
  const std::string chave = _chave_rig();
  float label_h = chave.empty() ? _montar_corpo() : _montar_rig(chave);
  // The procedural body is built even when a catalogue model replaces it, since the model reuses
  // its pivots. The model's label height then overrides the first one.
  if (!is_player_actor && !is_npc_actor && !usa_rig() && ModelosGlb::tem_monstro(tipo_id))
    label_h = _montar_glb();
  if (is_player_actor) {
    _dentro_do_build = true;
    apply_vocation(vocation);
    _dentro_do_build = false;
  }
  if (!is_player_actor && !is_npc_actor) _build_monster_eyes();
  _build_contact_shadow();
  _build_overhead_ui(label_h);
  // Whatever was not a child before the build belongs to the figure and is tagged, so that the
  // next rebuild can tell it from outside children.
  for (const auto& c : children())
    if (std::find(_filhos_de_fora.begin(), _filhos_de_fora.end(), c.get()) == _filhos_de_fora.end())
      c->set_meta(META_VISUAL, true);
  _montado = true;
  _mesclar_tudo();
}

float BonecoVesk::_montar_corpo() {
  using Construtor = float (BonecoVesk::*)();
  static const std::map<std::string_view, Construtor> t = {
      {"humanoid", &BonecoVesk::_build_biped},   {"brute", &BonecoVesk::_build_biped},
      {"horned", &BonecoVesk::_build_biped},     {"skeleton", &BonecoVesk::_build_biped},
      {"rodent", &BonecoVesk::_build_rodent},    {"spider", &BonecoVesk::_build_spider},
      {"insect", &BonecoVesk::_build_insect},    {"quadruped", &BonecoVesk::_build_quadruped},
      {"woolly", &BonecoVesk::_build_quadruped}, {"antlered", &BonecoVesk::_build_quadruped},
      {"serpent", &BonecoVesk::_build_worm},     {"worm", &BonecoVesk::_build_worm},
  };
  auto it = t.find(shape);
  return (this->*(it == t.end() ? &BonecoVesk::_build_blob : it->second))();
}

// Strips the meshes under the rig but keeps the pivots and sockets, then hangs the model on the
// body pivot. The mesh is used unchecked, so tem_monstro must hold first.
float BonecoVesk::_montar_glb() {
  std::vector<eng::Node*> malhas;
  _root_rig->for_each([&](eng::Node* n) {
    if (n != _root_rig && dynamic_cast<eng::MeshInstance3D*>(n)) malhas.push_back(n);
  });
  // Innermost first, so that no node is detached after its parent went.
  for (auto it = malhas.rbegin(); it != malhas.rend(); ++it) _soltar(*it);
  _visual_meshes.clear();
  _orig_mats.clear();
  _olhos_pisca.clear();
  _pecas_camisa.clear();
  _pecas_calca.clear();
  _pecas_bota.clear();
  auto malha = ModelosGlb::malha_monstro(tipo_id);
  const float voo = ModelosGlb::voo_monstro(tipo_id);
  _glb_mi = _body_pivot->make_child<eng::MeshInstance3D>("Glb", malha);
  _glb_mi->set_meta(META_NAO_MESCLAR, true);
  // Subtracting the pivot's position measures the model from the rig's origin: with the pivot at
  // height 0.56 and voo 0, the local y is -0.56.
  _glb_mi->set_position(eng::Vec3(0.0f, voo, 0.0f) - _body_pivot->position());
  // A model whose box ends at 1.2 with voo 0.3 gets its label at 1.85.
  return malha->get_aabb().end().y + voo + 0.35f;
}

void BonecoVesk::_build_monster_eyes() {
  eng::Node3D* pai = _head_pivot;
  eng::Vec3 p{0.1f, 0.18f, 0.18f};
  // Only the biped branch keeps this radius; the others set their own, and every branch replaces
  // p.
  float r = 0.035f;
  if (usa_rig()) {
    // Dividing by u takes the head's size out of the offsets: for a quadruped, c = 0.18 and c =
    // 0.36 both give x = 0.081. The 0.01 floor avoids a division by zero.
    const float h = rig->altura, c = rig->cabeca_r, u = std::max(c, 0.01f) / 0.18f;
    pai = sock_cabeca;
    p = rig->quadrupede ? eng::Vec3(0.45f * c, 0.25f * c, 0.7f * c) / u : eng::Vec3(0.028f * h, 0.012f * h, 0.06f * h) / u;
    r = (rig->quadrupede ? std::clamp(0.12f * c, 0.018f, 0.04f) : std::clamp(0.013f * h, 0.018f, 0.045f)) / u;
  } else if (usa_glb()) {
    const eng::AABB box = _glb_mi->mesh()->get_aabb();
    const eng::Vec3 e = ModelosGlb::olhos_monstro(*_glb_mi->mesh());
    pai = _body_pivot;
    p = _glb_mi->position() + eng::Vec3(std::max(0.035f, 0.05f * box.size.x), e.y, e.z);
    r = std::clamp(0.018f * box.size.y, 0.018f, 0.04f);
  } else if (eh_biped(shape)) {
    // Repeats the creature head size of _build_biped, so the two must change together. The depth
    // of 0.53 puts these eyes just in front of the painted ones at 0.49.
    const float s = 0.31f * (0.8f + 0.2f * proporcao_biped(shape).b);
    p = {0.21f * s, 0.59f * s, 0.53f * s};
  } else {
    auto it = olhos_por_forma().find(shape);
    const LinhaOlhos& l = it == olhos_por_forma().end() ? OLHOS_BLOB : it->second;
    pai = l.pai == LinhaOlhos::Pai::Cabeca ? _head_pivot : _body_pivot;
    p = l.p;
    r = l.r;
  }
  // One material serves both eyes, so a single colour change reaches the pair.
  _olho_mat = std::make_shared<eng::StandardMaterial3D>();
  _olho_mat->shading = eng::StandardMaterial3D::Shading::Unshaded;
  _olho_mat->albedo = COR_OLHO_PREPARO;
  _olho_mat->emission_enabled = true;
  _olho_mat->emission = COR_OLHO_PREPARO;
  _olho_mat->emission_energy = 3.0f;
  auto esfera = std::make_shared<eng::SphereMesh>(r, 8, 4);
  _olhos.clear();
  for (float lado : {-1.0f, 1.0f}) {
    auto* o = pai->make_child<eng::MeshInstance3D>("Olho", esfera);
    o->material_override = _olho_mat;
    o->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    o->set_position({lado * p.x, p.y, p.z});
    o->set_meta(META_NAO_MESCLAR, true);
    o->hide();
    _olhos.push_back(o);
  }
  auto anel_mat = std::make_shared<eng::StandardMaterial3D>();
  anel_mat->shading = eng::StandardMaterial3D::Shading::Unshaded;
  anel_mat->transparency = eng::StandardMaterial3D::Transparency::Alpha;
  anel_mat->albedo = eng::Color(1.0f, 0.55f, 0.1f, 0.75f);
  anel_mat->cast_shadows = false;
  _anel_tel = make_child<eng::MeshInstance3D>("AnelTelegraph",
                                               std::make_shared<eng::TorusMesh>(0.48f, 0.58f, 24, 4));
  _anel_tel->material_override = anel_mat;
  _anel_tel->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  _anel_tel->set_scale({1.0f, 0.05f, 1.0f});
  _anel_tel->set_position({0.0f, 0.03f, 0.0f});
  _anel_tel->hide();
}

void BonecoVesk::_build_contact_shadow() {
  const Sombra s = sombra_da_forma(shape);
  _sombra = SombraContato::criar(this, s.raio, s.alongar, s.forca);
  _sombra_forca = s.forca;
}

void BonecoVesk::refazer_com_vocacao(const std::string& voc) {
  if (vocation == voc) return;
  vocation = voc;
  _reconstruir();
}

void BonecoVesk::_reconstruir() {
  // usa_glb and usa_rig only test these pointers. Left set, they would make the build skip the
  // model or place the eyes by a body already detached.
  _glb_mi = nullptr;
  rig = nullptr;
  _build_visual();
  set_hp(hp, max_hp);
}
