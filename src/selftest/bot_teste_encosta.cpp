// Phase 160: mountain edges as one faceted slope mesh per chunk, meeting across chunk seams,
// and the temple's chunks within their surface budget with every static piece merged.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/rocha_facetada.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr eng::Vec3i SONDA_ENCOSTA{32076, 32151, 7};
constexpr eng::Vec3i ROCHA{32143, 32145, 7};
constexpr double ESPERA_S = 1.6;
constexpr int CHUNKS_MIN = 3, TILES_MIN = 150, CANTOS_MIN = 4, ALTURAS_MIN = 20;
// Largest gap allowed at a seam, how far the top must rise over the border height, and the step to
// which vertex heights are rounded before they are counted.
constexpr float FRESTA_MAX = 0.001f, ACIMA_DA_BORDA = 0.8f, PASSO_ALTURA = 0.1f;
constexpr double SUPERFICIES_MAX = 26.0, PLANTAS_MAX = 14.0;
constexpr int PAREDES_NA_MESCLA_MIN = 2;

// The kinds drawn in the chunk mesh or as its own multi-instance groups. Massif blocks are
// cached meshes, so the report names them "macico" by their cache key.
constexpr std::array<std::string_view, 17> NO_CHUNK = {
    "Mescla", "Campos", "tree",    "bush~ss", "bush",   "tufo", "espuma", "cascalho", "terra",
    "water",  "Telhado", "Encosta", "plant",  "Macico", "macico", "lava", "Cascalho"};

// Half of the eight neighbours; the other four are these negated. Visiting every chunk with this
// half meets each pair of adjacent chunks once instead of twice.
constexpr std::array<eng::Vec3i, 4> VIZINHOS_EMENDA = {{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, -1, 0}}};

eng::Node3D* no_chunk(MapaVesk& mapa, const ChunkKey& ck) {
  return dynamic_cast<eng::Node3D*>(mapa.no_chunk(ck));
}

// Counts direct children by prefix, so a second slope node with a suffix after the name is counted
// as well.
int filhos_encosta(const eng::Node& no) {
  return int(std::count_if(no.children().begin(), no.children().end(),
                           [](const auto& f) { return f->name().starts_with("Encosta"); }));
}

}  // namespace

// Compares the border corners that two neighbouring chunks both recorded under the same key, and
// returns how many such matches there were and the widest distance between the two positions. A
// corner where several chunks meet can count once for each pair. Without any match the gap stays
// 0, so the caller must check the count too.
std::pair<int, float> BotTeste::_medida_emenda() const {
  const auto& bordas = m._cenario->montagem().encosta_borda;
  int cantos = 0;
  float fresta = 0.0f;
  for (const auto& [ck, borda] : bordas)
    for (const eng::Vec3i& o : VIZINHOS_EMENDA) {
      const auto viz = bordas.find(ChunkKey{ck.cx + o.x, ck.cy + o.y, ck.z + o.z});
      if (viz == bordas.end()) continue;
      for (const auto& [canto, p] : borda) {
        const auto outro = viz->second.find(canto);
        if (outro == viz->second.end()) continue;
        ++cantos;
        fresta = std::max(fresta, glm::length(outro->second - p));
      }
    }
  return {cantos, fresta};
}

// The map's sight test and the scenery's camera test must both report the rock tile as blocking.
bool BotTeste::_rocha_bloqueia_igual() const {
  // Equal answers alone would also pass on a tile that is no rock at all.
  const bool vista = m.mapa->blocks_sight(ROCHA.x, ROCHA.y, ROCHA.z);
  return vista && m._cenario->desenho().bloqueia_camera(ROCHA.x, ROCHA.y, ROCHA.z) == vista;
}

// Works in stages kept in _e_etapa across calls: 0 teleports to the slopes, 1 measures them, 2
// measures the temple. The timer restarts at each teleport, so each wait gives the chunks around
// the new place time to be built.
void BotTeste::_fase_160() {
  if (!m.mapa || !m._cenario) return;
  switch (_e_etapa) {
    case 0:
      m.teleport_player(SONDA_ENCOSTA);
      _e_etapa = 1;
      _timer = 0.0;
      break;
    case 1:
      if (_timer > ESPERA_S) _fase_160_encosta();
      break;
    default:
      if (_timer > ESPERA_S) _fase_160_templo();
      break;
  }
}

void BotTeste::_fase_160_encosta() {
  MontagemMapa& mont = m._cenario->montagem();
  int chunks = 0, tiles = 0, grupos = 0, ruins = 0;
  for (const auto& [ck, st] : mont.encosta_stats) {
    // Chunks without slope tiles are left out, since they are not expected to have a mesh.
    if (st[0] == 0) continue;
    ++chunks;
    tiles += st[0];
    grupos += st[1];
    const eng::Node3D* no = no_chunk(*m.mapa, ck);
    // Adds at most one per chunk, when either the recorded mesh count or the node's children
    // differ from one. A chunk without a node is judged by the record alone.
    ruins += st[2] != 1 || (no && filhos_encosta(*no) != 1);
  }
  _ok(chunks >= CHUNKS_MIN && tiles > TILES_MIN, eng::format("Pouca encosta montada (%d chunks, %d tiles)", chunks, tiles));
  _ok(ruins == 0, eng::format("%d chunks com encosta sem exatamente 1 malha", ruins));
  // Demands more than six tiles per group on average: 180 tiles pass with 29 groups (174) and fail
  // with 30 (180).
  _ok(6 * grupos < tiles, eng::format("Encosta quebrada em grupos demais (%d grupos para %d tiles)", grupos, tiles));
  int montanha = 0, pecas = 0;
  for (const auto& [ck, st] : mont.macico_stats) {
    montanha += st.first;
    pecas += st.second;
  }
  // The same idea at five tiles per piece: 200 tiles allow at most 39 pieces. With no mountain
  // tiles at all, 0 < 0 is false and the check fails.
  _ok(5 * pecas < montanha, eng::format("Montanha ainda em rochedos (%d pecas para %d tiles)", pecas, montanha));
  const auto [cantos, fresta] = _medida_emenda();
  // Guards the gap check that follows, which would pass on its own with nothing compared.
  _ok(cantos >= CANTOS_MIN, eng::format("Nenhuma encosta atravessa emenda de chunk na amostra (%d cantos)", cantos));
  _ok(fresta < FRESTA_MAX, eng::format("Fresta na emenda da encosta: %.4f m", fresta));
  const eng::MeshInstance3D* enc = nullptr;
  m._cenario->no_mapa()->for_each([&enc](eng::Node* n) {
    auto* mi = dynamic_cast<const eng::MeshInstance3D*>(n);
    // Keeps the first visible match; the walk goes on but changes nothing more.
    if (!enc && mi && n->name() == "Encosta" && n->is_visible_in_tree()) enc = mi;
  });
  const auto malha = enc ? enc->mesh() : nullptr;
  const bool rocha = malha && malha->surface_count() == 1 && malha->surface_material(0) == RochaFacetada::material();
  _ok(rocha, "Encosta sem malha/material de rocha facetada");
  std::set<int> alturas;
  float topo = 0.0f;
  // Surface 0 is read only once its existence is established. Otherwise the set stays empty and
  // the height check fails too.
  if (rocha)
    for (const eng::Vec3& v : malha->surface_arrays(0).positions) {
      // Heights are counted in steps of 0.1, so 1.26 and 1.31 both become 13 and tiny differences
      // do not pass for relief.
      alturas.insert(int(std::lround(v.y / PASSO_ALTURA)));
      topo = std::max(topo, v.y);
    }
  _ok(int(alturas.size()) >= ALTURAS_MIN && topo > RochaFacetada::ENC_BORDA + ACIMA_DA_BORDA,
      eng::format("Topo da encosta liso ou baixo (%d alturas, max %.2f)", int(alturas.size()), topo));
  _ok(_rocha_bloqueia_igual(), "Rocha mudou o bloqueio da camera");
  if (!_falhou)
    eng::print_line(eng::format(
        "BOT_STEP_M10_14 encosta chunks=%d tiles=%d grupos=%d malhas_por_chunk=1 rochedos_soltos+cascas=%d/%d tiles "
        "cantos_emenda=%d fresta=%.5f alturas=%d topo_max=%.2f",
        chunks, tiles, grupos, pecas, montanha, cantos, fresta, int(alturas.size()), topo));
  // The temple stage is prepared even when a slope check failed.
  m.teleport_player(TEMPLO);
  _e_etapa = 2;
  _timer = 0.0;
}

void BotTeste::_fase_160_templo() {
  DesenhoVesk& d = m._cenario->desenho();
  const std::map<std::string, int64_t> rel = d.relatorio_desenho();
  std::vector<double> ms;
  for (const auto& [ck, t] : m._cenario->montagem().ms_montagem) ms.push_back(t);
  std::sort(ms.begin(), ms.end());
  // For an even count this takes the upper of the two middle values: of four times, the third
  // smallest. The times are only printed, never checked.
  const double mediana = ms.empty() ? 0.0 : ms[ms.size() / 2], maximo = ms.empty() ? 0.0 : ms.back();
  eng::print_line(eng::format("M10_13_MONTAGEM_MS mediana=%.0f max=%.0f chunks=%d", mediana, maximo, int(ms.size())));
  int visiveis = 0;
  for (const auto& [ck, no] : m.mapa->_chunk_nodes) {
    const auto* n3 = dynamic_cast<const eng::Node3D*>(no);
    visiveis += n3 && n3->is_visible_in_tree();
  }
  // At least 1, because the averages below divide by it.
  visiveis = std::max(1, visiveis);
  std::vector<std::string> soltas;
  int64_t plantas = 0;
  const auto eh_planta = [](std::string_view k) {
    return std::any_of(M11_CATEGORIAS.begin(), M11_CATEGORIAS.end(), [k](const CategoriaMapa& c) { return c.nome == k; });
  };
  // A key absent from the report counts as zero.
  const auto valor = [&rel](const std::string& k) {
    const auto it = rel.find(k);
    return it == rel.end() ? int64_t(0) : it->second;
  };
  // Plants are summed for their own budget. Totals and triangle entries are skipped, and any other
  // kind not listed in NO_CHUNK is a piece that was left out of the merge.
  for (const auto& [k, n] : rel) {
    if (eh_planta(k)) plantas += n;
    if (k.starts_with("_") || k.starts_with("tri:") || eh_planta(k)) continue;
    if (std::find(NO_CHUNK.begin(), NO_CHUNK.end(), k) == NO_CHUNK.end()) soltas.push_back(k);
  }
  _ok(soltas.empty(), "Pecas estaticas fora da malha do chunk: " + texto_lista(soltas));
  // Plants are taken out so that each budget is judged apart. With 5 visible chunks, a total of
  // 190 and 65 plants, the rest averages 25.0 against 26 and the plants 13.0 against 14.
  const int64_t total = valor("_total"), outras = total - plantas;
  _ok(double(outras) / visiveis <= SUPERFICIES_MAX,
      eng::format("Superficies demais por chunk no templo, sem plantas (%.1f; total %d em %d chunks)",
                  double(outras) / visiveis, int(outras), visiveis));
  _ok(double(plantas) / visiveis <= PLANTAS_MAX, eng::format("Blocos de planta demais por chunk no templo (%.1f; %d em %d chunks)",
                                                             double(plantas) / visiveis, int(plantas), visiveis));
  const ChunkKey ck{MapaVesk::floor_div(m.player_grid.x, MapaVesk::CHUNK_SIZE),
                    MapaVesk::floor_div(m.player_grid.y, MapaVesk::CHUNK_SIZE), 7};
  const eng::Node3D* no = no_chunk(*m.mapa, ck);
  const auto* mescla = no ? dynamic_cast<const eng::MeshInstance3D*>(no->find_child("Mescla", false)) : nullptr;
  int paredes = 0;
  // The loop condition also covers a missing node or mesh: no surface is visited, the count stays
  // 0 and the check below fails.
  for (size_t si = 0; mescla && mescla->mesh() && si < mescla->mesh()->surface_count(); ++si) {
    const auto mat = mescla->mesh()->surface_material(si);
    // A surface adds one at most, however many wall materials it matches.
    paredes += std::any_of(d.materiais_parede.begin(), d.materiais_parede.end(), [&](const auto& p) { return p == mat; });
  }
  _ok(paredes >= PAREDES_NA_MESCLA_MIN, eng::format("Malha do chunk do templo sem paredes com pontilhado (%d)", paredes));
  const auto tufo = m._cenario->pecas()._get_scenery_mesh("tufo");
  _ok(tufo && tufo->surface_count() == 1, "Tufo voltou a ter uma superficie por lamina");
  // The stage returns to 0 and the next phase is requested before the failure check, so both
  // happen on failure too; only the report line is held back.
  _e_etapa = 0;
  _seguir(170);
  if (_falhou) return;
  eng::print_line(eng::format(
      "BOT_STEP_M10_13 templo plantas_por_chunk=%.1f superficies=%d chunks=%d (%.1f por chunk) "
      "mescla_paredes_pontilhadas=%d tri_mapa=%d montagem_max=%.0fms",
      double(plantas) / visiveis, int(total), visiveis, double(total) / visiveis, paredes, int(valor("_tri")), maximo));
}
