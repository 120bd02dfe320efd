#pragma once
// Building blocks of the layout: walled buildings with roofs and storeys, stairs between
// floors, cave rooms and corridors, and the reserved areas that the vegetation keeps clear of.
#include <vector>

#include "tools/island/mapa_ilha.h"

namespace ilha {

// One item placed on a tile of a floor given elsewhere.
struct Peca {
  int x, y, id;
};

struct Retangulo {
  int x0, y0, x1, y1;
  bool contem(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class Obra {
 public:
  explicit Obra(MapaIlha& mapa) : mapa(mapa) {}
  MapaIlha& mapa;

  // Walls on the border of the rectangle on floor z, the floor inside, doors replacing walls.
  void predio(Retangulo r, int z, int chao, int parede, const std::vector<Pos>& portas, int porta);
  // A floor one storey up over the whole rectangle: the village roofs stand on it.
  void forro(Retangulo r, int z);
  // A 7 x 7 building from floor 7 up to floor `topo`, stairs in the corners of its 5 x 5
  // inside, the middle tile of the top floor left free. Returns the tiles of the top floor's middle.
  Pos torre(int x0, int y0, int topo, int parede, Pos porta);
  // Wall torches on every `passo`-th border tile of a building's walls, skipping doors.
  void tochas(Retangulo r, int z, int passo, int& proxima);
  // A step-on stair going up at p and the stair going back down beside it one floor up.
  void escada_acima(Pos p, Pos volta);
  // A stair going down at p (ground), landing at the same x, y one floor deeper, and the
  // way back up at `subida` on the lower floor.
  void escada_abaixo(Pos p, Pos subida, int chao_baixo);

  // Underground rooms and corridors: they lay ground only, so stairs and items placed before stay.
  void sala(int z, Retangulo r, int chao);
  void corredor(int z, Pos a, Pos b, int largura, int chao);
  // Rock ground round every carved tile of the floor, so that caves have walls to draw.
  void borda_rocha(int z);

  // Places every item of the table on floor z.
  void pecas(int z, std::initializer_list<Peca> lista);

  void reservar(Retangulo r) { _reservas.push_back(r); }
  bool reservado(int x, int y) const;

 private:
  std::vector<Retangulo> _reservas;
};

}  // namespace ilha
