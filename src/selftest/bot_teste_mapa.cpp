// Phase 310: the map data over the definition tables and every chunk file, without moving the
// hero; then trees, spawns, village objects with the stair grounds, and loose items.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Idle frames before the one frame that runs every check, so the first chunks are built.
constexpr int QUADROS_ESPERA = 4;
// Sample tile for a blocking tree. It must be unwalkable, report material "tree", and be left out
// of a route between its two neighbours in y.
constexpr eng::Vec3i BETULA{32113, 32214, 7};
constexpr int ROTA_BETULA_PASSOS = 60;
// Upper bound is inclusive, so shapes 0 to 8 pass.
constexpr int FORMA_MAX = 8;
constexpr int FORMAS_MIN = 6;
constexpr int SPAWNS_LISTADOS = 30;
// Limits width and depth (x and z) only; height is left free for village pieces.
constexpr float VILA_LADO_MAX = 1.5f;
constexpr float POSTE_ALTURA_MIN = 2.0f;
constexpr int64_t CAIXAO_ESCADA = 7524;
constexpr float CHAO_ALTURA_MIN = 0.2f;
// The ground mesh must start at or below this height, so a slab resting on y = 0 fails even if it
// is thick enough.
constexpr float CHAO_FUNDO_MAX = -0.2f;
constexpr int RAIO_SOLTOS = 14;
constexpr int64_t SOLTOS_NO_TEMPLO[] = {1987, 2382, 2651};
// Keys that no mesh builder knows fall back to the generic box.
constexpr const char* CHAVE_INEXISTENTE = "__sonda_inexistente__";

}  // namespace

// Runs once per frame. With the counter starting at zero, calls 1 to 4 return at once and call 5
// goes through the groups in order, each one recording failures through _ok.
void BotTeste::_fase_m13_mapa() {
  if (++_m9_q <= QUADROS_ESPERA) return;
  _ok(m.mapa && m._cenario, "Mapa sem desenho");
  // The map and scenery pointers are dereferenced from here on, so a failed check above has to end
  // the call.
  if (_falhou) return;
  MapaVesk& mapa = *m.mapa;
  // Each group returns false once a failure is recorded, and the short circuit then skips the
  // later groups. A step line is therefore printed only for groups that passed.
  if (!_fase_m13_mapa_arvores(mapa) || !_fase_m13_mapa_spawns(mapa)) return;
  eng::print_line(eng::format("BOT_STEP_M13_9 arvores_novas=%d bloqueiam=%d spawns_andaveis=ok",
                              int(M9_ARVORES_NOVAS.size()), int(M9_BLOQUEIAM.size())));
  if (!_fase_m13_mapa_objetos_vila(mapa) || !_fase_m13_mapa_plantas(mapa) ||
      !_fase_m13_mapa_itens_soltos(mapa) || !_fase_m13_mapa_pecas(mapa))
    return;
  eng::print_line("BOT_OK fase 310 (M13.9, M13.10, M13.11, M13.12, M13.13)");
  // Reached only when no group failed; an early return above leaves both the teleport and
  // _concluir undone.
  m.teleport_player(TEMPLO);
  _concluir(310);
}

bool BotTeste::_fase_m13_mapa_arvores(MapaVesk& mapa) {
  _ok(!mapa.is_walkable(BETULA.x, BETULA.y, BETULA.z), "Betula (32113,32214,7) ainda andavel");
  _ok(mapa.scenery_material(BETULA.x, BETULA.y, BETULA.z) == "tree", "Betula (32113,32214,7) nao e arvore");
  // Start and goal are the tiles at y 32213 and 32215, so the straight line between them crosses
  // the birch at 32214. The check asks only that the birch is not in the route, not that a route
  // was found.
  const auto rota = mapa.find_path({BETULA.x, BETULA.y - 1}, {BETULA.x, BETULA.y + 1}, BETULA.z, ROTA_BETULA_PASSOS);
  _ok(std::find(rota.begin(), rota.end(), eng::Vec2i{BETULA.x, BETULA.y}) == rota.end(),
      "Rota passa dentro da betula 32113,32214");
  // A set, because several ids may share a shape and only distinct shapes count towards the
  // minimum of 6.
  std::set<int> formas;
  for (int64_t id : M9_ARVORES_NOVAS) {
    // The last two arguments stay 0 for each id, so the id is the only input that varies.
    const int forma = DesenhoVesk::forma_arvore_item(id, 0, 0);
    _ok(forma >= 0 && forma <= FORMA_MAX, eng::format("Forma da arvore %d fora da faixa: %d", int(id), forma));
    formas.insert(forma);
    const DefMapa d = _def_mapa(mapa._scenery_defs, id);
    _ok(d.material == "tree" && !d.walkable, eng::format("Id %d nao e arvore bloqueante", int(id)));
  }
  _ok(int(formas.size()) >= FORMAS_MIN,
      eng::format("Poucas formas de arvore para as especies novas: %d", int(formas.size())));
  for (int64_t id : M9_BLOQUEIAM) {
    const DefMapa d = _def_mapa(mapa._scenery_defs, id);
    // existe is tested as well, so an id missing from the table is reported instead of being
    // judged on default fields.
    _ok(d.existe && !d.walkable, eng::format("Id %d deveria bloquear", int(id)));
  }
  return !_falhou;
}

bool BotTeste::_fase_m13_mapa_spawns(MapaVesk& mapa) {
  // Blocked spawns are gathered first so that one message can give the full count and the first 30
  // places, written as type@x,y,z.
  std::vector<std::string> bloqueados;
  for (const eng::Variant& v : mapa.spawns_all) {
    const eng::Dict s = v.to_dict();
    // A spawn entry without z is taken to be on floor 7.
    const int x = int(s.get_int("x")), y = int(s.get_int("y")), z = int(s.get_int("z", 7));
    if (!mapa.is_walkable(x, y, z))
      bloqueados.push_back(eng::format("%d@%d,%d,%d", int(s.get_int("type_id")), x, y, z));
  }
  _ok(bloqueados.empty(), eng::format("Spawns em tile bloqueado (%d): %s", int(bloqueados.size()),
                                      juntar_primeiros(bloqueados, SPAWNS_LISTADOS).c_str()));
  return !_falhou;
}

// Checks the village categories one by one, then the street post, the stair piece 7524 and the
// stair grounds. The totals go only into the step line.
bool BotTeste::_fase_m13_mapa_objetos_vila(MapaVesk& mapa) {
  int ids = 0;
  for (const CategoriaMapa& cat : M10_CATEGORIAS) {
    _m10_categoria(mapa, cat);
    ids += int(cat.ids.size());
  }
  const auto poste = m._cenario->pecas()._get_scenery_mesh("poste_rua");
  _ok(poste && poste->get_aabb().size.y > POSTE_ALTURA_MIN, "Poste da rua baixo demais");
  const DefMapa caixao = _def_mapa(mapa._scenery_defs, CAIXAO_ESCADA);
  _ok(caixao.stairs && caixao.floor_delta == 1, "Caixao 7524 perdeu a troca de andar");
  int chao_ids = 0, tiles_escada = 0, lajes = 0;
  for (const ChaoMapa& c : M10_CHAO) chao_ids += int(c.ids.size());
  // Both counters are passed by reference and only ever incremented, so they must be zero before
  // the call.
  _m10_chao(mapa, tiles_escada, lajes);
  _ok(lajes == 0, eng::format("%d tiles de chao com troca de andar ainda desenhados como laje", lajes));
  if (_falhou) return false;
  eng::print_line(eng::format("BOT_STEP_M13_10 categorias=%d ids=%d chao_ids=%d tiles_escada=%d lajes=%d",
                              int(M10_CATEGORIAS.size()), ids, chao_ids, tiles_escada, lajes));
  return true;
}

// Checks the definitions of one category's ids, then the single mesh that the category name is the
// key for.
void BotTeste::_m10_categoria(MapaVesk& mapa, const CategoriaMapa& cat) {
  const std::string nome(cat.nome);
  for (int64_t id : cat.ids) {
    const DefMapa d = _def_mapa(mapa._scenery_defs, id);
    _ok(d.material == nome,
        eng::format("Id %d deveria ser '%s' e esta como '%s'", int(id), nome.c_str(), d.material.c_str()));
    _ok(std::find(M10_TROCADAS.begin(), M10_TROCADAS.end(), d.material) == M10_TROCADAS.end(),
        eng::format("Id %d continua desenhado como '%s'", int(id), d.material.c_str()));
    // Blocking is demanded only where the category asks for it; a walkable id in another category
    // is no failure.
    if (cat.bloqueia) _ok(!d.walkable, eng::format("Id %d (%s) deixou de bloquear", int(id), nome.c_str()));
  }
  const auto malha = m._cenario->pecas()._get_scenery_mesh(nome);
  _ok(malha && malha->surface_count() > 0, eng::format("Categoria '%s' sem malha", nome.c_str()));
  // The failure is already recorded; returning here keeps the bounds checks below from reading a
  // null or empty mesh.
  if (!malha || malha->surface_count() == 0) return;
  // An unknown key still yields a mesh, so having one does not prove that a builder exists for
  // this name.
  _ok(!_caixa_generica(malha), eng::format("Categoria '%s' caiu na caixa generica", nome.c_str()));
  const eng::Vec3 tam = malha->get_aabb().size;
  _ok(tam.x <= VILA_LADO_MAX && tam.z <= VILA_LADO_MAX,
      eng::format("Categoria '%s' passa do tile: %s", nome.c_str(), texto_vec3(tam).c_str()));
}

void BotTeste::_m10_chao(MapaVesk& mapa, int& tiles_escada, int& lajes) {
  DesenhoVesk& desenho = m._cenario->desenho();
  for (const ChaoMapa& c : M10_CHAO) {
    const std::string visual(c.visual);
    for (int64_t id : c.ids) {
      const DefMapa d = _def_mapa(mapa._ground_defs, id);
      _ok(d.visual == visual, eng::format("Chao %d deveria ter o desenho '%s'", int(id), visual.c_str()));
      _ok(d.stairs && d.floor_delta > 0, eng::format("Chao %d perdeu a troca de andar", int(id)));
    }
    const auto malha = desenho._get_ground_mesh(visual);
    // A null mesh gets a default box so that the failure message can still be formatted.
    const eng::AABB caixa = malha ? malha->get_aabb() : eng::AABB();
    // A mesh from y = -0.25 with height 0.3 passes; one from y = -0.1 fails whatever its height.
    _ok(malha && malha->surface_count() > 0 && caixa.size.y >= CHAO_ALTURA_MIN && caixa.position.y <= CHAO_FUNDO_MAX,
        eng::format("Malha do chao '%s' estranha: %s", visual.c_str(), texto_caixa(caixa).c_str()));
  }
  // Compares the mesh handles, not their geometry: the two keys must not share one mesh.
  _ok(desenho._get_ground_mesh("escada_desce") != desenho._get_ground_mesh("stone"), "Escada ainda e a laje de pedra");
  _tiles_dos_chunks(mapa, [&](const eng::Dict& tile, int) {
    if (!tile.has("ground_id")) return;
    const DefMapa d = _def_mapa(mapa._ground_defs, tile.get_int("ground_id"));
    // Either sign is enough: the stairs flag, or a positive floor_delta without it. A negative
    // delta without the flag is not counted.
    const bool troca_andar = d.stairs || d.floor_delta > 0;
    if (!troca_andar || d.material != "stone") return;
    ++tiles_escada;
    // Adds 1 when the definition names no visual of its own, so lajes can never exceed
    // tiles_escada.
    lajes += d.visual.empty();
  });
}

bool BotTeste::_fase_m13_mapa_itens_soltos(MapaVesk& mapa) {
  const auto templo = mapa.get_tile(TEMPLO.x, TEMPLO.y, TEMPLO.z);
  _ok(templo.has_value(), eng::format("Tile do templo (%d,%d,%d) nao existe", TEMPLO.x, TEMPLO.y, TEMPLO.z));
  // The missing tile has been reported above; the optional must not be read without a value.
  if (templo) {
    for (const eng::Variant& v : templo->get_array("items")) {
      const int64_t id = v.to_int();
      _ok(std::find(std::begin(SOLTOS_NO_TEMPLO), std::end(SOLTOS_NO_TEMPLO), id) == std::end(SOLTOS_NO_TEMPLO),
          eng::format("Tile do templo ainda tem o item solto %d no chao", int(id)));
    }
  }
  int olhados = 0, soltos = 0;
  // Covers a square of 29 by 29, at most 841 tiles, on the temple's floor. Tiles that do not exist
  // are skipped and left out of olhados.
  for (int dx = -RAIO_SOLTOS; dx <= RAIO_SOLTOS; ++dx)
    for (int dy = -RAIO_SOLTOS; dy <= RAIO_SOLTOS; ++dy) {
      const auto tile = mapa.get_tile(TEMPLO.x + dx, TEMPLO.y + dy, TEMPLO.z);
      if (!tile) continue;
      ++olhados;
      // Counts items, not tiles: two listed items on one tile add 2.
      for (const eng::Variant& v : tile->get_array("items"))
        soltos += std::find(M12_SOLTOS.begin(), M12_SOLTOS.end(), v.to_int()) != M12_SOLTOS.end();
    }
  _ok(soltos == 0, eng::format("Ainda ha %d itens soltos num raio de 14 tiles do templo", soltos));
  if (_falhou) return false;
  eng::print_line(eng::format("BOT_STEP_M13_12 tiles_olhados=%d itens_soltos_perto_do_templo=%d", olhados, soltos));
  return true;
}

// Builds the fallback box through an unknown key and compares position and size within 0.0001.
// Only bounds are compared, so a mesh filling the same box counts as generic. A null mesh gives
// false, so callers test for null themselves.
bool BotTeste::_caixa_generica(const std::shared_ptr<eng::Mesh>& mesh) {
  const auto caixa = m._cenario->pecas()._get_scenery_mesh(CHAVE_INEXISTENTE);
  if (!mesh || !caixa) return false;
  const eng::AABB a = mesh->get_aabb(), b = caixa->get_aabb();
  constexpr float EPS = 1e-4f;
  const auto perto = [](eng::Vec3 p, eng::Vec3 q) {
    return std::abs(p.x - q.x) <= EPS && std::abs(p.y - q.y) <= EPS && std::abs(p.z - q.z) <= EPS;
  };
  return perto(a.position, b.position) && perto(a.size, b.size);
}

// Reads one definition into plain fields. A missing id returns with existe untouched, while a
// definition lacking a key gets the defaults below, such as walkable true and tom -1.
BotTeste::DefMapa BotTeste::_def_mapa(const std::unordered_map<int64_t, eng::Dict>& defs, int64_t id) {
  DefMapa d;
  auto it = defs.find(id);
  if (it == defs.end()) return d;
  const eng::Dict& def = it->second;
  d.existe = true;
  d.material = def.get_string("material", "none");
  d.walkable = def.get_bool("walkable", true);
  d.stairs = def.get_bool("stairs", false);
  d.floor_delta = def.get_int("floor_delta", 0);
  d.visual = def.get_string("visual", "");
  d.tom = def.get_int("tom", -1);
  return d;
}

// Calls fn for each tile of the indexed chunks, loaded in the world or not. Keys are sorted so
// that the visiting order, and with it the order of reported places, does not depend on how the
// index iterates. The floor passed along comes from the chunk key.
void BotTeste::_tiles_dos_chunks(MapaVesk& mapa, const std::function<void(const eng::Dict&, int)>& fn) {
  std::vector<ChunkKey> chaves;
  for (const auto& [chave, caminho] : mapa._chunk_index) chaves.push_back(chave);
  std::sort(chaves.begin(), chaves.end());
  for (const ChunkKey& chave : chaves)
    for (const eng::Variant& t : mapa._load_chunk_json(chave).get_array("tiles")) fn(t.to_dict(), chave.z);
}

std::string BotTeste::texto_vec3(eng::Vec3 v) { return eng::format("(%.3f, %.3f, %.3f)", v.x, v.y, v.z); }

std::string BotTeste::texto_caixa(const eng::AABB& c) {
  return "[P: " + texto_vec3(c.position) + ", S: " + texto_vec3(c.size) + "]";
}

// Joins at most max entries: three entries with max 2 give "a, b", and an empty list gives an
// empty string.
std::string BotTeste::juntar_primeiros(const std::vector<std::string>& itens, size_t max) {
  std::string r;
  for (size_t i = 0; i < itens.size() && i < max; ++i) r += (i ? ", " : "") + itens[i];
  return r;
}
