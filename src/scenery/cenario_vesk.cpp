/*
 * Wires the drawing side to the map: construction lends the map pointers to members of this
 * object, and destruction withdraws them.
 */
#include "src/scenery/cenario_vesk.h"

CenarioVesk::CenarioVesk(MapaVesk& mapa, eng::Node* pai)
    : _mapa(mapa),
      _pai(pai),
      _no_mapa(pai->make_child<eng::Node3D>("Mapa")),
      _desenho(mapa, _no_mapa),
      _pecas(_desenho, _casas),
      _montagem(_desenho, _pecas, _casas, _no_mapa) {
  _mapa.desenho = &_montagem;
  _mapa.casas = &_casas;
}

CenarioVesk::~CenarioVesk() {
  // Clears only its own pointer, so a builder attached since then stays in place.
  if (_mapa.desenho == &_montagem) _mapa.desenho = nullptr;
  if (_mapa.casas == &_casas) _mapa.casas = nullptr;
}

void CenarioVesk::carregar_mundo() {
  _mapa.load_world();
  _horizonte = _pai->make_child<Horizonte>();
  _horizonte->setup(_mapa);
}
