// Admin edits, undo snapshots, edit batches, new spawns and the writing of the map files.
#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/world/mapa_vesk.h"

namespace {

// The list stored under key, stored first when missing or of another type.
eng::Array stored_array(eng::Dict& record, std::string_view key) {
  if (const eng::Variant* v = record.find(key); v && v->is_array()) return v->to_array();
  eng::Array list;
  record.set(key, list);
  return list;
}

}  // namespace

std::string MapaVesk::_novo_caminho_chunk(const ChunkKey& key) {
  return arquivo_chunk::caminho(key.cx, key.cy, key.z);
}

std::string MapaVesk::_arquivo_nao_lido(const ChunkKey& key) const {
  auto falha = _chunk_falhas.find(key);
  if (falha != _chunk_falhas.end() && falha->second.marca.exists) return falha->second.caminho;
  // Without the manifest every chunk looks new, and its default path may be a real chunk.
  std::string padrao = _novo_caminho_chunk(key);
  if (!_manifest_lido && eng::files::exists(arquivo_mapa(padrao))) return padrao;
  return "";
}

std::optional<eng::Dict> MapaVesk::_ensure_tile_dict(int gx, int gy, int gz) {
  if (auto tile = get_tile(gx, gy, gz)) return tile;
  ChunkKey key = chunk_of(gx, gy, gz);
  // A file mended since it failed is read now, so the edit goes into it.
  if (_chunk_falhas.count(key) && !_load_chunk_json(key).empty()) {
    if (auto tile = get_tile(gx, gy, gz)) return tile;
  }
  if (!_chunk_data.count(key)) {
    if (std::string perdido = _arquivo_nao_lido(key); !perdido.empty()) {
      eng::print_error(eng::format("[MapaVesk] Edicao recusada: %s nao foi lido", perdido.c_str()));
      return std::nullopt;
    }
    _chunk_data[key] = arquivo_chunk::registro(key.cx, key.cy, key.z, eng::Array());
    _chunk_index[key] = _novo_caminho_chunk(key);
    _chunk_falhas.erase(key);  // a missing file, now made by the editor
  }
  eng::Dict tile{{"x", gx}, {"y", gy}, {"ground_id", NEW_TILE_GROUND}, {"items", eng::Array()}};
  stored_array(_chunk_data[key], "tiles").push_back(tile);
  _tile_lookup[{gx, gy, gz}] = tile;
  return tile;
}

void MapaVesk::_mark_dirty(const ChunkKey& key) {
  if (std::find(_dirty_chunks.begin(), _dirty_chunks.end(), key) == _dirty_chunks.end()) {
    _dirty_chunks.push_back(key);
  }
}

bool MapaVesk::set_tile_ground_admin(int gx, int gy, int gz, int64_t ground) {
  auto tile = _ensure_tile_dict(gx, gy, gz);
  if (!tile) return false;
  tile->set("ground_id", ground);
  if (auto it = _estado_arquivo.find({gx, gy, gz}); it != _estado_arquivo.end()) it->second.set("ground_id", ground);
  ChunkKey key = _chunk_do_registro(gx, gy, gz);
  _mark_dirty(key);
  _invalidate_and_rebuild_chunk(key);
  return true;
}

bool MapaVesk::add_tile_item_admin(int gx, int gy, int gz, int64_t item_id) {
  auto tile = _ensure_tile_dict(gx, gy, gz);
  if (!tile) return false;
  stored_array(*tile, "items").push_back(item_id);
  if (auto it = _estado_arquivo.find({gx, gy, gz}); it != _estado_arquivo.end())
    stored_array(it->second, "items").push_back(item_id);
  ChunkKey key = _chunk_do_registro(gx, gy, gz);
  _mark_dirty(key);
  _invalidate_and_rebuild_chunk(key);
  return true;
}

bool MapaVesk::clear_tile_items_admin(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  if (!tile) return false;
  stored_array(*tile, "items").clear();
  if (auto it = _estado_arquivo.find({gx, gy, gz}); it != _estado_arquivo.end()) stored_array(it->second, "items").clear();
  ChunkKey key = _chunk_do_registro(gx, gy, gz);
  _mark_dirty(key);
  _invalidate_and_rebuild_chunk(key);
  return true;
}

eng::Dict MapaVesk::get_tile_snapshot(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  if (!tile) return {{"exists", false}, {"ground_id", nullptr}, {"items", eng::Array()}};
  const eng::Variant* g = tile->find("ground_id");
  eng::Dict snap{{"exists", true},
                 {"ground_id", g && g->is_number() ? eng::Variant(g->to_int()) : eng::Variant()},
                 {"items", tile->get_array("items").duplicate()}};
  // Undo and redo then bring back the file's state too, not only what play shows.
  if (auto it = _estado_arquivo.find({gx, gy, gz}); it != _estado_arquivo.end())
    snap.set("arquivo", it->second.duplicate(true));
  return snap;
}

bool MapaVesk::_apply_snapshot(int gx, int gy, int gz, const eng::Dict& snapshot) {
  auto tile = _ensure_tile_dict(gx, gy, gz);
  if (!tile) return false;
  // No ground and no objects are stored without their keys, as the chunk files hold such a
  // tile, so that putting a tile back writes its record as it was read.
  const eng::Variant* g = snapshot.find("ground_id");
  if (g && g->is_number()) {
    tile->set("ground_id", g->to_int());
  } else {
    tile->erase("ground_id");
  }
  const eng::Array items = snapshot.get_array("items");
  if (items.empty()) {
    tile->erase("items");
  } else {
    tile->set("items", items.duplicate());
  }
  if (const eng::Variant* arquivo = snapshot.find("arquivo"); arquivo && arquivo->is_dict()) {
    _estado_arquivo[{gx, gy, gz}] = arquivo->to_dict().duplicate(true);
  } else {
    _estado_arquivo.erase({gx, gy, gz});
  }
  return true;
}

void MapaVesk::restore_tile_snapshot(int gx, int gy, int gz, const eng::Dict& snapshot) {
  if (!snapshot.get_bool("exists") || !_apply_snapshot(gx, gy, gz, snapshot)) return;
  _invalidate_and_rebuild_chunk(_chunk_do_registro(gx, gy, gz));
}

void MapaVesk::aplicar_snapshot_admin(int gx, int gy, int gz, const eng::Dict& snapshot) {
  // A tile that did not exist goes away again, or the next save would write it empty.
  if (!snapshot.get_bool("exists", true)) {
    _remove_tile_admin(gx, gy, gz);
    return;
  }
  if (!_apply_snapshot(gx, gy, gz, snapshot)) return;
  ChunkKey key = _chunk_do_registro(gx, gy, gz);
  _mark_dirty(key);
  _invalidate_and_rebuild_chunk(key);
}

void MapaVesk::_remove_tile_admin(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  if (!tile) return;
  ChunkKey key = _chunk_do_registro(gx, gy, gz);
  eng::Array tiles = stored_array(_chunk_data[key], "tiles");
  for (size_t i = 0; i < tiles.size(); ++i) {
    const eng::Dict* d = tiles[i].as_dict();
    if (d && d->is_same(*tile)) {
      tiles.erase_at(i);
      break;
    }
  }
  _tile_lookup.erase({gx, gy, gz});
  _dono_fora.erase({gx, gy, gz});
  _estado_arquivo.erase({gx, gy, gz});
  _mark_dirty(key);
  _invalidate_and_rebuild_chunk(key);
}

eng::Dict MapaVesk::add_spawn_admin(int64_t type_id, int gx, int gy, int gz) {
  int64_t maior = 1000;
  for (const eng::Variant& entry : spawns_all) {
    maior = std::max(maior, entry.to_dict().get_int("entity_instance_id", 1000));
  }
  eng::Dict spawn{{"entity_instance_id", maior + 1},
                  {"type_id", type_id},
                  {"x", gx},
                  {"y", gy},
                  {"z", gz},
                  {"spawn_radius", 3},
                  {"respawn_time", 45},
                  {"is_active_npc", type_id < 300}};
  spawns_all.push_back(spawn);
  _spawns_dirty = true;
  return spawn;
}

int MapaVesk::dirty_count() const {
  return int(_dirty_chunks.size()) + (_spawns_dirty ? 1 : 0) + (_manifest_pendente ? 1 : 0);
}

void MapaVesk::comecar_lote() {
  _lote = true;
  _lote_chunks.clear();
}

void MapaVesk::terminar_lote() {
  _lote = false;
  std::vector<ChunkKey> tocados = std::move(_lote_chunks);
  _lote_chunks.clear();
  for (const ChunkKey& key : tocados) _invalidate_and_rebuild_chunk(key);
}

void MapaVesk::_guardar_estado_arquivo(eng::Vec3i tile, const eng::Dict& registro) {
  if (!_estado_arquivo.count(tile)) _estado_arquivo[tile] = registro.duplicate(true);
}

eng::Dict MapaVesk::_registro_para_gravar(const ChunkKey& key) const {
  const eng::Dict& registro = _chunk_data.at(key);
  std::vector<std::pair<eng::Dict, eng::Dict>> trocas;  // live record, file state
  for (const auto& [t, arquivo] : _estado_arquivo) {
    auto vivo = _tile_lookup.find(t);
    if (vivo != _tile_lookup.end() && _chunk_do_registro(t.x, t.y, t.z) == key) trocas.emplace_back(vivo->second, arquivo);
  }
  if (trocas.empty()) return registro;
  eng::Array tiles;
  for (const eng::Variant& v : registro.get_array("tiles")) {
    const eng::Dict* d = v.as_dict();
    auto troca = std::find_if(trocas.begin(), trocas.end(), [d](const auto& p) { return d && d->is_same(p.first); });
    tiles.push_back(troca != trocas.end() ? eng::Variant(troca->second) : v);
  }
  eng::Dict copia = registro.duplicate();
  copia.set("tiles", tiles);
  return copia;
}

bool MapaVesk::_save_chunk(const ChunkKey& key) {
  std::string& path = _chunk_index[key];
  if (path.empty()) path = _novo_caminho_chunk(key);
  bool ok = eng::files::is_safe_relative(path) &&
            eng::files::write_atomic(arquivo_mapa(path), eng::json::write(_registro_para_gravar(key)));
  if (!ok) {
    eng::print_error(eng::format("[MapaVesk] Falha ao gravar %s", path.c_str()));
    return false;
  }
  _note_manifest_path(key, path);
  return true;
}

// A chunk file the manifest does not list (made by the editor, or moved to a new name) is
// entered into the manifest, so that its tiles are there at the next start.
void MapaVesk::_note_manifest_path(const ChunkKey& key, const std::string& path) {
  auto known = _manifest_paths.find(key);
  if (known != _manifest_paths.end() && known->second == path) return;
  eng::Array chunks = stored_array(_manifest, "chunks");
  eng::Dict entry;
  for (const eng::Variant& e : chunks) {
    if (!e.is_dict()) continue;
    eng::Dict d = e.to_dict();
    if (ChunkKey{int(d.get_int("cx", 0)), int(d.get_int("cy", 0)),
                                int(d.get_int("z", REF_FLOOR))} == key) {
      entry = d;  // the last listing of a key is the one the reader keeps
    }
  }
  if (entry.empty()) {
    entry = arquivo_chunk::entrada_manifesto(key.cx, key.cy, key.z);
    chunks.push_back(entry);
  }
  entry.set("file", path);
  _manifest_paths[key] = path;
  _manifest_pendente = true;
}

bool MapaVesk::_save_manifest() {
  // A damaged manifest is left for a person to mend rather than replaced by a partial one. The
  // style is the shipped file's, so a save changes only the lines of what changed.
  bool ok = !_manifest_danificado &&
            eng::files::write_atomic(arquivo_mapa("manifest.json"), eng::json::write(_manifest, " "));
  if (!ok) eng::print_error("[MapaVesk] Falha ao gravar manifest.json");
  return ok;
}

bool MapaVesk::_save_spawns() {
  // A list that could not be read holds spawns this one lacks; a person mends it first.
  bool ok = !_spawns_danificado &&
            eng::files::write_atomic(arquivo_mapa("spawns.json"), eng::json::write(spawns_all, " "));
  if (!ok) eng::print_error("[MapaVesk] Falha ao gravar spawns.json");
  return ok;
}

int MapaVesk::save_all_changes() {
  int gravados = 0;
  std::vector<ChunkKey> falhas;
  for (const ChunkKey& key : _dirty_chunks) {
    if (!_chunk_data.count(key)) continue;
    if (_save_chunk(key)) {
      ++gravados;
    } else {
      falhas.push_back(key);
    }
  }
  // Failed files stay marked, so the next save tries them again and the count shows them.
  _dirty_chunks = std::move(falhas);
  if (_manifest_pendente && _save_manifest()) {
    ++gravados;
    _manifest_pendente = false;
  }
  if (_spawns_dirty && _save_spawns()) {
    ++gravados;
    _spawns_dirty = false;
  }
  return gravados;
}
