// Overhead name, HP bar and speech labels, and floating texts that keep clear of each other.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "src/figures/boneco_vesk.h"

namespace {

eng::Rect2 em_volta(eng::Vec2 centro, eng::Vec2 tam) { return {centro - tam * 0.5f, tam}; }

// Size in font pixels, before pixel_size or the camera come in. Without any font it is zero, and
// the rectangles built from it shrink to their margins.
eng::Vec2 medida(const eng::Label3D* l) {
  auto f = l->font ? l->font : eng::Font::default_font();
  return f ? f->string_size(l->text, l->font_size) : eng::Vec2(0.0f);
}

// A new floating text is measured by _offset_livre before it joins the tree, when it has no global
// position yet, so its own position is used.
eng::Vec3 onde(const eng::Label3D* l) { return l->is_inside_tree() ? l->global_position() : l->position(); }

// Stops at the target instead of passing it: from 0.95 towards 1 with a step of 0.16 gives 1, not
// 1.11. The step must not be negative.
float mover_para(float de, float para, float passo) {
  return de < para ? std::min(para, de + passo) : std::max(para, de - passo);
}

// Each call makes a new material because set_hp recolours the fill in place, and a shared one
// would recolour other bars with it.
std::shared_ptr<eng::StandardMaterial3D> material_barra(eng::Color c, int prioridade) {
  auto m = std::make_shared<eng::StandardMaterial3D>();
  m->shading = eng::StandardMaterial3D::Shading::Unshaded;
  m->albedo = c;
  m->billboard = true;
  m->fixed_size = true;
  m->transparency = eng::StandardMaterial3D::Transparency::Alpha;
  // Without a depth test the distance no longer decides what covers what, so render_priority has
  // to: background 4, fill 5, label outline 6, label text 7.
  m->no_depth_test = true;
  m->render_priority = prioridade;
  m->cast_shadows = false;
  return m;
}

}  // namespace

// The first threshold reached wins, so HP_FAIXAS must run from high to low. A ratio below them all
// gives 3, which must be a valid index into HP_CORES.
int BonecoVesk::faixa_hp(float ratio) {
  for (size_t i = 0; i < HP_FAIXAS.size(); ++i)
    if (ratio >= HP_FAIXAS[i]) return int(i);
  return 3;
}

eng::Color BonecoVesk::cor_hp(float ratio) { return HP_CORES[size_t(faixa_hp(ratio))]; }

eng::Color BonecoVesk::cor_barra_hp() const {
  if (!_hp_bar_fill) return eng::Color(0, 0, 0);
  return std::static_pointer_cast<eng::StandardMaterial3D>(_hp_bar_fill->material_override)->albedo;
}

// Needs _hp_bar_root, whose position it copies. The label is a child of the figure, not of the
// bar, and offset_y separates it from the bar in font pixels.
eng::Label3D* BonecoVesk::_rotulo(const std::string& nome, int fonte, eng::Color cor, float offset_y) {
  auto* l = make_child<eng::Label3D>(nome);
  l->set_position(_hp_bar_root->position());
  l->offset = {0.0f, offset_y};
  l->fixed_size = true;
  l->no_depth_test = true;
  l->render_priority = 7;
  l->outline_render_priority = 6;
  l->pixel_size = ROTULO_PIXEL;
  l->font_size = fonte;
  l->outline_size = 12;
  l->outline_modulate = eng::Color(0, 0, 0, 0.95f);
  l->visibility_range_end = ROTULO_DIST_MAX;
  l->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  l->modulate = cor;
  return l;
}

// The order matters: the bar comes first because _rotulo reads its position, and the alpha and HP
// calls come last because they write to the nodes made here.
void BonecoVesk::_build_overhead_ui(float label_h) {
  _hp_bar_root = make_child<eng::Node3D>("BarraHp");
  _hp_bar_root->set_position({0.0f, label_h, 0.0f});
  _bg_bar = _hp_bar_root->make_child<eng::MeshInstance3D>(
      "Fundo", std::make_shared<eng::BoxMesh>(eng::Vec3(BARRA_W, BARRA_H, 0.002f)));
  _bg_bar->material_override = material_barra(eng::Color(0.05f, 0.05f, 0.05f), 4);
  auto fill = std::make_shared<eng::PlaneMesh>(eng::Vec2(BARRA_W - 0.004f, BARRA_H - 0.003f),
                                               eng::PlaneMesh::Facing::Front);
  // Moves the fill slightly in front of the background box, whose larger size leaves a dark edge
  // around it.
  fill->set_center_offset({0.0f, 0.0f, 0.003f});
  _hp_bar_fill = _hp_bar_root->make_child<eng::MeshInstance3D>("Preenchimento", fill);
  _hp_bar_fill->material_override = material_barra(HP_CORES[0], 5);
  for (eng::MeshInstance3D* m : {_bg_bar, _hp_bar_fill}) {
    m->visibility_range_end = ROTULO_DIST_MAX;
    m->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  }
  const eng::Color cor_nome = is_player_actor || is_npc_actor ? eng::Color(0.55f, 1.45f, 0.55f)
                                                              : eng::Color(1.5f, 0.98f, 0.52f);
  _name_lbl = _rotulo("Nome", 28, cor_nome, NOME_OFFSET_Y);
  _name_lbl->text = is_player_actor ? eng::format("%s [%d]", actor_name.c_str(), level) : actor_name;
  _say_lbl = _rotulo("Fala", 26, eng::Color(1.5f, 1.38f, 0.33f), FALA_OFFSET_Y);
  // Longer speech grows upwards from a fixed lower edge, and retangulo_fala relies on that.
  _say_lbl->vertical_alignment = eng::Label3D::VAlign::Bottom;
  _say_lbl->hide();
  _say_timer = 0.0f;
  // The new labels and bar have their unscaled sizes, so the applied scale goes back to 1 and the
  // next _tick_rotulos sees any difference from escala_tela.
  _escala_aplicada = 1.0f;
  // What the layout allowed before a rebuild still holds for the new labels.
  _aplicar_nome_alfa(_nome_a);
  _aplicar_fala_alfa(_fala_a);
  set_hp(hp);
}

// A new_max of 0 or less keeps the current maximum. hp is stored even before the bar exists, and
// _build_overhead_ui draws it later.
void BonecoVesk::set_hp(int new_hp, int new_max) {
  if (new_max > 0) max_hp = new_max;
  hp = std::clamp(new_hp, 0, std::max(0, max_hp));
  if (!_hp_bar_fill) return;
  const float ratio = std::clamp(float(hp) / float(std::max(1, max_hp)), 0.0f, 1.0f);
  const float e = _escala_aplicada;
  const float W = (BARRA_W - 0.004f) * e;
  // The fill never gets narrower than 2% of the bar: 1 of 200 HP is 0.5% but is drawn as 2%, and
  // so is 0 HP.
  const float w = std::max(0.02f, ratio) * W;
  auto quad = std::static_pointer_cast<eng::PlaneMesh>(_hp_bar_fill->mesh());
  quad->set_size({w, (BARRA_H - 0.003f) * e});
  // Keeps the left edge fixed while the width changes. With W = 1 and w = 0.25 the centre moves to
  // -0.375, so the fill runs from -0.5 to -0.125.
  quad->set_center_offset({-(W - w) / 2.0f, 0.0f, 0.003f * e});
  std::static_pointer_cast<eng::StandardMaterial3D>(_hp_bar_fill->material_override)->albedo = cor_hp(ratio);
}

void BonecoVesk::set_level(int n) {
  level = n;
  if (is_player_actor && _name_lbl) _name_lbl->text = eng::format("%s [%d]", actor_name.c_str(), level);
}

// The callback runs even when there is no label. A new bubble starts transparent with a target of
// 0, so it stays unseen until mostrar_rotulos allows it, while text replacing a visible bubble
// keeps its alpha.
void BonecoVesk::say(const std::string& text, float dur) {
  if (ao_falar) ao_falar(this, text);
  if (!_say_lbl) return;
  if (!_say_lbl->visible()) {
    _aplicar_fala_alfa(0.0f);
    _fala_alfa = 0.0f;
  }
  _say_lbl->text = text;
  _say_lbl->show();
  _say_timer = dur;
}

// True for a bubble that is still transparent as well, because speech alpha and visibility are
// kept separate.
bool BonecoVesk::falando() const { return _say_lbl && _say_lbl->visible(); }

// Keeps labels the same share of the screen: a height of 1440 gives 0.5. The new scale reaches the
// labels in the next _tick_rotulos.
void BonecoVesk::ajustar_tela(float vh) { escala_tela = 720.0f / std::max(1.0f, vh); }

// Screen pixels per font pixel. Distance plays no part because the labels have fixed_size. With a
// 90 degree field of view, a height of 1000 and a pixel_size of 0.002, the result is 0.002 * 1000
// / 2 = 1.
float BonecoVesk::px_por_pixel_fonte(const eng::Camera3D* cam, float pixel_size) {
  const float vh = float(cam->viewport_size().y);
  // The field of view is in degrees.
  return pixel_size * vh / (2.0f * std::tan(glm::radians(cam->fov) / 2.0f));
}

eng::Rect2 BonecoVesk::retangulo_nome(const eng::Camera3D* cam) const {
  if (!cam || !_name_lbl) return {};
  const float k = px_por_pixel_fonte(cam, _name_lbl->pixel_size);
  const eng::Vec2 tam = medida(_name_lbl) * k;
  // Label offsets count upwards and screen y counts downwards, hence the subtraction.
  const eng::Vec2 centro = cam->unproject_position(onde(_name_lbl)) - eng::Vec2(0.0f, NOME_OFFSET_Y * k);
  return em_volta(centro, tam).grow(4, 4, 4, 4);
}

eng::Rect2 BonecoVesk::retangulo_fala(const eng::Camera3D* cam) const {
  if (!cam || !_say_lbl) return {};
  const float k = px_por_pixel_fonte(cam, _say_lbl->pixel_size);
  const eng::Vec2 tam = medida(_say_lbl) * k;
  // Uses the resting offset, not the one colocar_fala last set, so the rectangle stays put when
  // the bubble is moved and a shift worked out from it does not build up.
  const eng::Vec2 base = cam->unproject_position(onde(_say_lbl)) - eng::Vec2(0.0f, FALA_OFFSET_Y * k);
  return eng::Rect2({base.x - tam.x / 2.0f, base.y - tam.y}, tam).grow(4, 4, 4, 4);
}

void BonecoVesk::colocar_fala(const eng::Camera3D* cam, eng::Vec2 desvio) {
  if (!cam || !_say_lbl) return;
  // The offset is in font pixels with y up.
  const float k = std::max(1e-6f, px_por_pixel_fonte(cam, _say_lbl->pixel_size));
  // desvio is in screen pixels from the resting place. With k = 0.5, a shift of (10, -20) gives x
  // = 20 and raises y by 40 font pixels.
  _say_lbl->offset = {desvio.x / k, FALA_OFFSET_Y - desvio.y / k};
}

// The value is stored even without labels, so a rebuild can apply it again. The bar does not fade;
// it only switches on or off with the name at 0.01.
void BonecoVesk::_aplicar_nome_alfa(float a) {
  _nome_a = a;
  const bool mostra = a > 0.01f;
  for (eng::Node* n : {static_cast<eng::Node*>(_name_lbl), static_cast<eng::Node*>(_bg_bar),
                       static_cast<eng::Node*>(_hp_bar_fill)})
    if (n) n->set_visible(mostra);
  if (!_name_lbl) return;
  _name_lbl->modulate.a = a;
  _name_lbl->outline_modulate.a = 0.95f * a;
}

void BonecoVesk::_aplicar_fala_alfa(float f) {
  _fala_a = f;
  if (!_say_lbl) return;
  _say_lbl->modulate.a = f;
  _say_lbl->outline_modulate.a = 0.95f * f;
}

// Hiding takes effect at once, while showing only sets a target that _tick_rotulos fades towards.
void BonecoVesk::mostrar_rotulos(bool nome, bool fala) {
  _nome_alfa = nome ? 1.0f : 0.0f;
  _fala_alfa = fala ? 1.0f : 0.0f;
  if (!nome && _name_lbl && (_nome_a != 0.0f || _name_lbl->visible())) _aplicar_nome_alfa(0.0f);
  if (!fala && _say_lbl && _fala_a != 0.0f) _aplicar_fala_alfa(0.0f);
}

void BonecoVesk::_tick_rotulos(float delta) {
  if (!_name_lbl) return;
  if (std::abs(_escala_aplicada - escala_tela) > 1e-5f) {
    const float s = escala_tela;
    // Must be set before set_hp below, which sizes the fill by it.
    _escala_aplicada = s;
    _name_lbl->pixel_size = ROTULO_PIXEL * s;
    if (_say_lbl) _say_lbl->pixel_size = ROTULO_PIXEL * s;
    std::static_pointer_cast<eng::BoxMesh>(_bg_bar->mesh())->set_size(eng::Vec3(BARRA_W, BARRA_H, 0.002f) * s);
    set_hp(hp);
  }
  // The fade takes 0.1 seconds: at a delta of 0.016 each tick adds 0.16, so full alpha comes on
  // the seventh.
  const float a = _nome_alfa < 0.5f ? 0.0f : mover_para(_nome_a, 1.0f, 10.0f * delta);
  if (a != _nome_a || (a > 0.01f) != _name_lbl->visible()) _aplicar_nome_alfa(a);
  const float f = _fala_alfa < 0.5f ? 0.0f : mover_para(_fala_a, 1.0f, 10.0f * delta);
  if (f != _fala_a) _aplicar_fala_alfa(f);
}

eng::Camera3D* BonecoVesk::_camera() const {
  if (!tree()) return nullptr;
  // The cached camera is used only while it is current and in this figure's tree; otherwise the
  // search starts again from the root.
  if (eng::Camera3D* c = _cam_atual.get(); c && c->is_current() && c->tree() == tree()) return c;
  eng::Camera3D* c = eng::Camera3D::find_current(tree()->root());
  _cam_atual = c;
  return c;
}

eng::Rect2 BonecoVesk::retangulo_flutuante(const eng::Camera3D* cam, const eng::Label3D* lbl) {
  if (!cam || !lbl) return {};
  const float k = px_por_pixel_fonte(cam, lbl->pixel_size);
  const eng::Vec2 t = medida(lbl);
  // Only 55% of the line height counts, plus the outline. A 60 by 40 text with an outline of 8
  // gives 68 by 30 font pixels before scaling.
  const eng::Vec2 tam = (eng::Vec2(t.x, 0.55f * t.y) + float(lbl->outline_size)) * k;
  const eng::Vec2 centro = cam->unproject_position(onde(lbl)) + eng::Vec2(lbl->offset.x, -lbl->offset.y) * k;
  return em_volta(centro, tam);
}

// Drops texts that have left the tree, then looks for an offset where `lbl` overlaps none of the
// rest. The trials write to lbl->offset, so the caller has to assign the result.
eng::Vec2 BonecoVesk::_offset_livre(const eng::Camera3D* cam, eng::Label3D* lbl) {
  std::vector<eng::Ref<eng::Label3D>> vivos;
  for (const auto& r : _flutuantes)
    if (r && r->is_inside_tree()) vivos.push_back(r);
  _flutuantes = vivos;
  if (!cam) return {0.0f, 0.0f};
  std::vector<eng::Rect2> obstaculos;
  for (const auto& r : _flutuantes)
    if (r->modulate.a > 0.15f && !cam->is_position_behind(r->global_position()))
      obstaculos.push_back(retangulo_flutuante(cam, r.get())
                               .grow(FLUTUANTE_FOLGA_PX, FLUTUANTE_FOLGA_PX, FLUTUANTE_FOLGA_PX, FLUTUANTE_FOLGA_PX));
  if (obstaculos.empty()) return {0.0f, 0.0f};
  const eng::Vec2 t = medida(lbl);
  const float k = px_por_pixel_fonte(cam, lbl->pixel_size);
  const float contorno = float(lbl->outline_size);
  // One step up in font pixels: the text's own height plus the gap on both sides and one spare
  // pixel. The gaps are in screen pixels, so they are divided by k.
  const float L = 0.55f * t.y + contorno + (2.0f * FLUTUANTE_FOLGA_PX + 1.0f) / std::max(0.01f, k);
  const float S = t.x / 2.0f + contorno + 18.0f;
  // Tried in order: in place, then four rounds of straight up, right and left, the side spots half
  // a step lower. That makes 13 candidates, and the first free one wins.
  std::vector<eng::Vec2> candidatos = {{0.0f, 0.0f}};
  for (int i = 1; i <= 4; ++i) {
    const float fi = float(i);
    candidatos.insert(candidatos.end(), {{0.0f, fi * L}, {S, (fi - 0.5f) * L}, {-S, (fi - 0.5f) * L}});
  }
  for (eng::Vec2 c : candidatos) {
    lbl->offset = c;
    const eng::Rect2 r = retangulo_flutuante(cam, lbl);
    if (std::none_of(obstaculos.begin(), obstaculos.end(), [&](const eng::Rect2& o) { return o.intersects(r); }))
      return c;
  }
  // With all of them taken, the text goes one step above the highest candidate without a further
  // test.
  return {0.0f, 5.0f * L};
}

// The text hangs under the figure's parent, so it does not follow the figure when it moves. The
// result is null when the figure is hidden, outside the tree or without a parent.
eng::Label3D* BonecoVesk::spawn_floating_text(const std::string& txt, eng::Color col) {
  if (!is_inside_tree() || !is_visible_in_tree() || !parent()) return nullptr;
  auto novo = std::make_unique<eng::Label3D>("Flutuante", txt);
  eng::Label3D* lbl = novo.get();
  lbl->fixed_size = true;
  lbl->pixel_size = FLUTUANTE_PIXEL * escala_tela;
  lbl->font_size = FLUTUANTE_FONTE;
  lbl->outline_size = FLUTUANTE_CONTORNO;
  lbl->outline_modulate = eng::Color(0, 0, 0, 1);
  lbl->no_depth_test = true;
  lbl->render_priority = 10;
  lbl->outline_render_priority = 9;
  lbl->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  lbl->modulate = col;
  const float topo = (_hp_bar_root ? _hp_bar_root->position().y : 2.0f) + 0.5f;
  eng::Pcg32& r = sorteio();
  const float ox = float(r.randf_range(-0.08, 0.08)), oz = float(r.randf_range(-0.08, 0.08));
  const eng::Vec3 mundo = global_position() + eng::Vec3(ox, topo, oz);
  auto* pai3d = dynamic_cast<eng::Node3D*>(parent());
  lbl->set_position(pai3d ? pai3d->to_local(mundo) : mundo);
  // Has to come before the text joins _flutuantes, or it could count as an obstacle to itself.
  lbl->offset = _offset_livre(_camera(), lbl);
  parent()->add_child(std::move(novo));
  _flutuantes.emplace_back(lbl);

  auto tw = lbl->create_tween();
  // Rise and fade run side by side: the rise takes 0.75 s and the fade starts at 0.45 and lasts
  // 0.3, so both end together. The chained callback then frees the label.
  tw->set_parallel(true);
  tw->tween_property<eng::Vec3>(lbl, [lbl] { return lbl->position(); },
                                [lbl](const eng::Vec3& p) { lbl->set_position(p); },
                                lbl->position() + eng::Vec3(0.0f, 0.7f, 0.0f), 0.75);
  tw->tween_property<float>(lbl, [lbl] { return lbl->modulate.a; },
                            [lbl](const float& a) { lbl->modulate.a = a; }, 0.0f, 0.3)
      .set_delay(0.45);
  tw->chain().tween_callback([lbl] { lbl->queue_free(); }, lbl);
  return lbl;
}
