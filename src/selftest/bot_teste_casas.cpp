// Phase 150: the cabin's roof goes while the hero is inside and comes back outside, wall
// meshes come in variants with windows and all stipple near the camera, and mountains are
// covered by large rock pieces.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// The second tile is four tiles east and eight south of the first, on the same floor, so only
// being under the roof or not differs between the two stages.
constexpr eng::Vec3i CABANA{32058, 32264, 7};
constexpr eng::Vec3i FORA_DA_CABANA{32062, 32272, 7};
// Seconds to wait after each teleport, so that roofs and scenery can follow the hero before they
// are checked.
constexpr double ESPERA_S = 1.6;
constexpr int PAREDES_MIN = 3;
constexpr float FADE_PAREDE_MIN_M = 1.0f;
constexpr int MONTANHA_MIN = 200;

bool telhado_no_ar(const eng::MeshInstance3D* t) { return t && t->is_inside_tree(); }

}  // namespace

// Returns the building's roofs in the tree and how many of those are visible. Entries whose node
// is gone or outside the tree are left out, and a roof without the mark reads as building -1.
std::pair<int, int> BotTeste::_telhados_do_predio(int predio) const {
  int todos = 0, visiveis = 0;
  for (const auto& ref : m._cenario->casas().telhados) {
    const eng::MeshInstance3D* t = ref.get();
    if (!telhado_no_ar(t) || t->get_meta("predio", int64_t(-1)).to_int() != predio) continue;
    ++todos;
    visiveis += t->visible();
  }
  return {todos, visiveis};
}

// Spread over several frames: teleport inside, wait, check inside, teleport out, wait, check
// outside. _n_etapa remembers the stage, and nothing starts until map and scenery exist.
void BotTeste::_fase_150() {
  if (!m.mapa || !m._cenario) return;
  switch (_n_etapa) {
    case 0:
      m.teleport_player(CABANA);
      _n_etapa = 1;
      _timer = 0.0;
      break;
    case 1:
      if (_timer > ESPERA_S) _fase_150_dentro();
      break;
    default:
      if (_timer > ESPERA_S) _fase_150_fora();
      break;
  }
}

void BotTeste::_fase_150_dentro() {
  CasasVila& casas = m._cenario->casas();
  const int pr = casas.predio(*m.mapa, CABANA.x, CABANA.y);
  _ok(pr >= 0, "Cabana sem predio/telhado");
  const auto [todos, visiveis] = _telhados_do_predio(pr);
  _t_telhados = todos;
  _ok(todos >= 1, "Cabana nao ganhou telhado");
  _ok(visiveis == 0, "Telhado da cabana continuou visivel com o heroi dentro");
  // Shows that hiding concerns one building only: roofs of other houses must stay visible.
  _ok(casas.telhados_visiveis() >= 1, "Nenhum telhado visivel nas outras casas");
  _ok(m.mapa->sob_teto, "Cabana deveria contar como dentro de construcao");
  // Runs before the hero leaves, so the wall materials are checked as they are with the camera
  // near the cabin.
  _fase_150_paredes();
  m.teleport_player(FORA_DA_CABANA);
  _n_etapa = 2;
  _timer = 0.0;
}

void BotTeste::_fase_150_paredes() {
  DesenhoVesk& d = m._cenario->desenho();
  const auto& pontilham = d.materiais_parede;
  _t_paredes = _t_janelas = _t_estantes = 0;
  int sem_pontilhado = 0;
  // Works on the keys of the mesh cache, so it counts kinds of mesh, not walls standing in the
  // world. A wall key ending in :1 counts as one with a window.
  for (const auto& [chave, malha] : d._mesh_cache) {
    if (chave.starts_with("s:enf:estante")) ++_t_estantes;
    if (!chave.starts_with("s:wall_")) continue;
    ++_t_paredes;
    _t_janelas += chave.ends_with(":1");
    for (size_t si = 0; malha && si < malha->surface_count(); ++si) {
      const auto mat = malha->surface_material(si);
      // Adds 1 for each surface whose material object is not among the stippled wall materials.
      // One such surface is enough to fail the phase.
      sem_pontilhado += std::none_of(pontilham.begin(), pontilham.end(), [&](const auto& p) { return p == mat; });
    }
  }
  _ok(_t_paredes >= PAREDES_MIN && _t_janelas >= 1, eng::format("Paredes sem variantes/janela (%d, %d)", _t_paredes, _t_janelas));
  _ok(sem_pontilhado == 0, eng::format("%d superficies de parede sem pontilhado", sem_pontilhado));
  _ok(!pontilham.empty() && pontilham.front()->distance_fade_min > FADE_PAREDE_MIN_M,
      "Paredes sem pontilhado perto da camera dentro da cabana");
}

void BotTeste::_fase_150_fora() {
  CasasVila& casas = m._cenario->casas();
  const int pr = casas.predio(*m.mapa, CABANA.x, CABANA.y);
  const int visiveis_fora = _telhados_do_predio(pr).second;
  _ok(visiveis_fora >= 1, "Telhado da cabana nao voltou com o heroi do lado de fora");
  _ok(!m.mapa->sob_teto, "Heroi fora da cabana ainda conta como dentro");
  int tiles = 0, rochedos = 0;
  for (const auto& [ck, st] : m._cenario->montagem().macico_stats) {
    tiles += st.first;
    rochedos += st.second;
  }
  // Demands more than two tiles per rock on average: 300 tiles pass with 149 rocks and fail with
  // 150.
  _ok(tiles > MONTANHA_MIN && 2 * rochedos < tiles,
      eng::format("Montanha continua uma pedra por tile (%d tiles, %d rochedos)", tiles, rochedos));
  // A full square of nine tiles must come back as one piece.
  const ConjuntoTiles area{{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};
  const int pecas = int(RochaFacetada::cobrir(area).size());
  _ok(pecas == 1, eng::format("Area 3x3 de montanha nao virou rochedo grande (%d)", pecas));
  _ok(_rocha_bloqueia_igual(), "Rocha mudou o bloqueio da camera");
  // The stage goes back to 0 before the next phase is chosen, so no half-finished stage is left
  // behind.
  _n_etapa = 0;
  _seguir(160);
  if (_falhou) return;
  eng::print_line(eng::format(
      "BOT_STEP_M10_6 macico tiles=%d rochedos=%d (%.1f tiles/rochedo) telhados_cabana=%d ocultos_dentro=ok "
      "visiveis_fora=%d paredes=%d com_janela=%d estantes=%d pontilhado_ok",
      tiles, rochedos, double(tiles) / std::max(1, rochedos), _t_telhados, visiveis_fora, _t_paredes, _t_janelas,
      _t_estantes));
}
