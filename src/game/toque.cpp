/*
 * Keeps a list of the fingers that are down and derives the gestures from it. One finger goes to
 * the double-tap test; a second cancels the pending action and records a baseline of finger
 * distance, angle, zoom and yaw. Each drag is then computed from that baseline, not from the
 * previous drag, so errors do not add up. Whenever the pair of fingers changes, the baseline must
 * be taken anew.
 */
#include "src/game/toque.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"

Toque::Toque() : eng::Node("Toque") {
  // The tap clock advances only in _process; without it any two taps close together would count as
  // a double tap.
  set_process(true);
  set_process_input(true);
}

void Toque::setup(Camera cam, std::function<void(eng::Vec2)> usar, std::function<void()> cancelar) {
  cam_ctrl = std::move(cam);
  ao_usar = std::move(usar);
  ao_cancelar = std::move(cancelar);
  set_name("Toque");
}

bool Toque::_input(const eng::InputEvent& e) {
  if (e.type == eng::InputEvent::Type::Touch) tocar(e);
  if (e.type == eng::InputEvent::Type::TouchDrag) arrastar(e);
  return false;
}

void Toque::_notification(eng::Notification what) {
  // The releases may never arrive after this, and a finger left in the list would turn the next
  // single touch into a two-finger gesture.
  if (what == eng::Notification::ApplicationPaused || what == eng::Notification::FocusLost) soltar_todos();
}

std::pair<int, eng::Vec2>* Toque::_dedo(int indice) {
  auto it = std::find_if(dedos.begin(), dedos.end(), [indice](const auto& d) { return d.first == indice; });
  return it == dedos.end() ? nullptr : &*it;
}

void Toque::tocar(const eng::InputEvent& e) {
  if (e.canceled) {
    soltar_todos();
    return;
  }
  if (!e.pressed) {
    _soltar(e.index);
    return;
  }
  if (auto* d = _dedo(e.index)) {
    d->second = e.position;
  } else {
    dedos.emplace_back(e.index, e.position);
  }
  if (dedos.size() == 1) _pressionar(e.position);
  if (dedos.size() == 2) {
    dois_dedos = true;
    if (ao_cancelar) ao_cancelar();
    _iniciar_gesto();
  }
}

// A tap on the interface also forgets the previous world tap, so the two cannot form a pair. For
// world taps, a second one 0.30 s later and 30 px away is a double tap; at 0.40 s it starts a new
// pair.
void Toque::_pressionar(eng::Vec2 p) {
  if (sobre_hud(p)) {
    _ult_toque_t = -10.0;
    engolir_clique = false;
    return;
  }
  if (_relogio - _ult_toque_t < DUPLO_S && glm::distance(p, _ult_toque_pos) < DUPLO_PX) {
    ++gestos["duplo"];
    _ult_toque_t = -10.0;
    engolir_clique = true;
    // The first tap already ordered a walk; the use replaces it.
    if (ao_cancelar) ao_cancelar();
    if (ao_usar) ao_usar(p);
    return;
  }
  _ult_toque_t = _relogio;
  _ult_toque_pos = p;
}

void Toque::_soltar(int dedo) {
  std::erase_if(dedos, [dedo](const auto& d) { return d.first == dedo; });
  // Stays set until the last finger lifts, so the one left over from a pinch still counts as part
  // of the gesture.
  if (dedos.empty()) dois_dedos = false;
  // Going from three fingers to two can change which pair is measured; the new baseline keeps the
  // camera from jumping.
  if (dedos.size() == 2) _iniciar_gesto();
}

void Toque::_iniciar_gesto() {
  const eng::Vec2 v = dedos[1].second - dedos[0].second;
  _dist0 = glm::length(v);
  _ang0 = std::atan2(v.y, v.x);
  _zoom0 = cam_ctrl.distancia ? cam_ctrl.distancia() : _zoom0;
  _yaw0 = cam_ctrl.yaw ? cam_ctrl.yaw() : _yaw0;
}

void Toque::arrastar(const eng::InputEvent& e) {
  auto* d = _dedo(e.index);
  if (!d) return;
  d->second = e.position;
  if (dedos.size() < 2) return;
  const eng::Vec2 v = dedos[1].second - dedos[0].second;
  if (_dist0 > 10.0f && cam_ctrl.por_distancia) {
    // Spreading the fingers brings the camera nearer: from 200 to 400 px at zoom 8 gives 8 * 200 /
    // 400 = 4, clamped to 4.2. The floor of 1 px avoids a division by zero.
    const float z = std::clamp(_zoom0 * _dist0 / std::max(glm::length(v), 1.0f), ZOOM_MIN, ZOOM_MAX);
    if (std::abs(z - (cam_ctrl.distancia ? cam_ctrl.distancia() : z)) > 0.01f) ++gestos["pinca"];
    cam_ctrl.por_distancia(z);
  }
  constexpr float PI = std::numbers::pi_v<float>;
  float giro = std::atan2(v.y, v.x) - _ang0;
  // Takes the short way round where atan2 wraps: from 3.0 to -3.0 the difference of -6.0 becomes
  // about 0.28.
  giro = std::remainder(giro, 2.0f * PI);
  if (std::abs(giro) > 0.02f) ++gestos["giro"];
  if (cam_ctrl.por_yaw) cam_ctrl.por_yaw(_yaw0 - giro);
}

void Toque::soltar_todos() {
  dedos.clear();
  dois_dedos = false;
  engolir_clique = false;
}

eng::Vec2 Toque::_no_canvas(eng::Vec2 ponto) const {
  auto* ui = tree() ? dynamic_cast<eng::UiRoot*>(tree()->first_node_in_group(eng::UiRoot::GROUP)) : nullptr;
  return ui ? ui->window_to_canvas(ponto) : ponto;
}

namespace {

// Children last to first, the one drawn on top first.
bool procurar(const eng::Node& no, eng::Vec2 p) {
  const auto& filhos = no.children();
  for (auto it = filhos.rbegin(); it != filhos.rend(); ++it) {
    const eng::Node* n = it->get();
    if (const auto* c = dynamic_cast<const eng::Control*>(n)) {
      if (!c->visible()) continue;
      if (c->mouse_filter == eng::MouseFilter::Stop && c->global_rect().has_point(p)) return true;
      if (procurar(*c, p)) return true;
    } else if (dynamic_cast<const eng::CanvasLayer*>(n) && n->visible()) {
      if (procurar(*n, p)) return true;
    }
  }
  return false;
}

}  // namespace

bool Toque::sobre_hud(eng::Vec2 ponto) const {
  if (!hud_raiz) return false;
  const eng::Vec2 p = _no_canvas(ponto);
  // The root is tested here because procurar looks only at children.
  if (const auto* c = dynamic_cast<const eng::Control*>(hud_raiz)) {
    if (!c->visible()) return false;
    if (c->mouse_filter == eng::MouseFilter::Stop && c->global_rect().has_point(p)) return true;
  }
  return procurar(*hud_raiz, p);
}
