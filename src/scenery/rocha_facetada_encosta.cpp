// The slope heightfield of large mountain groups. Every height, jitter and colour is a pure
// function of global grid positions and of the map-wide mountain test, so neighbouring
// chunks meet exactly.
#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/render/surface_tool.h"
#include "src/models/geometria.h"
#include "src/scenery/hash_mundo.h"
#include "src/scenery/rocha_facetada.h"

namespace {

using geometria::lerp;
using geometria::smoothstep;
using geometria::TAU;

// Hashes a position to a value from 0 to 1 with both ends possible, since the remainder runs from
// 0 to 10006. The salt s separates uses: two features that share position and salt get the same
// number and move together.
double h01(int64_t x, int64_t y, int64_t s) {
  using hash_mundo::mul;
  int64_t h = mul(x, 73856093) ^ mul(y, 19349663) ^ mul(s, 83492791);
  h = mul(h ^ (h >> 13), 1274126177);
  h = h ^ (h >> 16);
  return double(hash_mundo::abs64(h) % 10007) / 10006.0;
}

float h01f(int64_t x, int64_t y, int64_t s) { return float(h01(x, y, s)); }

// Offsets from corner (i, j) to the centres of its tiles NW, NE, SW, SE.
const eng::Vec2i TILES_DO_CANTO[4] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}};

// The order matches the corner order in encosta: side k runs from corner k to corner (k + 1) % 4,
// so N joins NW and NE.
const eng::Vec2i LADOS[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // N, E, S, W

eng::Vec2 grade(const eng::Vec3& p, eng::Vec2i org) {
  return {p.x + float(org.x), p.z + float(org.y)};
}

}  // namespace

double RochaFacetada::_h01(int64_t x, int64_t y, int64_t s) { return h01(x, y, s); }

// Blends the hashes of the four surrounding lattice points with smoothed weights, so the result
// stays within 0 to 1. floor, unlike truncation, keeps negative positions continuous: x = -1 at
// escala 6 gives cell -1 and fraction 0.833, which smooths to about 0.926.
double RochaFacetada::_ruido(int64_t x, int64_t y, double escala, int64_t s) {
  double fx = double(x) / escala, fy = double(y) / escala;
  double ix = std::floor(fx), iy = std::floor(fy);
  double tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3.0 - 2.0 * tx);
  ty = ty * ty * (3.0 - 2.0 * ty);
  int64_t i = int64_t(ix), j = int64_t(iy);
  double a = _h01(i, j, s), b = _h01(i + 1, j, s), c = _h01(i, j + 1, s), d = _h01(i + 1, j + 1, s);
  double ab = a + (b - a) * tx, cd = c + (d - c) * tx;
  return ab + (cd - ab) * ty;
}

// Emits one flat-shaded triangle facing the side ref points to, so callers may pass corners in
// either winding. Slivers are dropped before the division by their length, and colours swap along
// with their vertices.
void RochaFacetada::_tri(eng::SurfaceTool& st, eng::Vec3 a, eng::Vec3 b, eng::Vec3 c,
                         eng::Vec3 ref, eng::Color ca, eng::Color cb, eng::Color cc) {
  eng::Vec3 g = glm::cross(b - a, c - a);
  float len2 = glm::dot(g, g);
  if (len2 < 1e-10f) return;
  // Front faces wind counter-clockwise, so the front side is the side g points to.
  if (glm::dot(g, ref) < 0.0f) {
    std::swap(b, c);
    std::swap(cb, cc);
    g = -g;
  }
  st.set_normal(g / std::sqrt(len2));
  st.set_color(ca);
  st.add_vertex(a);
  st.set_color(cb);
  st.add_vertex(b);
  st.set_color(cc);
  st.add_vertex(c);
}

eng::Color RochaFacetada::_cor_enc(eng::Vec3 p, float y0, bool parede) {
  float y = p.y - y0;
  float y01 = std::clamp(y / 3.4f, 0.0f, 1.0f);
  float s = 0.5f + 0.5f * std::sin(6.2f * y + 0.9f * std::sin(1.3f * p.x + 0.7f * p.z));
  float g = parede ? 0.92f * lerp(0.3f, 0.54f, 0.75f * s + 0.25f * y01)
                   : lerp(0.34f, 0.56f, 0.55f * s + 0.45f * y01);
  g *= lerp(0.6f, 1.0f, smoothstep(0.0f, 0.75f, y));
  g *= 0.93f + 0.12f * (0.5f + 0.5f * std::sin(0.37f * p.x + 0.23f * p.z) *
                                   std::cos(0.31f * p.z - 0.11f * p.x));
  return {1.04f * g, 0.99f * g, 0.93f * g};
}

bool RochaFacetada::Encosta::m(int x, int y) {
  auto [it, novo] = mont.try_emplace({x, y}, false);
  if (novo) it->second = eh(x, y);
  return it->second;
}

// Counts rings of tiles out to the nearest non-mountain tile, diagonals included: 0 outside the
// mountain, 1 to 3 for a hit in that ring, 4 when three rings are clear. Rings are scanned from
// the inside out, so the first hit is the nearest and ends the loops.
int RochaFacetada::Encosta::d(int x, int y) {
  if (auto it = prof.find({x, y}); it != prof.end()) return it->second;
  int valor = 0;
  if (m(x, y)) {
    valor = ENC_DMAX;
    for (int r = 1; r <= 3 && valor == ENC_DMAX; ++r) {
      for (int dy = -r; dy <= r && valor == ENC_DMAX; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          if (!m(x + dx, y + dy)) {
            valor = r;
            break;
          }
        }
    }
  }
  prof[{x, y}] = valor;
  return valor;
}

// Returns the height above the floor before smoothing, 0 where no mountain tile touches the
// corner. Border corners stay near ENC_BORDA; inner ones climb with the smallest depth of their
// four tiles. Depth 2 with onda 0.5, crista 0 and a 0.5 gives 1.75 + 0.68 + 0.42 * 0.5 = 2.64.
float RochaFacetada::Encosta::bruta(int i, int j) {
  if (auto it = brutas.find({i, j}); it != brutas.end()) return it->second;
  int n = 0, menor = ENC_DMAX;
  for (const eng::Vec2i& o : TILES_DO_CANTO) {
    if (m(i + o.x, j + o.y)) ++n;
  }
  float a = h01f(i, j, 1);
  float onda = float(0.7 * _ruido(i, j, 6, 41) + 0.3 * _ruido(i, j, 3, 42));
  float h = 0.0f;
  if (n >= 1 && n <= 3) {
    h = ENC_BORDA + 0.35f * onda + 0.08f * (a - 0.5f);
    if (n == 1) h -= 0.18f;
  } else if (n == 4) {
    for (const eng::Vec2i& o : TILES_DO_CANTO) menor = std::min(menor, d(i + o.x, j + o.y));
    float crista = smoothstep(0.45f, 1.0f, float(_ruido(i, j, 9, 43)));
    float peso = std::clamp(float(menor) / 3.0f, 0.0f, 1.0f);
    // The table ends at index 4, so raising ENC_DMAX needs a longer table as well as a new clamp.
    h = ENC_BORDA + ENC_RAMPA[size_t(std::min(menor, 4))] +
        (0.3f + 0.12f * float(std::min(menor, 3) - 1)) * onda + 0.7f * crista * peso +
        0.06f * (a - 0.5f);
  }
  brutas[{i, j}] = h;
  return h;
}

const RochaFacetada::Encosta::Perfil& RochaFacetada::Encosta::canto(int i, int j) {
  if (auto it = cantos.find({i, j}); it != cantos.end()) return it->second;
  int n = 0;
  eng::Vec2 dentro(0.0f), fora(0.0f);
  for (const eng::Vec2i& o : TILES_DO_CANTO) {
    eng::Vec2 desloc(float(o.x) + 0.5f, float(o.y) + 0.5f);
    if (m(i + o.x, j + o.y)) {
      ++n;
      dentro += desloc;
    } else {
      fora += desloc;
    }
  }
  float h = bruta(i, j);
  if (n == 4) {
    // The weights sum to 1, so a flat area keeps its height. Reading neighbour corners widens the
    // reach of the mountain test: for tile x it is asked from x - 5 to x + 5, beyond the tiles
    // being built.
    h = 0.4f * h + 0.15f * (bruta(i + 1, j) + bruta(i - 1, j) + bruta(i, j + 1) + bruta(i, j - 1));
  }
  eng::Vec2 jitter = eng::Vec2(h01f(i, j, 2) - 0.5f, h01f(i, j, 3) - 0.5f) * 0.26f;
  eng::Vec2 p(float(i) - 0.5f, float(j) - 0.5f);
  // Tile centres lie on whole numbers, corners on halves. A corner with one mountain tile is
  // pulled in toward it, one with three is pushed out toward the gap, and their outlines are
  // rounded that way.
  if (n == 1) {
    p += glm::normalize(dentro) * 0.3f;
    jitter *= 0.5f;
  } else if (n == 3) {
    p += glm::normalize(fora) * 0.1f;
  } else if (n != 4) {
    jitter *= 0.6f;
  }
  p += jitter;
  h = teto_suave(h);
  // The sum is zero when all four tiles are mountain and also when two empty tiles lie diagonally
  // opposite. Normalising it would then divide by zero, so the profile drops straight down
  // instead.
  eng::Vec2 saida = glm::length(fora) > 0.01f ? glm::normalize(fora) : eng::Vec2(0.0f);
  Perfil perfil;
  perfil[0] = mundo(p, h);
  perfil[1] = mundo(p + saida * (0.03f + 0.1f * h01f(i, j, 7)),
                    h * (0.64f + 0.1f * (h01f(i, j, 19) - 0.5f)));
  perfil[2] = mundo(p + saida * (0.08f + 0.12f * h01f(i, j, 21)),
                    h * (0.3f + 0.1f * (h01f(i, j, 20) - 0.5f)));
  // The foot ends below floor level, so the slope passes through the floor and leaves no gap at
  // its edge.
  perfil[3] = mundo(p + saida * (0.16f + 0.1f * h01f(i, j, 8)), -0.06f);
  return cantos[{i, j}] = perfil;
}

ResultadoEncosta RochaFacetada::encosta(const ConjuntoTiles& tiles, const TesteMontanha& eh,
                                        eng::Vec2i org, float y0, float teto,
                                        const RetanguloTiles& limite, bool caverna) {
  Encosta enc(eh, org, y0, teto);
  ResultadoEncosta res;
  res.mesh = std::make_shared<eng::ArrayMesh>();
  eng::SurfaceTool st;
  st.begin();
  float maior_subida = 0.0f;
  bool primeira = true;
  const eng::Vec3 cima(0, 1, 0);
  for (const eng::Vec2i& t : tiles) {
    const int x = t.x, y = t.y;
    const eng::Vec2i ij[4] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};  // NW NE SE SW
    Encosta::Perfil perfis[4];
    float soma = 0.0f, maior_topo = -1e30f;
    for (int k = 0; k < 4; ++k) {
      perfis[k] = enc.canto(ij[k].x, ij[k].y);
      soma += perfis[k][0].y;
      maior_topo = std::max(maior_topo, perfis[k][0].y);
      // Corners run one past the last tile, so the far line is pos + size: tiles 0 to 15 have
      // border corners at 0 and 16.
      bool na_linha = ij[k].x == limite.pos.x || ij[k].x == limite.pos.x + limite.size.x ||
                      ij[k].y == limite.pos.y || ij[k].y == limite.pos.y + limite.size.y;
      if (na_linha) res.borda[ij[k]] = perfis[k][0];
    }
    float bump = 0.02f + (h01f(x, y, 6) - 0.5f) * 0.08f;
    float cy = std::min(soma / 4.0f + bump, y0 + teto + 0.2f);
    eng::Vec2 gc(float(x) + 0.3f * (h01f(x, y, 2) - 0.5f), float(y) + 0.3f * (h01f(x, y, 3) - 0.5f));
    eng::Vec3 centro = enc.mundo(gc, cy - y0);
    // The roof is made of flat triangles, so its highest point is the centre or one of the
    // corners.
    res.alturas[t] = std::max(cy, maior_topo) - y0;
    float subida = cy - soma / 4.0f;
    maior_subida = primeira ? subida : std::max(maior_subida, subida);
    primeira = false;

    const bool musgo = h01f(x, y, 13) < 0.45f && !caverna;
    for (int k = 0; k < 4; ++k) {
      const eng::Vec3& a = perfis[k][0];
      const eng::Vec3& b = perfis[(k + 1) % 4][0];
      eng::Color ca = _cor_enc(a, y0), cb = _cor_enc(b, y0), cc = _cor_enc(centro, y0);
      eng::Vec3 g = glm::cross(b - a, centro - a);
      float len = glm::length(g);
      // Moss needs a face within about 35 degrees of level. The absolute value is required because
      // the winding is not settled until _tri.
      if (musgo && len > 0.0f && std::abs(g.y) / len > 0.82f) {
        ca = ca.lerp(COR_MUSGO, 0.32f);
        cb = cb.lerp(COR_MUSGO, 0.32f);
        cc = cc.lerp(COR_MUSGO, 0.32f);
      }
      _tri(st, a, b, centro, cima, ca, cb, cc);
    }

    for (int k = 0; k < 4; ++k) {
      const eng::Vec2i o = LADOS[k];
      // Asks the mountain test rather than tiles, so a side facing mountain outside the given set
      // gets no wall.
      if (enc.m(x + o.x, y + o.y)) continue;
      const Encosta::Perfil& A = perfis[k];
      const Encosta::Perfil& B = perfis[(k + 1) % 4];
      const eng::Vec3 dir(float(o.x), 0.0f, float(o.y));
      // Doubling the tile position gives the edge midpoint whole coordinates: the east side of
      // tile (3, 5) is (7, 10).
      const int64_t ex = 2 * int64_t(x) + o.x, ey = 2 * int64_t(y) + o.y;
      static constexpr float PMIN[3] = {-0.02f, 0.05f, 0.14f};
      static constexpr float PVAR[3] = {0.22f, 0.18f, 0.16f};
      eng::Vec3 M[4];
      M[0] = (A[0] + B[0]) * 0.5f;
      const eng::Vec2 gm = grade(M[0], org);
      const float hm = M[0].y - y0;
      const eng::Vec2 o2(float(o.x), float(o.y));
      for (int r = 1; r <= 2; ++r) {
        float hr = hm * (ENC_FIADAS[size_t(r)] + 0.12f * (h01f(ex, ey, 30 + r) - 0.5f));
        float push = PMIN[r - 1] + PVAR[r - 1] * h01f(ex, ey, 9 + r);
        M[r] = enc.mundo(gm + o2 * push, hr);
      }
      // Salt 12 also decides below whether a stone lies here, so changing it moves both the foot
      // and the stones.
      M[3] = enc.mundo(gm + o2 * (PMIN[2] + PVAR[2] * h01f(ex, ey, 12)), -0.06f);
      eng::Color cA[4], cB[4], cM[4];
      for (int r = 0; r < 4; ++r) {
        cA[r] = _cor_enc(A[size_t(r)], y0, true);
        cB[r] = _cor_enc(B[size_t(r)], y0, true);
        cM[r] = _cor_enc(M[r], y0, true);
      }
      // The top course runs from A[0] to B[0] without a vertex at M[0], matching the single edge
      // of the roof triangle above. The two lower courses split at the middle point.
      _tri(st, A[0], B[0], M[1], dir, cA[0], cB[0], cM[1]);
      _tri(st, A[0], M[1], A[1], dir, cA[0], cM[1], cA[1]);
      _tri(st, B[0], B[1], M[1], dir, cB[0], cB[1], cM[1]);
      for (int r = 1; r <= 2; ++r) {
        _tri(st, A[r], M[r], M[r + 1], dir, cA[r], cM[r], cM[r + 1]);
        _tri(st, A[r], M[r + 1], A[r + 1], dir, cA[r], cM[r + 1], cA[r + 1]);
        _tri(st, M[r], B[r], B[r + 1], dir, cM[r], cB[r], cB[r + 1]);
        _tri(st, M[r], B[r + 1], M[r + 1], dir, cM[r], cB[r + 1], cM[r + 1]);
      }
      if (h01f(ex, ey, 12) < 0.3f) {
        // The hash can be exactly 1, which would give 4; the remainder folds that back to 0. Four
        // variants let the slopes reuse a few cached meshes.
        int v = int(std::floor(4.0f * h01f(ex, ey, 14))) % 4;
        float s = 0.75f + 0.6f * h01f(ex, ey, 15);
        auto pedra = malha(8200 + 7 * v, {0.62f, 0.55f, 0.5f}, 7, caverna);
        float giro = h01f(ex, ey, 16) * TAU;
        eng::Vec3 escala(s, s * (0.8f + 0.4f * h01f(ex, ey, 17)), s);
        eng::Vec3 lugar = enc.mundo(gm + o2 * (0.34f + 0.1f * h01f(ex, ey, 18)), -0.04f);
        // A point inside the stone. The direction from it to a triangle's centre points outward,
        // which is what _tri needs as its reference.
        eng::Vec3 olho = lugar + eng::Vec3(0.0f, 0.2f * s, 0.0f);
        const glm::mat3 rot = geometria::giro_y(giro);
        const eng::SurfaceArrays& arr = pedra->surface_arrays(0);
        const bool com_cor = arr.colors.size() == arr.positions.size();
        size_t n = arr.indices.empty() ? arr.positions.size() : arr.indices.size();
        auto idx = [&](size_t q) { return arr.indices.empty() ? q : size_t(arr.indices[q]); };
        auto cor = [&](size_t i) { return com_cor ? arr.colors[i] : eng::Color(0.4f, 0.4f, 0.4f); };
        for (size_t q = 0; q + 2 < n; q += 3) {
          size_t i0 = idx(q), i1 = idx(q + 1), i2 = idx(q + 2);
          eng::Vec3 p0 = escala * (rot * arr.positions[i0]) + lugar;
          eng::Vec3 p1 = escala * (rot * arr.positions[i1]) + lugar;
          eng::Vec3 p2 = escala * (rot * arr.positions[i2]) + lugar;
          eng::Vec3 ref = (p0 + p1 + p2) / 3.0f - olho;
          _tri(st, p0, p1, p2, ref, cor(i0), cor(i1), cor(i2));
        }
      }
    }
  }
  // With no tiles the mesh stays empty but is still a valid pointer.
  if (st.vertex_count() > 0) st.commit(res.mesh, material());
  res.topo = _topo_stats(enc, maior_subida);
  return res;
}

TopoEncosta RochaFacetada::_topo_stats(const Encosta& enc, float maior_subida_centro) {
  TopoEncosta t;
  t.cantos = int(enc.cantos.size());
  t.saliencia_max = maior_subida_centro;
  for (const auto& [ij, perfil] : enc.cantos) {
    const float h = perfil[0].y;
    const eng::Vec2i viz[4] = {{ij.x + 1, ij.y}, {ij.x, ij.y + 1}, {ij.x - 1, ij.y}, {ij.x, ij.y - 1}};
    float soma = 0.0f;
    int achados = 0;
    for (int k = 0; k < 4; ++k) {
      auto it = enc.cantos.find(viz[k]);
      if (it == enc.cantos.end()) continue;
      float h2 = it->second[0].y;
      ++achados;
      soma += h2;
      // Looking just east and south measures each pair of neighbouring corners once.
      if (k < 2) t.desnivel_max = std::max(t.desnivel_max, std::abs(h2 - h));
    }
    // Rim corners lack a neighbour and are left out. A corner at 3.0 whose neighbours average 2.6
    // rises 0.4 and counts as a peak.
    if (achados == 4) {
      float subida = h - soma / 4.0f;
      t.saliencia_max = std::max(t.saliencia_max, subida);
      if (subida > 0.3f) ++t.picos;
    }
  }
  return t;
}

// Keeps the tiles that belong to a mountain group of at least ENC_MIN_GRUPO, joined by sides. The
// search follows eh past the given set, so one tile at the edge of a six-tile mountain is kept,
// and it stops once enough tiles are found.
ConjuntoTiles RochaFacetada::separar_grupos(const ConjuntoTiles& tiles, const TesteMontanha& eh) {
  ConjuntoTiles marcados;
  for (const eng::Vec2i& p0 : tiles) {
    if (marcados.has(p0)) continue;
    std::vector<eng::Vec2i> achados{p0};
    std::unordered_set<eng::Vec2i, Vec2iHash> vistos{p0};
    std::deque<eng::Vec2i> fila{p0};
    while (!fila.empty() && int(achados.size()) < ENC_MIN_GRUPO) {
      eng::Vec2i cur = fila.front();
      fila.pop_front();
      for (const eng::Vec2i& o : LADOS) {
        eng::Vec2i n = cur + o;
        if (vistos.count(n) || !eh(n.x, n.y)) continue;
        vistos.insert(n);
        achados.push_back(n);
        fila.push_back(n);
      }
    }
    if (int(achados.size()) < ENC_MIN_GRUPO) continue;
    for (const eng::Vec2i& a : achados)
      if (tiles.has(a)) marcados.add(a);
  }
  // Marks spread to side neighbours until a full pass adds none. One pass is not enough, because a
  // tile marked late can qualify one already passed over.
  for (bool mudou = true; mudou;) {
    mudou = false;
    for (const eng::Vec2i& p : tiles) {
      if (marcados.has(p)) continue;
      for (const eng::Vec2i& o : LADOS)
        if (marcados.has(p + o)) {
          marcados.add(p);
          mudou = true;
          break;
        }
    }
  }
  // Keep the order of the set that was passed in.
  ConjuntoTiles res;
  for (const eng::Vec2i& p : tiles)
    if (marcados.has(p)) res.add(p);
  return res;
}

// Flood fills within the set alone, so tiles that touch diagonally count as separate groups, as do
// parts joined only through tiles outside it. An empty set gives 0.
int RochaFacetada::contar_grupos(const ConjuntoTiles& tiles) {
  std::unordered_set<eng::Vec2i, Vec2iHash> vistos;
  int grupos = 0;
  for (const eng::Vec2i& p0 : tiles) {
    if (!vistos.insert(p0).second) continue;
    ++grupos;
    std::deque<eng::Vec2i> fila{p0};
    while (!fila.empty()) {
      eng::Vec2i cur = fila.front();
      fila.pop_front();
      for (const eng::Vec2i& o : LADOS) {
        eng::Vec2i n = cur + o;
        if (tiles.has(n) && vistos.insert(n).second) fila.push_back(n);
      }
    }
  }
  return grupos;
}
