// The catalogue's figure side: monster bodies, held weapons and item pieces.
#include <algorithm>
#include <cmath>
#include <limits>

#include "src/scenery/modelos_glb.h"

// No glTF scene is read yet, so no monster, weapon or item has a model (see ativo).
bool ModelosGlb::tem_monstro(int64_t tipo) {
  (void)tipo;
  return false;
}

std::shared_ptr<eng::Mesh> ModelosGlb::malha_monstro(int64_t tipo) {
  (void)tipo;
  return nullptr;
}

float ModelosGlb::voo_monstro(int64_t tipo) {
  (void)tipo;
  return 0.0f;
}

std::shared_ptr<eng::Mesh> ModelosGlb::malha_arma(const std::string& nome, float comprimento) {
  (void)nome, (void)comprimento;
  return nullptr;
}

std::optional<ModelosGlb::PecaItem> ModelosGlb::peca_item(const std::string& nome) {
  (void)nome;
  return std::nullopt;
}

eng::Vec3 ModelosGlb::olhos_monstro(const eng::Mesh& m) {
  const eng::AABB box = m.get_aabb();
  const eng::Vec3 hi = box.end();
  const bool alto = box.size.y >= box.size.z;
  float soma_y = 0.0f, maior_z = -std::numeric_limits<float>::max();
  int n = 0;
  for (size_t s = 0; s < m.surface_count(); ++s) {
    for (const eng::Vec3& v : m.surface_arrays(s).positions) {
      const bool na_faixa = alto ? v.y >= hi.y - 0.2f * box.size.y : v.z >= hi.z - 0.15f * box.size.z;
      if (!na_faixa || std::abs(v.x) >= 0.2f * box.size.x) continue;
      soma_y += v.y;
      maior_z = std::max(maior_z, v.z);
      ++n;
    }
  }
  if (n == 0) return {0.0f, 0.85f * hi.y, hi.z};
  return {0.0f, soma_y / float(n), maior_z};
}
