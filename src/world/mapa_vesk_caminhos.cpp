// The short and the long A* search on one floor, and the straightening of found routes.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "src/world/heap_aberto.h"
#include "src/world/mapa_vesk.h"

namespace {

// Finds routes on one floor with A*, where a straight step costs 10 and a diagonal one 14. Both
// searches share relaxar for the neighbours and _passo for the movement rules; they differ in how
// they keep the open tiles, by a scanned list for short routes and a heap for long ones. Tiles are
// keyed by packed coordinates, and reconstruir follows the stored links back from the target.
// suavizar_rota then takes a found route and replaces bends by straight lines that linha_livre
// accepts. Routes leave out the start tile and include the target.
constexpr eng::Vec2i VIZINHOS[] = {{1, 0},  {-1, 0}, {0, 1},  {0, -1},
                                   {1, 1},  {1, -1}, {-1, 1}, {-1, -1}};

// x fills the upper half and y the lower. The cast through uint32_t keeps the sign bits of a
// negative y out of x, and unpack restores them.
int64_t pack(eng::Vec2i p) { return (int64_t(p.x) << 32) | int64_t(uint32_t(p.y)); }
eng::Vec2i unpack(int64_t k) { return {int(k >> 32), int(int32_t(uint32_t(k)))}; }

// The cost on open ground: 3 across and 1 down gives 10 * 4 - 6 = 34, one diagonal and two
// straight steps. Fields only add cost, so it never exceeds the real one, which A* needs to find
// the cheapest route.
int estimativa(eng::Vec2i a, eng::Vec2i b) {
  int hx = std::abs(a.x - b.x), hy = std::abs(a.y - b.y);
  return 10 * (hx + hy) - 6 * std::min(hx, hy);
}

// What a search knows of one tile: its best cost so far, where it came from, and its state.
struct Nodo {
  int g;
  // Packed key of the previous tile. The start keeps 0, which is never followed because
  // reconstruir stops there.
  int64_t veio = 0;
  bool fechado = false;
  bool aberto = false;
};
using Nodos = std::unordered_map<int64_t, Nodo>;

// Each link from to must lead back to from, since at() throws on an unknown key.
MapaVesk::Rota reconstruir(const Nodos& nodos, int64_t from, int64_t to) {
  MapaVesk::Rota rota;
  for (int64_t k = to; k != from; k = nodos.at(k).veio) rota.push_back(unpack(k));
  std::reverse(rota.begin(), rota.end());
  return rota;
}

// Visits the neighbours of atual in neighbour order; each one that passes the movement rules
// (passo gives its step cost) and gets cheaper through atual takes the new cost and link, and
// is handed to melhora.
template <class Passo, class Melhora>
void relaxar(Nodos& nodos, eng::Vec2i atual, int g_atual, int sem_g, Passo passo,
             Melhora melhora) {
  const int64_t ka = pack(atual);
  for (eng::Vec2i d : VIZINHOS) {
    eng::Vec2i n = atual + d;
    int64_t kn = pack(n);
    // A tile seen for the first time enters with sem_g, higher than real costs, so its first valid
    // step always improves it. References into the map survive later insertions.
    Nodo& nn = nodos.try_emplace(kn, Nodo{sem_g}).first->second;
    int custo = 0;
    // The closed test comes first and spares the tile queries of passo.
    if (nn.fechado || !passo(n, custo)) continue;
    int tentativa = g_atual + custo;
    // An equal cost keeps the earlier link, so neighbour order decides between equal routes.
    if (tentativa >= nn.g) continue;
    nn.g = tentativa;
    nn.veio = ka;
    // Called after g and veio are stored, because the callbacks read the new g.
    melhora(n, kn, nn);
  }
}

// p / q rounded to the nearest integer, halves away from zero (q > 0).
int round_div(int p, int q) {
  // Working with doubled values avoids fractions: 3 / 2 gives (6 + 2) / 4 = 2, and -3 / 2 gives
  // -2.
  int m = (2 * std::abs(p) + q) / (2 * q);
  return p < 0 ? -m : m;
}

}  // namespace

// custo is set only when the step is allowed.
bool MapaVesk::_passo(eng::Vec2i atual, eng::Vec2i n, eng::Vec2i to, int floor,
                      bool abre_portas, int& custo) {
  if (!_passavel(n.x, n.y, floor, abre_portas)) return false;
  bool alvo = n == to;
  // A tile that changes floor would carry the walker off this floor, so it is allowed only as the
  // target.
  if (!alvo && _troca_andar_ao_pisar(n.x, n.y, floor)) return false;
  int dx = n.x - atual.x, dy = n.y - atual.y;
  bool diagonal = dx != 0 && dy != 0;
  // A diagonal needs both tiles beside it walkable, so no corner is cut. abre_portas does not
  // loosen this test.
  if (diagonal && (!is_walkable(atual.x + dx, atual.y, floor) ||
                   !is_walkable(atual.x, atual.y + dy, floor))) {
    return false;
  }
  custo = diagonal ? 14 : 10;
  // A dangerous field raises a straight step from 10 to 90, so a detour of up to seven more
  // straight steps is cheaper. The target is exempt, or its cost would depend on nothing a detour
  // could change.
  if (!alvo && campo_perigoso(n.x, n.y, floor)) custo += CUSTO_CAMPO;
  return true;
}

// An empty route means already there, target not passable, more than 48 tiles apart in dx + dy, or
// the search limit reached.
MapaVesk::Rota MapaVesk::find_path(eng::Vec2i from, eng::Vec2i to, int floor, int max_steps,
                                   bool abre_portas) {
  if (from == to || !_passavel(to.x, to.y, floor, abre_portas)) return {};
  if (std::abs(to.x - from.x) + std::abs(to.y - from.y) > 48) return {};
  // With the default limit of 640 expansions a route costs at most 640 * 94 = 60160, below this
  // value.
  constexpr int SEM_G = 99999;
  // Open entries carry their current g, so a scan needs no lookups; an entry keeps its place
  // when its g improves.
  struct Aberto {
    eng::Vec2i pos;
    int g, h;
  };
  std::vector<Aberto> aberta{{from, 0, estimativa(from, to)}};
  Nodos nodos{{pack(from), Nodo{0, 0, false, true}}};
  for (int iter = 0; !aberta.empty() && iter < 4 * max_steps; ++iter) {
    size_t melhor = 0;
    for (size_t i = 1; i < aberta.size(); ++i) {
      // The strict comparison lets the entry that stands first in the list win a tie.
      if (aberta[i].g + aberta[i].h < aberta[melhor].g + aberta[melhor].h) melhor = i;
    }
    // Position and cost are copied out before the erase, which moves the later entries.
    eng::Vec2i atual = aberta[melhor].pos;
    int g_atual = aberta[melhor].g;
    aberta.erase(aberta.begin() + std::ptrdiff_t(melhor));
    int64_t ka = pack(atual);
    if (atual == to) return reconstruir(nodos, pack(from), ka);
    Nodo& na = nodos.at(ka);
    na.aberto = false;
    na.fechado = true;
    auto passo = [&](eng::Vec2i n, int& custo) {
      return _passo(atual, n, to, floor, abre_portas, custo);
    };
    relaxar(nodos, atual, g_atual, SEM_G, passo, [&](eng::Vec2i n, int64_t, Nodo& nn) {
      if (!nn.aberto) {
        nn.aberto = true;
        aberta.push_back({n, nn.g, estimativa(n, to)});
      } else {
        // The estimate depends only on the tile, so only g changes; a second entry would expand
        // the tile twice.
        for (Aberto& e : aberta) {
          if (e.pos == n) e.g = nn.g;
        }
      }
    });
  }
  return {};
}

// Has no distance limit; only max_nos bounds the work, counting closed tiles.
MapaVesk::Rota MapaVesk::find_path_longo(eng::Vec2i from, eng::Vec2i to, int floor, int max_nos,
                                         bool abre_portas) {
  if (from == to || !_passavel(to.x, to.y, floor, abre_portas)) return {};
  constexpr int SEM_G = 1 << 30;
  HeapAberto heap;
  heap.push(0, pack(from));
  Nodos nodos{{pack(from), Nodo{0}}};
  int expandidos = 0;
  while (!heap.empty() && expandidos < max_nos) {
    int64_t ka = heap.pop();
    Nodo& na = nodos.at(ka);
    // A cheaper way pushes the tile again and leaves the old heap entry behind, so a tile already
    // closed is skipped and not counted.
    if (na.fechado) continue;
    eng::Vec2i atual = unpack(ka);
    if (atual == to) return reconstruir(nodos, pack(from), ka);
    na.fechado = true;
    ++expandidos;
    auto passo = [&](eng::Vec2i n, int& custo) {
      return _passo(atual, n, to, floor, abre_portas, custo);
    };
    relaxar(nodos, atual, na.g, SEM_G, passo, [&](eng::Vec2i n, int64_t kn, Nodo& nn) {
      heap.push(nn.g + estimativa(n, to), kn);
    });
  }
  return {};
}

// One point for each step along the longer axis, without a and with b: (0,0) to (4,2) gives (1,1),
// (2,1), (3,2), (4,2). When a equals b the loop does not run, so nothing is divided by zero.
MapaVesk::Rota MapaVesk::_rasterizar(eng::Vec2i a, eng::Vec2i b) {
  int dx = b.x - a.x, dy = b.y - a.y;
  int n = std::max(std::abs(dx), std::abs(dy));
  Rota pontos;
  for (int k = 1; k <= n; ++k) pontos.push_back({a.x + round_div(dx * k, n), a.y + round_div(dy * k, n)});
  return pontos;
}

// Stricter than _passo: dangerous fields are refused even on b, though b may change floor. The
// start tile a is not tested.
bool MapaVesk::linha_livre(eng::Vec2i a, eng::Vec2i b, int floor) {
  eng::Vec2i anterior = a;
  for (eng::Vec2i p : _rasterizar(a, b)) {
    if (!is_walkable(p.x, p.y, floor)) return false;
    if (p != b && _troca_andar_ao_pisar(p.x, p.y, floor)) return false;
    if (campo_perigoso(p.x, p.y, floor)) return false;
    int dx = p.x - anterior.x, dy = p.y - anterior.y;
    if (dx != 0 && dy != 0 && (!is_walkable(anterior.x + dx, anterior.y, floor) ||
                               !is_walkable(anterior.x, anterior.y + dy, floor))) {
      return false;
    }
    anterior = p;
  }
  return true;
}

MapaVesk::Rota MapaVesk::suavizar_rota(eng::Vec2i from, const Rota& rota, int floor,
                                       int alcance) {
  if (rota.size() < 2) return rota;
  Rota pontos{from};
  pontos.insert(pontos.end(), rota.begin(), rota.end());
  const size_t ultimo = pontos.size() - 1;
  Rota resultado;
  size_t i = 0;
  while (i < ultimo) {
    // Tries the farthest route point within alcance and steps back until the line is free. The
    // next point is taken untested, so the loop always advances and a step through a door or field
    // that the search chose stays possible.
    size_t j = std::min(i + size_t(std::max(alcance, 1)), ultimo);
    while (j > i + 1 && !linha_livre(pontos[i], pontos[j], floor)) --j;
    Rota trecho = _rasterizar(pontos[i], pontos[j]);
    resultado.insert(resultado.end(), trecho.begin(), trecho.end());
    i = j;
  }
  return resultado;
}
