#pragma once
// What the map's rules need of its drawing half. The world rendering implements these; until
// it is attached the map builds no chunk nodes and never finds itself under a roof on floor 7.
#include "engine/core/math_types.h"
#include "src/world/chunk_key.h"

class MapaVesk;

// One chunk's scene content as the rules see it.
class NoChunk {
 public:
  virtual ~NoChunk() = default;
  virtual void set_visible(bool visible) = 0;
  virtual bool is_visible() const = 0;
  // Freed at the end of the frame, with all of the chunk's drawing.
  virtual void queue_free() = 0;
};

// The chunk builder.
class DesenhoMapa {
 public:
  virtual ~DesenhoMapa() = default;
  // Builds the node of an indexed chunk (caches first, shown by `_is_floor_visible`) and
  // registers it in `_chunk_nodes`; builds nothing for a chunk whose record is empty.
  virtual void _build_chunk_node(const ChunkKey& key) = 0;
};

// The village houses' roofs.
class CoberturaTelhados {
 public:
  virtual ~CoberturaTelhados() = default;
  // Shows or hides the roofs for this centre.
  virtual void atualizar(MapaVesk& mapa, eng::Vec3i centro) = 0;
  // Whether the floor-7 tile lies under a house roof.
  virtual bool coberto(MapaVesk& mapa, int x, int y) = 0;
  // The tiles of this chunk changed: whatever was judged from them is judged again.
  virtual void esquecer_chunk(const ChunkKey& /*key*/) {}
};
