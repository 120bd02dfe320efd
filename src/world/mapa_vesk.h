#pragma once
// The one map of the game, data-and-rules half: definition tables, the chunk index and lazy
// chunk loading, coordinates, streaming decisions, walkability and stairs, doors, fields,
// ground swaps, both pathfinders and the admin edits with map saving. Tile records are the
// shared eng::Dict handles read from the chunk files; every holder sees a change at once.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "src/world/arquivo_chunk.h"
#include "src/world/chunk_key.h"
#include "src/world/desenho_mapa.h"
#include "src/world/distancia_grade.h"
#include "src/world/perfil_jogo.h"

// How the effective ground of a tile is read. The drawing side counts a ground without a
// material as dirt and lets an item's "ground_override" cover water; the village roofs let the
// override decide for a ground without a material and keep water as water.
struct RegraChao {
  std::string_view sem_material = "dirt";
  bool agua_cede = true;
};

class MapaVesk {
 public:
  static constexpr int CHUNK_SIZE = arquivo_chunk::LADO;
  static constexpr double FLOOR_HEIGHT = 2.4;
  static constexpr int ORIGIN_X = 32097;
  static constexpr int ORIGIN_Y = 32219;
  static constexpr int REF_FLOOR = 7;
  // Floors below the reference floor are underground: the sewer and the caves, without sky.
  static constexpr bool subterraneo(int z) { return z > REF_FLOOR; }
  // The temple tile of the shipped map, where the world's origin sits; spawn_temple is the one
  // the loaded manifest names.
  static constexpr eng::Vec3i TEMPLO{ORIGIN_X, ORIGIN_Y, REF_FLOOR};
  // The village: the tiles of any floor within RAIO_VILA of the temple by grid distance.
  static constexpr int RAIO_VILA = 38;
  static bool na_vila(eng::Vec3i tile, eng::Vec3i templo) {
    return distancia_grade(tile, templo) <= RAIO_VILA;
  }
  static constexpr std::string_view MAP_DIR = "data/map";
  // Folder the map files are read from and saved to; the self-verification run points it at a
  // copy before load_world, so that its editor phases never write the shipped map.
  std::string pasta_mapa = "res://" + std::string(MAP_DIR);
  std::string arquivo_mapa(std::string_view rel) const { return pasta_mapa + "/" + std::string(rel); }
  static constexpr std::string_view MAPPING_PATH = "assets/data/item_mapping.json";
  static constexpr int CUSTO_CAMPO = 80;
  static constexpr int NEW_TILE_GROUND = 9043;
  static constexpr std::array<std::string_view, 7> PLANTAS_LEVES = {
      "trigo", "flor", "planta_brejo", "folhagem", "capim_seco", "folhas_chao", "cogumelo"};
  static constexpr std::array<std::string_view, 13> DECORACAO_FRACA = {
      "tapete",  "teia",   "ossos",      "ovo_aranha", "casulo",     "palha",        "base_pedra",
      "trilho",  "boia",   "linha_boia", "estandarte", "tapecaria",  "ponte_lateral"};

  // The last streamed chunk before any pass; it matches no chunk.
  static constexpr ChunkKey SEM_CHUNK{-99999, -99999, -99999};

  using Rota = std::vector<eng::Vec2i>;

  // Settings the root sets before load_world.
  int CHUNK_RADIUS = 2;
  PerfilJogo perfil;

  // Drawing half; either may stay null.
  DesenhoMapa* desenho = nullptr;
  CoberturaTelhados* casas = nullptr;

  int active_floor = REF_FLOOR;
  eng::Vec3i spawn_temple = TEMPLO;
  bool foco_diretor = false;
  // A door that a quest lever still holds shut; set by the root from the quest rules.
  std::function<bool(eng::Vec3i)> porta_travada;
  bool sob_teto = false;
  eng::Array spawns_all;
  std::unordered_map<eng::Vec3i, int64_t, TileHash> portas_mudadas;
  std::unordered_map<int64_t, eng::Dict> campos_def;

  // Store, coordinates, streaming.
  void load_world();
  static eng::Vec3 grid_to_world(int gx, int gy, int gz);
  static eng::Vec2i world_to_grid(eng::Vec3 pos, int gz);
  static int floor_div(int a, int b);
  static ChunkKey chunk_of(int gx, int gy, int gz);
  std::optional<eng::Dict> get_tile(int gx, int gy, int gz);
  eng::Dict get_creature_def(int64_t type_id) const;
  eng::Dict get_item_def(int64_t id) const;
  std::string nome_ground(int64_t ground_id) const;
  std::string nome_item_mapa(int64_t item_id) const;
  // The item definitions, the table the hero state shares; it lives as long as the map.
  const std::unordered_map<int64_t, eng::Dict>& tabela_itens() const { return _item_defs; }
  // Ground and scenery definitions by id; null when the id has none.
  const eng::Dict* chao_def(int64_t id) const;
  const eng::Dict* cenario_def(int64_t id) const;
  // The scene node built for the chunk; null when it has none.
  NoChunk* no_chunk(const ChunkKey& key) const;
  void set_active_floor(int z);
  void update_streaming(eng::Vec3i centro, bool force = false);
  void mostrar_andar(eng::Vec3i foco, bool diretor);
  void seguir_foco(eng::Vec3i foco);

  // Tile queries.
  bool is_walkable(int gx, int gy, int gz);
  int get_stair_delta(int gx, int gy, int gz);
  bool is_stair_use_only(int gx, int gy, int gz);
  std::string get_stair_kind(int gx, int gy, int gz);
  bool is_protected_zone(int gx, int gy, int gz);
  int64_t ground_id(int gx, int gy, int gz);
  std::string ground_material(int gx, int gy, int gz);
  // What a footstep on the tile sounds like: "cave" underground, else the ground's material.
  std::string chao_do_passo(eng::Vec3i tile);
  static constexpr RegraChao CHAO_DOS_TELHADOS{"", false};
  // The ground definition's "material" (`sem_material` when the definition or its material is
  // missing or empty); when that is "" (or "water" with `agua_cede`) the first item, bottom
  // first, with a non-empty "ground_override" gives it instead. "" without a "ground_id" and
  // without such an item, and for a missing tile.
  std::string chao_efetivo(const eng::Dict& tile, RegraChao regra = {}) const;
  std::string chao_efetivo(int gx, int gy, int gz, RegraChao regra = {});
  std::string scenery_material(int gx, int gy, int gz);
  bool blocks_sight(int gx, int gy, int gz);
  eng::Vec3i find_nearest_walkable(eng::Vec3i alvo, int radius = 8);
  // The yaw in degrees of a door or arch drawn on the tile: 90 between walls to the north or
  // south with none east or west, else 0.
  int giro_porta(int gx, int gy, int gz);

  // Pathfinding.
  Rota find_path(eng::Vec2i from, eng::Vec2i to, int floor, int max_steps = 160,
                 bool abre_portas = false);
  Rota find_path_longo(eng::Vec2i from, eng::Vec2i to, int floor, int max_nos = 40000,
                       bool abre_portas = true);
  Rota suavizar_rota(eng::Vec2i from, const Rota& rota, int floor, int alcance = 14);
  bool linha_livre(eng::Vec2i a, eng::Vec2i b, int floor);

  // Doors, fields, ground swaps.
  int64_t porta_no_tile(int gx, int gy, int gz);
  eng::Dict porta_def(int64_t door_id) const;
  bool porta_fechada(int gx, int gy, int gz);
  bool porta_abrivel(int gx, int gy, int gz, bool tem_chave);
  std::string alternar_porta(int gx, int gy, int gz, bool tem_chave, bool ocupado);
  bool definir_porta(eng::Vec3i tile, int64_t door_id);
  // Whether door_id is a state of the door on this tile: one its chain of pairs reaches.
  bool estado_da_porta(eng::Vec3i tile, int64_t door_id);
  bool definir_chao(eng::Vec3i tile, int64_t ground);
  int64_t campo_no_tile(int gx, int gy, int gz);
  bool campo_perigoso(int gx, int gy, int gz);

  // Admin edits and saving.
  bool set_tile_ground_admin(int gx, int gy, int gz, int64_t ground);
  bool add_tile_item_admin(int gx, int gy, int gz, int64_t item_id);
  bool clear_tile_items_admin(int gx, int gy, int gz);
  eng::Dict get_tile_snapshot(int gx, int gy, int gz);
  void restore_tile_snapshot(int gx, int gy, int gz, const eng::Dict& snapshot);
  void aplicar_snapshot_admin(int gx, int gy, int gz, const eng::Dict& snapshot);
  eng::Dict add_spawn_admin(int64_t type_id, int gx, int gy, int gz);
  int dirty_count() const;
  void comecar_lote();
  void terminar_lote();
  int save_all_changes();

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  ChunkKey _ultimo_chunk = SEM_CHUNK;

  std::unordered_map<ChunkKey, std::string, ChunkKeyHash> _chunk_index;
  std::unordered_map<ChunkKey, eng::Dict, ChunkKeyHash> _chunk_data;
  std::unordered_map<eng::Vec3i, eng::Dict, TileHash> _tile_lookup;
  // Tiles of the lookup whose record a chunk file outside their own square holds.
  std::unordered_map<eng::Vec3i, ChunkKey, TileHash> _dono_fora;
  std::map<ChunkKey, NoChunk*> _chunk_nodes;
  std::unordered_map<int64_t, eng::Dict> _ground_defs;
  std::unordered_map<int64_t, eng::Dict> _scenery_defs;
  std::unordered_map<int64_t, eng::Dict> _item_defs;
  std::unordered_map<int64_t, eng::Dict> _creature_defs;
  bool _spawns_danificado = false;  // present but unreadable: never overwritten
  // An indexed chunk file that could not be read: its index path, where it lies on disk and its
  // stamp then. Tile queries take it as empty without touching the disk; loading it again (the
  // chunk builder of a streaming pass, an edit) reads it only once its stamp has changed.
  struct FalhaChunk {
    std::string caminho;
    std::string arquivo;
    eng::files::Stamp marca;
  };
  std::unordered_map<ChunkKey, FalhaChunk, ChunkKeyHash> _chunk_falhas;

  // Per-chunk walk and stair data; the stair maps are keyed by the local index of the tile.
  std::unordered_map<ChunkKey, std::array<uint8_t, CHUNK_SIZE * CHUNK_SIZE>, ChunkKeyHash>
      _walk_cache;
  std::unordered_map<ChunkKey, std::unordered_map<int, int>, ChunkKeyHash> _stair_cache;
  std::unordered_map<ChunkKey, std::unordered_map<int, bool>, ChunkKeyHash> _use_only_cache;
  std::unordered_map<ChunkKey, std::unordered_map<int, std::string>, ChunkKeyHash>
      _stair_kind_cache;

  // What the map files hold of tiles that play changed (door toggles, dug holes): their ground
  // and items before the first such change, following later admin edits. A save writes these,
  // so play state never reaches the shipped map.
  std::unordered_map<eng::Vec3i, eng::Dict, TileHash> _estado_arquivo;

  std::vector<ChunkKey> _dirty_chunks;  // marking order
  bool _spawns_dirty = false;
  bool _lote = false;
  std::vector<ChunkKey> _lote_chunks;  // first-touched order

  // The manifest as read, kept so that chunks the editor creates can be added to it on save.
  eng::Dict _manifest;
  bool _manifest_danificado = false;  // present but unreadable: never overwritten
  bool _manifest_lido = false;        // its index is the map's; else chunk files go unlisted
  std::unordered_map<ChunkKey, std::string, ChunkKeyHash> _manifest_paths;
  bool _manifest_pendente = false;

  void _load_mapping();
  void _load_manifest();
  void _load_spawns();
  void _stream(eng::Vec3i centro, bool force);
  std::vector<int> _streamed_floors() const;
  void _update_roof_hiding(eng::Vec3i centro);
  void _release_node(const ChunkKey& key);
  void _drop_chunk_caches(const ChunkKey& key);
  // A tile of the chunk changed: drops its caches and what the roofs judged from it.
  void _tiles_mudaram(const ChunkKey& key);
  // Reads the chunk's record and caches, has the drawing half build its node and registers it.
  void _build_node(const ChunkKey& key);

  bool _is_floor_visible(int floor) const;
  void _refresh_floor_visibility();
  eng::Dict _load_chunk_json(const ChunkKey& key);

  bool _troca_andar_ao_pisar(int gx, int gy, int gz);
  bool _parede_norte_sul(int gx, int gy, int gz);
  bool _ensure_chunk_cached(const ChunkKey& key);
  static int _infer_stair_delta(std::string_view material, int floor, int64_t id = 0);
  static Rota _rasterizar(eng::Vec2i a, eng::Vec2i b);

  bool _passavel(int gx, int gy, int gz, bool abre_portas);
  void _invalidate_and_rebuild_chunk(const ChunkKey& key);
  // nullopt, with an error line, when making the tile would replace a file that is there but
  // could not be read.
  std::optional<eng::Dict> _ensure_tile_dict(int gx, int gy, int gz);
  static std::string _novo_caminho_chunk(const ChunkKey& key);

  // The caches of an indexed chunk, built on first need; false for a chunk outside the index.
  bool _caches_prontos(const ChunkKey& key);
  // The cache entry of a chunk, built on first need; null for a chunk outside the index.
  const std::array<uint8_t, CHUNK_SIZE * CHUNK_SIZE>* _walk_of(const ChunkKey& key);
  void _build_chunk_caches(const ChunkKey& key, const eng::Dict& record);

  bool _passo(eng::Vec2i atual, eng::Vec2i n, eng::Vec2i to, int floor, bool abre_portas,
              int& custo);

  // The chunk whose record holds the tile, the one an edit of it marks and rebuilds.
  ChunkKey _chunk_do_registro(int gx, int gy, int gz) const;
  bool _apply_snapshot(int gx, int gy, int gz, const eng::Dict& snapshot);
  void _remove_tile_admin(int gx, int gy, int gz);
  // The file that a new record of the chunk would be written over while it could not be read;
  // "" when there is none.
  std::string _arquivo_nao_lido(const ChunkKey& key) const;
  void _mark_dirty(const ChunkKey& key);
  // Keeps the file's state of a tile that play is about to change, once.
  void _guardar_estado_arquivo(eng::Vec3i tile, const eng::Dict& registro);
  // The chunk's record as its file should hold it: play-changed tiles in their file state.
  eng::Dict _registro_para_gravar(const ChunkKey& key) const;
  bool _save_chunk(const ChunkKey& key);
  void _note_manifest_path(const ChunkKey& key, const std::string& path);
  bool _save_manifest();
  bool _save_spawns();
};
