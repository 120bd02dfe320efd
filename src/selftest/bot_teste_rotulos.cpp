// Phase 130: the shortcut row and key H, the hero name's fixed screen size, two simulated
// players moved apart from one tile, and the label layout hiding a name over the hero's.
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/ui/label.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr size_t DICA_MAX = 60;
constexpr double ESPERA_TECLA_S = 0.4, ESPERA_SEPARAR_S = 1.5;
constexpr float PERTO_M = 3.0f, LONGE_M = 14.0f, SOBREPOR_M = 11.0f;
constexpr float PX_MIN = 12.0f, PX_MAX = 30.0f;
// Upper bound for the name's visibility range; a range of zero is refused as well, as it would
// mean no limit.
constexpr float ALCANCE_NOME_MAX = 20.0f;
constexpr int RAIO_SOBREPOR = 3;

// Wants both the figure's own flag and the label node to say hidden. A null figure or a missing
// label gives false, so the caller's check fails instead of passing by absence.
bool nome_escondido(const BonecoVesk* b) {
  return b && !b->nome_visivel() && b->nome_label() && !b->nome_label()->visible();
}

}  // namespace


// Moves the camera along the line it already has to the target and changes just the distance, so a
// view from 6 m becomes the same view from 14 m. The camera must not sit exactly on the target,
// where there is no direction to normalize.
void BotTeste::_camera_olhando(eng::Vec3 alvo, float metros) {
  const eng::Vec3 dir = glm::normalize(m._cam->global_position() - alvo);
  m._cam->look_at_from_position(alvo + dir * metros, alvo);
}

void BotTeste::_camera_ao_sul() {
  m.cam_ctrl->yaw = 0.0f;
  m.cam_ctrl->pitch = -0.54f;
  m.cam_ctrl->distance = 6.6f;
}

eng::Vec3 BotTeste::_mira_heroi() const { return m.player_node->global_position() + eng::Vec3(0.0f, 0.9f, 0.0f); }

// Stages 0, 1 and 2 run over several calls. With fewer than two simulated players, or a missing
// piece, it returns without touching the stage and tries again on the next call.
void BotTeste::_fase_130() {
  if (!m.bots || !m.mapa || !m._cam || !m.player_node || m.bots->bot_players.size() < 2) return;
  switch (_n_etapa) {
    case 0: _fase_130_atalhos(); break;
    case 1: _fase_130_medir(); break;
    default: _fase_130_sobrepor(); break;
  }
}

void BotTeste::_fase_130_atalhos() {
  _ok(!m.atalhos_visiveis(), "Fileira de atalhos deveria comecar escondida");
  const std::string dica = m._lbl_toast ? m._lbl_toast->text() : "";
  // A missing toast passes. size() counts bytes, so an accented letter in UTF-8 takes more than
  // one of the 60.
  _ok(!m._lbl_toast || dica.size() <= DICA_MAX, "Dica de abertura longa demais: '" + dica + "'");
  // Through the input queue, so the key takes the player's own path to the key table.
  eng::Input::get().push_event(eng::InputEvent::key(eng::Key::H, true));
  m.teleport_player(TEMPLO);
  _n_etapa = 1;
  _timer = 0.0;
}

void BotTeste::_fase_130_medir() {
  // The key pushed in stage 0 waits in the input queue, so its effect is read after a pause; the
  // second press, through _tecla_jogador, is checked at once.
  if (_timer <= ESPERA_TECLA_S) return;
  _ok(m.atalhos_visiveis(), "Tecla H nao mostrou os atalhos");
  _tecla_jogador(eng::Key::H);
  _ok(!m.atalhos_visiveis(), "H de novo nao escondeu os atalhos");
  eng::Label3D* nome = m.player_node->nome_label();
  if (!nome) {
    _ok(false, "Nome do heroi deveria ter tamanho fixo de tela");
    return;
  }
  _cam_antes = m._cam->global_transform();
  _camera_olhando(nome->global_position(), PERTO_M);
  // Measured from 3 m and again from 14 m, and both heights must fall within 12 to 30 px. A name
  // that shrank with distance would differ by a factor of more than four and could not fit both.
  _n_px_perto = _altura_rotulo_px(*m._cam, *nome);
  _camera_olhando(nome->global_position(), LONGE_M);
  _n_px_longe = _altura_rotulo_px(*m._cam, *nome);
  m._cam->set_global_transform(_cam_antes);
  _ok(nome->fixed_size, "Nome do heroi deveria ter tamanho fixo de tela");
  _ok(_n_px_perto >= PX_MIN && _n_px_perto <= PX_MAX, eng::format("Nome de perto fora da faixa (%.1f px)", _n_px_perto));
  _ok(_n_px_longe >= PX_MIN && _n_px_longe <= PX_MAX, eng::format("Nome de longe fora da faixa (%.1f px)", _n_px_longe));
  _ok(nome->visibility_range_end > 0.0f && nome->visibility_range_end <= ALCANCE_NOME_MAX, "Nome sem limite de distancia");
  const eng::Vec3i h = m.player_grid;
  const eng::Vec3i t = m.mapa->find_nearest_walkable({h.x + 1, h.y, h.z}, 3);
  // Both players go onto one tile with target, trip and npc cleared, so that sharing the tile is
  // what should make them step. The node is moved as well, because setting grid does not place the
  // figure.
  for (size_t i = 0; i < 2; ++i) {
    BotJogador& b = m.bots->bot_players[i];
    b.grid = t;
    b.target_mob_idx = -1;
    b.viagem = {0, 0, -99};
    b.viagem_cd = 999.0;
    b.npc = -1;
    b.step_cd = 0.1;
    if (b.node && b.node->existe()) {
      b.node->set_posicao(MapaVesk::grid_to_world(t.x, t.y, t.z));
      b.node->set_visivel(true);
    }
  }
  _n_etapa = 2;
  _timer = 0.0;
}

void BotTeste::_fase_130_sobrepor() {
  if (_timer <= ESPERA_SEPARAR_S) return;
  BotsVida& bv = *m.bots;
  BotJogador& a = bv.bot_players[0];
  BotJogador& b = bv.bot_players[1];
  _ok(a.grid != b.grid, "Dois bots continuam no mesmo tile " + texto_tile(a.grid));
  _ok(bv.bots_empilhados() == 0, eng::format("Ha %d pares de bots empilhados", bv.bots_empilhados()));
  _ok(a.grid != m.player_grid && b.grid != m.player_grid, "Bot parou no tile do heroi");
  // Holds both players still while their places are set by hand; the short delay near the end of
  // the method lets them walk again.
  a.step_cd = b.step_cd = 99.0;
  eng::Label3D* nome = m.player_node->nome_label();
  if (!nome || !a.node || !b.node) return;
  _cam_antes = m._cam->global_transform();
  _camera_olhando(nome->global_position(), SOBREPOR_M);
  // Read after the camera has moved, since the name's screen rectangle depends on the view.
  const eng::Rect2 r_h = m.player_node->retangulo_nome(m._cam);
  const eng::Vec3i h = m.player_grid;
  bool achou = false;
  // Tries up to 49 tiles around the hero, moving the first player's node to each candidate because
  // the rectangle follows the node. Both loops stop at the first overlap.
  for (int oy = -RAIO_SOBREPOR; oy <= RAIO_SOBREPOR && !achou; ++oy)
    for (int ox = -RAIO_SOBREPOR; ox <= RAIO_SOBREPOR && !achou; ++ox) {
      const eng::Vec3i t{h.x + ox, h.y + oy, h.z};
      if (t == h || t == b.grid || !m.mapa->is_walkable(t.x, t.y, t.z)) continue;
      a.node->set_posicao(MapaVesk::grid_to_world(t.x, t.y, t.z));
      if (!a.node->retangulo_nome().intersects(r_h)) continue;
      a.grid = t;
      achou = true;
    }
  // The failed tries left the node on the last candidate, so it goes back to the tile its grid
  // still holds.
  if (!achou) a.node->set_posicao(MapaVesk::grid_to_world(a.grid.x, a.grid.y, a.grid.z));
  _ok(achou, "Nao achei tile para sobrepor nomes (teste)");
  // Called directly so that the visibility read below belongs to the positions just set.
  bv._arrumar_rotulos();
  _ok(m.player_node->nome_visivel() && nome->visible(), "Nome do heroi (prioridade) foi escondido");
  int conflitos = 0;
  // The second player may overlap the hero by chance and is then held to the same rule, so
  // conflitos can be 1 or 2.
  for (const BotJogador* p : {&a, &b}) {
    if (!p->node->retangulo_nome().intersects(r_h)) continue;
    ++conflitos;
    _ok(nome_escondido(_boneco_de(p->node.get())), "Nome de " + p->node->nome() + " por cima do heroi continuou visivel");
  }
  _ok(conflitos >= 1, "Teste nao conseguiu sobrepor nomes");
  m._cam->set_global_transform(_cam_antes);
  a.step_cd = b.step_cd = 0.3;
  _n_etapa = 0;
  _seguir(140);
  if (_falhou) return;
  eng::print_line(eng::format(
      "BOT_STEP_M10_3 nome_px perto=%.1f longe=%.1f bots_empilhados=%d conflitos_com_heroi=%d ocultos=%d atalhos_H=ok",
      _n_px_perto, _n_px_longe, bv.bots_empilhados(), conflitos, bv.rotulos_ocultos));
}
