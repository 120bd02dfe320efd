/*
 * Appends primitives to one shared vertex list and one index list. Each primitive notes the
 * current vertex count as its base, adds its points through ponto and then writes triangles
 * relative to that base, wound counter-clockwise seen from outside. Callers that want to move or
 * bend a part take vertices() before adding it and pass that mark to transformar or deformar.
 * projetar_uv measures the whole mesh, so it belongs after the last change of shape.
 */
#include "tools/models/malha_gerada.h"

#include <cmath>

namespace modelos {

namespace {
constexpr float PI = 3.14159265358979f;

// The standard sRGB curve, with its straight part near black: 0.5 becomes about 0.214.
float canal_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Any two unit vectors at right angles to d.
void base_de(const glm::vec3& d, glm::vec3& u, glm::vec3& w) {
  // A nearly vertical d would make the cross product with Y vanish, so X takes over from 0.9 up. d
  // must have unit length for w to have it too.
  glm::vec3 ref = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  u = glm::normalize(glm::cross(ref, d));
  w = glm::cross(d, u);
}
}  // namespace

glm::vec4 linear(const glm::vec3& s) { return {canal_linear(s.r), canal_linear(s.g), canal_linear(s.b), 1.0f}; }

uint32_t MalhaGerada::ponto(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c, int osso) {
  v_.push_back({p, n, c, glm::vec2(0.0f), osso});
  return uint32_t(v_.size() - 1);
}

// Adds 24 vertices, four per face, because each face needs its own flat normal at the shared
// corners.
void MalhaGerada::caixa(const glm::vec3& centro, const glm::vec3& meia, const glm::vec3& cor, int osso,
                        const glm::mat3& giro) {
  glm::vec4 c = linear(cor);
  for (int eixo = 0; eixo < 3; ++eixo)
    for (int lado = -1; lado <= 1; lado += 2) {
      glm::vec3 n(0.0f);
      n[eixo] = float(lado);
      glm::vec3 u(0.0f), w(0.0f);
      u[(eixo + 1) % 3] = 1.0f;
      w[(eixo + 2) % 3] = 1.0f;
      // Swapping the two axes on the negative side keeps u x w equal to n, and with it the outward
      // winding.
      if (lado < 0) std::swap(u, w);
      uint32_t b = uint32_t(v_.size());
      const float cantos[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto& k : cantos) {
        glm::vec3 local = (n + u * k[0] + w * k[1]) * meia;
        ponto(centro + giro * local, glm::normalize(giro * n), c, osso);
      }
      i_.insert(i_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
}

void MalhaGerada::tronco(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int lados, const glm::vec3& cor,
                         int osso) {
  glm::vec4 c = linear(cor);
  glm::vec3 d = b - a;
  float comp = glm::length(d);
  // Ends that coincide give no direction, so nothing is added.
  if (comp < 1e-6f) return;
  d /= comp;
  glm::vec3 u, w;
  base_de(d, u, w);
  // Side normals lean by the taper so the shading follows the cone.
  float incl = (ra - rb) / comp;
  uint32_t base = uint32_t(v_.size());
  // The first column is repeated at the end; i % lados gives it exactly the same angle, so the
  // seam closes without a gap.
  for (int i = 0; i <= lados; ++i) {
    float t = 2.0f * PI * float(i % lados) / float(lados);
    glm::vec3 r = u * std::cos(t) + w * std::sin(t);
    glm::vec3 n = glm::normalize(r + d * incl);
    ponto(a + r * ra, n, c, osso);
    ponto(b + r * rb, n, c, osso);
  }
  for (int i = 0; i < lados; ++i) {
    uint32_t k = base + uint32_t(i * 2);
    i_.insert(i_.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
  }
  for (int ponta = 0; ponta < 2; ++ponta) {
    float r = ponta ? rb : ra;
    // A pointed end needs no cap.
    if (r <= 0.0f) continue;
    glm::vec3 centro = ponta ? b : a, n = ponta ? d : -d;
    uint32_t m = ponto(centro, n, c, osso);
    for (int i = 0; i < lados; ++i) {
      float t = 2.0f * PI * float(i) / float(lados);
      ponto(centro + (u * std::cos(t) + w * std::sin(t)) * r, n, c, osso);
    }
    for (int i = 0; i < lados; ++i) {
      uint32_t p0 = m + 1 + uint32_t(i), p1 = m + 1 + uint32_t((i + 1) % lados);
      if (ponta) i_.insert(i_.end(), {m, p0, p1});
      else i_.insert(i_.end(), {m, p1, p0});
    }
  }
}

// Adds (seg + 1) * (aneis + 1) vertices, from the top pole down: 9 by 6 gives 70, a count that the
// double rocks in pecas_estaticas.cpp rely on.
void MalhaGerada::elipsoide(const glm::vec3& centro, const glm::vec3& raios, int seg, int aneis, const glm::vec3& cor,
                            int osso) {
  glm::vec4 c = linear(cor);
  uint32_t base = uint32_t(v_.size());
  for (int a = 0; a <= aneis; ++a) {
    float phi = PI * float(a) / float(aneis);
    for (int s = 0; s <= seg; ++s) {
      float th = 2.0f * PI * float(s % seg) / float(seg);
      glm::vec3 e(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
      // Dividing by the radii gives the true ellipsoid normal, so no radius may be 0.
      ponto(centro + e * raios, glm::normalize(e / raios), c, osso);
    }
  }
  uint32_t linha = uint32_t(seg + 1);
  for (int a = 0; a < aneis; ++a)
    for (int s = 0; s < seg; ++s) {
      uint32_t k = base + uint32_t(a) * linha + uint32_t(s);
      // In the rows at the poles one triangle of each quad has two equal corners and is left out.
      if (a > 0) i_.insert(i_.end(), {k, k + linha, k + 1});
      if (a < aneis - 1) i_.insert(i_.end(), {k + 1, k + linha, k + linha + 1});
    }
}

void MalhaGerada::transformar(size_t desde, const glm::mat4& m) {
  // The inverse transpose keeps normals at right angles to the surface under uneven scaling; m
  // must be invertible.
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
  for (size_t i = desde; i < v_.size(); ++i) {
    v_[i].pos = glm::vec3(m * glm::vec4(v_[i].pos, 1.0f));
    v_[i].normal = glm::normalize(n * v_[i].normal);
  }
}

void MalhaGerada::deformar(size_t desde, const std::function<void(Vertice&)>& fn) {
  // Seams hold several vertices at one position, so fn must move equal positions equally or the
  // surface opens.
  for (size_t i = desde; i < v_.size(); ++i) fn(v_[i]);
}

void MalhaGerada::projetar_uv() {
  glm::vec3 mn, mx;
  min_max(mn, mx);
  float alt = std::max(mx.y - mn.y, 1e-3f);
  glm::vec3 meio = (mn + mx) * 0.5f;
  for (Vertice& v : v_) {
    glm::vec3 p = v.pos - meio;
    // The front (+z) gets u = 0.5 and the +x side 0.75, with the seam at the back; v runs from 0
    // at the top to 1 at the bottom.
    v.uv = {0.5f + std::atan2(p.x, p.z) / (2.0f * PI), 1.0f - (v.pos.y - mn.y) / alt};
  }
}

void MalhaGerada::min_max(glm::vec3& mn, glm::vec3& mx) const {
  // An empty mesh leaves mn above mx.
  mn = glm::vec3(1e9f);
  mx = glm::vec3(-1e9f);
  for (const Vertice& v : v_) {
    mn = glm::min(mn, v.pos);
    mx = glm::max(mx, v.pos);
  }
}

}  // namespace modelos
