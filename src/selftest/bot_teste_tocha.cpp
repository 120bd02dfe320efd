// Phase 170: in director mode the followed simulated player underground carries a torch like
// the hero's, which goes with the mode; three floating numbers spawned together do not overlap.
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/render/light3d.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Sends a simulated player underground, makes the director follow it and inspects the light that
// it then carries. `_l_etapa` orders the steps and `_timer` spaces them: place and focus, inspect
// the light and spawn the numbers, take the picture and press F2 again, confirm that the light is
// gone. `_a_mob`, chosen in the first step, names the player for the later ones, so that player
// must stay on its floor throughout.
constexpr eng::Vec3i ESGOTO{32110, 32216, 8};
constexpr double ESPERA_FOCO_S = 1.2, PASSE_PROVA_S = 1.0, ESPERA_PILHA_S = 0.2, ESPERA_DESLIGA_S = 0.5;
constexpr float PERTO_M = 1.0f, ALCANCE_MIN = 4.0f, RETANGULO_MIN_PX = 4.0f;
constexpr std::array<const char*, 3> NUMEROS = {"-2", "3", "-12"};

std::string texto_vetor(eng::Vec2 v) { return eng::format("(%g, %g)", v.x, v.y); }

float centro_y(const eng::Rect2& r) { return r.position.y + r.size.y / 2.0f; }

}  // namespace

void BotTeste::_fase_170() {
  // Returns without advancing, so the phase simply tries again while something it needs is absent.
  if (!m.mapa || !m.bots || !m.cam_ctrl || !m._cam || !m.player_node || m.bots->bot_players.empty()) return;
  switch (_l_etapa) {
    case 0: _fase_170_no_esgoto(); break;
    case 1:
      if (_timer > ESPERA_FOCO_S) _fase_170_tocha();
      break;
    case 2:
      if (_timer <= ESPERA_PILHA_S) return;
      // The picture comes before the key press, because F2 ends the mode that shows the scene.
      _salvar_prova_m10_15("numeros_pilha.png");
      _tecla_jogador(eng::Key::F2);
      _l_etapa = 3;
      _timer = 0.0;
      break;
    default:
      if (_timer > ESPERA_DESLIGA_S) _fase_170_desligado();
      break;
  }
}

void BotTeste::_fase_170_no_esgoto() {
  m.teleport_player(TEMPLO);
  _a_mob = 0;
  // Another player's level-up or critical moment would turn the director to it during the wait.
  _estacionar_jogadores(_a_mob);
  const eng::Vec3i t = m.mapa->find_nearest_walkable(ESGOTO, 3);
  // The search may answer with a tile elsewhere, so the floor is checked before the player is put
  // there.
  _ok(t.z == ESGOTO.z, "Sem chao no esgoto para o bot");
  BotJogador& b = m.bots->bot_players[size_t(_a_mob)];
  b.grid = t;
  // No travel target, a travel cooldown of 999 and no monster to chase hold the player on this
  // tile during the waits.
  b.viagem = {0, 0, -99};
  b.viagem_cd = 999.0;
  b.target_mob_idx = -1;
  // The figure is moved along with the grid position, or the light test would measure a body still
  // on its way.
  if (b.node && b.node->existe()) b.node->set_posicao(MapaVesk::grid_to_world(t.x, t.y, t.z));
  _ok(m.luz_foco_ativa() == nullptr, "Tocha do Diretor acesa fora do F2");
  // F2 is a toggle: pressing it with the mode already on would switch it off.
  if (!m.cam_ctrl->director_mode) _tecla_jogador(eng::Key::F2);
  m.cam_ctrl->focar(_a_mob, "teste");
  _l_etapa = 1;
  _timer = 0.0;
}

void BotTeste::_fase_170_tocha() {
  // With a display, first a picture of the same place without the light, then the light back.
  if (tem_tela() && _l_antes < 2 && m._luz_foco) {
    if (_l_antes == 0) {
      m._luz_foco->energy = 0.0f;
    } else {
      _salvar_prova_m10_15("diretor_caverna_antes_mesmo_lugar.png");
      m._luz_foco->energy = VeskMain::LUZ_FOCO_ENERGIA;
    }
    ++_l_antes;
    _timer = PASSE_PROVA_S;
    return;
  }
  const BotJogador& b = m.bots->bot_players[size_t(_a_mob)];
  _ok(b.grid.z == ESGOTO.z, "Bot de teste saiu do esgoto");
  const eng::OmniLight3D* luz = m.luz_foco_ativa();
  _ok(luz && luz->is_visible_in_tree(), "Bot em foco na caverna sem tocha");
  BonecoVesk* figura = _boneco_de(b.node.get());
  if (luz && figura) {
    const eng::Vec3 l = luz->global_position(), f = figura->global_position();
    // Horizontal distance only, as the light has to be above the figure: offsets of 0.6 and 0.6 m
    // give 0.85 m and pass.
    const float d = std::hypot(l.x - f.x, l.z - f.z);
    _ok(d < PERTO_M && l.y > f.y, eng::format("Tocha longe do bot (%.2f m)", d));
    _ok(m._torch && luz->color == m._torch->color && luz->range >= ALCANCE_MIN, "Tocha do bot diferente da do heroi");
    _ok(luz->shadow_enabled == !m._perfil_celular, "Sombra da tocha nao segue o perfil");
    _l_alcance = luz->range;
  }
  // The hero was left at the temple, on another floor, and so must be hidden while the director
  // looks underground.
  _ok(!m.player_node->is_visible_in_tree(), "Heroi de outro andar visivel (luz vazaria nele)");
  _salvar_prova_m10_15("diretor_caverna_depois.png");
  if (figura) {
    _fase_170_numeros(*figura);
  } else {
    _ok(false, "Numero flutuante nao nasceu");
  }
  _l_etapa = 2;
  _timer = 0.0;
}

void BotTeste::_fase_170_numeros(BonecoVesk& b) {
  std::array<eng::Label3D*, 3> lbl{};
  for (size_t i = 0; i < NUMEROS.size(); ++i) lbl[i] = b.spawn_floating_text(NUMEROS[i], eng::Color(1, 1, 1, 1));
  const bool nasceram = lbl[0] && lbl[1] && lbl[2];
  _ok(nasceram, "Numero flutuante nao nasceu");
  // All three labels are dereferenced below, so one missing label ends the check here.
  if (!nasceram) return;
  std::array<eng::Rect2, 3> r;
  for (size_t i = 0; i < r.size(); ++i) r[i] = BonecoVesk::retangulo_flutuante(m._cam, lbl[i]);
  // Rules out empty rectangles first, which would pass the overlap test without proving anything.
  _ok(r[0].size.x > RETANGULO_MIN_PX && r[0].size.y > RETANGULO_MIN_PX,
      "Retangulo do numero vazio (" + texto_rect(r[0]) + ")");
  const bool separados = !r[0].intersects(r[1]) && !r[0].intersects(r[2]) && !r[1].intersects(r[2]);
  _ok(separados, "Numeros encavalados: " + texto_rect(r[0]) + " " + texto_rect(r[1]) + " " +
                     texto_rect(r[2]));
  const float h = r[0].size.y;
  // The stack must also stay compact. With a first number 20 px high, the second centre must lie
  // within 60 px of the first and the third within 80 px.
  _ok(std::abs(centro_y(r[1]) - centro_y(r[0])) < 3.0f * h && std::abs(centro_y(r[2]) - centro_y(r[0])) < 4.0f * h,
      "Pilha alta demais");
  eng::print_line("M10_16 offsets " + texto_vetor(lbl[0]->offset) + " " + texto_vetor(lbl[1]->offset) + " " +
                  texto_vetor(lbl[2]->offset) + " rects " + texto_rect(r[0]) + " " + texto_rect(r[1]) + " " +
                  texto_rect(r[2]));
  _l_pilha_px = int(centro_y(r[0]) - centro_y(r[1]));
}

void BotTeste::_fase_170_desligado() {
  _ok(!m.cam_ctrl->director_mode, "Diretor nao desligou");
  _ok(m.luz_foco_ativa() == nullptr, "Tocha do Diretor ficou acesa depois do F2");
  // The parked players are released and the next phase is set even when a check failed; only the
  // report is held back.
  _soltar_jogadores();
  _l_etapa = 0;
  _seguir(180);
  if (_falhou) return;
  eng::print_line(eng::format(
      "BOT_STEP_M10_15 tocha_foco_ok alcance=%.1f some_fora_f2=ok numeros_sem_encavalar=ok pilha_px=%d", _l_alcance,
      _l_pilha_px));
}
