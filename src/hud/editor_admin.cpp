/*
 * Turns editor commands into map changes and keeps the texts that the panel shows. Ground and
 * object edits pass through _editar, which applies one operation over the brush area and records
 * each tile before and after as a single step. desfazer and refazer move such steps between two
 * lists through _mover and write the recorded side back to the map. The commands share the
 * selected tile, the brush size and the current tab, and refresh the labels after a change. setup
 * must supply the map before anything edits it.
 */
#include "src/hud/editor_admin.h"

#include "engine/core/log.h"
#include "src/audio/sfx.h"
#include "src/combat/bots_vida.h"
#include "src/world/mapa_vesk.h"

void EditorAdmin::setup(MapaVesk& p_mapa, BotsVida* p_bots, Sfx* p_sfx, eng::Node3D* mundo,
                        eng::Node* interface, Avisar p_avisar) {
  mapa = &p_mapa;
  bots = p_bots;
  sfx = p_sfx;
  avisar = std::move(p_avisar);
  // A creator assigned before setup is kept. The default reads `bots` when it is called, so that
  // pointer must stay valid as long as the editor is used.
  if (bots && !criar_spawn) {
    criar_spawn = [this](int tipo, eng::Vec3i t) { bots->add_runtime_spawn(tipo, t.x, t.y, t.z); };
  }
  _montar_cursor(mundo);
  _montar_painel(interface);
  _rebuild_grade();
}

bool EditorAdmin::toggle() {
  active = !active;
  _mostrar(active);
  // Map changes made while the editor was closed would otherwise leave old figures in the labels.
  if (active) refresh_labels();
  return active;
}

void EditorAdmin::select_tile(eng::Vec3i tile) {
  selected_tile = tile;
  _mover_cursor();
  refresh_labels();
}

std::vector<eng::Vec3i> EditorAdmin::area_pincel() const {
  std::vector<eng::Vec3i> r;
  // Integer halving centres the odd sizes on the selected tile: 3 gives offsets -1 to 1 and 9
  // tiles, 5 gives 25, and 1 gives the tile alone. Tiles are not checked against the map's edges
  // here.
  const int meio = pincel / 2;
  for (int dy = -meio; dy <= meio; ++dy) {
    for (int dx = -meio; dx <= meio; ++dx) {
      r.push_back({selected_tile.x + dx, selected_tile.y + dy, selected_tile.z});
    }
  }
  return r;
}

// The whole stroke runs as one batch and becomes one undo step. Each "before" snapshot must be
// taken ahead of `op`, or undo would restore the edited state.
void EditorAdmin::_editar(const std::function<void(eng::Vec3i)>& op) {
  Passo passo;
  mapa->comecar_lote();
  for (eng::Vec3i t : area_pincel()) {
    eng::Dict antes = mapa->get_tile_snapshot(t.x, t.y, t.z);
    op(t);
    passo.tiles.push_back({t, antes, mapa->get_tile_snapshot(t.x, t.y, t.z)});
  }
  mapa->terminar_lote();
  if (on_mapa_mudou) on_mapa_mudou();
  desfazer_lista.push_back(std::move(passo));
  // The new step goes in at the back and the oldest leaves at the front, so callers can read
  // back() for the tile count straight after an edit.
  if (desfazer_lista.size() > MAX_HISTORICO) desfazer_lista.pop_front();
  // The undone steps were recorded on a map state that this edit has just replaced, so they can't
  // be redone on top of it.
  refazer_lista.clear();
  refresh_labels();
}

void EditorAdmin::paint_ground(int id) {
  _editar([&](eng::Vec3i t) { mapa->set_tile_ground_admin(t.x, t.y, t.z, id); });
  piso_atual = id;
  _som("ploc", 1.1f, -4.0f);
  const eng::Vec3i s = selected_tile;
  _avisar(eng::format("Piso #%d aplicado em %d tile(s) em volta de (%d, %d, z=%d)", id,
                      int(desfazer_lista.back().tiles.size()), s.x, s.y, s.z));
}

void EditorAdmin::place_item(int id) {
  _editar([&](eng::Vec3i t) { mapa->add_tile_item_admin(t.x, t.y, t.z, id); });
  _som("crate", 1.1f, -4.0f);
  _avisar(eng::format("Objeto #%d colocado em %d tile(s)", id, int(desfazer_lista.back().tiles.size())));
}

void EditorAdmin::clear_tile_items() {
  _editar([&](eng::Vec3i t) { mapa->clear_tile_items_admin(t.x, t.y, t.z); });
  _som("swish", 1.0f, -5.0f);
  _avisar(eng::format("Objetos limpos em %d tile(s)", int(desfazer_lista.back().tiles.size())));
}

// Uses only the selected tile, whatever the brush size. It does not pass through _editar, so undo
// does not take a spawn back.
void EditorAdmin::place_spawn(int tipo) {
  const eng::Vec3i s = selected_tile;
  if (criar_spawn) criar_spawn(tipo, s);
  _som("coin", 1.0f, -4.0f);
  refresh_labels();
  _avisar(eng::format("Spawn #%d criado em (%d, %d, z=%d)", tipo, s.x, s.y, s.z));
}

// Snapshots replace tile contents instead of reversing operations, so steps must be applied in
// list order: strokes that overlap come out right only when the latest is undone first.
void EditorAdmin::_aplicar(const Passo& passo, bool depois) {
  mapa->comecar_lote();
  for (const Passo::Tile& t : passo.tiles) {
    mapa->aplicar_snapshot_admin(t.tile.x, t.tile.y, t.tile.z, depois ? t.depois : t.antes);
  }
  mapa->terminar_lote();
  // The minimap would keep the colours of the state just left.
  if (on_mapa_mudou) on_mapa_mudou();
}

bool EditorAdmin::desfazer() {
  return _mover(desfazer_lista, refazer_lista, false, "Nada para desfazer.", "Desfeito (%d tile(s)). Ctrl+Y refaz.");
}

bool EditorAdmin::refazer() {
  return _mover(refazer_lista, desfazer_lista, true, "Nada para refazer.", "Refeito (%d tile(s)).");
}

// `feito` is a format string that receives the tile count, so it needs exactly one %d. An empty
// list only reports `vazio`. Moving a step keeps the total of both lists unchanged, so
// MAX_HISTORICO needs no check here.
bool EditorAdmin::_mover(std::deque<Passo>& de, std::deque<Passo>& para, bool depois, const char* vazio,
                         const char* feito) {
  if (de.empty()) {
    _avisar(vazio);
    return false;
  }
  Passo passo = std::move(de.back());
  de.pop_back();
  _aplicar(passo, depois);
  const int n = int(passo.tiles.size());
  para.push_back(std::move(passo));
  // Follows the push, so that the undo count in the label matches both lists.
  refresh_labels();
  _avisar(eng::format(feito, n));
  return true;
}

// The tile becomes the selected one even when it has no ground to copy; then -1 is returned and
// the ground copied earlier stays.
int EditorAdmin::conta_gotas(eng::Vec3i tile) {
  select_tile(tile);
  const eng::Variant g = mapa->get_tile_snapshot(tile.x, tile.y, tile.z).get("ground_id");
  if (!g.is_number()) {
    _avisar("Tile sem piso para copiar.");
    return -1;
  }
  piso_atual = int(g.to_int());
  // The grid is rebuilt after piso_atual is set, because the button for the copied ground takes
  // its id from it.
  mostrar_aba("ground");
  _avisar(eng::format("Conta-gotas: piso #%d (%s). Clique em 'Pintar copiado'.", piso_atual,
                      mapa->nome_ground(piso_atual).c_str()));
  return piso_atual;
}

int EditorAdmin::ciclar_pincel() {
  size_t i = 0;
  while (i < PINCEIS.size() && PINCEIS[i] != pincel) ++i;
  // Wraps round: 5 is at index 2, and (2 + 1) % 3 leads back to 1. A size missing from the list
  // ends the search at 3, and (3 + 1) % 3 picks the second size, 3.
  pincel = PINCEIS[(i + 1) % PINCEIS.size()];
  rotulo_pincel = eng::format("Pincel %dx%d", pincel, pincel);
  _mover_cursor();
  refresh_labels();
  return pincel;
}

int EditorAdmin::save_map() {
  const int gravados = mapa->save_all_changes();
  // Whatever is still marked as changed after saving counts as failed. The return value is the
  // number of files written in both cases, so by itself it does not show a failure.
  const int falhas = mapa->dirty_count();
  refresh_labels();
  if (falhas > 0) {
    _avisar(eng::format("Falha ao gravar %d arquivo(s) em data/map/ (%d gravado(s))", falhas, gravados));
    return gravados;
  }
  _som("win", 1.2f, -5.0f);
  _avisar(eng::format("Salvo! %d arquivo(s) gravado(s) em data/map/", gravados));
  return gravados;
}

std::string EditorAdmin::inspecionar(eng::Vec3i t) {
  std::vector<std::string> partes;
  const eng::Dict snap = mapa->get_tile_snapshot(t.x, t.y, t.z);
  const eng::Variant g = snap.get("ground_id");
  partes.push_back(g.is_number() ? eng::format("Piso: #%d %s", int(g.to_int()),
                                               mapa->nome_ground(g.to_int()).c_str())
                                 : std::string("Piso: -"));
  const eng::Array items = snap.get_array("items");
  for (size_t i = 0; i < items.size(); ++i) {
    partes.push_back(eng::format("[%d] #%d %s", int(i), int(items[i].to_int()),
                                 mapa->nome_item_mapa(items[i].to_int()).c_str()));
  }
  // A delta of 0 means no stair; a negative one leads up, as smaller z values are higher floors.
  const int delta = mapa->get_stair_delta(t.x, t.y, t.z);
  if (delta != 0) {
    partes.push_back(eng::format("Escada: %s (%s, %s)", mapa->get_stair_kind(t.x, t.y, t.z).c_str(),
                                 delta < 0 ? "sobe" : "desce",
                                 mapa->is_stair_use_only(t.x, t.y, t.z) ? "uso" : "pisar"));
  }
  // Goes through all spawns, so several on one tile are each listed. An entry without z counts as
  // floor 7. refresh_labels runs this search each time.
  for (const eng::Variant& v : mapa->spawns_all) {
    const eng::Dict s = v.to_dict();
    if (s.get_int("x") != t.x || s.get_int("y") != t.y || s.get_int("z", 7) != t.z) continue;
    partes.push_back("Spawn: " + mapa->get_creature_def(s.get_int("type_id")).get_string("name", "?"));
  }
  partes.push_back(mapa->is_walkable(t.x, t.y, t.z) ? "Andavel" : "Bloqueado");
  std::string r;
  for (size_t i = 0; i < partes.size(); ++i) r += (i ? "  |  " : "") + partes[i];
  return r;
}

void EditorAdmin::mostrar_aba(const std::string& p_aba) {
  aba = p_aba;
  _rebuild_grade();
}

// Any tab id other than "ground" and "items" counts as spawns, the same rule as in paleta(), so a
// button's id is read against the table it came from.
void EditorAdmin::aplicar_paleta(int id) {
  if (aba == "ground") {
    paint_ground(id);
  } else if (aba == "items") {
    place_item(id);
  } else {
    place_spawn(id);
  }
}

void EditorAdmin::_rebuild_grade() {
  grade.clear();
  // -1 means no ground has been painted or copied yet. The extra button carries a plain ground id,
  // so it works like the palette's own buttons.
  if (aba == "ground" && piso_atual >= 0) {
    grade.emplace_back(eng::format("Pintar copiado (#%d)", piso_atual), piso_atual);
  }
  for (const Entrada& e : paleta()) grade.emplace_back(std::string(e.rotulo), e.id);
  _preencher_grade();
}

std::span<const EditorAdmin::Entrada> EditorAdmin::paleta() const {
  if (aba == "ground") return PALETA_PISO;
  // Both arms are converted to a span so that the conditional has one type, whatever the table
  // lengths.
  return aba == "items" ? std::span<const Entrada>(PALETA_OBJETOS) : std::span<const Entrada>(PALETA_SPAWNS);
}

void EditorAdmin::refresh_labels() {
  // Lets the labels be refreshed before setup has supplied a map; they keep their initial texts.
  if (!mapa) return;
  const eng::Vec3i s = selected_tile;
  const eng::Dict snap = mapa->get_tile_snapshot(s.x, s.y, s.z);
  const eng::Variant g = snap.get("ground_id");
  rotulo_tile = eng::format("ADMIN (%d,%d,z%d) | Piso:%s | Itens:%d | Pend:%d | Pincel %dx%d | Desfazer:%d",
                            s.x, s.y, s.z, g.is_number() ? std::to_string(g.to_int()).c_str() : "-",
                            int(snap.get_array("items").size()), mapa->dirty_count(), pincel, pincel,
                            int(desfazer_lista.size()));
  rotulo_inspetor = inspecionar(s);
  _mostrar_rotulos();
}

void EditorAdmin::_som(const char* id, float pitch, float db) {
  if (sfx) sfx->play(id, pitch, db);
}

void EditorAdmin::_avisar(const std::string& msg) {
  if (avisar) avisar(msg);
}
