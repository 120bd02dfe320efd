// The hero actions the classic HUD uses: the root's own pickers, walks and messages behind a
// small interface.
#include "engine/render/camera3d.h"
#include "engine/render/font.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/figura_combate.h"
#include "src/game/vesk_main.h"

// While the hero has no figure the answer is false, even for a null attacker, which would
// otherwise equal the empty pointer.
bool VeskMain::figura_do_heroi(const void* atacante) const { return _heroi_fig && atacante == _heroi_fig.get(); }

// Returns -1 when there are no corpses or no combat view yet. The hero's own floor is passed to
// the picker along with the screen point.
int VeskMain::corpo_na_tela(eng::Vec2 tela) const {
  if (!corpos || !_vista_combate) return -1;
  return corpos->escolher_na_tela(*_vista_combate, tela, player_grid.z);
}

bool VeskMain::usavel_na_tela(eng::Vec2 tela) {
  // The pickers report a miss through z: -99 for doors, chests and levers, but 0 for stairs, so
  // the last test must keep its own value.
  return _porta_clicada(tela).z != -99 || _bau_clicado(tela).z != -99 || _alavanca_clicada(tela).z != -99 ||
         _find_clicked_stair_tile(tela).z != 0;
}

std::optional<eng::Vec2> VeskMain::ponto_na_tela(eng::Vec3 ponto) const {
  // A point behind the camera has no meaningful place on screen, so it is turned away before the
  // projection.
  if (!_cam || _cam->is_position_behind(ponto)) return std::nullopt;
  return _cam->unproject_position(ponto);
}

void VeskMain::atacar(int idx) {
  if (alvo) alvo->marcar(idx);
  // Dropping the planned walk keeps the hero from following the old route after a target is
  // chosen.
  _walk_path.clear();
}

void VeskMain::vestir_de_novo() {
  _equip_assinatura.clear();
  _atualizar_visual_equip();
}

std::optional<float> VeskMain::fim_barra_topo() const {
  if (!_hud_bar) return std::nullopt;
  return _hud_bar->global_position().y + _hud_bar->size().y;
}

// Without a bar the result is empty, and without a toast label it is the bar's own end. A bar
// ending at 40 with a line height of 18 gives 40 + 6 + 18 = 64.
std::optional<float> VeskMain::fim_topo() const {
  const auto barra = fim_barra_topo();
  if (!barra || !_lbl_toast) return barra;
  // The column's spacing, then one line of the toast's type.
  return *barra + 6.0f + _lbl_toast->get_theme_font().height(_lbl_toast->get_theme_font_size());
}
