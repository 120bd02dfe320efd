// Phases 106 to 110: the camera under a hut's roof and out again, the area music and shop voices,
// the shader warm-up and touch gestures, and the director following a simulated player into the
// sewer.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_ogg.h"
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/standard_material.h"
#include "engine/scene/input_event.h"
#include "src/audio/musica.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/toque.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/horizonte.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// The wall is on the same row as the hut's test tile, two tiles to the west and on the same floor.
constexpr eng::Vec3i NA_CABANA{32058, 32264, 7}, PAREDE_CABANA{32056, 32264, 7};
constexpr eng::Vec3i CAMPO{32141, 32149, 7}, ESGOTO{32097, 32205, 8};
// Next to the grate above the sewer.
constexpr eng::Vec3i PERTO_DO_BUEIRO{32097, 32206, 7};
constexpr double TELEPORTE_S = 0.05, ESPERA_CAMERA_S = 1.6, ESPERA_MUSICA_S = 0.7;
constexpr double ESPERA_DIRETOR_S = 1.2, ESPERA_VOLTA_S = 0.5;
constexpr float DENTRO_MIN = 0.95f, FORA_MAX = 0.05f, LONGE_DA_PAREDE = 3.5f;
constexpr float FADE_PERTO = 1.0f, FADE_LONGE = 0.01f;
constexpr int AQUECIDOS_MIN = 9;
constexpr eng::Vec2 TOQUE{640.0f, 400.0f}, DEDO_0{500.0f, 400.0f}, DEDO_1{700.0f, 400.0f};
constexpr eng::Vec2 PINCA{900.0f, 400.0f}, GIRO{500.0f, 600.0f};
// A second tap this far from the first is a new tap, not a double tap (the limit is 40 px).
constexpr eng::Vec2 TOQUE_LONGE{TOQUE.x + 60.0f, TOQUE.y};
constexpr float GIRO_MIN = 0.3f;
constexpr float OLHAR_ALTURA = 1.35f, OLHAR_PERTO = 0.8f, CAMERA_ACIMA = 8.0f;
constexpr float POSTO_EXATO = 1e-4f;

// True only for an Ogg stream that is playing on the "Musica" bus with looping on; a null player
// or another stream type gives false.
bool tocando_em_loop(const eng::AudioStreamPlayer* p) {
  if (!p || !p->is_playing() || p->bus() != "Musica") return false;
  const auto* ogg = dynamic_cast<const eng::AudioStreamOggVorbis*>(p->stream().get());
  return ogg && ogg->loop;
}

bool tocando(const eng::AudioStreamPlayer* p) { return p && p->is_playing(); }

}  // namespace

// Reads the first wall material as a sample of them all. With no wall materials it gives -1, which
// phase 107 must rule out, since -1 would otherwise pass as "below the limit".
float BotTeste::_fade_paredes() const {
  const auto& mats = m._cenario->desenho().materiais_parede;
  return mats.empty() ? -1.0f : mats.front()->distance_fade_min;
}

void BotTeste::_fase_106() {
  if (!m.mapa || !m.cam_ctrl || !m._cenario || !m._cam || !m.player_node) return;
  // The clock as the frame began: the phase's first frame teleports at any frame rate.
  if (_timer - _delta < TELEPORTE_S) m.teleport_player(NA_CABANA);
  // The camera eases into its indoor mode, so the checks wait 1.6 s before they judge where it
  // ended up.
  if (_timer <= ESPERA_CAMERA_S) return;
  const float dist = glm::length(m._cam->global_position() - m.player_node->global_position());
  const eng::Vec3i p = PAREDE_CABANA;
  _ok(m.mapa->sob_teto, "Cabana deveria contar como dentro de construcao");
  _ok(m.cam_ctrl->dentro > DENTRO_MIN, eng::format("Camera nao entrou no modo dentro (%.2f)", m.cam_ctrl->dentro));
  _ok(dist > LONGE_DA_PAREDE, eng::format("Camera encostou na parede dentro da cabana (%.2f m)", dist));
  // Sight and camera follow separate rules: the hut wall must hide what is behind it, yet must not
  // push the camera in towards the hero.
  _ok(!m._cenario->desenho().bloqueia_camera(p.x, p.y, p.z) && m.mapa->blocks_sight(p.x, p.y, p.z),
      "Parede deveria tapar visao mas nao a camera");
  _ok(_fade_paredes() > FADE_PERTO, "Paredes sem pontilhado perto da camera");
  // Kept for the log line of phase 107, which reports both halves of the test.
  _m_t = dist;
  m.teleport_player(CAMPO);
  if (!_falhou) _seguir(107);
}

// The opposite of phase 106: in the open field the indoor value must have fallen back to nearly 0
// and the walls must be solid again.
void BotTeste::_fase_107() {
  if (!m.cam_ctrl || !m._cenario) return;
  if (_timer <= ESPERA_CAMERA_S) return;
  _ok(m.cam_ctrl->dentro < FORA_MAX, eng::format("Camera ficou no modo dentro ao sair (%.2f)", m.cam_ctrl->dentro));
  _ok(_fade_paredes() >= 0.0f && _fade_paredes() < FADE_LONGE, "Parede pontilhada no campo aberto sem nada no meio");
  m.teleport_player(TEMPLO);
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_25 camera_casas_ok dist_dentro=%.2fm paredes_pontilhadas=%d", _m_t,
                              int(m._cenario->desenho().materiais_parede.size())));
  _seguir(108);
}

// Walks through village, field and cave, one step per wait, with _m_paradas holding the current
// step. The timer goes back to zero each time the wait is over, so every teleport is followed by
// 0.7 s for the music to change before the next step checks it.
void BotTeste::_fase_108() {
  if (!m.musica || !m.janela_npc) return;
  if (_timer <= ESPERA_MUSICA_S) return;
  Musica& mu = *m.musica;
  _timer = 0.0;
  switch (_m_paradas) {
    case 0: {
      _ok(mu.area == "vila", "Templo deveria tocar a musica da vila (" + mu.area + ")");
      _ok(tocando_em_loop(mu._ativo), "Musica da vila nao esta tocando em loop no bus Musica");
      JanelaNpc& j = *m.janela_npc;
      // The counter is compared before and after, so voices played earlier do not matter. Opening
      // the window, "trade" and "bye" together must add exactly two.
      const int vozes = j.vozes_tocadas;
      j.abrir(200, "Ozu", nullptr);
      j.dizer("trade");
      j.dizer("bye");
      _ok(j.vozes_tocadas - vozes == 2,
          eng::format("Vendedor nao fez o hmmm no oi/troca (%d)", j.vozes_tocadas - vozes));
      j.fechar();
      const eng::AudioServer& a = eng::AudioServer::get();
      _ok(a.bus_index("Voz") >= 0 && a.bus_index("Musica") >= 0, "Faltam os buses Voz/Musica");
      m.teleport_player(CAMPO);
      _m_paradas = 1;
      return;
    }
    case 1:
      _ok(mu.area == "campo", "Fora da vila deveria tocar o campo (" + mu.area + ")");
      // Down into the sewer by its grate, as the player goes: the music follows the stair use.
      m.teleport_player(PERTO_DO_BUEIRO);
      m.use_tile_at({ESGOTO.x, ESGOTO.y});
      _m_paradas = 2;
      return;
    default:
      _ok(mu.area == "caverna", "Na caverna deveria tocar a caverna (" + mu.area + ")");
      // Either of the two players will do, because during a crossfade the new area's music may be
      // on one or the other.
      _ok(tocando(mu._a) || tocando(mu._b), "Crossfade sem nenhum tocador ativo");
      m.teleport_player(TEMPLO);
      // Phase 110 uses the same step counter and expects to find it at 0.
      _m_paradas = 0;
      if (_falhou) return;
      eng::print_line(eng::format("BOT_STEP_26 musica_vozes_ok trocas=%d area=%s", mu.trocas, mu.area.c_str()));
      _seguir(109);
  }
}

// Feeds touch events straight into the handler, all within one frame, so the order of presses and
// releases is the whole test. The camera's zoom and yaw are put back at the end.
void BotTeste::_fase_109() {
  if (!m.toque || !m.cam_ctrl) return;
  Toque& t = *m.toque;
  CameraVesk& cam = *m.cam_ctrl;
  using eng::InputEvent;
  _ok(m.aquecidos >= AQUECIDOS_MIN, eng::format("Aquecimento de shaders nao rodou (%d)", m.aquecidos));
  // Earlier phases may have left the camera at a zoom limit, where a pinch cannot show.
  cam.distance = CameraVesk::DIST_3RD;
  // Press, release and press again at one point: the double tap must be recognised on the second
  // press, before that finger lifts.
  t.tocar(InputEvent::touch(0, true, TOQUE));
  t.tocar(InputEvent::touch(0, false, TOQUE));
  t.tocar(InputEvent::touch(0, true, TOQUE));
  _ok(t.gestos["duplo"] >= 1 && t.engolir_clique, "Toque duplo nao virou 'usar'");
  t.tocar(InputEvent::touch(0, false, TOQUE));
  // Cleared by hand so that the next check sees only what the following taps set.
  t.engolir_clique = false;
  // Counted before another tap at the same spot, so the check also requires that a press right
  // after a double tap does not pair with it to make a second one.
  const int duplos = t.gestos["duplo"];
  t.tocar(InputEvent::touch(0, true, TOQUE));
  t.tocar(InputEvent::touch(0, false, TOQUE));
  t.tocar(InputEvent::touch(0, true, TOQUE_LONGE));
  _ok(t.gestos["duplo"] == duplos && !t.engolir_clique, "Toques a 60 px viraram toque duplo");
  t.tocar(InputEvent::touch(0, false, TOQUE_LONGE));

  // Gives the hero a path to walk, so that the second finger has something to cancel.
  m.andar_ate({m.player_grid.x + 5, m.player_grid.y});
  t.tocar(InputEvent::touch(0, true, DEDO_0));
  t.tocar(InputEvent::touch(1, true, DEDO_1));
  _ok(t.dois_dedos && m._walk_path.empty(), "Segundo dedo nao cancelou o andar");
  const float dist0 = cam.distance, yaw0 = cam.yaw;
  // Finger 0 rests at x=500 while finger 1 goes from x=700 to x=900. The gap doubles from 200 to
  // 400 px, which must bring the camera closer.
  t.arrastar(InputEvent::touch_drag(1, PINCA, PINCA - DEDO_1));
  _ok(cam.distance < dist0, eng::format("Pinca nao deu zoom (%.2f -> %.2f)", dist0, cam.distance));
  // Finger 1 moves from the right of finger 0 to directly below it, a quarter turn around it. The
  // gap also shrinks back to 200 px, which is why the zoom was checked before this drag.
  t.arrastar(InputEvent::touch_drag(1, GIRO, GIRO - PINCA));
  _ok(std::abs(cam.yaw - yaw0) > GIRO_MIN, "Dois dedos nao giraram a camera");
  t.tocar(InputEvent::touch(1, false, GIRO));
  t.tocar(InputEvent::touch(0, false, DEDO_0));
  _ok(!t.dois_dedos, "Gesto nao terminou ao soltar");
  cam.distance = dist0;
  cam.yaw = yaw0;
  if (_falhou) return;
  eng::print_line(
      eng::format("BOT_STEP_27 toque_celular_ok gestos=%s aquecidos=%d", texto_contagens(t.gestos).c_str(), m.aquecidos));
  _seguir(110);
}

// False also when there is no environment, so a missing sky and a disabled one look the same to
// the callers.
bool BotTeste::_ceu_ligado() const {
  return m._env && m._env->environment && m._env->environment->background == eng::Environment::Background::Sky;
}

// Three steps: place the simulated player and follow it, check the view in the sewer, then check
// the return to the hero. The last two wait first, so that floor, camera and minimap can catch up.
void BotTeste::_fase_110() {
  if (!m.bots || !m.mapa || !m.cam_ctrl || !m.minimapa || !m.player_node || !m._cam) return;
  switch (_m_paradas) {
    case 0: _fase_110_seguir(); return;
    case 1:
      if (_timer > ESPERA_DIRETOR_S) _fase_110_no_esgoto();
      return;
    default:
      if (_timer > ESPERA_VOLTA_S) _fase_110_de_volta();
  }
}

void BotTeste::_fase_110_seguir() {
  m.teleport_player(TEMPLO);
  _a_mob = 0;
  // Another player's level-up or critical moment would turn the director to it during the wait.
  _estacionar_jogadores(_a_mob);
  // The search may move up to 3 tiles from the wanted spot, so the result is tested again: it has
  // to be walkable and still on floor 8.
  const eng::Vec3i chao = m.mapa->find_nearest_walkable(ESGOTO, 3);
  const bool tem = !m.bots->bot_players.empty() && chao.z == 8 && m.mapa->is_walkable(chao.x, chao.y, chao.z);
  _ok(tem, "Sem chao no esgoto para o bot");
  if (!tem) return;
  BotJogador& b = m.bots->bot_players[0];
  b.grid = chao;
  // An out-of-range destination floor, a long travel cooldown and no target leave the simulated
  // player without a reason to go elsewhere during the wait.
  b.viagem = {0, 0, -99};
  b.viagem_cd = 999.0;
  b.target_mob_idx = -1;
  // The figure is moved along with the grid position, since the camera checks in the next step
  // measure from the figure.
  if (b.node && b.node->existe()) b.node->set_posicao(MapaVesk::grid_to_world(chao.x, chao.y, chao.z));
  // F2 is a toggle, so it is pressed only when the director is off.
  if (!m.cam_ctrl->director_mode) _tecla_jogador(eng::Key::F2);
  m.cam_ctrl->focar(0, "teste");
  _m_paradas = 1;
  _timer = 0.0;
}

// Everything that depends on the point of view must now follow the simulated player: visible
// floor, horizon, sky, figures, camera and minimap. Player 0 exists here, because the step before
// does not advance with an empty list.
void BotTeste::_fase_110_no_esgoto() {
  const CameraVesk& cam = *m.cam_ctrl;
  const BotJogador& b = m.bots->bot_players[0];
  const int n = int(m.bots->bot_players.size());
  const eng::Vec3 fig = b.node && b.node->existe() ? b.node->posicao() : eng::Vec3(0.0f);
  const float cam_y = m._cam->global_position().y;
  // The double remainder also handles a negative index: with 4 players, -4 gives 0 and -1 gives 3.
  // It can't divide by zero, as the list has at least one player.
  _ok(cam.director_mode && ((cam.director_index % n) + n) % n == 0, "Diretor nao ficou no bot de teste");
  _ok(b.grid.z == 8, eng::format("Bot de teste saiu do esgoto (z=%d)", b.grid.z));
  _ok(m.mapa->active_floor == 8 && m.mapa->foco_diretor,
      eng::format("Andar visivel nao seguiu o bot (active=%d)", m.mapa->active_floor));
  _ok(!m.horizonte || !m.horizonte->visible(), "Horizonte (oceano) ligado com o bot no esgoto");
  _ok(!_ceu_ligado(), "Ceu ligado com o bot no esgoto");
  _ok(b.node && b.node->visivel_na_arvore() && !m.player_node->is_visible_in_tree(),
      "Bot invisivel ou heroi de outro andar na cena");
  // The camera looks at a point 1.35 above the figure's base, so the distance is measured to that
  // point and not to the feet.
  const float olhar = glm::length(cam._current_look - (fig + eng::Vec3(0.0f, OLHAR_ALTURA, 0.0f)));
  _ok(olhar <= OLHAR_PERTO, eng::format("Camera nao esta no bot (%.2f m)", glm::length(cam._current_look - fig)));
  _ok(cam_y > fig.y && cam_y < fig.y + CAMERA_ACIMA, eng::format("Camera fora do andar do bot (y=%.2f bot=%.2f)", cam_y, fig.y));
  _ok(m.minimapa->foco_diretor && m.minimapa->centro() == b.grid,
      eng::format("Minimapa nao seguiu o bot (%s vs %s)", texto_tile(m.minimapa->centro()).c_str(),
                  texto_tile(b.grid).c_str()));
  // The rendered camera must stand exactly where the controller put it; any smoothing between the
  // two would show as a gap.
  _ok(glm::length(m._cam->global_position() - cam._posto) < POSTO_EXATO, "Camera ainda com interpolacao fisica (M10.11)");
  // Kept for the log line printed once the director is off again.
  _m_t = cam_y;
  _tecla_jogador(eng::Key::F2);
  _m_paradas = 2;
  _timer = 0.0;
}

// Repeats the sewer checks the other way round, now against the hero's own floor and tile, so a
// part that stayed on the simulated player is found.
void BotTeste::_fase_110_de_volta() {
  _ok(!m.cam_ctrl->director_mode && !m.mapa->foco_diretor, "Diretor nao desligou");
  _ok(m.mapa->active_floor == m.player_grid.z,
      eng::format("Andar visivel nao voltou para o heroi (%d vs %d)", m.mapa->active_floor, m.player_grid.z));
  _ok(!m.horizonte || m.horizonte->visible(), "Horizonte nao voltou na superficie");
  _ok(_ceu_ligado(), "Ceu nao voltou na superficie");
  _ok(m.player_node->is_visible_in_tree(), "Heroi sumiu ao sair do Diretor");
  _ok(!m.minimapa->foco_diretor && m.minimapa->centro() == m.player_grid, "Minimapa nao voltou para o heroi");
  // Releases the players parked at the start of the phase, before the failure test, so they are
  // freed on either outcome.
  _soltar_jogadores();
  _m_paradas = 0;
  if (_falhou) return;
  eng::print_line(eng::format(
      "BOT_STEP_M10_1 diretor_andar_ok bot_z=8 cam_y=%.2f andar_volta=%d minimapa_segue=ok interpolacao_cam=off", _m_t,
      m.mapa->active_floor));
  _seguir(120);
}
