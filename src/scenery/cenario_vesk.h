#pragma once
// The drawing side of the map, built and wired in one place: the mesh kit with terrain and
// vegetation, the village houses, the scenery pieces, the chunk assembly under the map node
// and, once the world is loaded, the ocean horizon beside it. The root creates this one object;
// the map reaches it only through the interfaces of src/world/desenho_mapa.h.
#include "engine/scene/node3d.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/horizonte.h"
#include "src/scenery/montagem_mapa.h"
#include "src/scenery/pecas_cenario.h"
#include "src/world/mapa_vesk.h"

class CenarioVesk {
 public:
  // Adds the map node "Mapa" under `pai` and attaches the chunk builder and the roofs to `mapa`.
  CenarioVesk(MapaVesk& mapa, eng::Node* pai);
  // Detaches from the map, which may outlive the drawing side.
  ~CenarioVesk();
  CenarioVesk(const CenarioVesk&) = delete;
  CenarioVesk& operator=(const CenarioVesk&) = delete;

  // Loads the map's world (its first chunks are drawn at once) and adds "Horizonte" under the
  // parent, after the map node.
  void carregar_mundo();

  DesenhoVesk& desenho() { return _desenho; }
  CasasVila& casas() { return _casas; }
  PecasCenario& pecas() { return _pecas; }
  MontagemMapa& montagem() { return _montagem; }
  eng::Node3D* no_mapa() const { return _no_mapa; }
  // Null until `carregar_mundo`.
  Horizonte* horizonte() const { return _horizonte; }

 private:
  MapaVesk& _mapa;
  eng::Node* _pai;
  eng::Node3D* _no_mapa;
  DesenhoVesk _desenho;
  CasasVila _casas;
  PecasCenario _pecas;
  MontagemMapa _montagem;
  Horizonte* _horizonte = nullptr;
};
