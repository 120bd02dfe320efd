#pragma once
// What the scenery benchmarks fill and call inside the map and the drawing side.
#include <memory>

#include "src/scenery/desenho_vesk.h"
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  static auto& ground_defs(MapaVesk& m) { return m._ground_defs; }
  static auto& tile_lookup(MapaVesk& m) { return m._tile_lookup; }
  static const auto& chunk_nodes(const MapaVesk& m) { return m._chunk_nodes; }
  // Frees the chunk's node at once, unregistered, and has the map build it again.
  static void reconstruir(MapaVesk& m, eng::Node* no_mapa, const ChunkKey& k) {
    if (auto it = m._chunk_nodes.find(k); it != m._chunk_nodes.end()) {
      no_mapa->remove_child(dynamic_cast<eng::Node*>(it->second));
      m._chunk_nodes.erase(it);
    }
    m._build_node(k);
  }
  static void chao_preparar(DesenhoVesk& d) { d._chao_preparar(); }
  static std::shared_ptr<eng::ShaderMaterial> material_chao_chunk(DesenhoVesk& d, const ChunkKey& k) {
    return d._material_chao_chunk(k);
  }
  static const auto& chao_texturas(const DesenhoVesk& d) { return d._chao_texturas; }
};
