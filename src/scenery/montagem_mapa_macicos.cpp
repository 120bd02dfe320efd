// Mountain massifs of one chunk: large rock groups become one slope mesh, the rest massif
// blocks drawn per variant, gravel heaps along the mountains' foot, and the rock heights.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "src/models/geometria.h"
#include "src/scenery/balde_ordenado.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/hash_mundo.h"
#include "src/scenery/montagem_mapa.h"

namespace {

using eng::Transform3D;
using eng::Vec3;

using geometria::giro_y;

glm::mat3 escala(Vec3 s) { return glm::mat3(glm::scale(glm::mat4(1.0f), s)); }

}  // namespace

std::string MontagemMapa::_sufixo_variante(bool caverna) const {
  // An underground chunk on the phone profile gets ":caverna:leve"; a surface chunk on the other
  // profile gets an empty suffix.
  return std::string(caverna ? ":caverna" : "") + (_d.mapa.perfil.celular ? ":leve" : "");
}

// Splits the rock tiles into large groups, drawn as one slope mesh, and the rest, covered by
// blocks. Both paths write their tile heights into the same table, and gravel is laid last.
void MontagemMapa::_montar_macicos(eng::Node* chunk_node, const ChunkKey& ck,
                                   const ConjuntoTiles& rochas_todas,
                                   const std::vector<eng::Vec2i>& encostas) {
  const int z = ck.z;
  const bool caverna = MapaVesk::subterraneo(z);
  const bool celular = _d.mapa.perfil.celular;
  // Asks the map by tile coordinates instead of looking in rochas_todas, because the ring and
  // neighbour tests below step outside the chunk's own tiles.
  const TesteMontanha eh = [&](int x, int y) { return _d._eh_montanha(x, y, z); };

  const ConjuntoTiles grandes = RochaFacetada::separar_grupos(rochas_todas, eh);
  ConjuntoTiles pequenas;
  for (const eng::Vec2i& t : rochas_todas) {
    if (!grandes.has(t)) pequenas.add(t);
  }

  // A rebuilt chunk starts from empty records. The border and top are written again only if there
  // is a large group, so without the erasures old values would outlive it.
  auto& alturas = _d._altura_rocha_ck[ck];
  alturas.clear();
  encosta_borda.erase(ck);
  encosta_topo.erase(ck);
  int cascas = 0;
  if (!grandes.empty()) {
    const float y0 = float(MapaVesk::REF_FLOOR - z) * float(MapaVesk::FLOOR_HEIGHT);
    const RetanguloTiles limite{{ck.cx * MapaVesk::CHUNK_SIZE, ck.cy * MapaVesk::CHUNK_SIZE},
                                {MapaVesk::CHUNK_SIZE, MapaVesk::CHUNK_SIZE}};
    ResultadoEncosta enc = RochaFacetada::encosta(grandes, eh, {MapaVesk::ORIGIN_X, MapaVesk::ORIGIN_Y},
                                                  y0, caverna ? 2.5f : 3.7f, limite, caverna);
    auto* no = chunk_node->make_child<eng::MeshInstance3D>("Encosta", enc.mesh);
    no->material_override = _d.material_rocha();
    for (const auto& [t, h] : enc.alturas) alturas[t] = h;
    encosta_borda[ck] = std::move(enc.borda);
    encosta_topo[ck] = enc.topo;
    cascas = RochaFacetada::contar_grupos(grandes);
  }

  const std::vector<BlocoRocha> blocos = RochaFacetada::cobrir(pequenas);
  // Each large group counts as one piece next to the blocks.
  macico_stats[ck] = {int(rochas_todas.size()), int(blocos.size()) + cascas};
  encosta_stats[ck] = {int(grandes.size()), cascas, grandes.empty() ? 0 : 1};

  BaldeOrdenado<Transform3D> var;
  // Per variant key: its size and seed variant, and each block with its height factor.
  struct Variante {
    int w = 1, d = 1, v = 0;
    std::vector<std::pair<BlocoRocha, float>> blocos;
  };
  // Shares its keys with var: var holds the transforms to draw, info what is needed to build the
  // mesh and record the heights.
  std::map<std::string, Variante> info;
  for (const BlocoRocha& bl : blocos) {
    const uint64_t h = hash_mundo::espacial(bl.o.x, bl.o.y);
    int anel = 0, montanhas = 0;
    for (int y = bl.o.y - 1; y <= bl.o.y + bl.d; ++y) {
      for (int x = bl.o.x - 1; x <= bl.o.x + bl.w; ++x) {
        // Keeps only the one-tile ring around the block. A block of 2 by 1 scans 4 by 3 tiles and
        // counts 10, so anel is never zero in the division below.
        const bool borda = x == bl.o.x - 1 || x == bl.o.x + bl.w || y == bl.o.y - 1 || y == bl.o.y + bl.d;
        if (!borda) continue;
        ++anel;
        montanhas += eh(x, y) ? 1 : 0;
      }
    }
    const float f = float(montanhas) / float(anel);
    // The more mountain around a block, the taller it stands: the base goes from 0.72 with none to
    // 1.42 when fully enclosed. A quarter of the ring gives 0.72 + 0.7 * 0.125 = 0.8075, and the
    // hash then varies it by up to 8 percent either way.
    float hy = (0.72f + (1.42f - 0.72f) * std::pow(f, 1.5f)) * (0.92f + float(h % 17) * 0.01f);
    if (caverna) hy = std::min(hy, 1.12f);
    // Square blocks may take any quarter turn, with up to 8 degrees of jitter. Oblong ones take
    // only half turns, with up to 4 degrees, because a quarter turn would lay them across their
    // tiles.
    const float graus = bl.w == bl.d ? float((h >> 6) % 4) * 90.0f + float((h >> 9) % 17) - 8.0f
                                     : float((h >> 6) % 2) * 180.0f + float((h >> 9) % 9) - 4.0f;
    const float sxz = 0.97f + float((h >> 12) % 9) * 0.01f;
    // Moves from the first tile to the middle of the block: 3 wide and 2 deep shifts by 1.0 and
    // 0.5.
    const Vec3 pos = MapaVesk::grid_to_world(bl.o.x, bl.o.y, z) +
                     Vec3(float(bl.w - 1) / 2.0f, 0.0f, float(bl.d - 1) / 2.0f);
    const int v = int((h >> 3) % 3);
    const std::string chave = eng::format("%d:%d:%d", bl.w, bl.d, v);
    var.add(chave, Transform3D(giro_y(glm::radians(graus)) * escala({sxz, hy, sxz}), pos));
    Variante& iv = info[chave];
    iv.w = bl.w;
    iv.d = bl.d;
    iv.v = v;
    iv.blocos.push_back({bl, hy});
  }
  for (const std::string& chave : var.ordem) {
    const Variante& iv = info[chave];
    auto mesh = RochaFacetada::macico(7001 + 13 * iv.v, iv.w, iv.d, 0.98f * float(MapaVesk::FLOOR_HEIGHT),
                                      celular, caverna);
    const float topo = mesh->get_aabb().end().y;
    _d._mesh_cache["macico:" + chave + _sufixo_variante(caverna)] = mesh;
    std::string nome = "Macico_" + chave;
    std::replace(nome.begin(), nome.end(), ':', '_');
    auto* mm = _multi(chunk_node, nome, mesh, var[chave]);
    mm->material_override = _d.material_rocha();
    for (const auto& [bl, hy] : iv.blocos) {
      for (int y = bl.o.y; y < bl.o.y + bl.d; ++y) {
        // The mesh top times the block's vertical factor is its drawn height, and the turn about
        // the vertical axis does not change it. Every tile of the block gets the same value.
        for (int x = bl.o.x; x < bl.o.x + bl.w; ++x) alturas[{x, y}] = topo * hy;
      }
    }
  }

  // The map sorts by variant number, so this list keeps the order of first use for the nodes.
  std::vector<int> ordem_cascalho;
  std::map<int, std::vector<Transform3D>> cascalho;
  static constexpr std::array<eng::Vec2i, 4> VIZ = {eng::Vec2i{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const eng::Vec2i& p : encostas) {
    if (pequenas.has(p)) continue;
    const uint64_t h2 = hash_mundo::par(p.x, p.y, 92837111, 689287499);
    if (h2 % 100 >= 60) continue;
    int n = 0;
    eng::Vec2i lado{0, 0};
    for (const eng::Vec2i& d : VIZ) {
      if (!eh(p.x + d.x, p.y + d.y)) continue;
      if (n++ == 0) lado = d;
    }
    // Tiles with one or two mountain sides get a heap; with two, the first in VIZ order decides
    // the direction, so rock to the +x and +y sides gives (1, 0).
    if (n == 0 || n >= 3) continue;
    float angulo = std::atan2(-float(lado.x), -float(lado.y)) + (float((h2 >> 7) % 7) - 3.0f) * 0.08f;
    const float sc = 0.85f + float((h2 >> 4) % 31) * 0.01f;
    const Vec3 pos = MapaVesk::grid_to_world(p.x, p.y, z) + Vec3(float(lado.x), 0, float(lado.y)) * 0.08f;
    int v = int((h2 >> 11) % 3);
    float sx = sc;
    if (mesclar) {
      // With merging on, the three variants share mesh 0 and so one node. Width factors of 0.8,
      // 1.0 and 1.2 and extra turns of 0, 0.6 and 1.2 radians stand in for the different shapes.
      sx = sc * (0.8f + 0.2f * float(v));
      angulo += 0.6f * float(v);
      v = 0;
    }
    auto& lista = cascalho[v];
    if (lista.empty()) ordem_cascalho.push_back(v);
    // The heap is turned first and stretched afterwards, so sx acts along the world's x axis
    // whatever the angle.
    lista.emplace_back(escala({sx, sc, sc}) * giro_y(angulo), pos);
  }
  for (int v : ordem_cascalho) {
    auto mesh = RochaFacetada::cascalho_pe(9100 + v, caverna);
    _d._mesh_cache[eng::format("cascalho_pe:%d", v) + _sufixo_variante(caverna)] = mesh;
    auto* mm = _multi(chunk_node, eng::format("Cascalho_%d", v), mesh, cascalho[v]);
    mm->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    mm->visibility_range_end = celular ? ALCANCE_MIUDO_CEL : ALCANCE_MIUDO_PC;
  }
}
