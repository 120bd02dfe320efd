#pragma once
// The drawing side of the map: the mesh kit every procedural piece is made from, the blended
// terrain with water and shore foam, and the vegetation with its wind shaders. It reads the
// map's tables and tile queries; everything it makes is cached for the whole run.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/transform.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "src/models/parte_malha.h"
#include "src/scenery/conjunto_tiles.h"
#include "src/world/mapa_vesk.h"

class DesenhoVesk {
 public:
  // `no` is the map node whose chunks the draw report counts.
  explicit DesenhoVesk(MapaVesk& m, eng::Node* no = nullptr) : mapa(m), no_mapa(no) {}
  DesenhoVesk(const DesenhoVesk&) = delete;
  DesenhoVesk& operator=(const DesenhoVesk&) = delete;

  MapaVesk& mapa;

  // Materials that dither away near the camera, sharing one window that starts at the fade
  // distance (-1 until the camera first sets it).
  std::vector<std::shared_ptr<eng::StandardMaterial3D>> materiais_parede;

  // --- Terrain (desenho_vesk_terreno.cpp) ---
  static constexpr std::array<std::string_view, 5> CHAO_MISTURA = {"grass", "dirt", "sand",
                                                                   "cave", "stone"};
  static constexpr float CHAO_CAVERNA_CLAREIA = 1.3f;
  static const std::map<std::string, eng::Color, std::less<>> MAT_COLORS;
  float chao_mistura = 1.0f;
  void definir_mistura_chao(float v);

  // --- Vegetation and wind (desenho_vesk_vegetacao.cpp) ---
  static constexpr int ARVORE_FORMAS = 4;
  static const std::map<int64_t, int> ARVORE_FORMA_ESPECIE;
  static constexpr auto& PLANTAS_LEVES = MapaVesk::PLANTAS_LEVES;
  static constexpr float ALCANCE_PLANTA_PC = 48.0f;
  static constexpr float ALCANCE_PLANTA_CEL = 22.0f;
  // Canopy fade: radius around the line of sight, canopy centre height, largest fade.
  static constexpr float COPA_RAIO = 1.25f;
  static constexpr float COPA_Y = 1.6f;
  static constexpr float COPA_FADE_MAX = 0.85f;

  static int forma_arvore(int64_t gx, int64_t gy);
  static int forma_arvore_item(int64_t id, int64_t gx, int64_t gy);
  // The placement and tone of a tree at a world position; pure, so the verifier's tree
  // measure recomputes them for every tree it finds.
  static eng::Transform3D _transform_arvore(eng::Vec3 p, bool arbusto);
  static eng::Color _tom_arvore(eng::Vec3 p);

  // --- See-through fading and camera queries (desenho_vesk_fade.cpp) ---
  static constexpr float FADE_LARGURA = 1.2f;
  // Window of a see-through material made before the camera set the fade distance.
  static constexpr float FADE_INICIAL_FIM = 0.05f;
  // Below this change of distance or position a fade keeps what it had.
  static constexpr float FADE_PASSO = 0.02f;

  // Scenery tall enough to hide the hero; it fades like walls when it stands before him.
  static bool peca_alta(std::string_view material) { return material == "pillar" || material == "estatua"; }
  void ajustar_fade_paredes(float ate);
  std::shared_ptr<eng::StandardMaterial3D> material_rocha();
  void ajustar_fade_copas(eng::Vec3 cam, eng::Vec3 alvo);
  float fade_copa(const eng::Transform3D& xf) const;
  float altura_rocha(int gx, int gy, int gz);
  bool bloqueia_camera(int gx, int gy, int gz);
  // Surfaces per kind, triangles under "tri:" plus the kind, "_total" and "_tri", of the
  // visible geometry below the map node.
  std::map<std::string, int64_t> relatorio_desenho() const;

  eng::Node* no_mapa = nullptr;

  // --- For systems outside the drawing ---
  // Whether the water tile borders land (the shore test of the foam), for the sea sounds.
  bool na_costa(int gx, int gy, int gz) { return _costa(gx, gy, gz); }
  // The cache key the mesh was built under; "" for a mesh the drawing did not make.
  std::string chave_da_malha(const eng::Mesh* mesh) const;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;
  // The other builders of the drawing half share the kit, its caches and the terrain.
  friend class CasasVila;
  friend class MontagemMapa;
  friend class PecasCenario;

  // --- Mesh kit (desenho_vesk.cpp) ---
  // Primitives centred on the origin; on the phone profile cylinders and spheres use about
  // half their segments.
  std::shared_ptr<eng::BoxMesh> _box(float sx, float sy, float sz) const;
  std::shared_ptr<eng::CylinderMesh> _cyl(float r_top, float r_bot, float h, int segs = 10) const;
  std::shared_ptr<eng::SphereMesh> _sphere(float r, int segs = 10, int rings = 6) const;
  std::shared_ptr<eng::TorusMesh> _torus(float r_in, float r_out, int rings = 14,
                                         int rsegs = 8) const;

  // Six lowercase hexadecimal digits of a colour, as material keys write it.
  static std::string _hex_cor(const eng::Color& c);
  std::shared_ptr<eng::StandardMaterial3D> _flat_mat(const eng::Color& col);
  std::shared_ptr<eng::StandardMaterial3D> _glow_mat(const eng::Color& col, float energy);
  std::shared_ptr<eng::StandardMaterial3D> _flat_vc_mat(bool parede);

  std::shared_ptr<eng::ArrayMesh> _build_compound_mesh(const std::vector<ParteMalha>& parts) const;
  std::shared_ptr<eng::ArrayMesh> _malha_colorida(const std::vector<ParteColorida>& partes) const;
  // Positions, normals (up when missing), texture coordinates (zero when missing), colours
  // and indices (0 .. n - 1 when missing) of one surface, cached by mesh identity.
  const eng::SurfaceArrays& _surf_arrays(const eng::Mesh& mesh, size_t si);
  static size_t _surf_tris(const eng::Mesh& mesh, size_t si);

  std::unordered_map<std::string, std::shared_ptr<eng::Mesh>> _mesh_cache;
  std::unordered_map<std::string, std::shared_ptr<eng::Material>> _mat_cache;
  std::unordered_map<const eng::Material*, eng::Color> _flat_cor;
  std::unordered_map<std::string, eng::SurfaceArrays> _surf_cache;

  float _fade_ate = -1.0f;

  // --- Terrain ---
  std::shared_ptr<eng::Texture2DArray> _chao_texturas;
  std::shared_ptr<eng::ImageTexture> _chao_ruido;
  std::shared_ptr<eng::Shader> _chao_shader;
  std::map<ChunkKey, std::shared_ptr<eng::ShaderMaterial>> _chao_mats;
  std::unordered_map<std::string, std::shared_ptr<eng::StandardMaterial3D>> _tex_cache;
  std::shared_ptr<eng::ShaderMaterial> _water_mat;

  std::shared_ptr<eng::ShaderMaterial> _material_chao_chunk(const ChunkKey& ck);
  std::shared_ptr<eng::Mesh> _get_ground_mesh(const std::string& key);
  std::shared_ptr<eng::Material> _get_terrain_material(const std::string& name);
  std::shared_ptr<eng::StandardMaterial3D> _get_std_terrain(const std::string& name);
  std::shared_ptr<eng::ShaderMaterial> _espuma_mat();
  void _chao_preparar();
  eng::Image _img_chao(const std::string& name);
  // The layer map of a chunk: texel (i, j) holds 1 + the blend layer of tile
  // (32 cx - 1 + i, 32 cy - 1 + j), or 0.
  eng::Image _mapa_camadas(const ChunkKey& ck);
  static double _hash01(int64_t i, int64_t j, int64_t s);
  static double _ruido_valor(double x, double y, int per, int64_t sem);
  static double _fbm(int px, int py, int sz, const std::vector<int>& pers,
                     const std::vector<double>& pesos, int64_t sem);
  std::shared_ptr<eng::ArrayMesh> _malha_chao_escada_desce();
  std::shared_ptr<eng::ArrayMesh> _malha_chao_alcapao();
  std::shared_ptr<eng::ArrayMesh> _malha_chao_rampa();

  // --- Vegetation and wind ---
  // Far below the world, so that nothing fades before the camera's first update.
  eng::Vec3 _copa_cam{0.0f, -900.0f, 0.0f};
  eng::Vec3 _copa_alvo{0.0f, -1000.0f, 0.0f};

  std::shared_ptr<eng::ArrayMesh> _malha_arvore(int forma);
  std::shared_ptr<eng::ShaderMaterial> _copa_material(bool arbusto);
  std::shared_ptr<eng::ShaderMaterial> _vento_mat(const eng::Color& col, float forca,
                                                  float base_y = 0.2f, float topo_y = 2.2f,
                                                  bool usar_cor = false);
  std::shared_ptr<eng::ArrayMesh> _malha_planta_leve(const std::string& chave);
  static bool _eh_planta_leve(std::string_view chave);
  bool _costa(int gx, int gy, int gz);
  std::string _chao_efetivo(int gx, int gy, int gz);
  static double _ruido(double k, double semente);
  ParteColorida _haste(float x, float z, float alt, float larg, const eng::Color& cor,
                       float incl = 0.0f, float achatar = 1.0f) const;

  // --- See-through fading and camera queries ---
  // Replaces the surface materials of `m` (only the flat-colour ones with `so_chapado`) by
  // their see-through copies; returns `m`.
  std::shared_ptr<eng::ArrayMesh> _paredear(std::shared_ptr<eng::ArrayMesh> m,
                                            bool so_chapado = false);
  // Mountain tile: rock ground or a ruling rock piece; next to one.
  bool _eh_montanha(int gx, int gy, int gz);
  bool _encosta_rocha(int gx, int gy, int gz);

  std::shared_ptr<eng::StandardMaterial3D> _mat_rocha;
  // Rock top above the floor, per built chunk and tile.
  std::unordered_map<ChunkKey, std::unordered_map<eng::Vec2i, float, Vec2iHash>, ChunkKeyHash>
      _altura_rocha_ck;

  // Gives a new see-through material the current window and joins it to the list.
  void _entrar_na_lista(const std::shared_ptr<eng::StandardMaterial3D>& m);
  static std::string _tipo_relatorio(const std::string& nome);

  std::shared_ptr<eng::Shader> _shader_vento();
  std::shared_ptr<eng::Shader> _vento_shader;
};
