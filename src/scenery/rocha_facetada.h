#pragma once
// Every piece of natural rock the map shows: the shared rock material, faceted rocks, massif
// blocks, the greedy cover of rock tiles by blocks, gravel heaps and the slope heightfield
// of large mountain groups. Static members only; every builder is deterministic and cached.
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/mesh.h"
#include "engine/render/standard_material.h"
#include "engine/render/surface_tool.h"
#include "src/scenery/conjunto_tiles.h"

// A block of the cover: corner `o` (smallest x and y), `w` tiles along x, `d` along y.
struct BlocoRocha {
  eng::Vec2i o;
  int w = 1;
  int d = 1;
  bool operator==(const BlocoRocha&) const = default;
};

// Mountain test on one floor, by global tile position.
using TesteMontanha = std::function<bool(int x, int y)>;

struct RetanguloTiles {
  eng::Vec2i pos;
  eng::Vec2i size;
};

struct TopoEncosta {
  int cantos = 0;
  float desnivel_max = 0.0f;
  float saliencia_max = 0.0f;
  int picos = 0;
};

struct ResultadoEncosta {
  std::shared_ptr<eng::ArrayMesh> mesh;
  std::map<eng::Vec2i, eng::Vec3, Vec2iMenor> borda;
  TopoEncosta topo;
  std::map<eng::Vec2i, float, Vec2iMenor> alturas;
};

class RochaFacetada {
 public:
  RochaFacetada() = delete;

  static constexpr eng::Color COR_MUSGO{0.36f, 0.45f, 0.28f};

  static constexpr float ENC_BORDA = 1.75f;
  static constexpr std::array<float, 5> ENC_RAMPA = {0.0f, 0.34f, 0.68f, 0.94f, 1.1f};
  static constexpr std::array<float, 4> ENC_FIADAS = {1.0f, 0.64f, 0.3f, 0.0f};
  static constexpr int ENC_DMAX = 4;
  static constexpr int ENC_MIN_GRUPO = 4;

  static std::shared_ptr<eng::StandardMaterial3D> material();
  static std::shared_ptr<eng::ArrayMesh> malha(int semente, eng::Vec3 tam, int cortes = 9,
                                               bool caverna = false);
  static std::shared_ptr<eng::ArrayMesh> macico(int semente, int w, int d, float alto,
                                                bool leve = false, bool caverna = false);
  static std::vector<BlocoRocha> cobrir(const ConjuntoTiles& tiles);
  static std::shared_ptr<eng::ArrayMesh> cascalho_pe(int semente, bool caverna = false);
  static std::shared_ptr<eng::ArrayMesh> cascalho(int semente);

  // Slope heightfield (rocha_facetada_encosta.cpp).
  static ResultadoEncosta encosta(const ConjuntoTiles& tiles, const TesteMontanha& eh,
                                  eng::Vec2i org, float y0, float teto,
                                  const RetanguloTiles& limite, bool caverna = false);
  static ConjuntoTiles separar_grupos(const ConjuntoTiles& tiles, const TesteMontanha& eh);
  static int contar_grupos(const ConjuntoTiles& tiles);

  // Green part above red by more than 0.01: the moss test.
  static bool eh_verde(const eng::Color& c) { return c.g - c.r > 0.01f; }

  class Encosta;

  // The constants that tell a single rock from a block piece.
  struct Receita;

 private:
  friend struct AcessoTeste;

  static std::shared_ptr<eng::ArrayMesh> _bloco(int semente, eng::Vec3 tam, int cortes,
                                                int radial, int aneis, bool paredao = false,
                                                bool caverna = false);
  static double _h01(int64_t x, int64_t y, int64_t s);
  static double _ruido(int64_t x, int64_t y, double escala, int64_t s);
  static void _tri(eng::SurfaceTool& st, eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 ref,
                   eng::Color ca, eng::Color cb, eng::Color cc);
  static eng::Color _cor_enc(eng::Vec3 p, float y0, bool parede = false);
  static TopoEncosta _topo_stats(const Encosta& enc, float maior_subida_centro);

  static std::shared_ptr<eng::ArrayMesh> _facetar(const std::string& chave, int semente,
                                                  eng::Vec3 tam, int cortes, int radial,
                                                  int aneis, const Receita& r, bool paredao,
                                                  bool caverna);
  // Appends the triangles of `peca`, turned by `giro` about the vertical and scaled, then
  // moved by `desloc`, keeping its colours.
  static void _anexar(eng::SurfaceTool& st, const eng::Mesh& peca, float giro,
                      eng::Vec3 escala, eng::Vec3 desloc);
  static std::shared_ptr<eng::ArrayMesh> _fechar(const std::string& chave, eng::SurfaceTool& st);

  static std::shared_ptr<eng::StandardMaterial3D> _mat;
  static std::unordered_map<std::string, std::shared_ptr<eng::ArrayMesh>> _cache;
};

// The working object of one slope call: memoised mountain test, depths, raw corner heights
// and corner profiles (top, upper course, lower course, foot).
class RochaFacetada::Encosta {
 public:
  using Perfil = std::array<eng::Vec3, 4>;

  Encosta(TesteMontanha teste, eng::Vec2i origem, float chao, float limite_alto)
      : eh(std::move(teste)), org(origem), y0(chao), teto(limite_alto) {}

  bool m(int x, int y);
  int d(int x, int y);
  float bruta(int i, int j);
  const Perfil& canto(int i, int j);
  // Heights above teto - 0.45 bend toward the ceiling and never reach it.
  float teto_suave(float h) const {
    const float k = teto - 0.45f;
    return h > k ? k + 0.45f * (1.0f - std::exp(-(h - k) / 0.45f)) : h;
  }
  // World point of a grid position at a height above the floor.
  eng::Vec3 mundo(eng::Vec2 grade, float h) const {
    return {grade.x - float(org.x), y0 + h, grade.y - float(org.y)};
  }

  TesteMontanha eh;
  eng::Vec2i org;
  float y0;
  float teto;
  std::unordered_map<eng::Vec2i, bool, Vec2iHash> mont;
  std::unordered_map<eng::Vec2i, int, Vec2iHash> prof;
  std::unordered_map<eng::Vec2i, float, Vec2iHash> brutas;
  std::unordered_map<eng::Vec2i, Perfil, Vec2iHash> cantos;
};
