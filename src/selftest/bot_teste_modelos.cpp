// Phase 240: the static glTF models as map pieces, monster bodies and a weapon in the hand,
// or, with the models off, no model loaded anywhere.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/multimesh.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/models/modelos_glb.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Seconds on _timer before the map and monster checks run. The catalogue step zeroes _timer right
// after its teleport, so the wait is counted from the arrival.
constexpr double ESPERA_S = 2.0;
constexpr int MODELOS_MIN = 40;
constexpr int MONSTRO_TRI_MIN = 500;
constexpr int MONSTRO_TRI_MAX = 2300;
constexpr int MONSTRO_TEXTURA_MAX = 512;
constexpr int PECA_TRI_MAX = 1500;
constexpr float PISO_TOLERANCIA = 0.02f;
constexpr float BASE_ESTATUA = 0.25f;
constexpr float PECA_LADO_MAX = 1.06f;
constexpr float CAMA_LADO_MAX = 2.06f;
constexpr int PECAS_EM_USO_MIN = 8;
constexpr int MONSTROS_GLB_MIN = 10;
constexpr int64_t BAU = 1740;
constexpr const char* CHAVE_BAU = "enf:bau:0";
constexpr int TIPO_TROLL = 302;
constexpr int64_t SPIKE_SWORD = 2383;
constexpr const char* NOME_ARMA = "spike sword";
constexpr float COMPRIMENTO_ARMA = 0.9f;

// Matches either marker anywhere in a cache key, so a key that joins several parts counts as soon
// as one part has the marker.
bool tem_chave_glb(const std::string& chave) {
  return chave.find("glb:") != std::string::npos || chave.find("#g:") != std::string::npos;
}

// A figure made only for a check: never in the scene, freed when it goes out of scope.
std::unique_ptr<BonecoVesk> troll_de_teste() {
  // The type id is set before setup() runs, so it is already in place while setup() builds the
  // body whose usa_glb() the caller reads.
  auto b = std::make_unique<BonecoVesk>();
  b->tipo_id = TIPO_TROLL;
  b->setup("Troll", "brute", {0.4f, 0.5f, 0.3f}, {0.3f, 0.2f, 0.1f}, false, false);
  return b;
}

// Every multi-instance mesh node under `no`, at any depth.
void multimeshes(const eng::Node* no, std::vector<const eng::MultiMeshInstance3D*>& saida) {
  // The node passed in is not tested itself, only what hangs below it, and it must not be null. A
  // parent is listed before its own descendants.
  for (const auto& filho : no->children()) {
    if (const auto* mm = dynamic_cast<const eng::MultiMeshInstance3D*>(filho.get())) saida.push_back(mm);
    multimeshes(filho.get(), saida);
  }
}

}  // namespace

// With models off, one check ends the phase. With models on, stage 0 goes through the catalogue
// and teleports, and stage 1 inspects the world around the temple on later calls. A failed
// catalogue leaves the stage at 0.
void BotTeste::_fase_m11_1() {
  if (!ModelosGlb::ligado) {
    _m11_1_desligado();
  } else if (_g_etapa == 0) {
    _m11_1_catalogo();
  } else {
    _m11_1_ligado();
  }
}

void BotTeste::_fim_240() { _concluir(240); }

void BotTeste::_m11_1_desligado() {
  if (_timer < ESPERA_S) return;
  _ok(ModelosGlb::carregados() == 0, eng::format("Procedural carregou .glb: %d", ModelosGlb::carregados()));
  int monstros = 0, pecas = 0;
  if (m.bots)
    for (const Criatura& c : m.bots->world_mobs) {
      const BonecoVesk* b = _boneco_de(c);
      // The bool adds 0 or 1, and a creature without a figure adds 0.
      monstros += b && b->usa_glb();
    }
  if (m._cenario)
    for (const auto& [chave, malha] : m._cenario->desenho()._mesh_cache) pecas += tem_chave_glb(chave);
  _ok(monstros == 0 && pecas == 0, eng::format("Procedural com peca .glb: monstros=%d pecas=%d", monstros, pecas));
  // The chest is an item asked for with a real map key, so the empty answer has to come from the
  // switch being off.
  _ok(ModelosGlb::chave_mapa(BAU, CHAVE_BAU, 0, 0).empty(), "chave_mapa com glb desligado");
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M11_1 procedural (origem %s): 0 .glb carregados, 0 monstros e 0 pecas com .glb",
                              ModelosGlb::origem.c_str()));
  eng::print_line("BOT_OK fase 240 (M11.1)");
  _fim_240();
}

void BotTeste::_m11_1_catalogo() {
  const eng::Dict& indice = ModelosGlb::indice();
  _ok(int(indice.size()) >= MODELOS_MIN, eng::format("modelos.json com poucos modelos: %d", int(indice.size())));
  int mapa = 0, monstros = 0;
  // The two counters are filled by reference. A model of category "itens" raises neither, so they
  // can add up to less than the index size.
  for (const auto& [id, info] : indice) _m11_1_modelo(id, mapa, monstros);
  if (_falhou) return;
  _g_info = eng::format("modelos=%d (mapa %d, monstros %d)", int(indice.size()), mapa, monstros);
  m.teleport_player(TEMPLO);
  _g_etapa = 1;
  _timer = 0.0;
}

// Judges one model by its category: monsters by triangle budget, material and footing, map pieces
// by budget, vertex colour, footing and footprint, and items by whether the weapon mesh can be
// had.
void BotTeste::_m11_1_modelo(const std::string& id, int& mapa, int& monstros) {
  const auto bruta = ModelosGlb::malha_bruta(id);
  _ok(bruta && bruta->surface_count() == 1, eng::format("Modelo %s sem malha", id.c_str()));
  // _ok() records a failure without leaving the method, so this return is what keeps
  // surface_arrays(0) from being read on a missing mesh.
  if (!bruta || bruta->surface_count() != 1) return;
  const eng::SurfaceArrays& arrays = bruta->surface_arrays(0);
  // Three indices make a triangle: 1500 indices give 500, the smallest count a monster may have.
  const int tri = int(arrays.indices.size() / 3);
  const std::string categoria = ModelosGlb::categoria(id);
  if (categoria == "monstros") {
    ++monstros;
    // An id that is not a number falls back to type 0. A missing mesh, surface or standard
    // material leaves mat null, and the material check below then fails without dereferencing it.
    const auto ajustada = ModelosGlb::malha_monstro(eng::parse_int(id).value_or(0));
    const auto mat = ajustada && ajustada->surface_count() > 0
                         ? std::dynamic_pointer_cast<eng::StandardMaterial3D>(ajustada->surface_material(0))
                         : nullptr;
    _ok(tri >= MONSTRO_TRI_MIN && tri <= MONSTRO_TRI_MAX,
        eng::format("Monstro %s fora do orcamento: %d tri", id.c_str(), tri));
    _ok(mat && mat->albedo_texture && mat->albedo_texture->width() <= MONSTRO_TEXTURA_MAX && mat->metallic == 0.0f &&
            !mat->emission_enabled,
        eng::format("Monstro %s: textura/metal", id.c_str()));
    // The box's position is its lowest corner, so y is where the feet are: -0.015 passes the 0.02
    // tolerance and 0.03 does not. The 0.0 used for a missing mesh cannot pass, since the check
    // also asks for the mesh.
    const float fundo = ajustada ? ajustada->get_aabb().position.y : 0.0f;
    _ok(ajustada && std::abs(fundo) <= PISO_TOLERANCIA, eng::format("Monstro %s nao pisa no chao: %.3f", id.c_str(), fundo));
  } else if (categoria == "itens") {
    _ok(ModelosGlb::malha_arma(NOME_ARMA, COMPRIMENTO_ARMA) != nullptr, "Spike Sword sem malha");
  } else {
    ++mapa;
    // Map pieces must take their colour from the vertices and carry no texture coordinates, unlike
    // monsters, which need a texture.
    _ok(tri <= PECA_TRI_MAX && !arrays.colors.empty() && arrays.uv.empty(),
        eng::format("Peca %s: %d tri / cor por vertice", id.c_str(), tri));
    const auto ajustada = ModelosGlb::malha_mapa(id);
    const auto encaixe = ModelosGlb::encaixe(id);
    // A statue is expected to stand at 0.25 whatever its own y says, other fitted pieces at their
    // y, and pieces without a fitting at 0. A statue whose lowest point is 0.26 is off by 0.01 and
    // passes.
    const float base = encaixe && encaixe->estatua ? BASE_ESTATUA : (encaixe ? encaixe->y : 0.0f);
    const eng::AABB caixa = ajustada ? ajustada->get_aabb() : eng::AABB();
    _ok(ajustada && std::abs(caixa.position.y - base) <= PISO_TOLERANCIA,
        eng::format("Peca %s nao pisa no chao: %.3f", id.c_str(), caixa.position.y));
    const float lado_max = id == "prop_cama" ? CAMA_LADO_MAX : PECA_LADO_MAX;
    // The larger horizontal side decides, and height is not limited. A piece of 1.04 by 0.9 passes
    // at 1.06, while one 1.2 wide passes only as the bed.
    _ok(std::max(caixa.size.x, caixa.size.z) <= lado_max,
        eng::format("Peca %s maior que o tile: %s", id.c_str(), texto_vec3(caixa.size).c_str()));
  }
}

void BotTeste::_m11_1_ligado() {
  if (_timer < ESPERA_S) return;
  int arbustos = 0;
  const int instanciadas = _m11_1_pecas_instanciadas(arbustos);
  std::vector<std::string> em_uso;
  for (const auto& [id, n] : ModelosGlb::usados) em_uso.push_back(id);
  // Map pieces with a model have to be drawn inside the merged mesh, so a single one found in a
  // MultiMesh fails. Bushes are counted apart and are allowed.
  _ok(instanciadas == 0, eng::format("Peca .glb fora da malha mesclada: %d MultiMesh", instanciadas));
  _ok(int(em_uso.size()) >= PECAS_EM_USO_MIN,
      eng::format("Poucas pecas .glb no mapa em volta: %s", texto_lista(em_uso).c_str()));
  const auto relatorio = m._cenario ? m._cenario->desenho().relatorio_desenho() : std::map<std::string, int64_t>();
  // A key absent from the report reads as 0, which also covers the empty report used when there is
  // no scenery.
  const auto valor = [&relatorio](const char* chave) {
    auto it = relatorio.find(chave);
    return it == relatorio.end() ? 0 : int(it->second);
  };
  int com_glb = 0, tipos = 0;
  _m11_1_monstros(com_glb, tipos);
  _m11_1_troca();
  _m11_1_arma();
  if (_falhou) return;
  eng::print_line(eng::format(
      "BOT_STEP_M11_1 %s | pecas do mapa em uso=%s | MultiMesh .glb=%d (arbusto %d) | monstros com .glb=%d (%d tipos) | "
      "superficies=%d tri_mapa=%d | carregados=%d | arma=ok | chave procedural=ok",
      _g_info.c_str(), texto_lista(em_uso).c_str(), instanciadas, arbustos, com_glb, tipos, valor("_total"),
      valor("_tri"), ModelosGlb::carregados()));
  eng::print_line("BOT_OK fase 240 (M11.1)");
  _fim_240();
}

// Finds which models are drawn by instancing: it inverts the mesh cache into a pointer-to-key
// table, then looks up the mesh of the MultiMesh nodes under the map. Meshes that are not in the
// cache are skipped.
int BotTeste::_m11_1_pecas_instanciadas(int& arbustos) {
  if (!m._cenario) return 0;
  std::unordered_map<const eng::Mesh*, std::string> chave_de;
  // Of two keys of one mesh the larger wins, the same every run.
  for (const auto& [chave, malha] : m._cenario->desenho()._mesh_cache) {
    std::string& k = chave_de[malha.get()];
    k = std::max(k, chave);
  }
  std::vector<const eng::MultiMeshInstance3D*> nos;
  if (m._cenario->no_mapa()) multimeshes(m._cenario->no_mapa(), nos);
  int glb = 0;
  for (const auto* mm : nos) {
    if (!mm->multimesh() || !mm->multimesh()->mesh()) continue;
    auto it = chave_de.find(mm->multimesh()->mesh().get());
    if (it == chave_de.end()) continue;
    // The two searches are independent: a key with "bush#g:" but no "glb:" raises arbustos and
    // leaves the returned count alone.
    glb += it->second.find("glb:") != std::string::npos;
    arbustos += it->second.find("bush#g:") != std::string::npos;
  }
  return glb;
}

void BotTeste::_m11_1_monstros(int& com_glb, int& tipos) {
  std::set<int> vistos;
  int rigados = 0;
  if (m.bots)
    for (const Criatura& c : m.bots->world_mobs) {
      const BonecoVesk* b = _boneco_de(c);
      if (!b) continue;
      // A rigged body takes the place of the static model.
      const bool listado = !c.is_npc && ModelosGlb::MONSTRO().contains(c.type_id);
      // Checked in both directions: a listed monster without a rig must use the model, while an
      // NPC, an unlisted type or a rigged body must not.
      _ok(b->usa_glb() == (listado && !b->usa_rig()),
          eng::format("Monstro %s (%d) usa_glb=%s", b->actor_name.c_str(), c.type_id, texto_bool(b->usa_glb())));
      if (!listado) continue;
      if (!b->usa_glb()) {
        rigados += b->usa_rig();
        continue;
      }
      ++com_glb;
      vistos.insert(c.type_id);
    }
  // Distinct types, not bodies: five figures of one type and one of another give com_glb 6 and
  // tipos 2.
  tipos = int(vistos.size());
  // With rigged characters on, the rigged ones stand in view for the listed monsters.
  _ok(com_glb + rigados >= MONSTROS_GLB_MIN,
      eng::format("Poucos monstros com .glb: %d (rigados no lugar %d)", com_glb, rigados));
}

void BotTeste::_m11_1_troca() {
  // The test trolls are built without rigs, which would take the place of either body.
  const bool rigados = ModelosGlb::personagens;
  // The switches are global, so both results are taken first and personagens is put back before
  // the check reports. ligado simply ends as true, because this step is reached only with models
  // on.
  ModelosGlb::personagens = false;
  ModelosGlb::ligado = false;
  const bool proc = troll_de_teste()->usa_glb();
  const bool bau_vazio = ModelosGlb::chave_mapa(BAU, CHAVE_BAU, 0, 0).empty();
  ModelosGlb::ligado = true;
  const bool glb = troll_de_teste()->usa_glb();
  ModelosGlb::personagens = rigados;
  _ok(!proc && bau_vazio && glb,
      eng::format("Chave glb/procedural nao trocou (proc=%s glb=%s)", texto_bool(proc), texto_bool(glb)));
}

void BotTeste::_m11_1_arma() {
  const eng::Dict def = m.mapa ? m.mapa->get_item_def(SPIKE_SWORD) : eng::Dict();
  _ok(eng::to_lower(def.get_string("name")) == NOME_ARMA, "Spike Sword nao esta no item_mapping");
  auto b = std::make_unique<BonecoVesk>();
  b->setup("Teste", "humanoid", {0.2f, 0.4f, 0.9f}, {0.45f, 0.3f, 0.15f}, true);
  b->apply_equipamento(eng::Dict{{"right_hand", def}});
  int marcados = 0;
  // Exactly one child of the right-hand socket must carry a true META_COR_VERTICE. Without a
  // socket the count stays 0 and the check fails.
  if (b->sock_mao_d)
    for (const auto& filho : b->sock_mao_d->children()) marcados += filho->get_meta(BonecoVesk::META_COR_VERTICE).truthy();
  _ok(marcados == 1, "Spike Sword .glb nao foi para a mao");
}

// Returns string literals, so the pointer stays valid and can go straight into a %s argument.
const char* BotTeste::texto_bool(bool v) { return v ? "true" : "false"; }
