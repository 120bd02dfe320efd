#pragma once
// What the shipped-data tests read inside the map and the drawing side: the chunk index and
// records, the creature and item tables, the stair rule and the place-dependent piece keys.
#include <string>

#include "src/scenery/casas_vila.h"
#include "src/scenery/pecas_cenario.h"
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  static const auto& chunk_index(const MapaVesk& m) { return m._chunk_index; }
  static eng::Dict load_chunk_json(MapaVesk& m, const ChunkKey& k) { return m._load_chunk_json(k); }
  static const auto& creature_defs(const MapaVesk& m) { return m._creature_defs; }
  static const auto& item_defs(const MapaVesk& m) { return m._item_defs; }
  static bool troca_andar_ao_pisar(MapaVesk& m, int x, int y, int z) {
    return m._troca_andar_ao_pisar(x, y, z);
  }
  static std::string variante_peca(PecasCenario& p, int64_t id, const eng::Dict& def,
                                   const std::string& material, int x, int y, int z) {
    return p._variante_peca(id, def, material, x, y, z);
  }
  static const auto& predio_rect(const CasasVila& c) { return c._predio_rect; }
};
