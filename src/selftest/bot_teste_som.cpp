// Phase 270: the audio listener at the hero's head, the voice limits of the sound effects, the
// footsteps of simulated players, the recorded sound set and the music's cave track and fight
// layer. Sub-steps share one phase clock; each waits on its own sub-step clock.
#include <algorithm>
#include <array>

#include "engine/audio/audio_listener_3d.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "src/audio/ambiente_sonoro.h"
#include "src/audio/musica.h"
#include "src/audio/sfx.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/figura_combate.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Runs a chain of audio checks, one step at a time, chosen by `_a_etapa`. Most steps wait for
// their time, judge what the previous step set in motion, then prepare the next situation and call
// `_a_ir`, which zeroes the clock. The order matters: the two zoom steps fill `_a_dists`, the
// limits step stores `_a_passos_antes` for the recorded-sound step, and the cave step deals the
// damage that the fight steps listen for. The last step switches the recorded sets off and ends
// the phase.
constexpr eng::Vec3i CAVERNA{32135, 32111, 8};
constexpr float CABECA = 1.4f;
constexpr float OUVIDO_MAX = 1.55f;

// A tile paired with the place name that `lugar_de` has to return for it.
struct Lugar {
  eng::Vec3i tile;
  const char* nome;
};
// The mine is probed at the mine point itself, a walkable tile of the mine region.
constexpr std::array<Lugar, 4> LUGARES{{
    {{32098, 32218, 7}, "templo"},
    {CAVERNA, "caverna"},
    {{32100, 32200, 8}, "esgoto"},
    {AmbienteSonoro::MINA, "mina"},
}};

// A node looks along its local -Z, and `basis[2]` is its +Z axis, hence the minus sign;
// normalising removes scale.
eng::Vec3 frente(const eng::Node3D& no) { return -glm::normalize(no.global_transform().basis[2]); }

}  // namespace

// Steps 3 to 7 share one method, which tells them apart by the step number itself.
void BotTeste::_fase_m12() {
  _a_t += _delta;
  switch (_a_etapa) {
    case 0: return _m12_ouvido();
    case 1: return _m12_zoom_perto();
    case 2: return _m12_zoom_longe();
    case 3: case 4: case 5: case 6: case 7: return _m12_rosnar();
    case 8: return _m12_limites();
    case 9: return _m12_gravados();
    case 10: return _m12_caverna();
    case 11: return _m12_luta_sobe();
    case 12: return _m12_sem_alvo();
    case 13: return _m12_luta_desce();
    default: return;
  }
}

void BotTeste::_a_ir(int etapa) {
  _a_etapa = etapa;
  _a_t = 0.0;
}

// Measured from a point 1.4 m above the hero's node, not from the feet. It dereferences
// `m.ouvido`, so it relies on the first step having stopped when the listener is missing.
float BotTeste::_a_dist_ouvido() const {
  return glm::length(m.ouvido->global_position() - (m.player_node->global_position() + eng::Vec3(0.0f, CABECA, 0.0f)));
}

void BotTeste::_m12_ouvido() {
  m.teleport_player(TEMPLO);
  _ok(m.ouvido && m.ouvido->is_current(), "M12.1: sem AudioListener3D atual");
  _ok(m.ouvido && m.sfx && m.sfx->ouvido.get() == m.ouvido, "M12.1: Sfx nao usa o ouvido do heroi");
  if (_falhou) return;
  m.cam_ctrl->distance = 3.0f;
  _a_ir(1);
}

void BotTeste::_m12_zoom_perto() {
  if (_a_t < 0.6) return;
  // Assigned, not appended, so index 0 is the near zoom and index 1 the far one, even on a second
  // run.
  _a_dists = {_a_dist_ouvido()};
  m.cam_ctrl->distance = 18.0f;
  _a_ir(2);
}

void BotTeste::_m12_zoom_longe() {
  if (_a_t < 0.8) return;
  _a_dists.push_back(_a_dist_ouvido());
  const float perto = _a_dists[0], longe = _a_dists[1];
  // Two conditions: each distance is within 1.55 m, and they differ by under 0.1 m. So 1.40 and
  // 1.45 pass, while 1.30 and 1.45 fail although both are close enough.
  _ok(perto <= OUVIDO_MAX && longe <= OUVIDO_MAX && std::abs(perto - longe) < 0.1f,
      eng::format("M12.1: ouvido muda com o zoom (%.2f, %.2f)", perto, longe));
  // For unit vectors a dot product above 0.99 means an angle under about 8 degrees.
  _ok(glm::dot(frente(*m.ouvido), frente(*m._cam)) > 0.99f, "M12.1: ouvido nao olha para onde a camera olha");
  m.cam_ctrl->distance = 8.0f;
  const int antes = m.sfx->tocados["rosnado"];
  // Five requests in one frame, each at another z, must raise the count by one: the per-frame
  // limit goes by the sound, not by its position.
  for (int k = 0; k < 5; ++k)
    m.sfx->play_3d("rosnado", m.ouvido->global_position() + eng::Vec3(4.0f, 0.0f, float(k)), -30.0f);
  _ok(m.sfx->tocados["rosnado"] == antes + 1, "M12.4: mesmo som no mesmo quadro tocou mais de 1 vez");
  _a_ir(3);
}

// Makes one request per call and moves on at once without waiting, so the five growls fall into
// separate calls and the same-frame rule alone does not account for the result. They build up the
// voices counted next.
void BotTeste::_m12_rosnar() {
  m.sfx->play_3d("rosnado", m.ouvido->global_position() + eng::Vec3(5.0f, 0.0f, float(_a_etapa)), -30.0f);
  _a_ir(_a_etapa + 1);
}

void BotTeste::_m12_limites() {
  Sfx& sfx = *m.sfx;
  const eng::Vec3 ouvido = m.ouvido->global_position();
  int rosnados = 0;
  for (const eng::AudioStreamPlayer3D* p : sfx._players_3d)
    if (p->is_playing() && Sfx::_grupo_do(*p) == "monstro") ++rosnados;
  _ok(rosnados <= 3, eng::format("M12.4: %d rosnados juntos (limite 3)", rosnados));
  _ok(!sfx.play_3d("crunch_carne", ouvido + eng::Vec3(40.0f, 0.0f, 0.0f), -30.0f),
      "M12.4: golpe a 40 m tocou (limite 25 m)");
  // Fills the voices with blows that are near enough to be accepted: the offsets run from about
  // 11.7 m (10, 6) to 16.8 m (15.7, 6), inside the 25 m limit. Clearing `_som_quadro` after each
  // one keeps the same-frame rule from swallowing the other 19.
  for (int k = 0; k < 20; ++k) {
    sfx.play_3d("crunch_madeira", ouvido + eng::Vec3(10.0f + 0.3f * float(k), 0.0f, 6.0f), -40.0f, 1.0f, "golpe");
    sfx._som_quadro.clear();
  }
  _ok(sfx.play_3d("passo_stone", m.player_node->global_position(), -30.0f),
      "M12.4: som do heroi nao tocou com o canal cheio");
  // Cleared so that the refusal of the next step sound comes from its distance.
  sfx._som_quadro.clear();
  _ok(!sfx.passo_outro("stone", ouvido + eng::Vec3(20.0f, 0.0f, 0.0f)), "M12.2: passo de outro a 20 m tocou");
  BotsVida& bv = *m.bots;
  _ok(!bv.bot_players.empty(), "M12.2: sem bots para testar o passo dos outros");
  // Leaves without advancing, since the code below takes element 0 of the list.
  if (bv.bot_players.empty()) return;

  BotJogador& bp = bv.bot_players[0];
  FiguraCombate* fig = bp.node.get();
  // Taken before the two footstep situations: the first must leave the count unchanged, the second
  // must have raised it when the next step looks.
  _a_passos_antes = bv.passos_pedidos;
  const eng::Vec3i h = m.player_grid;
  bp.grid = {h.x + 2, h.y, 9};
  bp.g_som.reset();
  bv._passo_som(bp.g_som, bp.t_som, fig, bp.grid);
  _ok(bv.passos_pedidos == _a_passos_antes, "M12.2: passo de bot em outro andar foi pedido");

  const eng::Vec3i perto = m.mapa->find_nearest_walkable({h.x + 2, h.y + 1, h.z}, 3);
  if (fig) {
    fig->set_visivel(true);
    // The figure stands 0.6 m beside the point of the tile its grid position names, so body and
    // grid disagree when the step ends.
    fig->set_posicao(m.mapa->grid_to_world(perto.x, perto.y, perto.z) + eng::Vec3(0.6f, 0.0f, 0.0f));
  }
  bp.grid = perto;
  bp.g_som.reset();
  _a_ir(9);
}

void BotTeste::_m12_gravados() {
  if (_a_t < 1.0) return;
  Sfx& sfx = *m.sfx;
  // The phone profile allows 2 footsteps of others at once, the rest 4; the value compared is the
  // highest number reached, not the current one.
  const int max_juntos = sfx.perfil.celular ? 2 : 4;
  // Compared with the count before this test's own requests: the count runs from start-up.
  _ok(m.bots->passos_pedidos > _a_passos_antes, "M12.2: bot andando perto nao pediu passo");
  _ok(sfx.passos_outros_max <= max_juntos, eng::format("M12.2: %d passos de outros juntos", sfx.passos_outros_max));
  if (!_falhou)
    eng::print_line(eng::format("BOT_STEP_M12 audio_ok ouvido=%.2f/%.2f m (zoom 3/18) passos_outros=%d max_juntos=%d "
                                "roubos=%d negados=%s",
                                _a_dists[0], _a_dists[1], sfx.passos_outros, sfx.passos_outros_max, sfx.roubos,
                                texto_contagens(sfx.negados).c_str()));

  const int arquivos = sfx.carregar_eleven();
  const int ambientes = int(sfx.amb_eleven.size());
  _ok(arquivos >= 78 && sfx.bichos_eleven >= 74 && ambientes >= 13,
      eng::format("M12.5: sons da ElevenLabs faltando (%d arquivos, %d bichos/evento, %d ambientes)", arquivos,
                  sfx.bichos_eleven, ambientes));
  sfx._som_quadro.clear();
  const eng::Vec3 heroi = m.player_node->global_position();
  _ok(sfx.bicho(309, "dor", heroi + eng::Vec3(1.0f, 0.0f, 0.0f)), "M12.5: dor do Rat nao tocou");
  _ok(!sfx.bicho(304, "ataque", heroi), "M12.5: Sheep (manso) tem som de ataque");
  if (m.ambiente_som) {
    bool certo = true;
    // Once one place is wrong, `certo` stays false and the remaining lookups are skipped.
    for (const Lugar& l : LUGARES) certo = certo && m.ambiente_som->lugar_de(l.tile) == l.nome;
    _ok(certo, "M12.5: lugar do ambiente errado");
  }
  for (const char* voz : {"m", "f"})
    _ok(eng::files::exists(eng::format("res://assets/sons/vendedor_%s_voz_1.ogg", voz)),
        eng::format("M12.6: sem o hmmm de vendedor %s", voz));
  _ok(m.musica != nullptr, "M12.7: sem Musica");
  if (_falhou) return;
  // Area and history are emptied before the teleport, so the cave counts as a change of area and
  // the first history entry is the track that the closing line reports.
  m.musica->eleven = true;
  m.musica->area.clear();
  m.musica->historico.clear();
  m.teleport_player(CAVERNA);
  _a_ir(10);
}

void BotTeste::_m12_caverna() {
  if (_a_t < 1.2) return;
  const Musica& mu = *m.musica;
  _ok(mu.area == "caverna" && (mu.faixa == "caverna_1" || mu.faixa == "caverna_2"),
      eng::format("M12.7: caverna nao trocou para faixa de caverna (area=%s faixa=%s)", mu.area.c_str(),
                  mu.faixa.c_str()));
  // A blow that takes HP, as a monster's does: the music sees the HP drop by itself.
  m.estado->receber_dano(1);
  _a_ir(11);
}

void BotTeste::_m12_luta_sobe() {
  if (_a_t < 1.8) return;
  const Musica& mu = *m.musica;
  // The layer counts as risen once it is within 3 dB of the full music level.
  _ok(mu.em_luta && mu.luta_db > Musica::MUSICA_DB - 3.0f,
      eng::format("M12.7: camada de luta nao subiu (%.1f dB)", mu.luta_db));
  if (m.alvo) m.alvo->limpar();
  _a_ir(12);
}

void BotTeste::_m12_sem_alvo() {
  if (_a_t < 1.0) return;
  // Removes what could keep the fight alive: no target, no HP source to watch, and a last blow far
  // in the past. The next step then has 4.6 s to see the layer sink to -39 dB or lower.
  m.musica->tem_alvo = [] { return false; };
  m.musica->hp_heroi = nullptr;
  m.musica->_ultimo_golpe = -999.0;
  _a_ir(13);
}

void BotTeste::_m12_luta_desce() {
  if (_a_t < 4.6) return;
  Musica& mu = *m.musica;
  _ok(!mu.em_luta && mu.luta_db <= -39.0f, eng::format("M12.7: camada de luta nao desceu (%.1f dB)", mu.luta_db));
  int repetidas = 0;
  // Each draw is compared with the newest history entry and then pushed by the test itself, so the
  // next draw has it to avoid. Thirty draws make a chance repeat likely to show.
  for (int i = 0; i < 30; ++i) {
    const std::string f = mu.sortear("campo");
    if (!mu.historico.empty() && mu.historico.back() == f) ++repetidas;
    mu.historico.push_back(f);
  }
  _ok(repetidas == 0, eng::format("M12.7: repetiu a faixa %d vezes seguidas", repetidas));
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M12_5_7 eleven_ok bichos=%d ambientes=%d faixa_caverna=%s luta_subiu_desceu",
                              m.sfx->bichos_eleven, int(m.sfx->amb_eleven.size()),
                              mu.historico.empty() ? "-" : mu.historico.front().c_str()));
  Sfx::eleven = false;
  mu.eleven = false;
  m.teleport_player(TEMPLO);
  eng::print_line("BOT_OK fase 270 (M12)");
  _concluir(270);
}
