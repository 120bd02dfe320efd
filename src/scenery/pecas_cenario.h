#pragma once
// The scenery mesh dispatch of the drawing side: turns a material key into the one shared mesh
// of that key (cached for the run), routes key families to the builders that own them, and
// holds the builders of the simple pieces, of the first table (street furniture, statues,
// wall-mounted pieces, magic fields) and of the second table (village, mine, shore and lair
// pieces). `_variante_peca` makes the key of a piece whose look depends on where it stands.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/render/mesh.h"
#include "engine/render/standard_material.h"
#include "src/models/parte_malha.h"

class CasasVila;
class DesenhoVesk;

class PecasCenario {
 public:
  PecasCenario(DesenhoVesk& d, CasasVila& c) : desenho(d), casas(c) {}
  PecasCenario(const PecasCenario&) = delete;
  PecasCenario& operator=(const PecasCenario&) = delete;

  DesenhoVesk& desenho;
  CasasVila& casas;

  // Materials whose key depends on the piece's place (`_variante_peca`).
  static constexpr std::array<std::string_view, 13> PECAS_POR_LUGAR = {
      "tocha_parede", "estandarte",    "tapecaria", "contraforte", "cama",
      "trilho",       "ponte_lateral", "mo",        "roda_agua",   "tapete",
      "estatua",      "cristal",       "palicada"};

  // Gap between a wall block's cap and the floor above.
  static constexpr float TAMPA_ABAIXO = 0.02f;

  // The one material of the magic field pieces.
  std::shared_ptr<eng::StandardMaterial3D> campo_material();

 private:
  friend class BotTeste;
  friend struct AcessoTeste;
  // The chunk assembly asks the dispatch for its meshes and place-dependent keys.
  friend class MontagemMapa;

  // --- Dispatch (pecas_cenario.cpp) ---
  // The mesh of a key body (no "|" yaw, no "@" region); an unknown key gives the generic box.
  std::shared_ptr<eng::Mesh> _get_scenery_mesh(const std::string& chave);
  // The key of a piece standing on tile (x, y, z); "" when it is not drawn.
  std::string _variante_peca(int64_t iid, const eng::Dict& def, const std::string& smat, int x,
                             int y, int z);
  bool _tem_material(int x, int y, int z, std::string_view material);
  std::shared_ptr<eng::ArrayMesh> _malha_m13(const std::string& chave);
  // A key that begins "glb:" or contains "#g:", drawn from a catalogue model.
  std::shared_ptr<eng::ArrayMesh> _malha_glb(const std::string& chave);
  // The model key of a tall piece, drawn see-through like the walls.
  static constexpr std::string_view MODO_ALTA = "alta";
  static std::string chave_alta(const std::string& chave_glb);

  // Plain keys built by the dispatch itself.
  std::shared_ptr<eng::ArrayMesh> _malha_arbusto();
  std::shared_ptr<eng::ArrayMesh> _malha_tufo();
  std::shared_ptr<eng::ArrayMesh> _malha_espuma();
  // "wall_stone", "wall_brick" or "wall_wood", see-through like the village walls.
  std::shared_ptr<eng::ArrayMesh> _malha_muro(const std::string& chave);
  std::shared_ptr<eng::ArrayMesh> _malha_rocha();
  std::shared_ptr<eng::ArrayMesh> _malha_cascalho();
  std::shared_ptr<eng::ArrayMesh> _malha_pilar();
  std::shared_ptr<eng::ArrayMesh> _malha_cerca();
  std::shared_ptr<eng::ArrayMesh> _malha_mesa();
  std::shared_ptr<eng::ArrayMesh> _malha_barril();
  std::shared_ptr<eng::ArrayMesh> _malha_tocha();
  std::shared_ptr<eng::ArrayMesh> _malha_grade();
  std::shared_ptr<eng::ArrayMesh> _malha_escada_mao();
  std::shared_ptr<eng::ArrayMesh> _malha_degraus();
  std::shared_ptr<eng::ArrayMesh> _malha_bau();
  std::shared_ptr<eng::ArrayMesh> _malha_corda();
  std::shared_ptr<eng::ArrayMesh> _malha_arco();
  std::shared_ptr<eng::ArrayMesh> _malha_porta_fechada();
  std::shared_ptr<eng::ArrayMesh> _malha_porta_aberta();
  std::shared_ptr<eng::ArrayMesh> _malha_vaso();
  std::shared_ptr<eng::ArrayMesh> _malha_furo();
  std::shared_ptr<eng::ArrayMesh> _malha_livro();
  std::shared_ptr<eng::ArrayMesh> _malha_papel();
  std::shared_ptr<eng::ArrayMesh> _malha_placa();
  std::shared_ptr<eng::ArrayMesh> _malha_bancada();
  std::shared_ptr<eng::ArrayMesh> _malha_caixa_generica();

  // --- First table (pecas_cenario_tabela1.cpp) ---
  std::shared_ptr<eng::ArrayMesh> _malha_poste_rua();
  std::shared_ptr<eng::ArrayMesh> _malha_poco();
  std::shared_ptr<eng::ArrayMesh> _malha_lapide();
  std::shared_ptr<eng::ArrayMesh> _malha_altar();
  std::shared_ptr<eng::ArrayMesh> _malha_espreguicadeira();
  std::shared_ptr<eng::ArrayMesh> _malha_banco();
  std::shared_ptr<eng::ArrayMesh> _malha_cocho();
  std::shared_ptr<eng::ArrayMesh> _malha_forno();
  std::shared_ptr<eng::ArrayMesh> _malha_tinteiro();
  std::shared_ptr<eng::ArrayMesh> _malha_caixao();
  std::shared_ptr<eng::ArrayMesh> _malha_cogumelo_grande();
  std::shared_ptr<eng::ArrayMesh> _malha_cerca_energia();
  std::shared_ptr<eng::ArrayMesh> _malha_balaustrada_pedra();
  std::shared_ptr<eng::ArrayMesh> _malha_braseiro();
  std::shared_ptr<eng::ArrayMesh> _malha_estatua(int forma);
  std::shared_ptr<eng::ArrayMesh> _malha_parede_montada(const std::string& tipo,
                                                        const std::string& modo);
  std::shared_ptr<eng::ArrayMesh> _malha_campo(const std::string& tipo);

  std::shared_ptr<eng::StandardMaterial3D> _glow_fogo();
  static glm::mat3 _inclina(eng::Vec3 eixo, float graus);
  std::shared_ptr<eng::Mesh> _cone(float r, float h) const;

  // --- Second table (pecas_cenario_tabela2.cpp) ---
  std::shared_ptr<eng::ArrayMesh> _malha_cama(int metade);
  std::shared_ptr<eng::ArrayMesh> _malha_tapete(int tom);
  std::shared_ptr<eng::ArrayMesh> _malha_mo(int q);
  std::shared_ptr<eng::ArrayMesh> _malha_roda_agua(int q);
  std::shared_ptr<eng::ArrayMesh> _malha_ponte_lateral(int mask);
  std::shared_ptr<eng::ArrayMesh> _malha_palicada(int mask);
  std::shared_ptr<eng::ArrayMesh> _malha_cristal(int tom);
  std::shared_ptr<eng::ArrayMesh> _malha_pedregulho();
  std::shared_ptr<eng::ArrayMesh> _malha_base_pedra();
  std::shared_ptr<eng::ArrayMesh> _malha_boia(bool linha);
  std::shared_ptr<eng::ArrayMesh> _malha_lixeira();
  std::shared_ptr<eng::ArrayMesh> _malha_suporte_armas();
  std::shared_ptr<eng::ArrayMesh> _malha_lampiao_bambu();
  std::shared_ptr<eng::ArrayMesh> _malha_palha();
  std::shared_ptr<eng::ArrayMesh> _malha_balde();
  std::shared_ptr<eng::ArrayMesh> _malha_teia();
  std::shared_ptr<eng::ArrayMesh> _malha_ovos();
  std::shared_ptr<eng::ArrayMesh> _malha_casulo();
  std::shared_ptr<eng::ArrayMesh> _malha_ossos();
  std::shared_ptr<eng::ArrayMesh> _malha_trilho();
  std::shared_ptr<eng::ArrayMesh> _malha_parede_lava();
  std::shared_ptr<eng::ArrayMesh> _malha_parede_fogo();
  std::shared_ptr<eng::ArrayMesh> _malha_mastro();
  std::shared_ptr<eng::ArrayMesh> _malha_tenda();

  // A flat-topped pie slice of a disc around (cx, cz), open at its straight sides and bottom.
  static std::shared_ptr<eng::ArrayMesh> _setor_disco(float cx, float cz, float r, float h,
                                                      float a0, float a1, int segs);
  // A thin bar on the floor plane between a and b (given as x, z), at height y.
  ParteMalha _fio(eng::Vec2 a, eng::Vec2 b, float y, float larg,
                  std::shared_ptr<eng::Material> mat) const;

  // Figure and base colours of a statue.
  struct Tons {
    std::shared_ptr<eng::Material> figura, base;
  };
  // A mirrored pair: at (-x, y, z) tilted by graus about z, at (x, y, z) by -graus.
  void _par_inclinado(std::vector<ParteMalha>& p, std::shared_ptr<eng::Mesh> m, eng::Vec3 pos,
                      float graus, std::shared_ptr<eng::Material> mat);
  void _estatua_goblin(std::vector<ParteMalha>& p, const Tons& t);
  void _estatua_fera_alada(std::vector<ParteMalha>& p, const Tons& t);
  void _estatua_serpente(std::vector<ParteMalha>& p, const Tons& t);
  void _estatua_dragao(std::vector<ParteMalha>& p, const Tons& t);
  void _estatua_cacadora(std::vector<ParteMalha>& p, const Tons& t);
  void _estatua_em_pe(std::vector<ParteMalha>& p, const Tons& t, bool coroa);
  // The first surface of a primitive scaled per axis, its normals kept perpendicular.
  static std::shared_ptr<eng::ArrayMesh> _escalar(const eng::Mesh& m, eng::Vec3 esc);

  std::shared_ptr<eng::StandardMaterial3D> _cor(float r, float g, float b);
  static ParteMalha _pt(std::shared_ptr<eng::Mesh> m, eng::Vec3 pos,
                        std::shared_ptr<eng::Material> mat,
                        std::optional<glm::mat3> rot = std::nullopt);
  std::shared_ptr<eng::ArrayMesh> _montar(const std::vector<ParteMalha>& partes) const;
  std::shared_ptr<eng::ArrayMesh> _plana(const std::string& chave);
  // The builders of the plain keys that take no argument.
  using Construtor = std::shared_ptr<eng::ArrayMesh> (PecasCenario::*)();
  static const std::unordered_map<std::string_view, Construtor>& _construtores_planos();
  void _partes_arco(std::vector<ParteMalha>& partes);
  void _caixa_pequena(std::vector<ParteMalha>& partes, const eng::Color& cor);
};
