// Phases 95 to 98: doors, then a clicked route walked without stops or sharp turns, then
// hold-to-walk that stops on a tile centre when let go.
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/desenho_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// The door phase runs in one call and toggles two doors through their states, so its lines depend
// on their order. The route phase picks a destination and gives the walk order, and the next one
// measures that walk each frame; the last measures the hold-to-walk the same way. These
// measurements live in the _m_ members: _zerar_medida starts them afresh and _medir_passo advances
// them, once per frame. Monsters near the hero are parked before each walk and released before its
// results are checked.
constexpr eng::Vec3i PORTA{32058, 32266, 7}, DIANTE_PORTA{32058, 32265, 7}, ALEM_PORTA{32058, 32267, 7};
constexpr eng::Vec3i PORTA_TRANCADA{32065, 32225, 7}, DIANTE_TRANCADA{32064, 32225, 7};
constexpr int CHAVE = 205;
constexpr int PASSOS_ROTA = 160;
constexpr eng::Vec3i INICIO_PERCURSO{32141, 32149, 7};
// Tried in this order; the first one with a route of at most PERCURSO_MAX tiles becomes the
// destination.
constexpr std::array<eng::Vec2i, 10> OFFSETS_PERCURSO{
    {{9, 4}, {-9, 4}, {9, -4}, {-9, -4}, {4, 9}, {-4, 9}, {4, -9}, {-4, -9}, {7, 3}, {-7, -3}}};
constexpr int PERCURSO_MAX = 13;
constexpr int RAIO_ESTACIONAR = 12;
constexpr double ESPERA_PERCURSO_S = 8.0;
// The gap between fast and slow keeps small changes of speed from counting as stops: a dip from
// 2.5 to 1.5 is neither, and only falling below 1.0 after a fast frame is a stop.
constexpr double RAPIDO = 2.0, LENTO = 1.0, PARADO = 0.05;
constexpr float MARCA_PERTO = 0.05f;
constexpr double GIRO_SECO_RAD = 25.0 * M_PI / 180.0;
constexpr double SEGURAR_S = 1.5, SEGURAR_FIM_S = 2.1, SEGURAR_PASSO_S = 0.15, SEGURAR_ARRANQUE_S = 0.4;
constexpr double SEGURAR_GIRO = 0.8, SEGURAR_RAIO = 5.0;
constexpr double SEGURAR_METROS = 4.0, SOLTOU_VEL = 0.01, SOLTOU_CENTRO = 0.05;

const char* sim_nao(bool v) { return v ? "true" : "false"; }

}  // namespace

void BotTeste::_fase_95() {
  const bool tem = m.mapa && m.estado && m.bots && m._cenario;
  _ok(tem, "Porta fechada deveria bloquear");
  if (!tem) return;
  MapaVesk& mapa = *m.mapa;
  const auto andavel = [&mapa](eng::Vec3i t) { return mapa.is_walkable(t.x, t.y, t.z); };
  const auto fechada = [&mapa](eng::Vec3i t) { return mapa.porta_fechada(t.x, t.y, t.z); };
  m.teleport_player(DIANTE_PORTA);
  // An open door is closed first, since the checks that follow start from a closed one.
  if (!fechada(PORTA)) m.usar_porta(PORTA);
  _ok(fechada(PORTA) && !andavel(PORTA), "Porta fechada deveria bloquear");
  // The route is requested while the door is still closed, so the planner must not give up because
  // of it.
  const auto rota = mapa.find_path({DIANTE_PORTA.x, DIANTE_PORTA.y}, {ALEM_PORTA.x, ALEM_PORTA.y}, 7, PASSOS_ROTA, true);
  _ok(!rota.empty(), "Rota do heroi nao passa pela porta");
  _ok(m.usar_porta(PORTA) == "abriu" && andavel(PORTA), "Porta nao abriu");
  // Puts the hero's logical tile on the door without walking, just for the occupied check; it is
  // put back before the door is closed.
  m.player_grid = PORTA;
  _ok(m.usar_porta(PORTA) == "ocupada", "Fechou a porta com o heroi em cima");
  m.player_grid = DIANTE_PORTA;
  _ok(m.usar_porta(PORTA) == "fechou", "Porta nao fechou");
  // The step itself must be refused and yet leave the door open, so the step has to run before the
  // door is read.
  _ok(!m._try_step_player(0, 1) && !fechada(PORTA), "Esbarrar na porta nao abriu");

  m.usar_porta(PORTA);
  m.teleport_player(DIANTE_TRANCADA);
  // Without this a key already in the backpack could open the door and spoil the locked check.
  m.estado->mochila.clear();
  _ok(m.usar_porta(PORTA_TRANCADA) == "trancada", "Porta trancada abriu sem chave");
  m.estado->adicionar(CHAVE, 1);
  _ok(m.usar_porta(PORTA_TRANCADA) == "abriu", "Porta trancada nao abriu com a Silver Key");
  _ok(m.usar_porta(PORTA_TRANCADA) == "fechou", "Porta destrancada nao fechou");
  // The key is removed again, so a yes below has to come from the door having stayed unlocked.
  m.estado->mochila.clear();
  _ok(mapa.porta_abrivel(PORTA_TRANCADA.x, PORTA_TRANCADA.y, PORTA_TRANCADA.z, false),
      "Depois de destrancada deveria abrir sem chave");
  const auto& cache = m._cenario->desenho()._mesh_cache;
  _ok(cache.contains("s:door_fechada") && cache.contains("s:door"), "Faltou o desenho de porta fechada/aberta");
  m.teleport_player(TEMPLO);
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_19 portas_ok abrir fechar ocupada esbarrar rota trancada (bots abriram %d)",
                              m.bots->portas_abertas_por_bots));
  _seguir(96);
}

// Measures the angle between two directions. A zero earlier direction means there is none yet and
// is never a sharp turn; the new one must not be zero, as it is normalised. From (1, 0) to (1, 1)
// is 45 degrees, above the limit of 25, so it is sharp.
bool BotTeste::giro_seco(eng::Vec2 antes, eng::Vec2 agora) {
  if (glm::length(antes) == 0.0f) return false;
  // Rounding can push the product of two unit vectors just past 1, where acos gives NaN; hence the
  // clamp.
  const double cosseno = glm::dot(glm::normalize(antes), glm::normalize(agora));
  // A small margin keeps a turn of exactly the limit, read through float rounding, smooth.
  return std::acos(std::clamp(cosseno, -1.0, 1.0)) > GIRO_SECO_RAD + 1e-6;
}

// Leaves _m_dir and _m_quinas alone: only the route measurement uses them, and _fase_96 clears
// them itself.
void BotTeste::_zerar_medida() {
  _m_prev = m.player_node ? m.player_node->global_position() : eng::Vec3(0.0f);
  _m_rapido = false;
  _m_paradas = 0;
  _m_metros = 0.0;
  _m_t = 0.0;
}

// Returns the horizontal speed of this frame and adds to distance and time. A move of 0.05 in
// 0.016 s gives about 3.1. It overwrites _m_prev, so a caller that needs the earlier position must
// copy it first.
double BotTeste::_medir_passo() {
  const double delta = _delta;
  const eng::Vec3 agora = m.player_node ? m.player_node->global_position() : _m_prev;
  const double d = glm::length(eng::Vec2(agora.x - _m_prev.x, agora.z - _m_prev.z));
  _m_prev = agora;
  _m_metros += d;
  _m_t += delta;
  // The lower bound avoids a division by zero in a frame without elapsed time.
  return d / std::max(delta, 0.001);
}

void BotTeste::_fase_96() {
  const bool tem = m.mapa && m.player_node;
  _ok(tem, "Sem destino para o percurso fixo");
  if (!tem) return;
  m.teleport_player(INICIO_PERCURSO);
  const eng::Vec3i g = m.player_grid;
  // A z of -99 marks that no destination was found; a found one has z 7.
  _rota_dest = {-1, -1, -99};
  for (const eng::Vec2i& o : OFFSETS_PERCURSO) {
    const eng::Vec2i d{g.x + o.x, g.y + o.y};
    const auto rota = m.mapa->find_path({g.x, g.y}, d, 7, PASSOS_ROTA, true);
    if (rota.empty() || int(rota.size()) > PERCURSO_MAX) continue;
    _rota_dest = {d.x, d.y, 7};
    _m_tiles = int(rota.size());
    break;
  }
  _ok(_rota_dest.z != -99, "Sem destino para o percurso fixo");
  if (_falhou) return;
  _estacionar_monstros(g, RAIO_ESTACIONAR);
  _ok(m.andar_ate({_rota_dest.x, _rota_dest.y}), "andar_ate falhou");
  // Read right after the walk order, while the route still holds its last tile.
  _marca_vista = _marcador_no_fim_da_rota();
  _zerar_medida();
  _m_dir = eng::Vec2(0.0f);
  _m_quinas = 0;
  if (!_falhou) _seguir(97);
}

// The walk order shows the ring on the route's last tile; it exists, hidden, from start-up on.
bool BotTeste::_marcador_no_fim_da_rota() const {
  // The empty test also protects back(), which is undefined on an empty route.
  if (!m._marcador || !m._marcador->visible() || m._walk_path.empty()) return false;
  const eng::Vec2i fim = m._walk_path.back();
  const eng::Vec3 centro = MapaVesk::grid_to_world(fim.x, fim.y, m.player_grid.z);
  const eng::Vec3 p = m._marcador->global_position();
  return glm::length(eng::Vec2(p.x - centro.x, p.z - centro.z)) < MARCA_PERTO;
}

void BotTeste::_fase_97() {
  if (!m.player_node) return;
  const eng::Vec3 antes = _m_prev;
  const double vel = _medir_passo();
  const bool no_destino = m.player_grid == _rota_dest;
  // Above this speed the hero has surely moved, so the direction can be normalised.
  if (vel > RAPIDO) {
    const eng::Vec2 dir = glm::normalize(eng::Vec2(_m_prev.x - antes.x, _m_prev.z - antes.z));
    if (giro_seco(_m_dir, dir)) ++_m_quinas;
    _m_dir = dir;
    _m_rapido = true;
  } else if (_m_rapido && vel < LENTO && !no_destino) {
    // Clearing _m_rapido makes one halt count once, however many frames it lasts; the hero must be
    // fast again before another can count.
    ++_m_paradas;
    _m_rapido = false;
  }
  // The tile alone is not enough: the body must also have almost come to rest.
  const bool chegou = no_destino && vel < PARADO;
  if (!chegou && _m_t < ESPERA_PERCURSO_S) return;
  // Printed before the checks, so the measurements appear for a failed walk too.
  eng::print_line(eng::format("BOT_MEDIDA_M9_1 tiles=%d tempo=%.2fs metros=%.2f paradas=%d quinas_secas=%d chegou=%s "
                              "(antes, 19/11: 2.50s 12.41m 0 paradas 2 quinas)",
                              _m_tiles, _m_t, _m_metros, _m_paradas, _m_quinas, sim_nao(chegou)));
  _soltar_monstros();
  std::string fila;
  for (const eng::Vec3i& p : m._pisou_pendente) fila += (fila.empty() ? "" : ", ") + texto_tile(p);
  _ok(chegou, eng::format("Percurso fixo nao chegou ao destino (%s, parou em %s; rota=%d troca=%d portal=%s fila_pe=%s)",
                          texto_tile(_rota_dest).c_str(), texto_tile(m.player_grid).c_str(), int(m._walk_path.size()),
                          m._troca_pendente, sim_nao(m._portal_pendente), ("[" + fila + "]").c_str()));
  _ok(_m_paradas == 0, eng::format("Heroi parou no meio da rota (%d)", _m_paradas));
  _ok(_m_quinas == 0, eng::format("Giro seco na rota (%d quinas)", _m_quinas));
  _ok(m._marcador != nullptr && _marca_vista, "Sem marcador de clique");
  if (_falhou) return;
  _zerar_medida();
  // The hold walk goes on from the route's end; a monster there would refuse the hero's step.
  _estacionar_monstros(m.player_grid, RAIO_ESTACIONAR);
  _seguir(98);
}

void BotTeste::_fase_98() {
  if (!m.player_node || !m.mapa) return;
  const double delta = _delta;
  const double vel = _medir_passo();
  const eng::Vec3i g = m.player_grid;
  if (_m_t < SEGURAR_S) {
    // True in the frame that passes a multiple of 0.15 s. With frames of 0.016 s, 0.144 leaves
    // 0.144 and does nothing, while 0.160 leaves 0.010 and gives a new target.
    if (std::fmod(_m_t, SEGURAR_PASSO_S) < delta) {
      // The target swings round the hero's present tile as time passes: at 1.0 s the angle is 0.8
      // rad and the offset rounds to (3, 4).
      const double a = _m_t * SEGURAR_GIRO;
      m.segurar_para({g.x + int(std::lround(SEGURAR_RAIO * std::cos(a))),
                      g.y + int(std::lround(SEGURAR_RAIO * std::sin(a)))});
    }
    if (_m_t > SEGURAR_ARRANQUE_S && vel > RAPIDO) _m_rapido = true;
    if (_m_rapido && vel < LENTO) {
      ++_m_paradas;
      _m_rapido = false;
    }
  } else if (_m_t - delta < SEGURAR_S) {
    m._soltar_segurar();  // the first frame past the hold
  }
  // Leaves 0.6 s after the release for the hero to reach a tile centre and stand still.
  if (_m_t <= SEGURAR_FIM_S) return;
  _soltar_monstros();
  const eng::Vec3 centro = MapaVesk::grid_to_world(g.x, g.y, g.z);
  const double fora = glm::length(eng::Vec2(_m_prev.x - centro.x, _m_prev.z - centro.z));
  _ok(_m_metros > SEGURAR_METROS, eng::format("Segurando o botao nao andou (%.2f m)", _m_metros));
  _ok(_m_paradas == 0, eng::format("Segurando o botao parou %d vezes", _m_paradas));
  _ok(vel < SOLTOU_VEL && fora <= SOLTOU_CENTRO, eng::format("Soltar nao parou no tile (vel %.2f)", vel));
  _ok(m.mapa->is_walkable(g.x, g.y, g.z), "Parou fora de tile andavel");
  if (_falhou) return;
  eng::print_line(
      eng::format("BOT_STEP_20 movimento_fluido_ok segurar %.2f m sem parar, soltou e parou no tile", _m_metros));
  _seguir(100);
}
