// Phase 190: the slope top is smooth, spike-free, seamless and built the same every time, and
// the cabin's roof between the camera and a hero outside is stippled, not hidden, and only
// from that side.
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/rocha_facetada.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Checks the slope first and the cabin's roof afterwards, with one camera situation per value of
// `_m17_etapa`. The hero goes to the slope, where the measures of the built chunks are judged and
// a sample is built twice; then he stands north of the cabin with the camera to the south, the
// camera swings round, and finally he stands inside. `_m17_pr` and `_m17_pos` carry the building
// and the tile between steps, and `_m17_txt` gathers the report.
constexpr eng::Vec3i SONDA_ENCOSTA{32076, 32151, 7};
constexpr eng::Vec3i CABANA{32058, 32264, 7};
// Origin and size in tiles: x from 32064 to 32089 and y from 32140 to 32163.
constexpr RetanguloTiles AMOSTRA{{32064, 32140}, {26, 24}};
constexpr float TETO = 3.7f;
constexpr double ESPERA_TOPO_S = 1.6, ESPERA_NORTE_S = 1.4, ESPERA_VIRAR_S = 1.0, ESPERA_DENTRO_S = 1.2;
constexpr int CHUNKS_MIN = 3, CANTOS_MIN = 200, EMENDA_MIN = 4, AMOSTRA_MIN = 20, OUTROS_MIN = 3;
constexpr float DEGRAU_MAX = 0.7f, SALIENCIA_MAX = 0.3f, FRESTA_MAX = 0.001f;
constexpr float PERTO_M = 0.3f, CAM_MIN_M = 4.5f;
// Rows and columns tried for the hero's place, in order of preference: the nearer row first, and
// in each row the middle before the sides.
constexpr int DY_NORTE[] = {3, 4};
constexpr int DX_NORTE[] = {0, -1, 1, -2, 2};

std::string texto_retangulo(const RetPredio& r) {
  return eng::format("[P: (%d, %d), S: (%d, %d)]", r.pos.x, r.pos.y, r.size.x, r.size.y);
}

}  // namespace

void BotTeste::_fase_190() {
  if (!m.mapa || !m._cenario || !m.cam_ctrl || !m._cam || !m.player_node) return;
  switch (_m17_etapa) {
    case 0:
      m.teleport_player(SONDA_ENCOSTA);
      _m17_etapa = 1;
      _timer = 0.0;
      break;
    case 1:
      if (_timer > ESPERA_TOPO_S) _fase_190_topo();
      break;
    case 2:
      if (_timer > ESPERA_NORTE_S) _fase_190_pontilhado();
      break;
    case 3:
      if (_timer > ESPERA_VIRAR_S) _fase_190_outro_lado();
      break;
    default:
      if (_timer <= ESPERA_DENTRO_S) return;
      // With the hero inside, hiding is the right answer, unlike outside, where the roof must stay
      // and be stippled.
      _ok(_telhados_do_predio(_m17_pr).second == 0, "Telhado da cabana visivel com o heroi dentro");
      _m17_etapa = 0;
      _seguir(200);
      if (!_falhou) eng::print_line("BOT_STEP_M10_17 " + _m17_txt + " virar_camera=ok dentro_some=ok");
      break;
  }
}

void BotTeste::_fase_190_topo() {
  int chunks = 0, cantos = 0, picos = 0;
  float degrau = 0.0f, saliencia = 0.0f;
  // Adds up the counts but keeps the worst height values, so one bad chunk fails the whole slope.
  for (const auto& [ck, t] : m._cenario->montagem().encosta_topo) {
    ++chunks;
    cantos += t.cantos;
    picos += t.picos;
    degrau = std::max(degrau, t.desnivel_max);
    saliencia = std::max(saliencia, t.saliencia_max);
  }
  eng::print_line(eng::format("M10_17_TOPO chunks=%d cantos=%d desnivel_max=%.2f saliencia_max=%.2f picos=%d", chunks,
                              cantos, degrau, saliencia, picos));
  // Without this minimum an empty set would pass the checks below, since all its maxima are zero.
  _ok(chunks >= CHUNKS_MIN && cantos > CANTOS_MIN, eng::format("Pouca encosta medida (%d chunks, %d cantos)", chunks, cantos));
  _ok(degrau < DEGRAU_MAX, eng::format("Topo da encosta com degrau/pico entre cantos vizinhos: %.2f m", degrau));
  _ok(saliencia < SALIENCIA_MAX, eng::format("Topo da encosta com pico fino (vertice %.2f m acima dos vizinhos)", saliencia));
  _ok(picos == 0, eng::format("%d picos finos no topo da encosta", picos));
  const auto [emenda, fresta] = _medida_emenda();
  // The corner count guards the gap in the same way: a gap of 0 means something only if at least 4
  // seam corners were compared.
  _ok(emenda >= EMENDA_MIN && fresta < FRESTA_MAX, eng::format("Emenda da encosta com fresta (%d cantos, %.4f m)", emenda, fresta));
  _fase_190_deterministica();
  _m17_txt = eng::format("topo chunks=%d cantos=%d desnivel_max=%.2f saliencia_max=%.2f picos=%d emenda=%d fresta=%.5f determ=ok",
                         chunks, cantos, degrau, saliencia, picos, emenda, fresta);
  if (_falhou) return;
  _fase_190_ao_norte();
}

void BotTeste::_fase_190_deterministica() {
  DesenhoVesk& d = m._cenario->desenho();
  const TesteMontanha eh = [&d](int x, int y) { return d._eh_montanha(x, y, 7); };
  ConjuntoTiles amostra;
  for (int y = AMOSTRA.pos.y; y < AMOSTRA.pos.y + AMOSTRA.size.y; ++y)
    for (int x = AMOSTRA.pos.x; x < AMOSTRA.pos.x + AMOSTRA.size.x; ++x)
      if (eh(x, y)) amostra.add({x, y});
  const eng::Vec2i origem{MapaVesk::ORIGIN_X, MapaVesk::ORIGIN_Y};
  // Both builds get identical input and are compared without tolerance, so anything random or
  // dependent on order in the building shows up as a difference.
  const ResultadoEncosta a = RochaFacetada::encosta(amostra, eh, origem, 0.0f, TETO, AMOSTRA);
  const ResultadoEncosta b = RochaFacetada::encosta(amostra, eh, origem, 0.0f, TETO, AMOSTRA);
  const auto posicoes = [](const ResultadoEncosta& r) {
    // A missing mesh or one without surfaces gives an empty list; the comparison demands a
    // non-empty one, or two failed builds would count as equal.
    return r.mesh && r.mesh->surface_count() ? r.mesh->surface_arrays(0).positions : std::vector<eng::Vec3>{};
  };
  const bool igual = int(amostra.size()) > AMOSTRA_MIN && !posicoes(a).empty() && posicoes(a) == posicoes(b);
  _ok(igual, eng::format("Encosta nao deterministica (%d tiles)", int(amostra.size())));
}

void BotTeste::_fase_190_ao_norte() {
  CasasVila& casas = m._cenario->casas();
  _m17_pr = casas.predio(*m.mapa, CABANA.x, CABANA.y);
  _ok(_m17_pr >= 0, "Cabana sem predio/telhado");
  // The index is negative when the tile belongs to no building and must not reach `_predio_rect`.
  if (_m17_pr < 0) return;
  const RetPredio r = casas._predio_rect[size_t(_m17_pr)];
  // Tile (0, 0, 0) stands for "none found yet"; the loops run to the end but keep the first
  // walkable tile. For a building at x 10, y 100 and 5 wide, row 97 is tried at x 12, 11, 13, 10
  // and 14, then row 96.
  _m17_pos = {0, 0, 0};
  for (int dy : DY_NORTE)
    for (int dx : DX_NORTE) {
      const eng::Vec3i t{r.pos.x + r.size.x / 2 + dx, r.pos.y - dy, 7};
      if (_m17_pos == eng::Vec3i{0, 0, 0} && m.mapa->is_walkable(t.x, t.y, t.z)) _m17_pos = t;
    }
  const bool achou = _m17_pos != eng::Vec3i{0, 0, 0};
  _ok(achou, "Nenhum tile livre ao norte da cabana (" + texto_retangulo(r) + ")");
  if (!achou) return;
  m.teleport_player(_m17_pos);
  // With the hero north of the building and the camera south of it, the roof lies on the line
  // between them.
  _camera_ao_sul();
  _m17_etapa = 2;
  _timer = 0.0;
}

void BotTeste::_fase_190_pontilhado() {
  _ok(m.player_grid == _m17_pos, "Heroi nao parou ao norte da cabana (" + texto_tile(m.player_grid) + ")");
  CasasVila& casas = m._cenario->casas();
  const eng::Vec3 mira = _mira_heroi();
  int visiveis = 0, pontilhados = 0, outros = 0, outros_pont = 0;
  for (const auto& ref : casas.telhados) {
    const eng::MeshInstance3D* t = ref.get();
    // Roofs that are gone or outside the scene tree take no part in the counts.
    if (!t || !t->is_inside_tree()) continue;
    const bool p = casas.pontilhado(t);
    // A roof without the `predio` mark reads -1, which cannot equal the valid index found earlier,
    // so it counts among the others.
    if (t->get_meta("predio", int64_t(-1)).to_int() == _m17_pr) {
      visiveis += t->visible();
      pontilhados += p;
    } else {
      ++outros;
      outros_pont += p;
    }
  }
  _ok(visiveis >= 1, "Telhado da cabana sumiu com o heroi a 3+ tiles (deveria so pontilhar)");
  _ok(pontilhados >= 1, "Telhado da cabana entre camera e heroi nao ficou pontilhado");
  // At least 3 other roofs must exist, or "none of them stippled" would be true of nothing.
  _ok(outros >= OUTROS_MIN && outros_pont == 0, eng::format("Outros telhados pontilhados (%d de %d)", outros_pont, outros));
  const eng::Vec3 cam = m._cam->global_position();
  // The roofs decide from their own copies of the camera and target positions; these must lie
  // within 0.3 m of the current ones.
  _ok(glm::length(casas._fade_cam - cam) <= PERTO_M && glm::length(casas._fade_alvo - mira) <= PERTO_M,
      "Camera nao passou a posicao para os telhados");
  const float cam_dist = glm::length(cam - mira);
  // Pulling the camera in front of the roof would also show the hero, so the distance proves that
  // stippling did the work.
  _ok(cam_dist > CAM_MIN_M, eng::format("Camera encostou em vez de pontilhar o telhado (%.2f m)", cam_dist));
  _m17_txt += eng::format(" | telhado cabana=%d pontilhado=%d heroi=%s outros_pontilhados=%d/%d cam_dist=%.2f", _m17_pr,
                          pontilhados, texto_tile(_m17_pos).c_str(), outros_pont, outros, cam_dist);
  // Half a turn puts the camera on the hero's own side, with the roof no longer between them.
  m.cam_ctrl->yaw = std::numbers::pi_v<float>;
  _m17_etapa = 3;
  _timer = 0.0;
}

void BotTeste::_fase_190_outro_lado() {
  CasasVila& casas = m._cenario->casas();
  int pontilhados = 0;
  // This time all roofs count, the cabin's included: not one may remain stippled.
  for (const auto& ref : casas.telhados)
    if (const eng::MeshInstance3D* t = ref.get(); t && casas.pontilhado(t)) ++pontilhados;
  _ok(pontilhados == 0, eng::format("Telhado continuou pontilhado com a camera do outro lado (%d)", pontilhados));
  m.teleport_player(CABANA);
  _m17_etapa = 4;
  _timer = 0.0;
}
