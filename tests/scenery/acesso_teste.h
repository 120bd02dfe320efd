/*
 * Forwards test code to underscore-named members of the map and drawing classes, adding no logic,
 * state or setup of its own. Accessors that return a member by reference expose the live object's
 * storage, so a test sees what the real code stored and can seed or alter it before the next call.
 * The wrappers pass their arguments on to a single member function and return its result. Nothing
 * here checks preconditions or order, so a test builds and loads the objects first and keeps them
 * alive while it holds a reference.
 */
#pragma once
// What the scenery tests reach inside the drawing side and the map: the mesh kit and its
// caches, the terrain, vegetation and rock builders, the piece dispatch, the houses, the chunk
// merge, the horizon and the fauna, and the map tables an in-memory map is filled through.
// Every test folder under tests/scenery shares this one peer: their fixtures build on each
// other and they reach the same kit.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/horizonte.h"
#include "src/scenery/montagem_mapa.h"
#include "src/scenery/pecas_cenario.h"
#include "src/scenery/rocha_facetada.h"
#include "src/scenery/vida_ambiente.h"
#include "src/world/mapa_vesk.h"

// For these bodies to reach private members, the class that owns them must name this struct as a
// friend, and that declaration must mean this one at global scope. A struct of the same name
// inside a test's namespace would be another type without that access.
struct AcessoTeste {
  // The map: its tables, its chunk registry and its own build of a chunk node (record,
  // caches, the drawing half, registration), as streaming builds it.
  static auto& ground_defs(MapaVesk& m) { return m._ground_defs; }
  static auto& scenery_defs(MapaVesk& m) { return m._scenery_defs; }
  static auto& tile_lookup(MapaVesk& m) { return m._tile_lookup; }
  // Holds an entry only while the chunk is loaded: after streaming drops a chunk its count is 0
  // and at() throws. Tests cast the stored value to eng::Node* with dynamic_cast before using it
  // as a scene node.
  static auto& chunk_nodes(MapaVesk& m) { return m._chunk_nodes; }
  // The key is ordered x, y, floor, so {1003, 1006, 7} is the chunk whose node the house tests
  // name Chunk_7_1003_1006, with the floor first.
  static void construir_no(MapaVesk& m, const ChunkKey& k) { m._build_node(k); }

  // The mesh kit and the drawing side's caches; the material cache of the fauna too.
  template <class T> static auto& mat_cache(T& t) { return t._mat_cache; }
  static auto& mesh_cache(DesenhoVesk& d) { return d._mesh_cache; }
  static auto& flat_cor(DesenhoVesk& d) { return d._flat_cor; }
  static auto& tex_cache(DesenhoVesk& d) { return d._tex_cache; }
  // A plain float by reference, so a test can assign to it as well as read it; storing the result
  // in a float instead of a float& takes a copy that no longer follows the member.
  static float& fade_ate(DesenhoVesk& d) { return d._fade_ate; }
  static std::shared_ptr<eng::BoxMesh> box(const DesenhoVesk& d, float sx, float sy, float sz) {
    return d._box(sx, sy, sz);
  }
  // The default counts here belong to this wrapper, which always passes every argument on. Default
  // arguments in the kit are therefore never used through it, and a change to them there does not
  // reach tests that leave the count out. The same holds for the other wrappers with defaults.
  static std::shared_ptr<eng::CylinderMesh> cyl(const DesenhoVesk& d, float r_top, float r_bot,
                                                float h, int segs = 10) {
    return d._cyl(r_top, r_bot, h, segs);
  }
  static std::shared_ptr<eng::SphereMesh> sphere(const DesenhoVesk& d, float r, int segs = 10,
                                                 int rings = 6) {
    return d._sphere(r, segs, rings);
  }
  static std::shared_ptr<eng::TorusMesh> torus(const DesenhoVesk& d, float r_in, float r_out,
                                               int rings = 14, int rsegs = 8) {
    return d._torus(r_in, r_out, rings, rsegs);
  }
  static std::shared_ptr<eng::StandardMaterial3D> flat_mat(DesenhoVesk& d, const eng::Color& col) {
    return d._flat_mat(col);
  }
  static std::shared_ptr<eng::StandardMaterial3D> glow_mat(DesenhoVesk& d, const eng::Color& col,
                                                           float energy) {
    return d._glow_mat(col, energy);
  }
  static std::shared_ptr<eng::StandardMaterial3D> flat_vc_mat(DesenhoVesk& d, bool parede) {
    return d._flat_vc_mat(parede);
  }
  static std::shared_ptr<eng::ArrayMesh> build_compound_mesh(const DesenhoVesk& d,
                                                             const std::vector<ParteMalha>& parts) {
    return d._build_compound_mesh(parts);
  }
  static std::shared_ptr<eng::ArrayMesh> malha_colorida(const DesenhoVesk& d,
                                                        const std::vector<ParteColorida>& partes) {
    return d._malha_colorida(partes);
  }
  // Passes on a reference, so the member must return one to arrays that outlive the call; changing
  // it to return by value would leave this reference dangling.
  static const eng::SurfaceArrays& surf_arrays(DesenhoVesk& d, const eng::Mesh& mesh, size_t si) {
    return d._surf_arrays(mesh, si);
  }
  static size_t surf_tris(const eng::Mesh& mesh, size_t si) {
    return DesenhoVesk::_surf_tris(mesh, si);
  }
  // The pointer is taken by value and then moved, so a test that passes its own variable keeps it
  // and still shares the same mesh with the callee. Changes made to that mesh in place are visible
  // through both.
  static std::shared_ptr<eng::ArrayMesh> paredear(DesenhoVesk& d, std::shared_ptr<eng::ArrayMesh> m,
                                                  bool so_chapado = false) {
    return d._paredear(std::move(m), so_chapado);
  }

  // The terrain.
  static auto& chao_texturas(DesenhoVesk& d) { return d._chao_texturas; }
  static auto& chao_ruido(DesenhoVesk& d) { return d._chao_ruido; }
  static auto& chao_shader(DesenhoVesk& d) { return d._chao_shader; }
  static auto& chao_mats(DesenhoVesk& d) { return d._chao_mats; }
  static auto& water_mat(DesenhoVesk& d) { return d._water_mat; }
  static std::shared_ptr<eng::ShaderMaterial> material_chao_chunk(DesenhoVesk& d,
                                                                  const ChunkKey& ck) {
    return d._material_chao_chunk(ck);
  }
  static std::shared_ptr<eng::Mesh> get_ground_mesh(DesenhoVesk& d, const std::string& key) {
    return d._get_ground_mesh(key);
  }
  static std::shared_ptr<eng::Material> get_terrain_material(DesenhoVesk& d,
                                                             const std::string& name) {
    return d._get_terrain_material(name);
  }
  static std::shared_ptr<eng::StandardMaterial3D> get_std_terrain(DesenhoVesk& d,
                                                                  const std::string& name) {
    return d._get_std_terrain(name);
  }
  static std::shared_ptr<eng::ShaderMaterial> espuma_mat(DesenhoVesk& d) { return d._espuma_mat(); }
  // Named apart from h01 in the rock section because both take three int64_t values: under one
  // name they would be the same signature and could not be overloaded.
  static double hash01(int64_t i, int64_t j, int64_t s) { return DesenhoVesk::_hash01(i, j, s); }
  static double ruido_valor(double x, double y, int per, int64_t sem) {
    return DesenhoVesk::_ruido_valor(x, y, per, sem);
  }
  static double fbm(int px, int py, int sz, const std::vector<int>& pers,
                    const std::vector<double>& pesos, int64_t sem) {
    return DesenhoVesk::_fbm(px, py, sz, pers, pesos, sem);
  }

  // The vegetation.
  static auto& copa_cam(DesenhoVesk& d) { return d._copa_cam; }
  static std::shared_ptr<eng::ArrayMesh> malha_arvore(DesenhoVesk& d, int forma) {
    return d._malha_arvore(forma);
  }
  static std::shared_ptr<eng::ShaderMaterial> copa_material(DesenhoVesk& d, bool arbusto) {
    return d._copa_material(arbusto);
  }
  // Defaults are positional, so a test that wants to set usar_cor has to spell out base_y and
  // topo_y as well.
  static std::shared_ptr<eng::ShaderMaterial> vento_mat(DesenhoVesk& d, const eng::Color& col,
                                                        float forca, float base_y = 0.2f,
                                                        float topo_y = 2.2f,
                                                        bool usar_cor = false) {
    return d._vento_mat(col, forca, base_y, topo_y, usar_cor);
  }
  static std::shared_ptr<eng::ArrayMesh> malha_planta_leve(DesenhoVesk& d,
                                                           const std::string& chave) {
    return d._malha_planta_leve(chave);
  }
  static bool eh_planta_leve(std::string_view chave) { return DesenhoVesk::_eh_planta_leve(chave); }
  static std::string chao_efetivo(DesenhoVesk& d, int gx, int gy, int gz) {
    return d._chao_efetivo(gx, gy, gz);
  }
  static double ruido(double k, double semente) { return DesenhoVesk::_ruido(k, semente); }
  static ParteColorida haste(const DesenhoVesk& d, float x, float z, float alt, float larg,
                             const eng::Color& cor, float incl = 0.0f, float achatar = 1.0f) {
    return d._haste(x, z, alt, larg, cor, incl, achatar);
  }

  // The rock.
  static double h01(int64_t x, int64_t y, int64_t s) { return RochaFacetada::_h01(x, y, s); }
  // Shares its name with the vegetation's ruido and is told apart by argument count: two arguments
  // reach DesenhoVesk, four reach RochaFacetada.
  static double ruido(int64_t x, int64_t y, double escala, int64_t s) {
    return RochaFacetada::_ruido(x, y, escala, s);
  }

  // The piece dispatch.
  static std::shared_ptr<eng::Mesh> get_scenery_mesh(PecasCenario& p, const std::string& chave) {
    return p._get_scenery_mesh(chave);
  }
  static std::string variante_peca(PecasCenario& p, int64_t iid, const eng::Dict& def,
                                   const std::string& smat, int x, int y, int z) {
    return p._variante_peca(iid, def, smat, x, y, z);
  }
  static bool tem_material(PecasCenario& p, int x, int y, int z, std::string_view material) {
    return p._tem_material(x, y, z, material);
  }
  static std::shared_ptr<eng::ArrayMesh> malha_m13(PecasCenario& p, const std::string& chave) {
    return p._malha_m13(chave);
  }
  static std::shared_ptr<eng::ArrayMesh> malha_cama(PecasCenario& p, int metade) {
    return p._malha_cama(metade);
  }
  static glm::mat3 inclina(eng::Vec3 eixo, float graus) {
    return PecasCenario::_inclina(eixo, graus);
  }
  static std::shared_ptr<eng::ArrayMesh> setor_disco(float cx, float cz, float r, float h, float a0,
                                                     float a1, int segs) {
    return PecasCenario::_setor_disco(cx, cz, r, h, a0, a1, segs);
  }

  // The houses.
  static auto& predio_rect(CasasVila& c) { return c._predio_rect; }
  // Keyed by string; the furniture test expects surface 0 of each furniture mesh to carry the
  // material stored under "vc". Reading with at() needs that material to have been built already,
  // by making a mesh first.
  static auto& mats(CasasVila& c) { return c._mats; }
  // Together with fade_alvo, holds the camera and target of the last fade update. A camera move of
  // 0.01 is treated as no change and skips the work, so a test that needs a fresh pass must move
  // further or add a roof.
  static auto& fade_cam(CasasVila& c) { return c._fade_cam; }
  static auto& fade_alvo(CasasVila& c) { return c._fade_alvo; }
  // Tests compare this pointer with a roof mesh's surface material, so it has to be the same
  // shared object on each call, not an equal copy.
  static std::shared_ptr<eng::StandardMaterial3D> mat_roof(CasasVila& c) { return c._mat_roof(); }
  // Takes the map because the distance depends on neighbouring tiles, also across a chunk border.
  // In a house six tiles by five, the tile third from the west and north sides gives 3, which is
  // D_MAX; the roof over its centre then rises (3 - 0.5) * 0.55 = 1.375 above 2.43, to 3.805.
  static int dist_borda(CasasVila& c, MapaVesk& m, int x, int y) { return c._dist_borda(m, x, y); }

  // The chunk merge.
  static bool mesclavel(const eng::Mesh* mesh) { return MontagemMapa::_mesclavel(mesh); }
  // The test owns the accumulator and passes the same one to each call. Closing it with
  // mescla_fechar takes no mesh, so whatever is to be merged has to be added before that.
  static void mescla_add(MontagemMapa& mm, AcumuladorMescla& acc, const eng::Mesh& mesh,
                         const std::vector<eng::Transform3D>& xforms) {
    mm._mescla_add(acc, mesh, xforms);
  }
  static void mescla_fechar(MontagemMapa& mm, AcumuladorMescla& acc, eng::Node* chunk_node) {
    mm._mescla_fechar(acc, chunk_node);
  }
  static std::pair<std::shared_ptr<eng::Mesh>, std::shared_ptr<eng::Mesh>> separar_sombra(
      MontagemMapa& mm, const std::string& smat, const std::shared_ptr<eng::Mesh>& mesh) {
    return mm._separar_sombra(smat, mesh);
  }
  static eng::MultiMeshInstance3D* multi(eng::Node* pai, const std::string& nome,
                                         std::shared_ptr<eng::Mesh> mesh,
                                         const std::vector<eng::Transform3D>& xforms,
                                         bool por_instancia = false) {
    return MontagemMapa::_multi(pai, nome, std::move(mesh), xforms, por_instancia);
  }

  // The horizon and the fauna.
  static eng::MeshInstance3D* oceano(const Horizonte& h) { return h._oceano; }
  // The const applies to the Horizonte, not to the node pointed at, so a test can still change the
  // node through this pointer.
  static eng::Node3D* ilhas(const Horizonte& h) { return h._ilhas; }
  static auto& borboletas(VidaAmbiente& v) { return v._borboletas; }
  // Returned by reference so that a test can set the value directly instead of running updates
  // until it gets there.
  static float& peixe_cd(VidaAmbiente& v) { return v._peixe_cd; }
};
