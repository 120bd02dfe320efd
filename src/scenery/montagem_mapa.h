#pragma once
// The chunk scene assembly: one scene node per streamed chunk, its pieces sorted by material
// key into multi-instance nodes or baked into the chunk's merged mesh, with the rock massifs,
// slopes and mountain-foot gravel and the village roofs.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/scene/node3d.h"
#include "src/scenery/conjunto_tiles.h"
#include "src/scenery/rocha_facetada.h"
#include "src/world/desenho_mapa.h"
#include "src/world/mapa_vesk.h"

class CasasVila;
class DesenhoVesk;
class PecasCenario;

// A chunk's scene node, as the map's rules see it.
class NoChunkVesk : public eng::Node3D, public NoChunk {
 public:
  using eng::Node3D::Node3D;
  void set_visible(bool visible) override { eng::Node3D::set_visible(visible); }
  bool is_visible() const override { return visible(); }
  void queue_free() override { eng::Node3D::queue_free(); }
};

// One chunk's merge: target material -> growing arrays, in first-use order.
struct AcumuladorMescla {
  struct Entrada {
    std::shared_ptr<eng::Material> mat;
    eng::SurfaceArrays a;
  };
  std::vector<Entrada> entradas;
  std::unordered_map<const eng::Material*, size_t> indice;
  bool empty() const { return entradas.empty(); }
};

class MontagemMapa : public DesenhoMapa {
 public:
  // Tufts, foam and gravel end here (on the phone profile at the second value).
  static constexpr float ALCANCE_MIUDO_PC = 45.0f;
  static constexpr float ALCANCE_MIUDO_CEL = 20.0f;
  static constexpr float ALCANCE_ARVORE_CEL = 40.0f;
  static constexpr int MAX_LUZES = 4;
  static constexpr eng::Color COR_TOCHA{1.0f, 0.72f, 0.36f};
  static constexpr float ENERGIA_TOCHA = 1.6f;
  static constexpr float ALCANCE_TOCHA = 6.5f;
  static constexpr float ALTURA_TOCHA = 1.35f;

  MontagemMapa(DesenhoVesk& desenho, PecasCenario& pecas, CasasVila& casas, eng::Node* no_mapa)
      : _d(desenho), _pecas(pecas), _casas(casas), _no_mapa(no_mapa) {}

  bool mesclar = true;
  std::map<ChunkKey, double> ms_montagem;

  std::map<ChunkKey, std::pair<int, int>> macico_stats;
  std::map<ChunkKey, std::array<int, 3>> encosta_stats;
  std::map<ChunkKey, TopoEncosta> encosta_topo;
  std::map<ChunkKey, std::map<eng::Vec2i, eng::Vec3, Vec2iMenor>> encosta_borda;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  // --- Chunk assembly (montagem_mapa.cpp) ---
  NoChunk* _build_chunk_node(const ChunkKey& ck, const eng::Dict& registro, bool visivel) override;

  // --- Merging (montagem_mapa_mescla.cpp) ---
  static bool _mesclavel(const eng::Mesh* mesh);
  void _mescla_add(AcumuladorMescla& acc, const eng::Mesh& mesh,
                   const std::vector<eng::Transform3D>& xforms);
  // Pieces laid side by side as a field (ground slabs): the faces they hide between them are
  // left out and their flat faces in one plane join into rectangles before the merge.
  void _mescla_add_campo(AcumuladorMescla& acc, const eng::Mesh& mesh,
                         const std::vector<eng::Transform3D>& xforms);
  // Where a surface goes in the merge: its material (flat colours turn into vertex colour) and
  // the fixed colour of its vertices, unless it keeps vertex colours of its own.
  struct AlvoMescla {
    std::shared_ptr<eng::Material> mat;
    eng::Color fixa;
    bool plana;  // a flat-coloured surface
    bool cores_proprias(const eng::SurfaceArrays& fonte) const;
  };
  AlvoMescla _alvo_mescla(const eng::Mesh& mesh, size_t si) const;
  void _mescla_juntar(AcumuladorMescla& acc, const AlvoMescla& alvo, const eng::SurfaceArrays& fonte,
                      const std::vector<eng::Transform3D>& xforms);
  void _mescla_fechar(AcumuladorMescla& acc, eng::Node* chunk_node);
  std::pair<std::shared_ptr<eng::Mesh>, std::shared_ptr<eng::Mesh>> _separar_sombra(
      const std::string& smat, const std::shared_ptr<eng::Mesh>& mesh);

  // --- Massifs (montagem_mapa_macicos.cpp) ---
  void _montar_macicos(eng::Node* chunk_node, const ChunkKey& ck, const ConjuntoTiles& rochas_todas,
                       const std::vector<eng::Vec2i>& encostas);

  // A multi-instance node of `mesh` at `xforms`, added under `pai`; `por_instancia` gives
  // its instances a colour and custom data.
  static eng::MultiMeshInstance3D* _multi(eng::Node* pai, const std::string& nome,
                                          std::shared_ptr<eng::Mesh> mesh,
                                          const std::vector<eng::Transform3D>& xforms,
                                          bool por_instancia = false);

  struct Baldes;
  void _percorrer_tiles(const ChunkKey& ck, const eng::Dict& registro, Baldes& b);
  void _itens_do_tile(const eng::Dict& tile, int x, int y, int z, eng::Vec3 p, Baldes& b);
  void _nos_de_chao(const ChunkKey& ck, eng::Node* no, Baldes& b, AcumuladorMescla& acc);
  void _nos_de_cenario(eng::Node* no, Baldes& b, AcumuladorMescla& acc);
  // Mesh-cache suffix that keeps the underground and phone variants of one key apart.
  std::string _sufixo_variante(bool caverna) const;

  DesenhoVesk& _d;
  PecasCenario& _pecas;
  CasasVila& _casas;
  eng::Node* _no_mapa;
};
