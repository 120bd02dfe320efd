/*
 * Turns rectangles and points into tiles of a MapaIlha: buildings, stairs, towers, torches, caves
 * and their rock edges. Floor numbers fall going up, so z - 1 is the storey above and z + 1 the
 * one below. Most steps overwrite ground, and predio() also empties the tiles it covers, so stairs
 * and furniture have to be placed after the building that holds them. The reserved areas gathered
 * along the way carry no floor number.
 */
#include "tools/island/obra.h"

#include <algorithm>
#include <set>

#include "tools/island/ids.h"

namespace ilha {

namespace {

// Wall torch ids, used in turn so that every kind appears on the island.
const int TOCHAS[] = {2037, 2038, 2039, 2040, 2058, 2059, 2060, 2061, 2066, 2067, 2068, 2069, 3943,
                      3944, 3945, 3946, 3948, 3950, 9838, 9839, 9840, 9841, 9842, 9845, 10974, 12209};

}  // namespace

// A door counts only if its x and y lie on the border; its z is not looked at, and a point inside
// the building is ignored.
void Obra::predio(Retangulo r, int z, int chao, int parede, const std::vector<Pos>& portas, int porta) {
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      mapa.chao(x, y, z, chao);
      mapa.tirar_itens(x, y, z);
      bool borda = x == r.x0 || x == r.x1 || y == r.y0 || y == r.y1;
      if (!borda) continue;
      bool eh_porta = std::any_of(portas.begin(), portas.end(),
                                  [&](const Pos& p) { return p.x == x && p.y == y; });
      mapa.item(x, y, z, eh_porta ? porta : parede);
    }
  // One tile of margin is reserved on each side, whichever floor the building is on.
  reservar({r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1});
}

void Obra::forro(Retangulo r, int z) { mapa.retangulo(r.x0, r.y0, r.x1, r.y1, z - 1, id::MADEIRA); }

// Only x and y of volta are used, the floor coming from p; torre() can thus pass 0 for it.
void Obra::escada_acima(Pos p, Pos volta) {
  mapa.item(p.x, p.y, p.z, id::ESCADARIA_SOBE);
  mapa.chao(volta.x, volta.y, p.z - 1, id::ESCADA_DESCE);
}

void Obra::escada_abaixo(Pos p, Pos subida, int chao_baixo) {
  mapa.chao(p.x, p.y, p.z, id::ESCADA_DESCE);
  mapa.tirar_itens(p.x, p.y, p.z);
  // Both lower tiles, the landing and the way back, are relaid and emptied first. The stair item
  // has to follow this loop or it would be cleared with the rest.
  for (Pos q : {Pos{p.x, p.y, p.z + 1}, Pos{subida.x, subida.y, p.z + 1}}) {
    mapa.chao(q.x, q.y, q.z, chao_baixo);
    mapa.tirar_itens(q.x, q.y, q.z);
  }
  mapa.item(subida.x, subida.y, p.z + 1, id::ESCADA_SOBE);
}

Pos Obra::torre(int x0, int y0, int topo, int parede, Pos porta) {
  Retangulo r{x0, y0, x0 + 6, y0 + 6};
  predio(r, 7, id::MADEIRA, parede, {porta}, id::PORTA);
  // Up stairs in the corners of the inside, each with its way down one tile east.
  const Pos cantos[] = {{1, 1, 0}, {1, 4, 0}, {4, 4, 0}, {4, 1, 0}};
  for (int z = 6; z >= topo; --z) {
    predio(r, z, id::MADEIRA, parede, {}, id::PORTA);
    // For z = 6 this takes corner (1, 1): the stair stands there on floor 7 and the way down is at
    // (2, 1) on floor 6. The next storey uses (1, 4), so two flights never meet on one floor.
    // predio() must already have laid floor z, or it would cover the way down.
    Pos c = cantos[(6 - z) % 4];
    escada_acima({x0 + c.x, y0 + c.y, z + 1}, {x0 + c.x + 1, y0 + c.y, 0});
  }
  forro(r, topo);
  return {x0 + 3, y0 + 3, topo};
}

void Obra::tochas(Retangulo r, int z, int passo, int& proxima) {
  int k = 0;
  auto por = [&](int x, int y) {
    // The count runs on over all four sides and includes doors and gaps: with passo 3, a door at
    // the third tile means no torch before the sixth. passo must not be 0.
    if (++k % passo) return;
    Tile* t = mapa.tile(x, y, z);
    if (!t || t->items.empty()) return;
    int w = t->items.front();
    if (w != id::PAREDE_PEDRA && w != id::PAREDE_TIJOLO && w != id::PAREDE_MADEIRA) return;
    // proxima belongs to the caller, so the next building carries on in the list of torches. The
    // torch goes behind the wall, which stays the front item that the test above reads.
    mapa.item(x, y, z, TOCHAS[proxima++ % std::size(TOCHAS)]);
  };
  for (int x = r.x0 + 1; x < r.x1; ++x) por(x, r.y1);
  for (int y = r.y0 + 1; y < r.y1; ++y) por(r.x1, y);
  for (int x = r.x0 + 1; x < r.x1; ++x) por(x, r.y0);
  for (int y = r.y0 + 1; y < r.y1; ++y) por(r.x0, y);
}

void Obra::sala(int z, Retangulo r, int chao) {
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) mapa.chao(x, y, z, chao);
}

void Obra::corredor(int z, Pos a, Pos b, int largura, int chao) {
  int h = largura / 2;
  // The corridor runs along a.y first, then along b.x, the two legs meeting at the corner (b.x,
  // a.y). A width of 3 covers a.y - 1 to a.y + 1; a width of 2 covers a.y - 1 and a.y.
  sala(z, {std::min(a.x, b.x), a.y - h, std::max(a.x, b.x), a.y - h + largura - 1}, chao);
  sala(z, {b.x - h, std::min(a.y, b.y), b.x - h + largura - 1, std::max(a.y, b.y)}, chao);
}

void Obra::borda_rocha(int z) {
  // New tiles are gathered first, so the map does not grow while it is being walked, and the set
  // drops those that several neighbours ask for.
  std::set<std::pair<int, int>> novos;
  mapa.cada_tile(z, [&](int x, int y, Tile& t) {
    // Rock does not spread, so running this again on the same floor does not thicken the edge.
    if (t.ground == id::ROCHA) return;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (!mapa.existe(x + dx, y + dy, z)) novos.insert({x + dx, y + dy});
  });
  for (auto [x, y] : novos) mapa.chao(x, y, z, id::ROCHA);
}

void Obra::pecas(int z, std::initializer_list<Peca> lista) {
  for (const Peca& p : lista) mapa.item(p.x, p.y, z, p.id);
}

bool Obra::reservado(int x, int y) const {
  return std::any_of(_reservas.begin(), _reservas.end(),
                     [&](const Retangulo& r) { return r.contem(x, y); });
}

}  // namespace ilha
