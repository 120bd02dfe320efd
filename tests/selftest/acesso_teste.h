#pragma once
// What the self-verification tests change inside the map, the drawing side, the houses and the
// music, so that a check of the verifier meets the fault it looks for.
#include <memory>

#include "src/audio/musica.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  // The music.
  static auto& ativo(Musica& mu) { return mu._ativo; }

  // The map's tables, chunk index, chunk nodes and edit marks.
  static auto& chunk_index(MapaVesk& m) { return m._chunk_index; }
  static auto& chunk_nodes(MapaVesk& m) { return m._chunk_nodes; }
  static auto& creature_defs(MapaVesk& m) { return m._creature_defs; }
  static auto& dirty_chunks(MapaVesk& m) { return m._dirty_chunks; }
  static auto& ground_defs(MapaVesk& m) { return m._ground_defs; }
  static auto& item_defs(MapaVesk& m) { return m._item_defs; }
  static auto& scenery_defs(MapaVesk& m) { return m._scenery_defs; }

  // The drawing side's ground textures and mesh cache.
  static auto& chao_texturas(DesenhoVesk& d) { return d._chao_texturas; }
  static auto& mesh_cache(DesenhoVesk& d) { return d._mesh_cache; }

  // The see-through roof material.
  static std::shared_ptr<eng::StandardMaterial3D> mat_roof_fade(CasasVila& c) {
    return c._mat_roof_fade();
  }
};
