// Phase 300, sub-steps 10 to 12: taps of D while W is held give one step each, W follows the
// screen with the camera on a diagonal, and the hit-stop, blow distance and turn of the hero.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/render/camera3d.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// Drives the hero with simulated keys and measures the result frame by frame. Each sub-step sets
// up its scene in frame 1, acts and measures at fixed frames of `_m5_q`, and passes on through
// `_m5_ir`. The sub-steps must run in order, because the first clears `_m8_res`, the second adds
// to it and the last prints it. The two key tests release what they pressed and clear
// `_teste_teclado` before their result checks, so a failed check leaves no key held.
constexpr float PI = std::numbers::pi_v<float>;
// 50 degrees is deliberately not a tile diagonal: a hero walking at exactly 45 degrees is 5
// degrees off the screen's up, inside the limit of 10.
constexpr float YAW_DIAGONAL = 50.0f * PI / 180.0f;
// Frames after the last step at which each tap of D comes.
constexpr std::array<int, 4> TOQUES = {4, 1, 1, 2};
constexpr int QUADROS_TOQUE = 2;
// Sideways offset of the body from its tile's centre, in metres: far enough for a blow to be
// refused, while 0.1 m must be accepted.
constexpr float LADO = 0.3f;

// A tile is usable when it is walkable and has neither stairs nor a field, since either could
// disturb the measured walk. The floor is fixed at 7.
bool livre(MapaVesk& mapa, int x, int y) {
  return mapa.is_walkable(x, y, 7) && mapa.get_stair_delta(x, y, 7) == 0 && mapa.campo_no_tile(x, y, 7) == 0;
}

}  // namespace

void BotTeste::_m8_tecla(eng::Key tecla, bool apertada) { eng::Input::get().push_event(eng::InputEvent::key(tecla, apertada)); }

// Scans column by column from the west, each column from north to south, and returns the first
// tile that `serve` accepts, not the nearest one. The area reaches 14 tiles north and 24 south of
// the hunting point.
std::optional<eng::Vec3i> BotTeste::_m8_procurar(const std::function<bool(eng::Vec3i)>& serve) const {
  for (int ox = -24; ox <= 24; ++ox)
    for (int oy = -14; oy <= 24; ++oy)
      if (const eng::Vec3i s{M6_INI.x + ox, M6_INI.y + oy, 7}; serve(s)) return s;
  return std::nullopt;
}

// Both key tests start here. `_teste_teclado` stays set until the test clears it itself.
void BotTeste::_m8_comecar(eng::Vec3i s, float yaw) {
  m._teste_teclado = true;
  m.teleport_player(s);
  m.cam_ctrl->perspective_3rd = true;
  m.cam_ctrl->yaw = yaw;
  m.cam_ctrl->cortar();
}

void BotTeste::_m8_teclas(MapaVesk& mapa, BonecoVesk&) {
  if (_m5_q.em(1)) {
    _timer = 0.0;
    _m8_res.clear();
    _estacionar_sem_renascer(M6_INI, 32);
    _estacionar_jogadores();
    // The start tile is the south-west corner of the rectangle: W walks north along y, and the
    // four D taps need up to four tiles to the east, hence columns 0 to 4.
    const auto s = _m8_procurar([&mapa](eng::Vec3i t) {
      for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 8; ++j)
          if (!livre(mapa, t.x + i, t.y - j)) return false;
      return true;
    });
    _ok(s.has_value(), "M13.8: nenhum retangulo livre 5x9 perto do ponto de caca");
    if (_falhou) return;
    _m8_ini = *s;
    _m8_comecar(*s, 0.0f);
  }
  if (_falhou || _m5_q.q < 20) return;
  // Set again each frame so that nothing can turn the camera and change which way W and D lead.
  m.cam_ctrl->yaw = 0.0f;
  if (_m5_q.em(20)) {
    _m8_ant = m.player_grid;
    _m8_passos_d = _m8_passos = _m8_toques = 0;
    _m8_tocando = false;
    _m8_q_passo = 20;
    _m8_q_toque = 0;
    return _m8_tecla(eng::Key::W, true);
  }
  // A change of tile is one step. A diagonal step to the east counts both in the total and as a
  // step for D. The frame is kept because the taps are timed from it.
  if (m.player_grid != _m8_ant) {
    ++_m8_passos;
    if (m.player_grid.x > _m8_ant.x) ++_m8_passos_d;
    _m8_ant = m.player_grid;
    _m8_q_passo = _m5_q.q;
  }
  // The tap is timed from the latest step: after a step at frame 31 the first tap comes at 35. A
  // new step before then restarts the wait, and a moment that falls before frame 30 is passed over
  // until another step. Testing `_m8_toques < 4` first keeps the index inside `TOQUES`.
  if (_m5_q.q >= 30 && _m8_toques < 4 && !_m8_tocando && _m5_q.em(_m8_q_passo + TOQUES[size_t(_m8_toques)])) {
    _m8_tecla(eng::Key::D, true);
    _m8_tocando = true;
    _m8_q_toque = _m5_q.q;
    ++_m8_toques;
  } else if (_m8_tocando && _m5_q.em(_m8_q_toque + QUADROS_TOQUE)) {
    _m8_tecla(eng::Key::D, false);
    _m8_tocando = false;
  }
  // Ends 16 frames after the press of the fourth tap, so its step can still be counted: a press at
  // frame 60 ends the test at 76. Frame 200 is the cap if the hero gets stuck and the taps never
  // all come.
  if (!(_m8_toques == 4 && !_m8_tocando && _m5_q.q - _m8_q_toque >= 16) && _m5_q.q < 200) return;
  if (_m8_tocando) _m8_tecla(eng::Key::D, false);
  _m8_tocando = false;
  _m8_tecla(eng::Key::W, false);
  m._teste_teclado = false;
  eng::print_line(eng::format("M13_8_TECLAS toques_D=%d passos_para_D=%d passos_total=%d", _m8_toques, _m8_passos_d,
                              _m8_passos));
  // Exactly four: fewer means a tap was lost, more means one tap gave several steps.
  _ok(_m8_passos_d == 4,
      eng::format("M13.8: %d passos para a direita em 4 toques de D com W segurado (esperado 4)", _m8_passos_d));
  if (_falhou) return;
  _m8_res.push_back(eng::format("toques_D:%d_de_4", _m8_passos_d));
  _m5_ir(11);
}

void BotTeste::_m8_diagonal(MapaVesk& mapa, BonecoVesk& heroi) {
  if (_m5_q.em(1)) {
    _timer = 0.0;
    // Seven tiles towards the north-west, the tile direction closest to the screen's up at this
    // yaw.
    const auto s = _m8_procurar([&mapa](eng::Vec3i t) {
      for (int i = 0; i <= 6; ++i) {
        const int x = t.x - i, y = t.y - i;
        if (!livre(mapa, x, y)) return false;
        // Each diagonal step may pass the corner on one side.
        if (i >= 1 && !mapa.is_walkable(x + 1, y, 7) && !mapa.is_walkable(x, y + 1, 7)) return false;
      }
      return true;
    });
    _ok(s.has_value(), "M13.8: nenhuma diagonal livre de 7 tiles perto do ponto de caca");
    if (_falhou) return;
    _m8_ini = *s;
    _m8_comecar(*s, YAW_DIAGONAL);
  }
  if (_falhou || _m5_q.q < 20) return;
  m.cam_ctrl->yaw = YAW_DIAGONAL;
  if (_m5_q.em(20)) return _m8_tecla(eng::Key::W, true);
  if (_m5_q.q < 42) return;
  // Displacement from the centre of the start tile; height is dropped below because the angle is
  // judged on the ground plane.
  const eng::Vec3 d3 = heroi.global_position() - _centro(_m8_ini);
  const eng::Vec2 desloc(d3.x, d3.z);
  const eng::Vec3 frente = -m._cam->global_transform().basis[2];
  const eng::Vec2 cima = glm::normalize(eng::Vec2(frente.x, frente.z));
  _m8_tecla(eng::Key::W, false);
  m._teste_teclado = false;
  const float comprimento = glm::length(desloc);
  _ok(comprimento > 1.5f, eng::format("M13.8: W na diagonal andou so %.2f m", comprimento));
  // Under 1 cm there is no usable direction, so the cosine becomes -1, which gives 180 degrees and
  // fails. The clamp stops rounding, such as 1.0000001, from making `acos` return NaN.
  const float cosseno = comprimento > 0.01f ? std::clamp(glm::dot(desloc / comprimento, cima), -1.0f, 1.0f) : -1.0f;
  _m8_angulo = _graus(std::acos(cosseno));
  eng::print_line(eng::format("M13_8_DIAGONAL deslocamento=%.2f angulo_da_tela=%.1f yaw=%.1f", comprimento, _m8_angulo,
                              _graus(m.cam_ctrl->yaw)));
  _ok(_m8_angulo <= 10.0f,
      eng::format("M13.8: W com a camera em diagonal anda a %.1f graus de 'para cima da tela' (max 10)", _m8_angulo));
  _m8_res.push_back(eng::format("W_diagonal:%.1fgraus", _m8_angulo));
  m.cam_ctrl->yaw = 0.0f;
  if (_falhou) return;
  _m5_ir(12);
}

// A timeline in frames: 20 to 25 the hero's own hit-stop, 26 the blow distance, 28 the turn in a
// slow frame, 40 to 43 a received blow, and from 45 the clean-up and the report.
void BotTeste::_m8_golpe(MapaVesk& mapa, BonecoVesk& heroi) {
  if (_m5_q.em(1)) {
    _timer = 0.0;
    _m7_salvo = {};
    const int idx = _m7_corpo_a_corpo();
    _ok(idx >= 0, "M13.8: nenhum monstro corpo a corpo para o golpe");
    if (_falhou) return;
    Criatura& mob = m.bots->world_mobs[size_t(idx)];
    // Position, home and HP are saved before the monster is altered, for the restore at frame 45.
    // The long cooldowns and huge HP keep it in place, harmless and alive meanwhile.
    _m7_salvo = {0.0, 0.0, idx, mob.grid, mob.home, mob.hp};
    m.teleport_player(M6_INI);
    _m7_por(mob, {M6_INI.x + 1, M6_INI.y, 7});
    mob.move_cd = mob.atk_cd = 99.0;
    mob.estado = "calmo";
    mob.alvo = {};
    mob.hp = 100000;
  }
  if (_falhou) return;
  const eng::Vec3 lado = _centro(M6_INI) + eng::Vec3(LADO, 0.0f, 0.0f);
  const auto no_lado = [&heroi, &lado] { heroi.set_global_position({lado.x, heroi.global_position().y, lado.z}); };
  const auto plano_lado = [&heroi, &lado] {
    const eng::Vec3 p = heroi.global_position();
    return glm::length(eng::Vec2(p.x - lado.x, p.z - lado.z));
  };
  Criatura& mob = m.bots->world_mobs[size_t(_m7_salvo.idx)];
  if (_m5_q.em(20)) {
    no_lado();
    // With the second argument true the body must hold still; the call at frame 40 omits it, and
    // there the body must keep moving back to its tile.
    heroi.hit_stop(0.2f, true);
    _m8_desliza = 0.0f;
  } else if (_m5_q.q > 20 && _m5_q.q <= 25) {
    // Keeps the largest offset of the five frames, so a slide that came back would still show.
    _m8_desliza = std::max(_m8_desliza, plano_lado());
  } else if (_m5_q.em(26)) {
    _m8_golpe_no_centro(heroi, mob, no_lado);
  } else if (_m5_q.em(28)) {
    _m8_giro_lento(heroi);
  } else if (_m5_q.em(40)) {
    m.alvo->limpar();
    no_lado();
    heroi.hit_stop(0.2f);
  } else if (_m5_q.em(43)) {
    _m8_recebido = std::abs(heroi.global_position().x - lado.x);
    _ok(_m8_recebido > 0.02f,
        eng::format("M13.8: golpe recebido parou o corpo do heroi (andou %.3f m em 3 quadros; esperado > 0,02)",
                    _m8_recebido));
  } else if (_m5_q.q >= 45) {
    // The clean-up comes before the failure check, so monster, target and hero HP are put back
    // either way. The monster's HP is set separately because the test had raised it to 100000.
    m.alvo->limpar();
    m.alvo->_atk_cd = 0.0;
    _m7_restaurar_monstro(mapa);
    mob.hp = _m7_salvo.hp;
    m.estado->hp = m.estado->max_hp;
    m.estado->mudou.emit();
    if (_falhou) return;
    std::string res;
    for (const std::string& e : _m8_res) res += (res.empty() ? "" : " ") + e;
    eng::print_line(eng::format("BOT_STEP_M13_8 %s desliza_hit_stop=%.3f golpe_so_com_corpo_a_0.2m=ok "
                                "giro_heroi_quadro_lento=%.1f golpe_recebido_nao_para_corpo=%.3fm",
                                res.c_str(), _m8_desliza, _m8_giro, _m8_recebido));
    _m5_ir(13);
  }
}

// `passo(0.0)` lets no time pass, so a cooldown above zero can come only from a blow. The same
// call is made with the body 0.3 m and then 0.1 m from the tile's centre, and only the second may
// strike.
void BotTeste::_m8_golpe_no_centro(BonecoVesk& heroi, Criatura& mob, const std::function<void()>& no_lado) {
  _ok(_m8_desliza < 0.01f, eng::format("M13.8: o heroi deslizou %.3f m durante o hit stop (max 0,01)", _m8_desliza));
  const int hp = mob.hp;
  AlvoCombate& alvo = *m.alvo;
  alvo.marcar(_m7_salvo.idx);
  no_lado();
  alvo._atk_cd = 0.0;
  alvo.passo(0.0);
  _ok(alvo._atk_cd <= 0.0 && mob.hp == hp, "M13.8: golpe saiu com o corpo a 0,3 m do tile");
  const eng::Vec3 p = heroi.global_position();
  heroi.set_global_position({_centro(M6_INI).x + 0.1f, p.y, p.z});
  alvo.passo(0.0);
  _ok(alvo._atk_cd > 0.0, "M13.8: golpe nao saiu com o corpo a 0,1 m do tile");
}

void BotTeste::_m8_giro_lento(BonecoVesk& heroi) {
  _virar_ja(heroi, 0.0f);
  heroi._target_yaw = PI / 2.0f;
  // One frame of 0.2 s has to turn the hero more than 70 of 90 degrees. If the frame time were
  // capped at 1/30 s, it would count for only a sixth of that. Without a rig the angle reads 0 and
  // the check fails.
  heroi._process(0.2);
  _m8_giro = heroi._root_rig ? _graus(heroi._root_rig->rotation().y) : 0.0f;
  _ok(_m8_giro > 70.0f, eng::format("M13.8: heroi com quadro lento (0,2 s) girou so %.1f de 90 graus (min 70: o teto de "
                                    "1/30 s e so de bots e bichos)",
                                    _m8_giro));
  _virar_ja(heroi, 0.0f);
}
