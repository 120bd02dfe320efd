#pragma once
// Geometry of one generated model: vertex-coloured primitives, each bound whole to one bone,
// with texture coordinates from a cylinder projection for the textured bodies.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace modelos {

struct Vertice {
  glm::vec3 pos;
  glm::vec3 normal;
  glm::vec4 cor;  // linear
  glm::vec2 uv{0.0f};
  int osso = 0;
};

class MalhaGerada {
 public:
  // Colours are given in sRGB and stored linear, as glTF wants them.
  void caixa(const glm::vec3& centro, const glm::vec3& meia, const glm::vec3& cor_srgb, int osso = 0,
             const glm::mat3& giro = glm::mat3(1.0f));
  // A tapered tube from a to b with caps; a radius of 0 makes a point (a cone).
  void tronco(const glm::vec3& a, const glm::vec3& b, float raio_a, float raio_b, int lados, const glm::vec3& cor_srgb,
              int osso = 0);
  void elipsoide(const glm::vec3& centro, const glm::vec3& raios, int segmentos, int aneis, const glm::vec3& cor_srgb,
                 int osso = 0);
  // Every vertex (and normal) of the primitives added since `desde` through m.
  void transformar(size_t desde, const glm::mat4& m);
  // Changes every vertex added since `desde` (normals are kept).
  void deformar(size_t desde, const std::function<void(Vertice&)>& fn);
  size_t vertices() const { return v_.size(); }
  size_t triangulos() const { return i_.size() / 3; }
  const std::vector<Vertice>& lista() const { return v_; }
  const std::vector<uint32_t>& indices() const { return i_; }
  // Cylinder projection about the vertical axis, for a texture wrapped round the body.
  void projetar_uv();
  void min_max(glm::vec3& mn, glm::vec3& mx) const;

 private:
  uint32_t ponto(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c, int osso);
  std::vector<Vertice> v_;
  std::vector<uint32_t> i_;
};

glm::vec4 linear(const glm::vec3& srgb);

}  // namespace modelos
