/*
 * Fits the HUD to a phone screen. The scale is configured first, because the safe-area setup stops
 * at once when EscalaHud is not active. The HUD's controls are then moved under one full-screen
 * control, whose offsets follow the margins EscalaHud computes. A timer repeats that fitting,
 * since the window and its margins can change while the game runs.
 */
#include <algorithm>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/platform/system.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "src/game/escala_hud.h"
#include "src/game/camera_vesk.h"
#include "src/game/toque.h"
#include "src/game/vesk_main.h"
#include "src/hud/escala_ui.h"

void VeskMain::_configurar_escala() {
  // A size source installed beforehand is kept; the later steps call tam_janela without testing
  // it, so it has to be set here.
  if (!tam_janela) tam_janela = [] { return eng::system::window_size(); };
  _janela_ult = tam_janela();
  EscalaHud::configurar(_janela_ult, _perfil_celular, eng::Args::user());
  // The HUD panels size themselves from the scale's minimums.
  EscalaUi::ligado = [] { return EscalaHud::ativo; };
  EscalaUi::fonte_minima = [] { return EscalaHud::min_fonte(); };
  EscalaUi::toque_minimo = [] { return int(EscalaHud::min_toque()); };
  // The three EscalaUi hooks are installed even with the scale off, so that panels can still ask
  // `ligado` and get false.
  if (!EscalaHud::ativo) return;
  // Controls made later are raised once, at the end of the frame they enter the tree in.
  tree()->node_added.connect(this, [this](eng::Node* n) {
    if (!dynamic_cast<eng::Control*>(n)) return;
    // The call runs later, when the node may already be gone; the Ref is tested for that reason.
    tree()->call_deferred([ref = eng::Ref<eng::Node>(n)] {
      if (ref) EscalaHud::aplicar(ref.get());
    });
  });
  eng::print_line(eng::format("HUD_CELULAR escala_dp=%.3f (%s) toque_min=%.0f px fonte_min=%d px",
                              EscalaHud::escala_dp, EscalaHud::simulado ? "dpi simulado no PC" : "dpi do aparelho",
                              EscalaHud::min_toque(), EscalaHud::min_fonte()));
}

void VeskMain::_criar_toque() {
  toque = make_child<Toque>();
  Toque::Camera cam;
  // With no camera controller the four camera callbacks stay empty.
  if (cam_ctrl) {
    cam = {[this] { return cam_ctrl->distance; }, [this] { return cam_ctrl->yaw; },
           [this](float d) { cam_ctrl->distance = d; }, [this](float y) { cam_ctrl->yaw = y; }};
  }
  toque->setup(
      cam,
      [this](eng::Vec2 p) {
        _handle_right_click(p);
      },
      [this] {
        _soltar_segurar();
        _walk_path.clear();
      });
  toque->hud_raiz = _ui;
}

void VeskMain::_montar_area_segura() {
  if (!EscalaHud::ativo || !_ui) return;
  auto area = std::make_unique<eng::Control>("AreaSegura");
  area->set_anchors_preset(eng::LayoutPreset::FullRect);
  area->mouse_filter = eng::MouseFilter::Ignore;
  // Only controls move in; a layer of its own (the death veil's) stays full screen.
  std::vector<eng::Node*> controles;
  // The pointers are collected first because remove_child changes the list this loop walks.
  for (const auto& f : _ui->children())
    if (dynamic_cast<eng::Control*>(f.get())) controles.push_back(f.get());
  std::vector<std::unique_ptr<eng::Node>> filhos;
  for (eng::Node* c : controles) filhos.push_back(_ui->remove_child(c));
  _area_segura = _ui->add_child(std::move(area));
  // Re-adding in the collected order keeps the controls' order among themselves.
  for (auto& f : filhos) _area_segura->add_child(std::move(f));
  _aplicar_area_segura();
  EscalaHud::aplicar_em_todos(_ui);
  if (toque) toque->hud_raiz = _area_segura;
}

void VeskMain::_aplicar_area_segura() {
  if (!_area_segura) return;
  EscalaHud::atualizar(tam_janela());
  const auto& m = EscalaHud::margens;
  _area_segura->set_offset(eng::Side::Left, float(m[0]));
  _area_segura->set_offset(eng::Side::Top, float(m[1]));
  // Right and bottom offsets count from the far edges, so a margin of 20 becomes -20 to pull the
  // edge inwards.
  _area_segura->set_offset(eng::Side::Right, -float(m[2]));
  _area_segura->set_offset(eng::Side::Bottom, -float(m[3]));
  // The offsets are written on every pass, but the log line appears only when the margins differ
  // from the last ones.
  if (m == _area_segura_ult) return;
  _area_segura_ult = m;
  eng::print_line(eng::format("SAFE_AREA margens_logicas=(%g, %g, %g, %g) (esq,cima,dir,baixo)", m[0], m[1],
                              m[2], m[3]));
}

// `n` counts the checks made so far: the first five are followed by 0.5 s, later ones by 2 s.
double VeskMain::espera_area_segura(int n) { return n < 6 ? 0.5 : 2.0; }

void VeskMain::_tick_area_segura(double delta) {
  if (!_area_segura) return;
  const eng::Vec2i janela = tam_janela();
  if (janela != _janela_ult) {
    _janela_ult = janela;
    // A zeroed timer makes the check below run in this same frame. The check count is kept, so the
    // wait afterwards does not go back to 0.5 s.
    _area_segura_t = 0.0;
  }
  _area_segura_t -= delta;
  if (_area_segura_t > 0.0) return;
  ++_area_segura_n;
  _area_segura_t = espera_area_segura(_area_segura_n);
  _aplicar_area_segura();
}
