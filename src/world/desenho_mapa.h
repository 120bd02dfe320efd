#pragma once
// What the map's rules need of its drawing half. The world rendering implements these; until
// it is attached the map builds no chunk nodes and never finds itself under a roof on floor 7.
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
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

// The chunk builder; only the map calls it.
class DesenhoMapa {
 public:
  virtual ~DesenhoMapa() = default;

 private:
  friend class MapaVesk;
  // Builds the node of a chunk from its non-empty record, with its walk and stair caches
  // already made, shown or hidden as `visivel` says before any content is added; the map
  // registers the node it returns.
  virtual NoChunk* _build_chunk_node(const ChunkKey& key, const eng::Dict& registro,
                                     bool visivel) = 0;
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
