/*
 * Lets the camera follow the bots instead of the hero. The camera controller holds the mode and
 * the index, _seguido turns them into a valid bot index and _foco_grid into a tile.
 * _sincronizar_andar_diretor then brings map, light, minimap and figures to that tile's floor. An
 * index of -1 stands throughout for the hero being in focus.
 */
#include "engine/core/log.h"
#include "engine/platform/system.h"
#include "engine/ui/canvas_layer.h"
#include "src/combat/bots_vida.h"
#include "src/combat/figura_combate.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/hud/minimapa.h"
#include "src/game/vesk_main.h"
#include "src/world/mapa_vesk.h"

void VeskMain::_ligar_diretor() {
  vizinhos.toggle_director = [this] { _toggle_director(); };
  vizinhos.toggle_clean_plate = [this] { _toggle_clean_plate(); };
  vizinhos.director_ativo = [this] { return cam_ctrl && cam_ctrl->director_mode; };
  vizinhos.director_info = [this] {
    const int i = _seguido();
    if (i < 0) return std::string();
    const BotJogador& b = bots->bot_players[size_t(i)];
    const std::string nome = b.node ? b.node->nome() : "";
    return eng::format("%s Lvl %d (%d, %d, %d)", nome.c_str(), b.level, b.grid.x, b.grid.y, b.grid.z);
  };
  // The hook takes the reason first and the bots' signal takes the index first; both end in the
  // same method.
  vizinhos.evento_diretor = [this](const std::string& motivo, int idx) { _evento_diretor(idx, motivo); };
  if (bots)
    bots->evento_diretor.connect(this, [this](int idx, const std::string& motivo) { _evento_diretor(idx, motivo); });
}

void VeskMain::_toggle_director() {
  if (!cam_ctrl) return;
  const bool ligado = cam_ctrl->toggle_director();
  _toast(ligado ? "Camera Teaser Reels LIGADA (seguindo players)" : "Camera voltou para seu personagem.");
  // Done at once in both directions, so that switching off brings the hero's floor back.
  _sincronizar_andar_diretor();
  _refresh_hud_text();
}

std::string VeskMain::rotulo_evento(const std::string& motivo) {
  if (motivo == "critico") return "LUTA CRITICA";
  if (motivo == "levelup") return "LEVEL UP";
  if (motivo == "drop_raro") return "DROP RARO";
  // A reason without a label of its own is shown as it came.
  return motivo;
}

void VeskMain::_evento_diretor(int idx, const std::string& motivo) {
  if (!cam_ctrl || !cam_ctrl->director_mode || idx < 0) return;
  cam_ctrl->focar(idx, motivo);
  if (!_clean_plate) {
    // The index is checked against the list and the node for null; otherwise the toast has an
    // empty name.
    const bool existe = bots && size_t(idx) < bots->bot_players.size() && bots->bot_players[size_t(idx)].node;
    const std::string nome = existe ? bots->bot_players[size_t(idx)].node->nome() : "";
    _toast(eng::format("Diretor: %s de %s", rotulo_evento(motivo).c_str(), nome.c_str()));
  }
  _refresh_hud_text();
}

int VeskMain::_seguido() const {
  if (!bots || bots->bot_players.empty() || !cam_ctrl || !cam_ctrl->director_mode) return -1;
  const int n = int(bots->bot_players.size());
  const int i = cam_ctrl->director_index;
  // The index may lie outside the list, since Tab just counts it up. With 5 bots, 7 becomes 2 and
  // -1 becomes 4; the added `n` is what handles the negative remainder.
  return ((i % n) + n) % n;
}

eng::Vec3i VeskMain::_foco_grid() const {
  const int i = _seguido();
  return i < 0 ? player_grid : bots->bot_players[size_t(i)].grid;
}

void VeskMain::_sincronizar_andar_diretor() {
  if (!mapa || !bots) return;
  const bool seguindo = _seguido() >= 0;
  const eng::Vec3i foco = _foco_grid();
  _atualizar_luz_foco(seguindo);
  if (minimapa) minimapa->seguir(foco, seguindo);
  // Nothing to rebuild while mode and floor stay the same; a followed bot then only moves the
  // focus. With the hero in focus the floor is not compared.
  if (mapa->foco_diretor == seguindo && (!seguindo || foco.z == mapa->active_floor)) {
    if (seguindo) mapa->seguir_foco(foco);
    return;
  }
  mapa->mostrar_andar(foco, seguindo);
  // A dead hero stays hidden unless its death is animated, and a living one shows only on the
  // floor in focus.
  if (player_node) player_node->set_visible((!_morto || _morte_animada) && player_grid.z == foco.z);
  bots->update_visibility_for_floor(foco.z);
  if (vizinhos.corpos_atualizar_andar) vizinhos.corpos_atualizar_andar(foco.z);
  _apply_floor_lighting(foco.z);
  if (!seguindo) return;
  // `cam_ctrl` needs no test here, because _seguido gives no bot without it.
  cam_ctrl->cortar();
  _refresh_hud_text();
}

void VeskMain::_toggle_clean_plate() {
  _clean_plate = !_clean_plate;
  if (_ui) _ui->set_visible(!_clean_plate);
  // Portrait 9:16 for the clean picture and 16:9 otherwise; without a display there is no window
  // to resize.
  if (eng::system::has_display())
    eng::system::set_window_size(_clean_plate ? eng::Vec2i(540, 960) : eng::Vec2i(1280, 720));
}
