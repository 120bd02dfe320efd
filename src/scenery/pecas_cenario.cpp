// The scenery mesh dispatch: routes, the plain keys it builds itself, the second dispatch and
// the place variants.
#include "src/scenery/pecas_cenario.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "src/models/chave_peca.h"
#include "src/models/modelos_glb.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/rocha_facetada.h"

// Plain keys with a builder of their own that takes no argument.
const std::unordered_map<std::string_view, PecasCenario::Construtor>&
PecasCenario::_construtores_planos() {
  // Built on the first call and shared afterwards. The keys are views of string literals, so they
  // stay valid for the whole run. "chest" and "treasure" share one builder. _plana looks here
  // last, so a key that also stands in one of its earlier lists would never reach this table.
  static const std::unordered_map<std::string_view, Construtor> tabela = {
      {"bush", &PecasCenario::_malha_arbusto},
      {"tufo", &PecasCenario::_malha_tufo},
      {"espuma", &PecasCenario::_malha_espuma},
      {"rock", &PecasCenario::_malha_rocha},
      {"cascalho", &PecasCenario::_malha_cascalho},
      {"pillar", &PecasCenario::_malha_pilar},
      {"fence", &PecasCenario::_malha_cerca},
      {"table", &PecasCenario::_malha_mesa},
      {"barrel", &PecasCenario::_malha_barril},
      {"torch", &PecasCenario::_malha_tocha},
      {"grate", &PecasCenario::_malha_grade},
      {"ladder", &PecasCenario::_malha_escada_mao},
      {"stairs", &PecasCenario::_malha_degraus},
      {"chest", &PecasCenario::_malha_bau},
      {"treasure", &PecasCenario::_malha_bau},
      {"rope_spot", &PecasCenario::_malha_corda},
      {"arch", &PecasCenario::_malha_arco},
      {"door_fechada", &PecasCenario::_malha_porta_fechada},
      {"door", &PecasCenario::_malha_porta_aberta},
      {"plant", &PecasCenario::_malha_vaso},
      {"furo", &PecasCenario::_malha_furo},
      {"livro", &PecasCenario::_malha_livro},
      {"papel", &PecasCenario::_malha_papel},
      {"board", &PecasCenario::_malha_placa},
      {"workbench", &PecasCenario::_malha_bancada},
      {"poste_rua", &PecasCenario::_malha_poste_rua},
      {"poco", &PecasCenario::_malha_poco},
      {"lapide", &PecasCenario::_malha_lapide},
      {"altar", &PecasCenario::_malha_altar},
      {"espreguicadeira", &PecasCenario::_malha_espreguicadeira},
      {"banco", &PecasCenario::_malha_banco},
      {"cocho", &PecasCenario::_malha_cocho},
      {"forno", &PecasCenario::_malha_forno},
      {"tinteiro", &PecasCenario::_malha_tinteiro},
      {"caixao", &PecasCenario::_malha_caixao},
      {"cogumelo_grande", &PecasCenario::_malha_cogumelo_grande},
      {"cerca_energia", &PecasCenario::_malha_cerca_energia},
      {"balaustrada_pedra", &PecasCenario::_malha_balaustrada_pedra},
  };
  return tabela;
}

namespace {

// Spelled out in full because _plana reads the variant from the last character alone. A two-digit
// variant would need another way of reading the number as well as an entry here.
constexpr std::array<std::string_view, 9> ARVORES = {
    "tree#0", "tree#1", "tree#2", "tree#3", "tree#4", "tree#5", "tree#6", "tree#7", "tree#8"};
// The declared size must equal the number of names. With fewer names the spare slots become empty
// views, and em() would then match an empty key.
constexpr std::array<std::string_view, 12> PLANTAS = {
    "trigo", "planta_brejo", "folhagem", "capim_seco", "folhas_chao", "cogumelo",
    "flor",  "flor#0",       "flor#1",   "flor#2",     "flor#3",      "flor#4"};
constexpr std::array<std::string_view, 6> CAMPOS = {"campo_fogo",    "campo_fogo_medio",
                                                    "campo_brasas",  "campo_veneno",
                                                    "campo_energia", "campo_searing"};
// Each of these names also needs a builder in _malha_m13: seventeen sit in its sem_numero table
// and the two buoy names have a branch of their own. A name added only here draws the small
// fallback box.
constexpr std::array<std::string_view, 19> PLANOS_M13 = {
    "braseiro",    "pedregulho",    "base_pedra",    "boia",  "linha_boia",
    "lixeira",     "suporte_armas", "lampiao_bambu", "palha", "balde",
    "teia",        "ovo_aranha",    "casulo",        "ossos", "trilho",
    "parede_lava", "parede_fogo",   "mastro",        "tenda"};
// Keys that carry their number and go to the second dispatch whole.
constexpr std::array<std::string_view, 8> PREFIXOS_M13 = {
    "estatua#", "tapete#", "cristal#", "cama:", "mo:", "roda_agua:", "ponte_lateral:", "palicada:"};

// Exact match by linear scan, which is enough for lists this short, as a finished mesh is cached
// by its key.
template <size_t N>
bool em(const std::array<std::string_view, N>& lista, std::string_view v) {
  return std::find(lista.begin(), lista.end(), v) != lista.end();
}

// The order is a contract: index k becomes bit k of the neighbour mask in _variante_peca, so the
// bits are 1 for -y, 2 for +x, 4 for +y and 8 for -x. The rail test also counts on 0 and 2 lying
// on the y axis and 1 and 3 on the x axis.
constexpr std::array<eng::Vec2i, 4> VIZINHOS = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// The wall body is a floor high less the cap; the cap sits just under the next floor.
constexpr float ALTO_MURO = float(MapaVesk::FLOOR_HEIGHT) - 0.14f;
// Centre height of the 0.14 thick cap, hence the 0.07. Its top ends 0.02 below the next floor, so
// the two faces never share a plane, and its underside lies 0.16 below that floor, 0.02 inside the
// wall body, so no gap shows.
constexpr float Y_TAMPA = float(MapaVesk::FLOOR_HEIGHT) - PecasCenario::TAMPA_ABAIXO - 0.07f;

// One wall block: plinth, body (a textured terrain material when `textura` is set), corner
// posts and cap.
struct Muro {
  // Full height of the plinth; the builder centres the box at half of it so that it stands on y =
  // 0.
  float alto_plinto;
  eng::Color plinto;
  float largura;
  // A null pointer selects the flat colour in `corpo`; otherwise this names the terrain material
  // and `corpo` is ignored.
  const char* textura;
  eng::Color corpo;
  // Post centres relative to the tile centre. The second component is used as z, not as height.
  std::vector<eng::Vec2> postes;
  float raio_topo, raio_base;
  eng::Color poste;
  float tampa_lado;
  eng::Color tampa;
};

// The key set does two jobs: _plana tests membership here to recognise a wall, and _malha_muro
// then reads the same entry. A new plain wall therefore needs only a row in this table.
const std::unordered_map<std::string_view, Muro>& muros() {
  static const std::unordered_map<std::string_view, Muro> tabela = {
      {"wall_stone",
       {.alto_plinto = 0.18f, .plinto = {0.46f, 0.47f, 0.5f}, .largura = 0.96f, .textura = "stone",
        .corpo = {}, .postes = {{-0.44f, -0.44f}, {-0.44f, 0.44f}, {0.44f, -0.44f}, {0.44f, 0.44f}},
        .raio_topo = 0.12f, .raio_base = 0.13f, .poste = {0.5f, 0.51f, 0.54f}, .tampa_lado = 1.08f,
        .tampa = {0.4f, 0.42f, 0.46f}}},
      {"wall_brick",
       {.alto_plinto = 0.16f, .plinto = {0.52f, 0.34f, 0.24f}, .largura = 0.96f, .textura = nullptr,
        .corpo = {0.68f, 0.44f, 0.3f}, .postes = {{-0.44f, -0.44f}, {0.44f, 0.44f}},
        .raio_topo = 0.11f, .raio_base = 0.12f, .poste = {0.58f, 0.36f, 0.24f}, .tampa_lado = 1.08f,
        .tampa = {0.48f, 0.29f, 0.19f}}},
      {"wall_wood",
       {.alto_plinto = 0.16f, .plinto = {0.36f, 0.23f, 0.13f}, .largura = 0.94f, .textura = "wood",
        .corpo = {}, .postes = {{-0.43f, -0.43f}, {0.43f, 0.43f}}, .raio_topo = 0.11f,
        .raio_base = 0.12f, .poste = {0.38f, 0.24f, 0.13f}, .tampa_lado = 1.06f,
        .tampa = {0.3f, 0.19f, 0.1f}}},
  };
  return tabela;
}

}  // namespace

// Looks in the cache first and otherwise picks the first family that fits, so the order of the
// tests matters. "wall_stone" has no colon, skips the village wall branch and reaches _plana,
// while a "wall_" key with a colon goes to `casas`.
std::shared_ptr<eng::Mesh> PecasCenario::_get_scenery_mesh(const std::string& chave) {
  // The cache map belongs to `desenho`; the "s:" prefix marks the entries made by this dispatch.
  const std::string chave_cache = "s:" + chave;
  if (auto it = desenho._mesh_cache.find(chave_cache); it != desenho._mesh_cache.end()) {
    return it->second;
  }
  std::shared_ptr<eng::Mesh> m;
  // Callers cut the yaw and region suffixes off; a key that still has one is not a body.
  if (!ChavePeca::so_corpo(chave)) {
    m = _malha_caixa_generica();
  } else if (chave.starts_with("wall_") && chave.find(':') != std::string::npos) {
    m = casas.malha_parede(desenho, chave);
  } else if (chave.starts_with("enf:")) {
    m = casas.malha_enfeite(desenho, chave);
  } else if (chave.starts_with("glb:") || chave.find("#g:") != std::string::npos) {
    m = _malha_glb(chave);
  } else if (chave.starts_with("pw:")) {
    // Field 0 is "pw", field 1 the piece type and field 2 its mounting mode. Absent fields become
    // empty strings instead of reading past the end of the list.
    const std::vector<std::string> campos = eng::split(chave, ':');
    m = _malha_parede_montada(campos.size() > 1 ? campos[1] : "",
                              campos.size() > 2 ? campos[2] : "");
  } else if (std::any_of(PREFIXOS_M13.begin(), PREFIXOS_M13.end(),
                         [&](std::string_view p) { return chave.starts_with(p); })) {
    m = _malha_m13(chave);
  } else {
    m = _plana(chave);
  }
  // Whatever was built is kept, fallback boxes included. A model key keeps the look it had when
  // first built, even if the model's availability changes later.
  desenho._mesh_cache[chave_cache] = m;
  return m;
}

// Resolves keys that are matched as whole words. The lists come before the builder table because
// their builders need the key or a number from it, and a key found nowhere becomes the generic
// box.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_plana(const std::string& chave) {
  if (chave == "tree") return desenho._malha_arvore(0);
  // The list check guarantees a final digit, so "tree#7" gives '7' - '0' = 7. Without it, any
  // other last character would turn into a meaningless variant.
  if (em(ARVORES, chave)) return desenho._malha_arvore(chave.back() - '0');
  if (em(PLANTAS, chave)) return desenho._malha_planta_leve(chave);
  if (em(CAMPOS, chave)) return _malha_campo(chave);
  if (em(PLANOS_M13, chave)) return _malha_m13(chave);
  // This check must come before _malha_muro, whose at() throws for a key that is not in the table.
  if (muros().count(chave)) return _malha_muro(chave);
  const auto& tabela = _construtores_planos();
  if (auto it = tabela.find(chave); it != tabela.end()) return (this->*(it->second))();
  return _malha_caixa_generica();
}

// Second dispatch, reached by prefix from _get_scenery_mesh and by whole name from _plana. It
// splits the key into name and number, then tries the builders that take a number, those that take
// none, and the two buoys.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_m13(const std::string& chave) {
  // Both tables below hold bare names, so the number has to be off before the lookup.
  const std::string nome = ChavePeca::nome(chave);
  const int n = ChavePeca::variante(chave);
  using SemNumero = std::shared_ptr<eng::ArrayMesh> (PecasCenario::*)();
  using ComNumero = std::shared_ptr<eng::ArrayMesh> (PecasCenario::*)(int);
  // These eight names mirror PREFIXOS_M13. A prefix added there without a row here ends in the
  // small box below.
  static const std::unordered_map<std::string_view, ComNumero> com_numero = {
      {"estatua", &PecasCenario::_malha_estatua},
      {"cama", &PecasCenario::_malha_cama},
      {"tapete", &PecasCenario::_malha_tapete},
      {"mo", &PecasCenario::_malha_mo},
      {"roda_agua", &PecasCenario::_malha_roda_agua},
      {"ponte_lateral", &PecasCenario::_malha_ponte_lateral},
      {"palicada", &PecasCenario::_malha_palicada},
      {"cristal", &PecasCenario::_malha_cristal},
  };
  static const std::unordered_map<std::string_view, SemNumero> sem_numero = {
      {"braseiro", &PecasCenario::_malha_braseiro},
      {"pedregulho", &PecasCenario::_malha_pedregulho},
      {"base_pedra", &PecasCenario::_malha_base_pedra},
      {"lixeira", &PecasCenario::_malha_lixeira},
      {"suporte_armas", &PecasCenario::_malha_suporte_armas},
      {"lampiao_bambu", &PecasCenario::_malha_lampiao_bambu},
      {"palha", &PecasCenario::_malha_palha},
      {"balde", &PecasCenario::_malha_balde},
      {"teia", &PecasCenario::_malha_teia},
      {"ovo_aranha", &PecasCenario::_malha_ovos},
      {"casulo", &PecasCenario::_malha_casulo},
      {"ossos", &PecasCenario::_malha_ossos},
      {"trilho", &PecasCenario::_malha_trilho},
      {"parede_lava", &PecasCenario::_malha_parede_lava},
      {"parede_fogo", &PecasCenario::_malha_parede_fogo},
      {"mastro", &PecasCenario::_malha_mastro},
      {"tenda", &PecasCenario::_malha_tenda},
  };
  if (auto it = com_numero.find(nome); it != com_numero.end()) return (this->*(it->second))(n);
  if (auto it = sem_numero.find(nome); it != sem_numero.end()) return (this->*(it->second))();
  // One builder serves both buoy keys; the flag tells it whether the line was asked for.
  if (nome == "boia" || nome == "linha_boia") return _malha_boia(nome == "linha_boia");
  std::vector<ParteMalha> partes;
  _caixa_pequena(partes, {0.7f, 0.62f, 0.45f});
  return _montar(partes);
}

// Reads two key shapes with the same split. "glb:id:turn:mode" gives the id, the turn and the mode
// in fields 1 to 3; "bush#g:id" splits into "bush#g" and the id, so the id is field 1 in both.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_glb(const std::string& chave) {
  const std::vector<std::string> campos = eng::split(chave, ':');
  const std::string id = campos.size() > 1 ? campos[1] : "";
  const bool arbusto = chave.find("#g:") != std::string::npos;
  if (arbusto) {
    // Model bushes sway and fade like procedural ones: the canopy material of their kind.
    const bool e_arbusto = chave.starts_with("bush");
    // For a bush this is the same contact shadow value as in _malha_arbusto, so swapping the model
    // in keeps the shadow. If the catalogue returns no mesh, the shadow is all that is drawn.
    std::vector<ParteMalha> partes{SombraContato::parte(e_arbusto ? 0.46f : 0.62f)};
    if (auto m = ModelosGlb::malha_mapa(id)) partes.push_back(_pt(m, {0.0f, 0.0f, 0.0f}, desenho._copa_material(e_arbusto)));
    return _montar(partes);
  }
  // A key without a turn field counts as unturned.
  const float giro = campos.size() > 2 ? float(eng::Variant(campos[2]).to_float(0.0)) : 0.0f;
  const std::string modo = campos.size() > 3 ? campos[3] : "";
  const bool alta = modo == MODO_ALTA;
  // A cone, since the top radius is 0. It is 0.42 tall and centred at 0.36, so it spans 0.15 to
  // 0.57. As a lambda it creates the mesh and glow material only for the lit mode, which needs it
  // both with and without a model.
  auto chama = [&] {
    return _pt(desenho._cyl(0.0f, 0.17f, 0.42f, 8), {0.0f, 0.36f, 0.0f}, desenho._glow_mat({1.0f, 0.55f, 0.15f}, 2.4f));
  };
  // "acesa" and "alta" are handled in this method, so the catalogue is given an empty mode for
  // them. Other modes, including those that end in "_luz", are passed on unchanged.
  auto modelo = ModelosGlb::malha_mapa(id, giro, modo == "acesa" || alta ? "" : modo);
  if (!modelo) {
    // The model went inactive after its key was made: a wall torch keeps its procedural torch,
    // any other piece only what needs no model.
    if (id == "prop_tocha_parede") return _malha_parede_montada("tocha_parede", modo);
    // Here the lit mode still shows its flame, while the other modes assemble an empty part list.
    std::vector<ParteMalha> partes;
    if (modo == "acesa") partes.push_back(chama());
    return _montar(partes);
  }
  // A model without a fitting entry gets the default values of Encaixe.
  const ModelosGlb::Encaixe fit = ModelosGlb::encaixe(id).value_or(ModelosGlb::Encaixe{});
  std::vector<ParteMalha> partes;
  if (fit.sombra > 0.0f) partes.push_back(SombraContato::parte(fit.sombra));
  // The statue's own shadow comes on top of the optional one above. The pedestal is 0.25 high and
  // centred at 0.125, so it rests on the floor; the model part is not raised for it here.
  if (fit.estatua) {
    partes.push_back(SombraContato::parte(0.55f));
    partes.push_back(_pt(desenho._box(0.74f, 0.25f, 0.74f), {0.0f, 0.125f, 0.0f}, desenho._flat_mat({0.62f, 0.61f, 0.57f})));
  }
  partes.push_back(_pt(modelo, {0.0f, 0.0f, 0.0f}, desenho._flat_vc_mat(alta)));
  // The lamp is placed from the bounds of the mesh the catalogue returned, so it follows models of
  // different sizes: centred in x, 0.1 below the top and 0.12 inside the +z end. With a top at 1.6
  // it sits at 1.5.
  const eng::AABB box = modelo->get_aabb();
  if (modo.ends_with("_luz")) {
    partes.push_back(_pt(desenho._sphere(0.1f, 8, 5), {box.center().x, box.end().y - 0.1f, box.end().z - 0.12f},
                         desenho._glow_mat({1.0f, 0.65f, 0.18f}, 2.2f)));
  }
  if (modo == "acesa") partes.push_back(chama());
  return alta ? desenho._paredear(_montar(partes), true) : _montar(partes);
}

// Parses the key rather than appending to its text, because the mode belongs to the body and must
// come before any yaw or region suffix. The body must already hold its turn field: "glb:id:0"
// becomes "glb:id:0:alta", whereas on "glb:id" the mode would land in the field read as the turn.
std::string PecasCenario::chave_alta(const std::string& chave_glb) {
  ChavePeca k = ChavePeca::ler(chave_glb);
  k.corpo += std::string(":") + std::string(MODO_ALTA);
  return k.texto();
}

// True when at least one item on the tile has this material. A position without a tile counts as
// not having it, so neighbour tests at the edge of the map need no special case.
bool PecasCenario::_tem_material(int x, int y, int z, std::string_view material) {
  const std::optional<eng::Dict> tile = desenho.mapa.get_tile(x, y, z);
  if (!tile) return false;
  for (const eng::Variant& item : tile->get_array("items")) {
    // An item id without a scenery definition gives null and is skipped.
    const eng::Dict* def = desenho.mapa.cenario_def(item.to_int());
    if (def && def->get_string("material") == material) {
      return true;
    }
  }
  return false;
}

// Folds what depends on the place or on the item's definition into the key, so that pieces which
// look alike share one cached mesh. Yaw goes into the ChavePeca suffix instead of the body,
// because turning a piece needs no new mesh.
std::string PecasCenario::_variante_peca(int64_t, const eng::Dict& def, const std::string& smat,
                                         int x, int y, int z) {
  if (smat == "tocha_parede" || smat == "estandarte" || smat == "tapecaria" ||
      smat == "contraforte") {
    const MontagemParede mp = casas.montagem_parede(desenho, x, y, z, smat == "contraforte");
    // With no wall to hang on, a torch becomes the standing "torch" piece; banners, tapestries and
    // buttresses return an empty key and are not drawn.
    if (mp.modo == "livre") return smat == "tocha_parede" ? "torch" : "";
    std::string modo = mp.modo;
    if (smat == "tocha_parede") {
      // The suffix is added before the choice between model and procedural key, so both carry it.
      // _malha_glb tests for this ending to add the lamp glow.
      if (def.get_bool("acesa")) modo += "_luz";
      if (ModelosGlb::ativo("prop_tocha_parede")) {
        // The turn field is fixed at 0 and the real angle travels as yaw, so torches on
        // differently facing walls can share a body. The 0 must stay, since it keeps the mode in
        // field 3, where _malha_glb reads it.
        return ChavePeca{"glb:prop_tocha_parede:0:" + modo, mp.giro}.texto();
      }
    }
    return ChavePeca{eng::format("pw:%s:%s", smat.c_str(), modo.c_str()), mp.giro}.texto();
  }
  if (smat == "cama") {
    // Entry 0 selects the half of the bed and entry 1 its direction, where 1 means a quarter turn.
    // An absent or short array reads as 0, which gives "cama:0" without yaw.
    const eng::Array cama = def.get_array("cama");
    std::optional<int> giro;
    if (cama.get_int(1, 0) == 1) giro = 90;
    return ChavePeca{eng::format("cama:%d", int(cama.get_int(0, 0))), giro}.texto();
  }
  if (smat == "mo" || smat == "roda_agua") {
    // The quadrant is written as stored, without clamping, and reaches the builder as its number.
    return eng::format("%s:%d", smat.c_str(), int(def.get_int("quad", 0)));
  }
  if (smat == "tapete") {
    // Clamping limits the key to the six tones 0 to 5: 9 becomes 5 and -1 becomes 0. A definition
    // without a tone gets 5 here, unlike statues and crystals, which start from 0.
    return ChavePeca::com_variante("tapete", int(std::clamp<int64_t>(def.get_int("tom", 5), 0, 5)));
  }
  if (smat == "estatua") {
    return ChavePeca::com_variante("estatua", int(std::clamp<int64_t>(def.get_int("tom", 0), 0, 6)));
  }
  if (smat == "cristal") {
    return ChavePeca::com_variante("cristal", int(std::clamp<int64_t>(def.get_int("tom", 0), 0, 2)));
  }
  if (smat == "trilho") {
    auto trilho = [&](int k) {
      return _tem_material(x + VIZINHOS[k].x, y + VIZINHOS[k].y, z, "trilho");
    };
    const bool norte_sul = trilho(0) || trilho(2);
    const bool leste_oeste = trilho(1) || trilho(3);
    // Only a track whose neighbours lie solely along x is turned. Isolated pieces, corners and
    // crossings keep the base direction, so a tile with rails to the north and east stays
    // unturned.
    return leste_oeste && !norte_sul ? ChavePeca{"trilho", 90}.texto() : "trilho";
  }
  if (smat == "ponte_lateral" || smat == "palicada") {
    // One bit per joined neighbour, in VIZINHOS order, so at most 16 different bodies exist for
    // each of the two materials. A palisade with neighbours at -y and -x gets 1 | 8 = 9, hence
    // "palicada:9".
    int mask = 0;
    for (int k = 0; k < 4; ++k) {
      const int vx = x + VIZINHOS[k].x, vy = y + VIZINHOS[k].y;
      // Palisades join other palisades found among the tile's items, while side bridges look at
      // the ground material next to them and join wood.
      const bool sim = smat == "palicada" ? _tem_material(vx, vy, z, "palicada")
                                          : desenho.mapa.ground_material(vx, vy, z) == "wood";
      if (sim) mask |= 1 << k;
    }
    return eng::format("%s:%d", smat.c_str(), mask);
  }
  // Other materials do not depend on their place, so the material name is already the key.
  return smat;
}

// --- Shared part helpers ---

std::shared_ptr<eng::StandardMaterial3D> PecasCenario::_cor(float r, float g, float b) {
  return desenho._flat_mat({r, g, b});
}

// Packs one part for _montar. The position is the place of the part's own origin; the boxes and
// cylinders here are centred on it, which is why parts standing on the floor are given half their
// height as y.
ParteMalha PecasCenario::_pt(std::shared_ptr<eng::Mesh> m, eng::Vec3 pos,
                             std::shared_ptr<eng::Material> mat, std::optional<glm::mat3> rot) {
  ParteMalha p;
  p.m = std::move(m);
  p.pos = pos;
  p.rot = rot;
  p.mat = std::move(mat);
  return p;
}

// Every builder in this file that assembles parts ends here, so a change to how parts are merged
// reaches all of these pieces.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_montar(const std::vector<ParteMalha>& partes) const {
  return desenho._build_compound_mesh(partes);
}

void PecasCenario::_caixa_pequena(std::vector<ParteMalha>& partes, const eng::Color& cor) {
  partes.push_back(
      _pt(desenho._box(0.3f, 0.3f, 0.3f), {0.0f, 0.15f, 0.0f}, desenho._flat_mat(cor)));
}

// --- Plain keys built here ---

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_arbusto() {
  // The three greens live in the coloured mesh, so one canopy material covers the whole bush. The
  // largest ball is centred at 0.26 with radius 0.34 and dips 0.08 below the floor, which leaves
  // no gap under the bush.
  std::vector<ParteColorida> bolas = {
      {desenho._sphere(0.34f, 12, 7), {0.17f, 0.48f, 0.17f}, {0.0f, 0.26f, 0.0f}},
      {desenho._sphere(0.24f, 12, 6), {0.25f, 0.58f, 0.22f}, {0.17f, 0.24f, 0.12f}},
      {desenho._sphere(0.2f, 10, 6), {0.2f, 0.52f, 0.19f}, {-0.15f, 0.22f, -0.1f}},
  };
  ParteMalha copa;
  copa.m = desenho._malha_colorida(bolas);
  copa.mat = desenho._copa_material(true);
  return _montar({SombraContato::parte(0.46f), copa});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_tufo() {
  std::vector<ParteColorida> laminas;
  const eng::Color de(0.28f, 0.58f, 0.2f), ate(0.45f, 0.66f, 0.25f);
  // Five blades around a small circle. k % 3 varies their heights as 0.32, 0.38, 0.44, 0.32 and
  // 0.38, so the tuft does not look evenly cut.
  for (int k = 0; k < 5; ++k) {
    auto cone = desenho._cyl(0.0f, 0.035f, 0.32f + 0.06f * float(k % 3), 4);
    // Dropping the extra rings and the bottom cap keeps triangles low for a piece this small; the
    // underside is at or below the floor.
    cone->set_rings(0);
    cone->set_cap_bottom(false);
    // 1.26 radians is close to a fifth of a full turn, which spaces the blades evenly.
    const float a = 1.26f * float(k);
    // All blades share the centre height 0.16, so the shortest stands exactly on the floor and the
    // tallest runs from -0.06 to 0.38. The colour step ends at 4/5, short of the full `ate` tone.
    laminas.push_back({cone,
                       de.lerp(ate, float(k) / 5.0f).srgb_to_linear(),
                       {0.09f * std::cos(a), 0.16f, 0.09f * std::sin(a)}});
  }
  ParteMalha p;
  p.m = desenho._malha_colorida(laminas);
  p.mat = desenho._vento_mat({1.0f, 1.0f, 1.0f}, 0.06f, 0.0f, 0.38f, true);
  return _montar({p});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_espuma() {
  // The sheet covers the whole tile and its top lies at -0.105, below the floor plane.
  return _montar(
      {_pt(desenho._box(1.0f, 0.01f, 1.0f), {0.0f, -0.11f, 0.0f}, desenho._espuma_mat())});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_muro(const std::string& chave) {
  // The key must be in the table, which _plana has checked; at() throws otherwise.
  const Muro& m = muros().at(chave);
  std::shared_ptr<eng::Material> corpo =
      m.textura ? desenho._get_terrain_material(m.textura) : _cor(m.corpo.r, m.corpo.g, m.corpo.b);
  // The plinth is 1.06 wide on a tile of 1, so it reaches 0.03 past each side, and the narrower
  // body stands back from it. Both boxes start at the floor and overlap inside.
  std::vector<ParteMalha> p = {
      _pt(desenho._box(1.06f, m.alto_plinto, 1.06f), {0, m.alto_plinto / 2, 0},
          desenho._flat_mat(m.plinto)),
      _pt(desenho._box(m.largura, ALTO_MURO, m.largura), {0, ALTO_MURO / 2, 0}, corpo)};
  for (const eng::Vec2& c : m.postes) {
    p.push_back(_pt(desenho._cyl(m.raio_topo, m.raio_base, ALTO_MURO, 10),
                    {c.x, ALTO_MURO / 2, c.y}, desenho._flat_mat(m.poste)));
  }
  p.push_back(_pt(desenho._box(m.tampa_lado, 0.14f, m.tampa_lado), {0, Y_TAMPA, 0},
                  desenho._flat_mat(m.tampa)));
  return desenho._paredear(_montar(p), false);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_rocha() {
  // The height of the main stone follows the floor height, while its width and depth are fixed.
  const float alto = 0.72f * float(MapaVesk::FLOOR_HEIGHT);
  return _montar({SombraContato::parte(0.85f),
                  _pt(RochaFacetada::malha(8101, {1.25f, alto, 1.1f}, 8), {0, -0.05f, 0},
                      RochaFacetada::material()),
                  _pt(RochaFacetada::malha(8102, {0.55f, 0.5f, 0.5f}, 6), {0.45f, -0.03f, 0.35f},
                      RochaFacetada::material())});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_cascalho() {
  return _montar({_pt(RochaFacetada::cascalho(9100), {0, 0, 0}, RochaFacetada::material())});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_pilar() {
  // The shaft runs from 0.18 to 0.18 below the next floor, reaching into the base, which ends at
  // 0.24, and into the capital, which starts 0.2 below that floor. The overlaps hide the joints
  // for any floor height.
  const float piso = float(MapaVesk::FLOOR_HEIGHT);
  return desenho._paredear(
      _montar({SombraContato::parte(0.58f),
               _pt(desenho._cyl(0.38f, 0.44f, 0.24f, 14), {0, 0.12f, 0}, _cor(0.74f, 0.72f, 0.66f)),
               _pt(desenho._cyl(0.24f, 0.28f, piso - 0.36f, 14), {0, piso / 2, 0},
                   _cor(0.86f, 0.83f, 0.75f)),
               _pt(desenho._cyl(0.4f, 0.3f, 0.2f, 14), {0, piso - 0.1f, 0},
                   _cor(0.76f, 0.74f, 0.68f))}),
      true);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_cerca() {
  std::vector<ParteMalha> p;
  for (float x : {-0.35f, 0.35f}) {
    p.push_back(_pt(desenho._box(0.14f, 0.9f, 0.14f), {x, 0.45f, 0}, _cor(0.48f, 0.31f, 0.16f)));
  }
  for (float y : {0.65f, 0.32f}) {
    p.push_back(_pt(desenho._box(0.96f, 0.12f, 0.1f), {0, y, 0}, _cor(0.56f, 0.37f, 0.2f)));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_mesa() {
  // The top spans 0.57 to 0.67 and the legs end at 0.58, so they sink 0.01 into it.
  std::vector<ParteMalha> p = {
      SombraContato::parte(0.62f, 0.9f),
      _pt(desenho._box(0.9f, 0.1f, 0.78f), {0, 0.62f, 0}, _cor(0.56f, 0.38f, 0.2f))};
  for (float x : {-0.34f, 0.34f}) {
    for (float z : {-0.28f, 0.28f}) {
      p.push_back(_pt(desenho._box(0.12f, 0.58f, 0.12f), {x, 0.29f, z}, _cor(0.4f, 0.26f, 0.13f)));
    }
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_barril() {
  std::vector<ParteMalha> p = {
      SombraContato::parte(0.44f),
      _pt(desenho._cyl(0.28f, 0.3f, 0.72f, 10), {0, 0.36f, 0}, _cor(0.54f, 0.35f, 0.18f))};
  // The hoops have radius 0.31 against at most 0.3 for the body, so they stay visible all the way
  // round.
  for (float y : {0.56f, 0.16f}) {
    p.push_back(_pt(desenho._cyl(0.31f, 0.31f, 0.08f, 10), {0, y, 0}, _cor(0.35f, 0.37f, 0.4f)));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_tocha() {
  return _montar(
      {_pt(desenho._cyl(0.06f, 0.08f, 1.15f, 8), {0, 0.575f, 0}, _cor(0.28f, 0.28f, 0.32f)),
       _pt(desenho._sphere(0.13f, 8, 5), {0, 1.24f, 0}, _glow_fogo())});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_grade() {
  std::vector<ParteMalha> p = {
      _pt(desenho._box(0.92f, 0.05f, 0.92f), {0, 0.025f, 0}, _cor(0.05f, 0.05f, 0.07f))};
  // The bars rise to 0.07 and the dark plate to 0.05, so the plate reads as depth between them.
  for (float z : {-0.4f, 0.4f}) {
    p.push_back(_pt(desenho._box(0.96f, 0.07f, 0.1f), {0, 0.035f, z}, _cor(0.44f, 0.46f, 0.5f)));
  }
  for (float x : {-0.22f, 0.22f}) {
    p.push_back(_pt(desenho._box(0.1f, 0.07f, 0.96f), {x, 0.035f, 0}, _cor(0.44f, 0.46f, 0.5f)));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_escada_mao() {
  std::vector<ParteMalha> p;
  for (float x : {-0.26f, 0.26f}) {
    p.push_back(_pt(desenho._box(0.08f, 2.2f, 0.08f), {x, 1.1f, 0}, _cor(0.6f, 0.4f, 0.2f)));
  }
  for (float y : {0.45f, 0.95f, 1.45f, 1.95f}) {
    p.push_back(_pt(desenho._box(0.56f, 0.07f, 0.08f), {0, y, 0}, _cor(0.72f, 0.52f, 0.28f)));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_degraus() {
  // Each step is a solid block down to the floor, with tops at 0.35, 0.7 and 1.05, climbing
  // towards -z.
  return _montar(
      {_pt(desenho._box(0.9f, 0.35f, 0.28f), {0, 0.175f, 0.3f}, _cor(0.68f, 0.64f, 0.54f)),
       _pt(desenho._box(0.9f, 0.7f, 0.28f), {0, 0.35f, 0}, _cor(0.62f, 0.58f, 0.48f)),
       _pt(desenho._box(0.9f, 1.05f, 0.28f), {0, 0.525f, -0.3f}, _cor(0.56f, 0.52f, 0.44f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_bau() {
  return _montar({SombraContato::parte(0.52f, 0.75f),
                  _pt(desenho._box(0.72f, 0.46f, 0.48f), {0, 0.23f, 0}, _cor(0.55f, 0.35f, 0.17f)),
                  _pt(desenho._box(0.14f, 0.14f, 0.06f), {0, 0.32f, 0.25f},
                      desenho._glow_mat({1.0f, 0.85f, 0.25f}, 1.4f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_corda() {
  // The inner disc is slightly thicker than the outer one, with its top at 0.036 against 0.03, so
  // the two faces do not flicker against each other.
  return _montar(
      {_pt(desenho._cyl(0.4f, 0.42f, 0.03f, 14), {0, 0.015f, 0}, _cor(0.58f, 0.48f, 0.34f)),
       _pt(desenho._cyl(0.2f, 0.2f, 0.036f, 14), {0, 0.018f, 0}, _cor(0.76f, 0.64f, 0.42f)),
       _pt(desenho._torus(0.24f, 0.34f, 14, 8), {0, 0.045f, 0}, _cor(0.78f, 0.58f, 0.28f))});
}

// Appends the frame shared by the open arch and both doors: posts up to 2.1 and a lintel from
// there to 2.4. Moving a post means refitting the door leaves, whose sizes are set separately.
void PecasCenario::_partes_arco(std::vector<ParteMalha>& p) {
  for (float x : {-0.4f, 0.4f}) {
    p.push_back(_pt(desenho._box(0.18f, 2.1f, 0.24f), {x, 1.05f, 0}, _cor(0.46f, 0.33f, 0.2f)));
  }
  p.push_back(_pt(desenho._box(1.0f, 0.3f, 0.28f), {0, 2.25f, 0}, _cor(0.54f, 0.5f, 0.44f)));
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_arco() {
  std::vector<ParteMalha> p;
  _partes_arco(p);
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_porta_fechada() {
  std::vector<ParteMalha> p;
  _partes_arco(p);
  // The leaf is 0.64 wide and the posts leave 0.62 between them, so its edges run 0.01 into each
  // post.
  p.push_back(_pt(desenho._box(0.64f, 2.02f, 0.09f), {0, 1.01f, 0}, _cor(0.52f, 0.34f, 0.17f)));
  for (float y : {1.55f, 0.45f}) {
    p.push_back(_pt(desenho._box(0.66f, 0.08f, 0.11f), {0, y, 0}, _cor(0.38f, 0.24f, 0.12f)));
  }
  p.push_back(_pt(desenho._sphere(0.045f, 8, 5), {0.22f, 1.0f, 0.07f}, _cor(0.85f, 0.7f, 0.28f)));
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_porta_aberta() {
  std::vector<ParteMalha> p;
  _partes_arco(p);
  // The closed leaf with its width and thickness swapped, moved beside the -x post and reaching
  // towards +z, so the passage stays clear.
  p.push_back(
      _pt(desenho._box(0.09f, 2.02f, 0.64f), {-0.34f, 1.01f, 0.36f}, _cor(0.52f, 0.34f, 0.17f)));
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_vaso() {
  return _montar(
      {SombraContato::parte(0.3f),
       _pt(desenho._cyl(0.17f, 0.13f, 0.3f, 10), {0, 0.15f, 0}, _cor(0.62f, 0.36f, 0.22f)),
       _pt(desenho._sphere(0.24f, 10, 6), {0, 0.48f, 0},
           desenho._vento_mat({0.2f, 0.52f, 0.22f}, 0.03f, 0.3f, 0.8f)),
       _pt(desenho._sphere(0.16f, 10, 6), {0.1f, 0.62f, 0.05f},
           desenho._vento_mat({0.26f, 0.6f, 0.25f}, 0.03f, 0.3f, 0.8f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_furo() {
  // The disc's underside is 0.002 above the floor, which keeps the two surfaces from sharing a
  // plane.
  return _montar(
      {_pt(desenho._cyl(0.22f, 0.22f, 0.02f, 10), {0, 0.012f, 0}, _cor(0.06f, 0.05f, 0.05f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_livro() {
  // The pages are thinner than the cover, so the cover shows above and below, and they stick out
  // 0.005 at both z ends and at +x.
  return _montar(
      {_pt(desenho._box(0.3f, 0.07f, 0.22f), {0, 0.035f, 0}, _cor(0.45f, 0.13f, 0.1f)),
       _pt(desenho._box(0.27f, 0.05f, 0.23f), {0.02f, 0.035f, 0}, _cor(0.9f, 0.85f, 0.7f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_papel() {
  return _montar(
      {_pt(desenho._box(0.24f, 0.01f, 0.3f), {0, 0.006f, 0}, _cor(0.92f, 0.89f, 0.78f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_placa() {
  return _montar({_pt(desenho._box(0.12f, 0.85f, 0.12f), {0, 0.425f, 0}, _cor(0.42f, 0.28f, 0.15f)),
                  _pt(desenho._box(0.72f, 0.52f, 0.1f), {0, 1.05f, 0}, _cor(0.22f, 0.24f, 0.26f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_bancada() {
  return _montar({SombraContato::parte(0.58f, 0.8f),
                  _pt(desenho._box(0.86f, 0.55f, 0.56f), {0, 0.275f, 0}, _cor(0.48f, 0.31f, 0.16f)),
                  _pt(desenho._box(0.38f, 0.22f, 0.22f), {0, 0.66f, 0}, _cor(0.3f, 0.33f, 0.38f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_caixa_generica() {
  return _montar({_pt(desenho._box(0.52f, 0.52f, 0.52f), {0, 0.26f, 0}, _cor(0.7f, 0.62f, 0.45f))});
}
