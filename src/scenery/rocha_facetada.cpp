/*
 * Builds rock meshes by wobbling a low-resolution sphere, cutting it flat against random planes,
 * stretching it to size and tinting each vertex; massifs and gravel heaps merge several such
 * stones into one surface. Mesh builders try a text key in the shared cache first, and on a miss
 * they end in one closing step that makes normals, attaches the common material and stores the
 * mesh. Generators are seeded from the arguments, so the order of draws is part of the result: an
 * added or moved draw reshapes existing rocks. The tile cover is separate and plans where blocks
 * go.
 */
#include "src/scenery/rocha_facetada.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/primitive_mesh.h"
#include "src/models/geometria.h"
#include "src/scenery/hash_mundo.h"

std::shared_ptr<eng::StandardMaterial3D> RochaFacetada::_mat;
std::unordered_map<std::string, std::shared_ptr<eng::ArrayMesh>> RochaFacetada::_cache;

// The constants that tell a single rock from a block piece.
struct RochaFacetada::Receita {
  // A is the wobble strength and fx, fz its frequencies; yl to yh bounds the vertical part of a
  // cutting normal before normalising; the o pairs bound plane offsets and the t pair the top cut.
  // F widens the foot, fs, fw and aw shape the colour bands, E ends the foot shading, and Mh, Mp,
  // Mb are moss height, chance and strength.
  float A, fx, fz;
  float yl, yh;
  float ol, oh, ol_paredao, oh_paredao;
  float tl, th;
  float F;
  float fs, fw, aw;
  float E;
  float Mh, Mp, Mb;
};

namespace {

using geometria::giro_y;
using geometria::lerp;
using geometria::smoothstep;
using geometria::TAU;

const RochaFacetada::Receita& receita_malha() {
  // Values match fields by position, so inserting or moving a field in the struct shifts both
  // tables.
  static const RochaFacetada::Receita r{0.1f,  7.0f, 5.0f,  -0.35f, 0.9f, 0.26f, 0.42f,
                                        0.26f, 0.42f, 0.3f,  0.44f,  0.12f, 9.0f, 2.0f,
                                        0.6f,  0.28f, 0.92f, 0.5f,   0.35f};
  return r;
}
const RochaFacetada::Receita& receita_bloco() {
  static const RochaFacetada::Receita r{0.12f, 9.0f,  7.0f,  -0.3f, 0.8f, 0.3f, 0.44f,
                                        0.38f, 0.47f, 0.34f, 0.46f, 0.14f, 7.0f, 1.4f,
                                        0.8f,  0.22f, 0.9f,  0.55f, 0.4f};
  return r;
}
}  // namespace

std::shared_ptr<eng::StandardMaterial3D> RochaFacetada::material() {
  if (_mat) return _mat;
  _mat = std::make_shared<eng::StandardMaterial3D>();
  _mat->vertex_color_use_as_albedo = true;
  _mat->vertex_color_is_srgb = true;
  _mat->albedo = eng::Color(1, 1, 1, 1);
  _mat->roughness = 0.92f;
  _mat->metallic = 0.0f;
  _mat->rim_enabled = true;
  _mat->rim = 0.12f;
  _mat->rim_tint = 0.4f;
  return _mat;
}

std::shared_ptr<eng::ArrayMesh> RochaFacetada::_fechar(const std::string& chave,
                                                       eng::SurfaceTool& st) {
  st.generate_normals();
  auto mesh = st.commit(nullptr, material());
  _cache[chave] = mesh;
  return mesh;
}

std::shared_ptr<eng::ArrayMesh> RochaFacetada::malha(int semente, eng::Vec3 tam, int cortes,
                                                     bool caverna) {
  // Sizes enter with four decimals, so 0.50001 and 0.50002 share whichever mesh was built first.
  // Sphere resolution is fixed here and left out; _bloco varies it and must include it.
  std::string chave = eng::format("malha:%d:%.4f:%.4f:%.4f:%d:%d", semente, tam.x, tam.y, tam.z,
                                  cortes, int(caverna));
  return _facetar(chave, semente, tam, cortes, 10, 6, receita_malha(), false, caverna);
}

std::shared_ptr<eng::ArrayMesh> RochaFacetada::_bloco(int semente, eng::Vec3 tam, int cortes,
                                                      int radial, int aneis, bool paredao,
                                                      bool caverna) {
  std::string chave = eng::format("bloco:%d:%.4f:%.4f:%.4f:%d:%d:%d:%d:%d", semente, tam.x, tam.y,
                                  tam.z, cortes, radial, aneis, int(paredao), int(caverna));
  return _facetar(chave, semente, tam, cortes, radial, aneis, receita_bloco(), paredao, caverna);
}

std::shared_ptr<eng::ArrayMesh> RochaFacetada::_facetar(const std::string& chave, int semente,
                                                        eng::Vec3 tam, int cortes, int radial,
                                                        int aneis, const Receita& r,
                                                        bool paredao, bool caverna) {
  if (auto it = _cache.find(chave); it != _cache.end()) return it->second;
  eng::SphereMesh esfera(0.5f, radial, aneis);
  const eng::SurfaceArrays& arr = esfera.surface_arrays(0);

  eng::Pcg32 rng{uint64_t(int64_t(semente))};
  struct Plano {
    eng::Vec3 n;
    float offset;
  };
  std::vector<Plano> planos;
  for (int k = 0; k < cortes; ++k) {
    float x = float(rng.randf_range(-1.0, 1.0));
    float y = float(rng.randf_range(r.yl, r.yh));
    float z = float(rng.randf_range(-1.0, 1.0));
    float off = paredao ? float(rng.randf_range(r.ol_paredao, r.oh_paredao))
                        : float(rng.randf_range(r.ol, r.oh));
    planos.push_back({glm::normalize(eng::Vec3(x, y, z)), off});
  }
  // The horizontal cut comes last, so no later plane can change the height it sets. In the block
  // recipe a cut at 0.4 leaves the top at 0.4 + 0.5 = 0.9 of tam.y, which is the moss threshold
  // Mh; lower cuts yield no moss.
  planos.push_back({eng::Vec3(0, 1, 0), float(rng.randf_range(r.tl, r.th))});

  const float sd = float(semente);
  std::vector<eng::Vec3> pontos;
  pontos.reserve(arr.positions.size());
  for (eng::Vec3 v : arr.positions) {
    // The wobble depends on position and seed alone, so sphere vertices that share a place stay
    // together and the seam remains closed.
    v *= 1.0f + r.A * std::sin(r.fx * v.x + sd) * std::cos(r.fz * v.z - 0.7f * sd);
    float raio = std::sqrt(v.x * v.x + v.z * v.z);
    // Wall blocks have their lower half drawn nine tenths of the way to a radius of 0.43 to 0.5:
    // radius 0.2 with target 0.465 becomes 0.02 + 0.4185 = 0.4385. The radius test keeps the pole
    // out of the division.
    if (paredao && v.y < 0.0f && raio > 0.01f) {
      float alvo = 0.5f * (0.93f + 0.07f * std::sin(3.0f * std::atan2(v.z, v.x) + sd));
      float k = lerp(1.0f, alvo / raio, 0.9f);
      v.x *= k;
      v.z *= k;
    }
    // Normals are unit length, so dist is a true distance. Vertices outside a plane drop onto it
    // and become coplanar, which forms a facet.
    for (const Plano& p : planos) {
      float dist = glm::dot(p.n, v) - p.offset;
      if (dist > 0.0f) v -= p.n * dist;
    }
    // Wobble can carry a vertex below -0.5, so the clamp flattens the base. Height then starts at
    // 0, and the foot is widest there: 1.14 times for F = 0.14.
    v.y = std::max(v.y, -0.5f);
    float y01 = std::clamp(v.y + 0.5f, 0.0f, 1.0f);
    float flare = 1.0f + (1.0f - y01) * r.F;
    pontos.push_back({v.x * tam.x * flare, y01 * tam.y, v.z * tam.z * flare});
  }

  float fase = float(rng.randf()) * TAU;
  eng::SurfaceTool st;
  st.begin();
  size_t n = arr.indices.empty() ? pontos.size() : arr.indices.size();
  for (size_t k = 0; k < n; ++k) {
    const eng::Vec3& p = pontos[arr.indices.empty() ? k : size_t(arr.indices[k])];
    float y01 = std::clamp(p.y / std::max(tam.y, 0.01f), 0.0f, 1.0f);
    float s = 0.5f + 0.5f * std::sin(p.y * r.fs + fase + std::sin(p.x * r.fw) * r.aw);
    float g = lerp(0.34f, 0.56f, 0.55f * s + 0.45f * y01);
    g *= lerp(0.62f, 1.0f, smoothstep(0.0f, r.E, y01));
    eng::Color cor(1.04f * g, 0.99f * g, 0.93f * g);
    if (y01 > r.Mh) {
      float sorte = float(rng.randf());
      if (sorte < r.Mp && !caverna) cor = cor.lerp(COR_MUSGO, r.Mb);
    }
    st.set_color(cor);
    st.add_vertex(p);
  }
  return _fechar(chave, st);
}

void RochaFacetada::_anexar(eng::SurfaceTool& st, const eng::Mesh& peca, float giro,
                            eng::Vec3 escala, eng::Vec3 desloc) {
  glm::mat3 rot = giro_y(giro);
  for (size_t s = 0; s < peca.surface_count(); ++s) {
    const eng::SurfaceArrays& a = peca.surface_arrays(s);
    bool com_cor = a.colors.size() == a.positions.size();
    size_t n = a.indices.empty() ? a.positions.size() : a.indices.size();
    for (size_t k = 0; k < n; ++k) {
      size_t i = a.indices.empty() ? k : size_t(a.indices[k]);
      st.set_color(com_cor ? a.colors[i] : eng::Color(0.4f, 0.4f, 0.4f));
      // Rotation precedes scaling, so an uneven escala stretches along the target's axes. The
      // piece's normals are not carried over; _fechar makes new ones.
      st.add_vertex(escala * (rot * a.positions[i]) + desloc);
    }
  }
}

std::shared_ptr<eng::ArrayMesh> RochaFacetada::macico(int semente, int w, int d, float alto,
                                                      bool leve, bool caverna) {
  std::string chave =
      eng::format("macico:%d:%d:%d:%.4f:%d:%d", semente, w, d, alto, int(leve), int(caverna));
  if (auto it = _cache.find(chave); it != _cache.end()) return it->second;
  // alto, leve and caverna stay out of the seed, so a coarse or cave variant keeps the same
  // layout. The footprint counts: 2 by 1 adds 63, 1 by 2 adds 33.
  eng::Pcg32 rng(uint64_t(int64_t(semente) * 7919 + int64_t(w) * 31 + d));
  const bool grande = w * d >= 4;

  eng::SurfaceTool st;
  st.begin();
  const float hw = 0.5f * float(w), hd = 0.5f * float(d);
  const eng::Vec3 a(-hw, 0.02f, -hd), b(hw, 0.02f, -hd), c(hw, 0.02f, hd), e(-hw, 0.02f, hd);
  st.set_color(eng::Color(0.3f, 0.28f, 0.25f));
  for (const eng::Vec3& p : {a, c, b, a, e, c}) st.add_vertex(p);

  struct Peca {
    eng::Vec3 tam, desloc;
    int cortes;
    bool fina;
  };
  std::vector<Peca> pecas;
  {
    float dx = float(rng.randf_range(-0.08, 0.08));
    float dz = float(rng.randf_range(-0.08, 0.08));
    pecas.push_back({{1.12f * w, alto, 1.12f * d}, {dx, -0.1f, dz}, grande ? 13 : 10, grande});
  }
  // Footprints of one or three tiles get no side rocks. The others stand 0.55 to 0.8 of the way
  // from the centre to the nearer edge.
  const int satelites = grande ? 2 : (w * d == 2 ? 1 : 0);
  const float menor = float(std::min(w, d));
  for (int k = 0; k < satelites; ++k) {
    float ang = float(rng.randf()) * TAU;
    float raio = 0.5f * menor * float(rng.randf_range(0.55, 0.8));
    float s = menor * float(rng.randf_range(0.42, 0.6));
    float sx = s * float(rng.randf_range(0.9, 1.3));
    float sy = alto * float(rng.randf_range(0.42, 0.66));
    pecas.push_back({{sx, sy, s}, {std::cos(ang) * raio, -0.06f, std::sin(ang) * raio}, 8, false});
  }
  if (grande) {
    float sy = alto * float(rng.randf_range(1.0, 1.12));
    float dx = float(rng.randf_range(-0.3, 0.3)) * 0.4f * w;
    float dz = float(rng.randf_range(-0.3, 0.3)) * 0.4f * d;
    pecas.push_back({{0.6f * w, sy, 0.55f * d}, {dx, -0.08f, dz}, 9, false});
  }

  const eng::Vec2i fina = leve ? eng::Vec2i(9, 5) : eng::Vec2i(12, 7);
  const eng::Vec2i simples = leve ? eng::Vec2i(7, 4) : eng::Vec2i(9, 5);
  for (size_t i = 0; i < pecas.size(); ++i) {
    const Peca& p = pecas[i];
    eng::Vec2i res = p.fina ? fina : simples;
    // The index term gives pieces of one massif different seeds. _bloco runs its own generator, so
    // a cache hit or miss does not affect the giro drawn next.
    auto bloco = _bloco(semente * 13 + int(i) * 101 + w * 7 + d, p.tam, p.cortes, res.x, res.y,
                        true, caverna);
    float giro = float(rng.randf_range(-0.5, 0.5));
    _anexar(st, *bloco, giro, eng::Vec3(1.0f), p.desloc);
  }
  return _fechar(chave, st);
}

// Walks the tiles in sorted order and gives each free one the first size that fits with that tile
// as corner. Sorting makes the result independent of the set's iteration order.
std::vector<BlocoRocha> RochaFacetada::cobrir(const ConjuntoTiles& tiles) {
  std::vector<eng::Vec2i> ordem(tiles.begin(), tiles.end());
  std::sort(ordem.begin(), ordem.end(), Vec2iMenor());
  std::unordered_set<eng::Vec2i, Vec2iHash> usados;
  auto cabe = [&](eng::Vec2i p, int w, int d) {
    for (int j = 0; j < d; ++j)
      for (int i = 0; i < w; ++i) {
        eng::Vec2i t(p.x + i, p.y + j);
        if (!tiles.has(t) || usados.count(t)) return false;
      }
    return true;
  };
  // The 1 by 1 entry must close each list: it fits on any free tile, so no tile is left uncovered.
  static const std::vector<eng::Vec2i> ORDEM_5 = {{2, 2}, {3, 3}, {1, 2}, {2, 1}, {1, 1}};
  static const std::vector<eng::Vec2i> ORDEM_7 = {{2, 1}, {1, 2}, {2, 2}, {1, 1}};
  static const std::vector<eng::Vec2i> ORDEM = {{3, 3}, {2, 2}, {2, 1}, {1, 2}, {1, 1}};
  std::vector<BlocoRocha> blocos;
  for (const eng::Vec2i& p : ordem) {
    if (usados.count(p)) continue;
    uint64_t h = hash_mundo::espacial(p.x, p.y);
    // The list follows from the tile position alone, so it repeats between calls. Five is tested
    // before seven: h = 35 takes ORDEM_5, h = 14 takes ORDEM_7, h = 8 takes ORDEM.
    const auto& tamanhos = h % 5 == 0 ? ORDEM_5 : (h % 7 == 0 ? ORDEM_7 : ORDEM);
    for (const eng::Vec2i& t : tamanhos) {
      if (!cabe(p, t.x, t.y)) continue;
      for (int j = 0; j < t.y; ++j)
        for (int i = 0; i < t.x; ++i) usados.insert({p.x + i, p.y + j});
      blocos.push_back({p, t.x, t.y});
      break;
    }
  }
  return blocos;
}

std::shared_ptr<eng::ArrayMesh> RochaFacetada::cascalho_pe(int semente, bool caverna) {
  std::string chave = eng::format("cascalho_pe:%d:%d", semente, int(caverna));
  if (auto it = _cache.find(chave); it != _cache.end()) return it->second;
  eng::Pcg32 rng{uint64_t(int64_t(semente))};
  int n = int(rng.randi_range(5, 7));
  eng::SurfaceTool st;
  st.begin();
  for (int k = 0; k < n; ++k) {
    float t = float(rng.randf());
    // One draw sets size and place, so stones shrink away from the -z edge: t = 0 gives 0.3 at z =
    // -0.5, t = 1 gives 0.09 at z = 0.2.
    float s = lerp(0.3f, 0.09f, t);
    float sx = s * float(rng.randf_range(0.9, 1.4));
    float sy = s * float(rng.randf_range(0.5, 0.8));
    auto pedra = _bloco(semente * 31 + k, {sx, sy, s}, 5, 6, 3, false, caverna);
    float dx = float(rng.randf_range(-0.45, 0.45));
    eng::Vec3 desloc(dx, -0.02f, lerp(-0.5f, 0.2f, t));
    float giro = float(rng.randf()) * TAU;
    _anexar(st, *pedra, giro, eng::Vec3(1.0f), desloc);
  }
  return _fechar(chave, st);
}

std::shared_ptr<eng::ArrayMesh> RochaFacetada::cascalho(int semente) {
  std::string chave = eng::format("cascalho:%d", semente);
  if (auto it = _cache.find(chave); it != _cache.end()) return it->second;
  eng::Pcg32 rng{uint64_t(int64_t(semente))};
  int n = int(rng.randi_range(4, 6));
  eng::SurfaceTool st;
  st.begin();
  for (int k = 0; k < n; ++k) {
    float sx = float(rng.randf_range(0.1, 0.22));
    float sy = float(rng.randf_range(0.06, 0.14));
    float sz = float(rng.randf_range(0.1, 0.2));
    // caverna keeps its default of false here, so pebbles may carry moss.
    auto seixo = malha(semente * 31 + k, {sx, sy, sz}, 6);
    float dx = float(rng.randf_range(-0.4, 0.4));
    float dz = float(rng.randf_range(-0.4, 0.4));
    float giro = float(rng.randf()) * TAU;
    _anexar(st, *seixo, giro, eng::Vec3(1.0f), {dx, -0.01f, dz});
  }
  return _fechar(chave, st);
}
