// Village cover, buildings and roofs: which floor-7 tiles lie inside a house, one sloped roof
// per building and chunk, roof hiding around the focus and the roofs' see-through.
#include "src/scenery/casas_vila.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "src/scenery/hash_mundo.h"

namespace {

constexpr int ANDAR = MapaVesk::REF_FLOOR;
// World height of a roof's base, just above the floor level of the storey above.
constexpr float BASE_TELHADO = float(MapaVesk::FLOOR_HEIGHT) + 0.03f;

bool um_de(const std::string& s, std::initializer_list<std::string_view> lista) {
  return std::find(lista.begin(), lista.end(), s) != lista.end();
}

// The four sides in the order north, east, south, west.
constexpr std::array<eng::Vec2i, 4> LADOS = {eng::Vec2i{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Corner offsets in the order north-west, north-east, south-east, south-west.
constexpr std::array<eng::Vec2i, 4> CANTOS = {eng::Vec2i{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// The two corners of each side, in corner order.
constexpr size_t CANTOS_LADO[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};

}  // namespace

std::string CasasVila::_chao(MapaVesk& mapa, int x, int y, int z) {
  return mapa.chao_efetivo(x, y, z, MapaVesk::CHAO_DOS_TELHADOS);
}

bool CasasVila::_eh_parede(MapaVesk& mapa, int x, int y, int z, bool com_porta) {
  const std::string m = mapa.scenery_material(x, y, z);
  if (m.starts_with("wall_")) return true;
  return com_porta && um_de(m, {"door", "door_fechada", "arch"});
}

bool CasasVila::_perto_de_parede(MapaVesk& mapa, int x, int y) {
  const eng::Vec2i p{x, y};
  if (auto it = _perto_par.find(p); it != _perto_par.end()) return it->second;
  bool perto = false;
  for (int dy = -2; dy <= 2 && !perto; ++dy) {
    for (int dx = -2; dx <= 2 && !perto; ++dx) perto = _eh_parede(mapa, x + dx, y + dy, ANDAR, true);
  }
  _perto_par[p] = perto;
  return perto;
}

bool CasasVila::coberto(MapaVesk& mapa, int x, int y) {
  const eng::Vec2i p{x, y};
  if (auto it = _cob.find(p); it != _cob.end()) return it->second;
  bool cob = false;
  const std::string chao = _chao(mapa, x, y, ANDAR);
  if (!chao.empty() && !um_de(chao, {"rock", "water", "lava"})) {
    for (int z = ANDAR - 1; z >= 1; --z) {
      const std::string acima = _chao(mapa, x, y, z);
      if (acima.empty()) continue;
      cob = um_de(acima, {"wood", "stone", "marble", "cave", "dirt"});
      break;
    }
    cob = cob && _perto_de_parede(mapa, x, y);
  }
  _cob[p] = cob;
  return cob;
}

int CasasVila::predio(MapaVesk& mapa, int x, int y) {
  const eng::Vec2i ini{x, y};
  if (auto it = _predio_de.find(ini); it != _predio_de.end()) return it->second;
  if (!coberto(mapa, x, y)) return -1;
  const int id = int(_predio_rect.size());
  _predio_de[ini] = id;
  std::vector<eng::Vec2i> fila{ini};
  eng::Vec2i mn = ini, mx = ini;
  static constexpr std::array<eng::Vec2i, 4> VIZ = {eng::Vec2i{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (size_t i = 0; i < fila.size() && fila.size() < FLOOD_MAX; ++i) {
    const eng::Vec2i t = fila[i];
    mn = glm::min(mn, t);
    mx = glm::max(mx, t);
    for (const eng::Vec2i& d : VIZ) {
      const eng::Vec2i n = t + d;
      if (_predio_de.count(n) || !coberto(mapa, n.x, n.y)) continue;
      _predio_de[n] = id;
      fila.push_back(n);
    }
  }
  _predio_rect.push_back({mn, mx - mn + eng::Vec2i(1)});
  return id;
}

void CasasVila::esquecer_chunk(const ChunkKey& ck) {
  if (ck.z > ANDAR) return;
  // Walls within two tiles decide the cover, so the band around the chunk is judged again.
  const eng::Vec2i ini{ck.cx * MapaVesk::CHUNK_SIZE, ck.cy * MapaVesk::CHUNK_SIZE};
  auto na_faixa = [&](const eng::Vec2i& p, int margem) {
    const eng::Vec2i mn = ini - eng::Vec2i(margem);
    const eng::Vec2i mx = ini + eng::Vec2i(MapaVesk::CHUNK_SIZE - 1 + margem);
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
  };
  // A building that reaches into the band, or touches it, may grow, shrink, split or join
  // another through it, so it is flooded again as a whole; its old id keeps its rect for the
  // roofs that still carry it.
  std::vector<int> velhos;
  for (const auto& [p, id] : _predio_de) {
    if (na_faixa(p, 3) && std::find(velhos.begin(), velhos.end(), id) == velhos.end()) {
      velhos.push_back(id);
    }
  }
  std::erase_if(_predio_de, [&](const auto& e) {
    return std::find(velhos.begin(), velhos.end(), e.second) != velhos.end();
  });
  std::erase_if(_cob, [&](const auto& e) { return na_faixa(e.first, 2); });
  std::erase_if(_perto_par, [&](const auto& e) { return na_faixa(e.first, 2); });
  const ChunkKey abaixo{ck.cx, ck.cy, ANDAR};
  if (ck.z < ANDAR && std::find(_refazer.begin(), _refazer.end(), abaixo) == _refazer.end()) {
    _refazer.push_back(abaixo);
  }
}

void CasasVila::_refazer_telhados(MapaVesk& mapa, const ChunkKey& ck) {
  // A chunk without a node gets its roofs from the new cover when it is built.
  auto* no = dynamic_cast<eng::Node*>(mapa.no_chunk(ck));
  if (!no) return;
  for (const auto& ref : telhados) {
    if (ref && ref->parent() == no) ref->queue_free();
  }
  telhados_chunk(mapa, no, ck);
}

int CasasVila::_dist_borda(MapaVesk& mapa, int x, int y) {
  const eng::Vec2i p{x, y};
  if (auto it = _dist_c.find(p); it != _dist_c.end()) return it->second;
  int d = 0;
  if (coberto(mapa, x, y)) {
    d = D_MAX;
    for (int r = 1; r <= 2 && d == D_MAX; ++r) {
      for (int dy = -r; dy <= r && d == D_MAX; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          if (!coberto(mapa, x + dx, y + dy)) {
            d = r;
            break;
          }
        }
      }
    }
  }
  _dist_c[p] = d;
  return d;
}

int CasasVila::telhados_chunk(MapaVesk& mapa, eng::Node* chunk_node, const ChunkKey& ck) {
  if (ck.z != ANDAR) return 0;
  std::vector<int> ordem;
  std::unordered_map<int, std::vector<eng::Vec2i>> grupos;
  const int x0 = ck.cx * MapaVesk::CHUNK_SIZE, y0 = ck.cy * MapaVesk::CHUNK_SIZE;
  for (int y = y0; y < y0 + MapaVesk::CHUNK_SIZE; ++y) {
    for (int x = x0; x < x0 + MapaVesk::CHUNK_SIZE; ++x) {
      if (!coberto(mapa, x, y)) continue;
      const int id = predio(mapa, x, y);
      auto& g = grupos[id];
      if (g.empty()) ordem.push_back(id);
      g.push_back({x, y});
    }
  }
  int feitos = 0;
  for (int id : ordem) {
    const RetPredio& r = _predio_rect[size_t(id)];
    if (r.size.x * r.size.y < AREA_MIN_TELHADO) continue;
    auto no = std::make_unique<eng::MeshInstance3D>(eng::format("Telhado_%d", id),
                                                    _malha_telhado(mapa, id, grupos[id]));
    eng::Array rect;
    rect.push_back(int64_t(r.pos.x));
    rect.push_back(int64_t(r.pos.y));
    rect.push_back(int64_t(r.size.x));
    rect.push_back(int64_t(r.size.y));
    no->set_meta("rect", rect);
    no->set_meta("predio", int64_t(id));
    telhados.emplace_back(chunk_node->add_child(std::move(no)));
    ++feitos;
  }
  return feitos;
}

std::shared_ptr<eng::ArrayMesh> CasasVila::_malha_telhado(MapaVesk& mapa, int id,
                                                          const std::vector<eng::Vec2i>& tiles) {
  _dist_c.clear();
  int voto = 0;
  for (const eng::Vec2i& t : tiles) {
    const std::string s = mapa.scenery_material(t.x, t.y, ANDAR);
    if (s == "wall_wood") voto += 2;
    if (s == "wall_stone" || s == "wall_brick") voto -= 2;
    const std::string c = _chao(mapa, t.x, t.y, ANDAR);
    if (c == "wood") voto += 1;
    if (c == "marble" || c == "stone") voto -= 1;
  }
  const eng::Color cor = voto >= 0 ? eng::Color(0.62f, 0.29f, 0.19f) : eng::Color(0.36f, 0.4f, 0.47f);
  const eng::Color faixa(0.3f, 0.19f, 0.11f);
  const float b = BASE_TELHADO;

  eng::SurfaceArrays a;
  auto vert = [&](eng::Vec3 p, eng::Vec3 n, eng::Color c) {
    a.indices.push_back(int32_t(a.positions.size()));
    a.positions.push_back(p);
    a.normals.push_back(n);
    a.colors.push_back(eng::Color(c.r, c.g, c.b, 1.0f));
  };
  auto luz_canto = [&](float h) {
    const float f = std::clamp((h - b + 0.12f) / 1.1f, 0.0f, 1.0f);
    return 0.78f + (1.0f - 0.78f) * f;
  };
  // One flat-shaded triangle. Its light follows the way it faces (a slope facing north or
  // south a little darker than a flat one or one facing east or west) and darkens toward the
  // eaves by height alone, so the triangles of one slope take one shade.
  auto triangulo = [&](eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float tom) {
    eng::Vec3 nrm = glm::normalize(glm::cross(p2 - p1, p3 - p1));
    // Wound to face up: both faces are drawn, and a face seen from its back is lit from below.
    if (nrm.y < 0.0f) {
      nrm = -nrm;
      std::swap(p2, p3);
    }
    const float luz = 1.0f - LUZ_NORTE_SUL * std::abs(nrm.z);
    const eng::Color base = _vezes(cor, tom * luz);
    for (const eng::Vec3& p : {p1, p2, p3}) vert(p, nrm, _vezes(base, luz_canto(p.y)));
  };

  for (const eng::Vec2i& t : tiles) {
    const int d = _dist_borda(mapa, t.x, t.y);
    const eng::Vec3 w = MapaVesk::grid_to_world(t.x, t.y, ANDAR);
    std::array<eng::Vec3, 4> canto;
    for (size_t i = 0; i < 4; ++i) {
      const eng::Vec2i s = CANTOS[i];
      const eng::Vec2i viz[4] = {t, {t.x + s.x, t.y}, {t.x, t.y + s.y}, t + s};
      int h = D_MAX;
      eng::Vec3 fora(0.0f);
      const eng::Vec3 p(w.x + 0.5f * float(s.x), 0.0f, w.z + 0.5f * float(s.y));
      for (const eng::Vec2i& v : viz) {
        const int dv = _dist_borda(mapa, v.x, v.y);
        h = std::min(h, dv);
        // Only a diagonal neighbour can be covered and still belong to another house.
        if (dv == 0 || predio(mapa, v.x, v.y) != id) {
          fora += eng::Vec3(float(v.x - t.x) + w.x, 0.0f, float(v.y - t.y) + w.z) - p;
        }
      }
      eng::Vec3 c(p.x, b + float(h) * INCLINACAO, p.z);
      if (h == 0) {
        c.y -= 0.12f;
        if (glm::length(fora) >= 0.01f) c += glm::normalize(fora) * BEIRAL;
      }
      canto[i] = c;
    }
    float mais_baixo = canto[0].y;
    for (const eng::Vec3& c : canto) mais_baixo = std::min(mais_baixo, c.y);
    const eng::Vec3 centro(w.x, std::max(b + (float(d) - 0.5f) * INCLINACAO, mais_baixo), w.z);
    const uint64_t n = hash_mundo::par(t.x, t.y, 92837111, 689287499);
    const float tom = 0.9f + float(n % 17) * 0.012f;
    for (size_t lado = 0; lado < 4; ++lado) {
      const eng::Vec3 c1 = canto[CANTOS_LADO[lado][0]], c2 = canto[CANTOS_LADO[lado][1]];
      const eng::Vec2i nv = t + LADOS[lado];
      // A ridge runs on into the neighbour of the same edge distance: the side's middle stands
      // at the ridge's height, so the ridge does not dip at every tile border.
      const float cumeeira = b + (float(d) - 0.5f) * INCLINACAO;
      if (_dist_borda(mapa, nv.x, nv.y) == d && std::max(c1.y, c2.y) < cumeeira - 0.001f) {
        const eng::Vec3 meio((c1.x + c2.x) * 0.5f, cumeeira, (c1.z + c2.z) * 0.5f);
        triangulo(c1, meio, centro, tom);
        triangulo(meio, c2, centro, tom);
      } else {
        triangulo(c1, c2, centro, tom);
      }
      if (_dist_borda(mapa, nv.x, nv.y) == 0 && c1.y <= b && c2.y <= b) {
        const eng::Vec3 out(float(LADOS[lado].x), 0.0f, float(LADOS[lado].y));
        const eng::Vec3 baixo(0.0f, 0.16f, 0.0f);
        // The board faces outward, whichever way round the side's corners come.
        const bool vira = glm::dot(glm::cross(c2 - c1, -baixo), out) < 0.0f;
        const eng::Vec3 a1 = vira ? c2 : c1, a2 = vira ? c1 : c2;
        vert(a1, out, faixa);
        vert(a2, out, faixa);
        vert(a2 - baixo, out, faixa);
        vert(a1, out, faixa);
        vert(a2 - baixo, out, faixa);
        vert(a1 - baixo, out, faixa);
      }
    }
  }
  _dist_c.clear();
  auto mesh = std::make_shared<eng::ArrayMesh>();
  mesh->add_surface(std::move(a), _mat_roof());
  return mesh;
}

std::shared_ptr<eng::StandardMaterial3D> CasasVila::_mat_roof() {
  if (!_mat_telhado) {
    _mat_telhado = std::make_shared<eng::StandardMaterial3D>();
    _mat_telhado->vertex_color_use_as_albedo = true;
    _mat_telhado->vertex_color_is_srgb = true;
    _mat_telhado->roughness = 0.86f;
    _mat_telhado->cull = eng::StandardMaterial3D::Cull::Disabled;
    _mat_telhado->rim_enabled = true;
    _mat_telhado->rim = 0.1f;
  }
  return _mat_telhado;
}

std::shared_ptr<eng::StandardMaterial3D> CasasVila::_mat_roof_fade() {
  if (!_mat_telhado_fade) {
    _mat_telhado_fade = _mat_roof()->duplicate();
    _mat_telhado_fade->distance_fade = eng::StandardMaterial3D::DistanceFade::PixelDither;
    _mat_telhado_fade->distance_fade_min = FADE_DE;
    _mat_telhado_fade->distance_fade_max = FADE_ATE;
  }
  return _mat_telhado_fade;
}

void CasasVila::atualizar(MapaVesk& mapa, eng::Vec3i centro) {
  for (const ChunkKey& ck : std::exchange(_refazer, {})) _refazer_telhados(mapa, ck);
  for (size_t i = telhados.size(); i-- > 0;) {
    eng::MeshInstance3D* roof = telhados[i].get();
    // A roof goes with its chunk node, which is what streaming and rebuilds queue.
    const bool indo = roof && (roof->is_queued_for_deletion() ||
                               (roof->parent() && roof->parent()->is_queued_for_deletion()));
    if (!roof || indo) {
      telhados.erase(telhados.begin() + long(i));
      continue;
    }
    const eng::Array rect = roof->get_meta("rect").to_array();
    const int rx = int(rect.get_int(0)), ry = int(rect.get_int(1));
    const int rw = int(rect.get_int(2)), rh = int(rect.get_int(3));
    const bool perto = centro.x >= rx - MARGEM_TELHADO && centro.x < rx + rw + MARGEM_TELHADO &&
                       centro.y >= ry - MARGEM_TELHADO && centro.y < ry + rh + MARGEM_TELHADO;
    roof->set_visible(mapa.active_floor == ANDAR && !perto);
  }
}

bool CasasVila::telhado_tapa(eng::MeshInstance3D* roof, eng::Vec3 cam, eng::Vec3 alvo) {
  if (!roof->has_meta("caixa")) {
    const eng::AABB g = roof->global_aabb();
    const eng::Vec3 folga(TELHADO_FOLGA);
    eng::Array caixa;
    for (const eng::Vec3& v : {g.position - folga, g.size + folga * 2.0f}) {
      caixa.push_back(double(v.x));
      caixa.push_back(double(v.y));
      caixa.push_back(double(v.z));
    }
    roof->set_meta("caixa", caixa);
  }
  const eng::Array c = roof->get_meta("caixa").to_array();
  auto f = [&](int i) { return float(c.get_float(i)); };
  const eng::AABB caixa(eng::Vec3(f(0), f(1), f(2)), eng::Vec3(f(3), f(4), f(5)));
  return caixa.intersects_segment(cam, cam + (alvo - cam) * 0.97f).has_value();
}

void CasasVila::ajustar_fade(eng::Vec3 cam, eng::Vec3 alvo) {
  auto d2 = [](eng::Vec3 a, eng::Vec3 b) { return glm::dot(a - b, a - b); };
  if (long(telhados.size()) == _fade_n && d2(cam, _fade_cam) < 0.0004f &&
      d2(alvo, _fade_alvo) < 0.0004f) {
    return;
  }
  _fade_cam = cam;
  _fade_alvo = alvo;
  _fade_n = long(telhados.size());
  for (const auto& ref : telhados) {
    eng::MeshInstance3D* roof = ref.get();
    if (!roof || !roof->is_inside_tree()) continue;
    std::shared_ptr<eng::Material> quer;
    if (roof->visible() && telhado_tapa(roof, cam, alvo)) quer = _mat_roof_fade();
    if (roof->material_override != quer) roof->material_override = quer;
  }
}

bool CasasVila::pontilhado(const eng::MeshInstance3D* roof) const {
  return roof->material_override && roof->material_override == _mat_telhado_fade;
}

int CasasVila::telhados_visiveis() const {
  int n = 0;
  for (const auto& ref : telhados) {
    const eng::MeshInstance3D* roof = ref.get();
    if (!roof || !roof->visible() || !roof->is_inside_tree()) continue;
    if (roof->parent() && !roof->parent()->visible()) continue;
    ++n;
  }
  return n;
}
