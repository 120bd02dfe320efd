/*
 * Keeps the island's tiles in one ordered map and turns it into chunk files and a manifest. The
 * position is packed into the key with the floor on top, then y, then x, and both the floor walk
 * and the order of the written output rest on that. Setters create the tile they touch if it is
 * absent, while lookups through tile() never do. The walkability test asks the two callbacks,
 * which have to be set before blocking ids count.
 */
#include "tools/island/mapa_ilha.h"

#include <algorithm>
#include <set>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"

namespace ilha {

namespace {

// Rounds towards minus infinity, where plain division rounds towards zero: with b = 32, a = -1
// gives -1 and a = -33 gives -2. It expects b above zero.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

uint64_t MapaIlha::chave(int x, int y, int z) {
  // Bits 0 to 19 hold x, 20 to 39 hold y and the floor starts at bit 40. An x or y outside 0 to
  // 1048575 loses its upper bits and would land on another tile's key.
  return (uint64_t(uint32_t(z)) << 40) | (uint64_t(uint32_t(y) & 0xFFFFF) << 20) |
         (uint64_t(uint32_t(x)) & 0xFFFFF);
}

void MapaIlha::chao(int x, int y, int z, int ground) { _tiles[chave(x, y, z)].ground = ground; }

// On a tile that did not exist this leaves ground 0, which andavel() refuses until chao() gives it
// a ground.
void MapaIlha::item(int x, int y, int z, int id) { _tiles[chave(x, y, z)].items.push_back(id); }

void MapaIlha::tirar_itens(int x, int y, int z) {
  if (Tile* t = tile(x, y, z)) t->items.clear();
}

// Replaces the whole flag value; bits set earlier are not kept.
void MapaIlha::flags(int x, int y, int z, int f) { _tiles[chave(x, y, z)].flags = f; }

void MapaIlha::apagar(int x, int y, int z) { _tiles.erase(chave(x, y, z)); }

void MapaIlha::retangulo(int x0, int y0, int x1, int y1, int z, int ground) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) chao(x, y, z, ground);
}

Tile* MapaIlha::tile(int x, int y, int z) {
  auto it = _tiles.find(chave(x, y, z));
  return it == _tiles.end() ? nullptr : &it->second;
}

const Tile* MapaIlha::tile(int x, int y, int z) const {
  auto it = _tiles.find(chave(x, y, z));
  return it == _tiles.end() ? nullptr : &it->second;
}

bool MapaIlha::tem_item(int x, int y, int z, int id) const {
  const Tile* t = tile(x, y, z);
  return t && std::find(t->items.begin(), t->items.end(), id) != t->items.end();
}

bool MapaIlha::andavel(int x, int y, int z) const {
  const Tile* t = tile(x, y, z);
  // Ground 0 is refused whatever items lie there. A callback that was never set blocks nothing.
  if (!t || t->ground == 0 || (chao_bloqueia && chao_bloqueia(t->ground))) return false;
  for (int id : t->items)
    if (item_bloqueia && item_bloqueia(id)) return false;
  return true;
}

Pos MapaIlha::mais_perto_andavel(Pos p, int raio) const {
  if (andavel(p.x, p.y, p.z)) return p;
  for (int r = 1; r <= raio; ++r)
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy) {
        // Keeps to the edge of the square, since its inside was tried with smaller r. Within a
        // ring the lowest dx wins, then the lowest dy, so the first tile tried is (-1, -1).
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        if (andavel(p.x + dx, p.y + dy, p.z)) return {p.x + dx, p.y + dy, p.z};
      }
  // With nothing walkable in reach the start comes back unchanged, so a caller that needs
  // certainty has to test the result.
  return p;
}

void MapaIlha::cada_tile(int z, const std::function<void(int, int, Tile&)>& f) {
  auto it = _tiles.lower_bound(chave(0, 0, z));
  // The first key of the next floor ends the range. The callback may change the tile it is given
  // but must not erase it, as the iterator still stands on it.
  auto fim = _tiles.lower_bound(chave(0, 0, z + 1));
  for (; it != fim; ++it) f(int(it->first & 0xFFFFF), int((it->first >> 20) & 0xFFFFF), it->second);
}

std::vector<int> MapaIlha::andares() const {
  std::set<int> zs;
  for (const auto& [k, t] : _tiles) zs.insert(int(k >> 40));
  return {zs.begin(), zs.end()};
}

std::vector<std::string> MapaIlha::gravar(const std::string& dir, Pos templo,
                                          const std::string& vila) const {
  // Chunks in (floor, chunk y, chunk x) order, tiles inside each in (y, x) order.
  std::map<std::tuple<int, int, int>, eng::Array> chunks;
  for (const auto& [k, t] : _tiles) {
    int x = int(k & 0xFFFFF), y = int((k >> 20) & 0xFFFFF), z = int(k >> 40);
    eng::Dict rec;
    rec.set("x", x);
    rec.set("y", y);
    // Ground 0 is written as an empty Variant, so the key is present on every tile, while items
    // and flags are left out when empty.
    rec.set("ground_id", t.ground == 0 ? eng::Variant() : eng::Variant(t.ground));
    if (!t.items.empty()) {
      eng::Array its;
      for (int id : t.items) its.push_back(id);
      rec.set("items", its);
    }
    if (t.flags) rec.set("flags", t.flags);
    // With squares of 32, tile (32105, 32200, 7) goes to key {7, 1006, 1003}: y comes before x
    // here, but caminho() takes cx first.
    chunks[{z, floor_div(y, CHUNK), floor_div(x, CHUNK)}].push_back(rec);
  }
  std::vector<std::string> escritos;
  eng::Array indice;
  for (const auto& [ck, tiles] : chunks) {
    auto [z, cy, cx] = ck;
    const std::string rel = arquivo_chunk::caminho(cx, cy, z);
    eng::files::write_text(dir + "/" + rel,
                           eng::json::write(arquivo_chunk::registro(cx, cy, z, tiles)));
    escritos.push_back(rel);
    eng::Dict entrada = arquivo_chunk::entrada_manifesto(cx, cy, z);
    entrada.set("file", rel);
    indice.push_back(entrada);
  }
  eng::Dict cidade{{"name", vila},
                   {"temple", eng::Dict{{"x", templo.x}, {"y", templo.y}, {"z", templo.z}}}};
  eng::Dict manifesto{{"map_metadata", eng::Dict{{"towns", eng::Array{cidade}}}},
                      {"chunks", indice}};
  eng::files::write_text(dir + "/manifest.json", eng::json::write(manifesto, " "));
  // The manifest is part of the returned list, which is why main subtracts one to report the
  // number of chunks.
  escritos.push_back("manifest.json");
  return escritos;
}

}  // namespace ilha
