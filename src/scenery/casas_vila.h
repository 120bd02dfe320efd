#pragma once
// The village houses: which floor-7 tiles lie inside a building, one sloped roof per building
// and chunk, roof hiding around the focus and roof see-through between camera and focus; and
// the wall pieces, wall mounts and furniture that depend on their neighbours.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/render/aabb.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/standard_material.h"
#include "engine/scene/node.h"
#include "engine/scene/object.h"
#include "src/models/parte_malha.h"
#include "src/scenery/conjunto_tiles.h"
#include "src/world/desenho_mapa.h"
#include "src/world/mapa_vesk.h"

class DesenhoVesk;

// A building's rect in grid x and y.
struct RetPredio {
  eng::Vec2i pos;
  eng::Vec2i size;
};

// Where a wall mount hangs: its yaw in degrees and "fora", "dentro" or "livre".
struct MontagemParede {
  int giro = 0;
  std::string modo;
};

class CasasVila : public CoberturaTelhados {
 public:
  static constexpr int MARGEM_TELHADO = 2;
  static constexpr float INCLINACAO = 0.55f;
  static constexpr float BEIRAL = 0.24f;
  // Light lost by a roof slope per unit of its normal along north-south: 0.94 at the pitch of
  // one step of edge distance per tile.
  static constexpr float LUZ_NORTE_SUL = 0.125f;
  static constexpr int D_MAX = 3;
  static constexpr float TELHADO_FOLGA = 0.3f;
  static constexpr float FADE_DE = -1000.0f;
  static constexpr float FADE_ATE = 1000.0f;
  // The flood that gathers a building stops once its queue holds this many tiles.
  static constexpr size_t FLOOD_MAX = 4000;
  // A building whose rect covers fewer tiles gets no roof.
  static constexpr int AREA_MIN_TELHADO = 6;

  // --- Roofs and cover (casas_vila.cpp) ---
  bool coberto(MapaVesk& mapa, int x, int y) override;
  int predio(MapaVesk& mapa, int x, int y);
  int telhados_chunk(MapaVesk& mapa, eng::Node* chunk_node, const ChunkKey& ck);
  void atualizar(MapaVesk& mapa, eng::Vec3i centro) override;
  void ajustar_fade(eng::Vec3 cam, eng::Vec3 alvo);
  bool telhado_tapa(eng::MeshInstance3D* roof, eng::Vec3 cam, eng::Vec3 alvo);
  bool pontilhado(const eng::MeshInstance3D* roof) const;
  int telhados_visiveis() const;
  // After a change to the chunk's tiles: forgets the cover and buildings that they may have
  // changed, so the chunk's rebuild makes its roofs from the map as it is now. A change on a
  // storey above also has the roofs of the floor-7 chunk below made again at the next
  // `atualizar`, since that chunk is not rebuilt.
  void esquecer_chunk(const ChunkKey& ck) override;

  std::vector<eng::Ref<eng::MeshInstance3D>> telhados;

  // --- Walls, wall mounts and furniture (casas_vila_paredes.cpp) ---
  // These take the drawing side, whose `mapa` is the map model.
  std::string variante_parede(DesenhoVesk& mapa, const std::string& smat, int x, int y, int z);
  std::shared_ptr<eng::ArrayMesh> malha_parede(DesenhoVesk& mapa, const std::string& key);
  MontagemParede montagem_parede(DesenhoVesk& mapa, int x, int y, int z, bool encostar = false);
  std::string variante_enfeite(DesenhoVesk& mapa, int64_t iid, const std::string& smat, int x,
                               int y, int z);
  std::shared_ptr<eng::ArrayMesh> malha_enfeite(DesenhoVesk& mapa, const std::string& key);

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  // --- Roofs and cover ---
  static std::string _chao(MapaVesk& mapa, int x, int y, int z);
  static bool _eh_parede(MapaVesk& mapa, int x, int y, int z, bool com_porta);
  bool _perto_de_parede(MapaVesk& mapa, int x, int y);
  int _dist_borda(MapaVesk& mapa, int x, int y);
  void _refazer_telhados(MapaVesk& mapa, const ChunkKey& ck);
  // The roof of building `id` over `tiles`, all of them its own.
  std::shared_ptr<eng::ArrayMesh> _malha_telhado(MapaVesk& mapa, int id,
                                                 const std::vector<eng::Vec2i>& tiles);
  std::shared_ptr<eng::StandardMaterial3D> _mat_roof();
  std::shared_ptr<eng::StandardMaterial3D> _mat_roof_fade();

  std::unordered_map<eng::Vec2i, bool, Vec2iHash> _cob;
  std::unordered_map<eng::Vec2i, bool, Vec2iHash> _perto_par;
  std::unordered_map<eng::Vec2i, int, Vec2iHash> _predio_de;
  std::vector<RetPredio> _predio_rect;
  std::shared_ptr<eng::StandardMaterial3D> _mat_telhado;
  std::shared_ptr<eng::StandardMaterial3D> _mat_telhado_fade;
  eng::Vec3 _fade_cam{0.0f, -900.0f, 0.0f};
  eng::Vec3 _fade_alvo{0.0f, -1000.0f, 0.0f};
  long _fade_n = -1;
  // Floor-7 chunks whose roofs a change on a storey above left stale.
  std::vector<ChunkKey> _refazer;
  // Edge distances of the roof mesh being built.
  std::unordered_map<eng::Vec2i, int, Vec2iHash> _dist_c;

  // --- Walls, wall mounts and furniture ---
  bool _tem_parede_tile(DesenhoVesk& mapa, int x, int y, int z);

  std::shared_ptr<eng::StandardMaterial3D> _mat_vc();
  std::shared_ptr<eng::StandardMaterial3D> _mat_tex_vc(DesenhoVesk& mapa, const std::string& chao);
  // A colour with r, g and b scaled by k.
  static eng::Color _vezes(const eng::Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
  }
  static std::shared_ptr<eng::Mesh> _bx(float sx, float sy, float sz);
  static ParteCor _pc(std::shared_ptr<eng::Mesh> prim, eng::Vec3 pos, eng::Color cor,
                      std::optional<glm::mat3> rot = std::nullopt);
  static void _add_vc(eng::ArrayMesh& mesh, const std::vector<ParteCor>& parts,
                      std::shared_ptr<eng::Material> material, std::optional<float> giro = {});
  static void _caixote(std::vector<ParteCor>& parts, eng::Vec3 base, float s,
                       const eng::Color& wood, const eng::Color& dark, float giro = 0.0f);

  std::map<std::string, std::shared_ptr<eng::StandardMaterial3D>, std::less<>> _mats;

  std::vector<ParteCor> _partes_estante(const eng::Color& wood, const eng::Color& dark) const;
  std::vector<ParteCor> _partes_armario(int variante, const eng::Color& wood,
                                        const eng::Color& dark) const;
  std::vector<ParteCor> _partes_caixote(int variante, const eng::Color& wood,
                                        const eng::Color& dark) const;
  std::vector<ParteCor> _partes_bau(const eng::Color& wood, const eng::Color& dark) const;
};
