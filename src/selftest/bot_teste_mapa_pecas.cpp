// Phase 310's plant and scenery piece groups: light plants with their own small meshes that
// never hide an obstacle or change the camera, and the later pieces with light meshes of their
// own, wall torches on walls, glowing lit pieces and a set of particular pieces.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/standard_material.h"
#include "src/game/vesk_main.h"
#include "src/models/modelos_glb.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Plants have tighter limits than the larger pieces further down: 1.2 in x and z, and a height cap
// of 1.3.
constexpr float PLANTA_LADO_MAX = 1.2f;
constexpr float PLANTA_ALTURA_MAX = 1.3f;
constexpr eng::Vec3i TRIGAL{32073, 32188, 7};
constexpr int64_t FLOR_TOM = 2740;
constexpr int RAIO_PERTO = 40;
// Compared with a strict greater-than, so 3001 drawn plants is the lowest count that passes.
constexpr int PLANTAS_MIN = 3000;

constexpr int PECA_TRI_MAX = 900;
constexpr float PECA_LADO_MAX = 2.1f;
// Each of these tiles must hold an item whose material is "tocha_parede"; the mounting key is
// worked out for that exact position.
constexpr eng::Vec3i LUMINARIAS[] = {{32100, 32195, 7}, {32099, 32199, 7}, {32096, 32199, 7}};
// Lowest allowed bottom edge of a lamp mesh, which tells a lamp hung on a wall from one standing
// on the floor.
constexpr float LUMINARIA_FUNDO_MIN = 0.9f;
constexpr int LUMINARIAS_MIN = 100;
constexpr size_t LUMINARIAS_LISTADAS = 8;
constexpr int ESTATUAS = 7;
// Heights are rounded to this step before statues are compared, so tiny differences in height do
// not make two shapes distinct.
constexpr double ESTATUA_PASSO = 0.05;
constexpr int MO_QUARTOS = 4;
constexpr float MO_LADO_MAX = 1.02f;
constexpr float TAPETE_ALTURA_MAX = 0.06f;
constexpr float PEDRA_LADO_MAX = 1.3f;
constexpr int64_t PALICADAS[] = {3508, 3509, 3511, 3512, 3516, 3517, 3519, 3520};
constexpr int ROTA_NORTE_PASSOS = 200;

bool eh_planta(const std::string& material) {
  return std::find(MapaVesk::PLANTAS_LEVES.begin(), MapaVesk::PLANTAS_LEVES.end(), material) !=
         MapaVesk::PLANTAS_LEVES.end();
}

// The prefix test takes in any material whose name starts with "wall", so a new wall material
// counts without being listed here.
bool eh_obstaculo(const std::string& material) {
  return material == "tree" || material == "rock" || material == "bush" || material.starts_with("wall");
}

// Anything visible that is not a light plant. This is wider than eh_obstaculo: a "chest" is strong
// but no obstacle.
bool eh_forte(const std::string& material) { return material != "none" && !material.empty() && !eh_planta(material); }

// The part of a piece key before its "|" yaw, and the yaw (-1 without one).
std::string corpo_da_chave(const std::string& chave) { return chave.substr(0, chave.find('|')); }
// "cama:0|90" gives 90. A key without a bar gives -1, and so does text after the bar that does not
// parse as a number.
int giro_da_chave(const std::string& chave) {
  const size_t barra = chave.find('|');
  return barra == std::string::npos ? -1 : int(eng::parse_int(chave.substr(barra + 1)).value_or(-1));
}

// The flower mesh is keyed by the tone of its first id.
int _tom_da_flor(MapaVesk& mapa) {
  const eng::Dict* def = mapa.cenario_def(FLOR_TOM);
  // A missing definition and a definition without a tone both give 0, so a key can be built either
  // way.
  return def ? int(def->get_int("tom", 0)) : 0;
}

// Lets callers read bounds without a null test. The box of a null mesh says nothing about the
// piece, so its absence has to be reported separately, as _m13_malha does.
eng::AABB caixa_de(const std::shared_ptr<eng::Mesh>& m) { return m ? m->get_aabb() : eng::AABB(); }

}  // namespace

// Goes from the definitions and meshes of each plant category to a scan of the chunk data, and
// last to the plant nodes in the loaded chunks. Unlike the blocking village categories, these ids
// must stay walkable.
bool BotTeste::_fase_m13_mapa_plantas(MapaVesk& mapa) {
  PecasCenario& pecas = m._cenario->pecas();
  int ids = 0;
  for (const CategoriaMapa& cat : M11_CATEGORIAS) {
    const std::string nome(cat.nome);
    for (int64_t id : cat.ids) {
      const DefMapa d = _def_mapa(mapa._scenery_defs, id);
      _ok(d.material == nome,
          eng::format("Planta %d deveria ser '%s' e esta como '%s'", int(id), nome.c_str(), d.material.c_str()));
      _ok(d.walkable, eng::format("Planta %d virou bloqueio (planta e enfeite andavel)", int(id)));
      ++ids;
    }
    // The flower is the one category here whose mesh key carries a tone: with tone 2 the key is
    // "flor#2". The others use their plain name.
    const std::string chave = nome == "flor" ? eng::format("flor#%d", _tom_da_flor(mapa)) : nome;
    const auto malha = pecas._get_scenery_mesh(chave);
    _ok(malha && malha->surface_count() > 0, eng::format("Categoria '%s' sem malha", nome.c_str()));
    // The missing mesh is already recorded; moving on lets the remaining categories be checked in
    // the same run.
    if (!malha || malha->surface_count() == 0) continue;
    _ok(!_caixa_generica(malha), eng::format("Categoria '%s' caiu na caixa generica", nome.c_str()));
    const eng::Vec3 tam = malha->get_aabb().size;
    _ok(tam.x <= PLANTA_LADO_MAX && tam.z <= PLANTA_LADO_MAX,
        eng::format("Categoria '%s' passa do tile: %s", nome.c_str(), texto_vec3(tam).c_str()));
    _ok(tam.y <= PLANTA_ALTURA_MAX, eng::format("Categoria '%s' alta demais: %s", nome.c_str(), texto_vec3(tam).c_str()));
  }
  _ok(mapa.scenery_material(TRIGAL.x, TRIGAL.y, TRIGAL.z) == "trigo", "Trigal (32073,32188,7) nao e 'trigo'");

  // The scan only adds to these counters, so they must be cleared before it.
  _m11 = {};
  _m11_varrer(mapa);
  // Without a tile holding both a plant and an obstacle, the two zero checks that follow would
  // pass with nothing compared.
  _ok(_m11.com_obstaculo > 0, "Nenhum tile com planta e obstaculo para conferir");
  _ok(_m11.mascarados == 0, eng::format("%d tiles: planta escondeu o obstaculo em scenery_material", _m11.mascarados));
  _ok(_m11.camera == 0, eng::format("%d tiles com planta mudam o comportamento da camera", _m11.camera));
  _ok(_m11.invisiveis == 0, eng::format("Grupo B: %d plantas ainda invisiveis", _m11.invisiveis));
  _ok(_m11.desenhadas > PLANTAS_MIN,
      eng::format("Grupo B: so %d plantas com desenho (esperado > 3000)", _m11.desenhadas));
  // This call records failures of its own, so it has to come before the test of _falhou.
  const int nos = _m11_nos_plantas(mapa);
  if (_falhou) return false;
  eng::print_line(eng::format(
      "BOT_STEP_M13_11 tiles_planta_com_obstaculo=%d categorias=%d ids=%d plantas_com_desenho=%d invisiveis=%d "
      "superficie=%d perto_do_templo=%d multimesh_carregados=%d",
      _m11.com_obstaculo, int(M11_CATEGORIAS.size()), ids, _m11.desenhadas, _m11.invisiveis, _m11.superficie,
      _m11.perto, nos));
  return true;
}

// Fills _m11 in two walks over the chunk data. The first counts plants by item id, which also
// finds those whose material is empty; the second works by material and compares the map's answers
// on tiles where a plant and an obstacle meet.
void BotTeste::_m11_varrer(MapaVesk& mapa) {
  std::set<int64_t> ids_planta;
  for (const CategoriaMapa& cat : M11_CATEGORIAS) ids_planta.insert(cat.ids.begin(), cat.ids.end());
  const auto material = [&mapa](const eng::Variant& item) { return _def_mapa(mapa._scenery_defs, item.to_int()).material; };
  _tiles_dos_chunks(mapa, [&](const eng::Dict& tile, int z) {
    const int x = int(tile.get_int("x")), y = int(tile.get_int("y"));
    for (const eng::Variant& item : tile.get_array("items")) {
      if (!ids_planta.contains(item.to_int())) continue;
      const std::string mat = material(item);
      // An id from the plant list with no material has nothing to draw. It counts as invisible and
      // stays out of the other totals.
      if (mat == "none" || mat.empty()) {
        ++_m11.invisiveis;
        continue;
      }
      ++_m11.desenhadas;
      // Underground plants still count as drawn, but not towards the surface or near-temple
      // totals.
      if (MapaVesk::subterraneo(z)) continue;
      ++_m11.superficie;
      // Adds 1 inside the 81 by 81 square around the temple. Only x and y are compared, so plants
      // on other non-underground floors count too.
      _m11.perto += std::abs(x - TEMPLO.x) <= RAIO_PERTO && std::abs(y - TEMPLO.y) <= RAIO_PERTO;
    }
  });
  DesenhoVesk& desenho = m._cenario->desenho();
  _tiles_dos_chunks(mapa, [&](const eng::Dict& tile, int z) {
    bool planta = false;
    std::string obstaculo, forte;
    for (const eng::Variant& item : tile.get_array("items")) {
      const std::string mat = material(item);
      planta = planta || eh_planta(mat);
      // Keeps the first match in item order for each of the two. With a plant, a "chest" and a
      // "tree" on one tile, obstaculo becomes "tree" and forte becomes "chest".
      if (obstaculo.empty() && eh_obstaculo(mat)) obstaculo = mat;
      if (forte.empty() && eh_forte(mat)) forte = mat;
    }
    if (!planta || obstaculo.empty()) return;
    const int x = int(tile.get_int("x")), y = int(tile.get_int("y"));
    ++_m11.com_obstaculo;
    // Adds 1 when the map reports anything but the first obstacle. With a "flor" lying before a
    // "tree", the answer must be "tree".
    _m11.mascarados += mapa.scenery_material(x, y, z) != obstaculo;
    // The camera is compared only where the tile blocks sight and its ground is not "rock";
    // elsewhere the expectation below does not apply.
    if (!mapa.blocks_sight(x, y, z) || mapa.ground_material(x, y, z) == "rock") return;
    // The expected answer comes from the first strong material, as if the plant were not there. A
    // wall or a tree must give false, while "rock" or "bush" must give true.
    const bool esperado = !(forte.starts_with("wall") || forte == "tree");
    _m11.camera += desenho.bloqueia_camera(x, y, z) != esperado;
  });
}

// Looks only at chunks that have nodes now, unlike the scan of the chunk data. This is why the
// phase lets some frames pass before its checks. Returns the number of plant MultiMesh nodes
// found.
int BotTeste::_m11_nos_plantas(MapaVesk& mapa) {
  int nos = 0;
  for (const auto& [chave, no_chunk] : mapa._chunk_nodes) {
    const auto* no = dynamic_cast<const eng::Node*>(no_chunk);
    if (!no) continue;
    for (const auto& filho : no->children()) {
      const auto* mm = dynamic_cast<const eng::MultiMeshInstance3D*>(filho.get());
      // Plant batches are recognised by their node name, so renaming that prefix where the nodes
      // are built would leave this count at zero.
      if (!mm || !mm->name().starts_with("Plantas_")) continue;
      ++nos;
      _ok(mm->cast_shadow == eng::GeometryInstance3D::ShadowCasting::Off,
          eng::format("Planta '%s' faz sombra", mm->name().c_str()));
      // A positive end distance is required, so that plant batches stop being drawn beyond some
      // range.
      _ok(mm->visibility_range_end > 0.0f, eng::format("Planta '%s' sem alcance de visao", mm->name().c_str()));
    }
  }
  // With no plant node found, the shadow and range checks in the loop would never have run.
  _ok(nos > 0, "Nenhum MultiMesh de plantas nos chunks carregados");
  return nos;
}

// Walks the piece table first, then the checks that need real positions or special keys, then the
// two id lists of groups C and H, and finally one route. Most failures are only recorded, so one
// run can report several before _falhou is read.
bool BotTeste::_fase_m13_mapa_pecas(MapaVesk& mapa) {
  std::vector<std::string> letras;
  int categorias = 0, ids = 0, tri_max = 0;
  for (const PecaMapa& p : M13_CATS) {
    const std::string grupo(p.grupo), nome(p.nome);
    // A letter is added when the group differs from the one before it. Entries of a group must
    // stay together in M13_CATS, since the order A, B, A would print A twice.
    if (letras.empty() || letras.back() != grupo) letras.push_back(grupo);
    ++categorias;
    for (int64_t id : p.ids) {
      const DefMapa d = _def_mapa(mapa._scenery_defs, id);
      _ok(d.material == nome, eng::format("(%s) Id %d deveria ser '%s' e esta como '%s'", grupo.c_str(), int(id),
                                          nome.c_str(), d.material.c_str()));
      ++ids;
    }
    // An entry without a key has only its definitions checked; its mesh is not looked at here.
    if (p.chave.empty()) continue;
    const auto malha = _m13_malha(std::string(p.chave));
    if (!malha) continue;
    _ok(!_caixa_generica(malha), eng::format("(%s) Categoria '%s' caiu na caixa generica", grupo.c_str(), nome.c_str()));
    // The piece must also qualify for the merged chunk mesh, which is a separate condition from
    // having a mesh of its own.
    _ok(MontagemMapa::_mesclavel(malha.get()),
        eng::format("(%s) Categoria '%s' nao entra na malha mesclada do chunk", grupo.c_str(), nome.c_str()));
    const int tri = _m13_tri(*malha);
    // The heaviest piece is kept for the step line, so a creeping triangle count shows before it
    // passes 900.
    tri_max = std::max(tri_max, tri);
    _ok(tri <= PECA_TRI_MAX, eng::format("(%s) Categoria '%s' pesada demais: %d tri", grupo.c_str(), nome.c_str(), tri));
    const eng::Vec3 tam = malha->get_aabb().size;
    _ok(tam.x <= PECA_LADO_MAX && tam.z <= PECA_LADO_MAX,
        eng::format("(%s) Categoria '%s' passa do tile: %s", grupo.c_str(), nome.c_str(), texto_vec3(tam).c_str()));
  }
  const int lados = _m13_luminarias_nos_tiles(mapa);
  _m13_luminarias_no_mapa(mapa);
  _m13_pecas_nomeadas(mapa);
  _m13_moveis_e_pedras(mapa);
  for (int64_t id : M13_C_VILA) {
    const std::string mat = _def_mapa(mapa._scenery_defs, id).material;
    // These ids need only some visible material; which one it is does not matter here.
    _ok(mat != "none" && !mat.empty(), eng::format("Grupo C: id %d (vila) ainda invisivel", int(id)));
  }
  for (int64_t id : M13_H_IDS) {
    const std::string mat = _def_mapa(mapa._scenery_defs, id).material;
    // Here the material may be anything except one of the replaced ones.
    _ok(std::find(M13_H_TROCADAS.begin(), M13_H_TROCADAS.end(), mat) == M13_H_TROCADAS.end(),
        eng::format("Grupo H: id %d ainda desenhado como '%s'", int(id), mat.c_str()));
  }
  // A route from the temple to the tile 9 steps lower in y must still exist, because a piece that
  // starts blocking could close the way.
  _ok(!mapa.find_path({TEMPLO.x, TEMPLO.y}, {TEMPLO.x, TEMPLO.y - 9}, TEMPLO.z, ROTA_NORTE_PASSOS).empty(),
      "Rota templo -> norte sumiu");
  if (_falhou) return false;
  std::string texto_letras;
  for (const std::string& l : letras) texto_letras += (texto_letras.empty() ? "" : ",") + l;
  eng::print_line(eng::format(
      "BOT_STEP_M13_13 letras=%s categorias=%d ids=%d tri_max=%d lados_luminaria=%d grupo_C_vila=%d grupo_H=%d",
      texto_letras.c_str(), categorias, ids, tri_max, lados, int(M13_C_VILA.size()), int(M13_H_IDS.size())));
  return true;
}

// Resolves the lamp on each sample tile to its mesh key and checks mounting, yaw and height, then
// checks the glow of lit and unlit lamps. Returns how many distinct keys came up: 3 at most, fewer
// when lamps share a key.
int BotTeste::_m13_luminarias_nos_tiles(MapaVesk& mapa) {
  PecasCenario& pecas = m._cenario->pecas();
  std::set<std::string> chaves;
  for (const eng::Vec3i t : LUMINARIAS) {
    const auto tile = mapa.get_tile(t.x, t.y, t.z);
    int64_t id = -1;
    if (tile)
      for (const eng::Variant& item : tile->get_array("items"))
        if (_def_mapa(mapa._scenery_defs, item.to_int()).material == "tocha_parede") id = item.to_int();
    _ok(id >= 0, eng::format("Sem luminaria no tile %s", texto_tile(t).c_str()));
    if (id < 0) continue;
    const auto def = mapa._scenery_defs.find(id);
    const std::string chave = pecas._variante_peca(id, def == mapa._scenery_defs.end() ? eng::Dict() : def->second,
                                                   "tocha_parede", t.x, t.y, t.z);
    // Two forms are accepted, the .glb model and the built mesh. Any other key means the lamp was
    // not given a wall mounting.
    _ok(chave.starts_with("glb:prop_tocha_parede:") || chave.starts_with("pw:tocha_parede:"),
        eng::format("Luminaria %d sem montagem na parede: '%s'", int(id), chave.c_str()));
    const int giro = giro_da_chave(chave);
    // A key without a yaw reads as -1 and fails here, so a mounted lamp must always carry one of
    // the four right angles.
    _ok(giro == 0 || giro == 90 || giro == 180 || giro == 270,
        eng::format("Luminaria %d com giro estranho: '%s'", int(id), chave.c_str()));
    chaves.insert(chave);
    // The yaw is cut off before the lookup. Turning about the vertical axis does not change the
    // bottom edge, so the height check holds for the placed lamp too.
    const eng::AABB caixa = caixa_de(pecas._get_scenery_mesh(corpo_da_chave(chave)));
    _ok(caixa.position.y >= LUMINARIA_FUNDO_MIN,
        eng::format("Luminaria no chao em vez de presa na parede: %s", texto_caixa(caixa).c_str()));
  }
  _ok(_m13_brilho(pecas._get_scenery_mesh("pw:tocha_parede:fora_luz")), "Luminaria acesa sem brilho");
  // The opposite case is needed as well: if both variants shared a glowing material, the check
  // above alone would still pass.
  _ok(!_m13_brilho(pecas._get_scenery_mesh("pw:tocha_parede:fora")), "Luminaria apagada com brilho");
  const auto glb = pecas._get_scenery_mesh("glb:prop_tocha_parede:0:dentro");
  _ok(glb && glb->surface_count() > 0 && caixa_de(glb).position.y >= LUMINARIA_FUNDO_MIN,
      eng::format("Luminaria .glb no chao: %s", texto_caixa(caixa_de(glb)).c_str()));
  return int(chaves.size());
}

// Applies the support rule to the lamps in the chunk data, not just to the three samples.
void BotTeste::_m13_luminarias_no_mapa(MapaVesk& mapa) {
  PecasCenario& pecas = m._cenario->pecas();
  DesenhoVesk& desenho = m._cenario->desenho();
  CasasVila& casas = m._cenario->casas();
  int contadas = 0;
  std::vector<std::string> no_ar;
  _tiles_dos_chunks(mapa, [&](const eng::Dict& tile, int z) {
    const int x = int(tile.get_int("x")), y = int(tile.get_int("y"));
    for (const eng::Variant& item : tile.get_array("items")) {
      const int64_t id = item.to_int();
      const auto def = mapa._scenery_defs.find(id);
      if (def == mapa._scenery_defs.end() || def->second.get_string("material") != "tocha_parede") continue;
      ++contadas;
      // Support is a wall on the lamp's own tile or on one of its four side neighbours; diagonal
      // tiles do not count.
      const bool apoio = casas._tem_parede_tile(desenho, x, y, z) || casas._tem_parede_tile(desenho, x, y - 1, z) ||
                         casas._tem_parede_tile(desenho, x + 1, y, z) || casas._tem_parede_tile(desenho, x, y + 1, z) ||
                         casas._tem_parede_tile(desenho, x - 1, y, z);
      // A lamp without a wall is accepted only if its key resolves to "torch", the free-standing
      // form. Any other key would leave it hanging in the air.
      if (!apoio && pecas._variante_peca(id, def->second, "tocha_parede", x, y, z) != "torch")
        no_ar.push_back(eng::format("%d@%d,%d,%d", int(id), x, y, z));
    }
  });
  // Shows that the walk really met lamps; an empty list of floating ones would otherwise prove
  // nothing.
  _ok(contadas > LUMINARIAS_MIN, eng::format("Poucas luminarias conferidas: %d", contadas));
  _ok(no_ar.empty(), eng::format("%d luminarias no ar, sem parede nem poste: %s", int(no_ar.size()),
                                 juntar_primeiros(no_ar, LUMINARIAS_LISTADAS).c_str()));
  _ok(_m13_brilho(pecas._get_scenery_mesh("braseiro")), "Braseiro sem brasa acesa");
}

// Checks single pieces through fixed keys, ids and map positions. The positions matter because the
// variant chosen for a bed or a bridge rail is asked for at a given tile.
void BotTeste::_m13_pecas_nomeadas(MapaVesk& mapa) {
  PecasCenario& pecas = m._cenario->pecas();
  std::set<int> assinaturas;
  for (int k = 0; k < ESTATUAS; ++k) {
    const auto malha = _m13_malha(eng::format("estatua#%d", k));
    if (!malha) continue;
    const double altura = std::round(malha->get_aabb().size.y / ESTATUA_PASSO) * ESTATUA_PASSO;
    // The signature is the rounded height in hundredths plus the triangle count. A height of 1.23
    // rounds to 1.25, and with 300 triangles gives 125 + 300 = 425. Statues with equal sums count
    // as one shape.
    assinaturas.insert(int(std::lround(altura * 100.0)) + _m13_tri(*malha));
  }
  // A statue without a mesh adds no signature, so it fails this count as well as its own check.
  _ok(int(assinaturas.size()) == ESTATUAS,
      eng::format("As estatuas devem ter 7 formas diferentes (%d)", int(assinaturas.size())));
  const auto& modelo = ModelosGlb::ITEM_MODELO();
  // These two ids must stay out of the item-to-model table, where an entry would tie them to a
  // .glb model.
  _ok(!modelo.contains(3739) && !modelo.contains(3742), "Cacadora 3739/3742 ainda usa o modelo masculino");
  _ok(_def_mapa(mapa._scenery_defs, 3739).tom == 6 && _def_mapa(mapa._scenery_defs, 1447).tom == 1,
      "Tom da estatua nao bate (cacadora=6, goblin=1)");

  const eng::AABB a = caixa_de(_m13_malha("cama:0")), b = caixa_de(_m13_malha("cama:1"));
  // The halves meet along z: half 0 must reach beyond +0.3 and half 1 beyond -0.3, with neither
  // running past 0.6 on its outer side. Half 0 from -0.45 to 0.5 and half 1 from -0.5 to 0.45
  // pass.
  _ok(a.end().z > 0.3f && a.position.z > -0.6f && b.position.z < -0.3f && b.end().z < 0.6f,
      eng::format("Metades da cama nao se encontram na emenda: %s / %s", texto_caixa(a).c_str(), texto_caixa(b).c_str()));
  // Asks for the key an item would get at a given tile. An id without a definition is passed on
  // with an empty one, so the check that follows reports the key it gets.
  const auto chave_em = [&](int64_t id, const std::string& mat, int x, int y, int z) {
    const auto def = mapa._scenery_defs.find(id);
    return pecas._variante_peca(id, def == mapa._scenery_defs.end() ? eng::Dict() : def->second, mat, x, y, z);
  };
  const std::string cama = chave_em(1754, "cama", 32063, 32224, 7);
  // Both the built half and the .glb half are valid, depending on which of them supplies the bed.
  _ok(cama.starts_with("cama:0") || cama.starts_with("glb:prop_cama:0:m0"),
      eng::format("Cama 1754 (cabeceira) sem a metade 0: '%s'", cama.c_str()));

  _ok(caixa_de(_m13_malha("tapete#0")).size.y < TAPETE_ALTURA_MAX, "Tapete nao e fino");
  for (int q = 0; q < MO_QUARTOS; ++q) {
    const eng::Vec3 tam = caixa_de(_m13_malha(eng::format("mo:%d", q))).size;
    // The slack of 0.02 over a full unit allows for small overhang at the edges of each quarter.
    _ok(tam.x <= MO_LADO_MAX && tam.z <= MO_LADO_MAX,
        eng::format("Quarto %d da mo passa do tile: %s", q, texto_vec3(tam).c_str()));
  }
  const std::string corrimao_a = chave_em(11880, "ponte_lateral", 32062, 32191, 7);
  const std::string corrimao_b = chave_em(11885, "ponte_lateral", 32062, 32194, 7);
  // Compared in full, so a key with anything after the side number, such as a yaw, fails. The two
  // rails lie at y 32191 and 32194 and must get different sides, 4 and 1.
  _ok(corrimao_a == "ponte_lateral:4" && corrimao_b == "ponte_lateral:1",
      eng::format("Corrimao da ponte fora do lado das tabuas: '%s' / '%s'", corrimao_a.c_str(), corrimao_b.c_str()));
  // For the end piece any side will do; only the key family is checked.
  _ok(chave_em(11865, "ponte_lateral", 32060, 32192, 7).starts_with("ponte_lateral:"), "Ponta da ponte 11865 sem desenho");
}

// Checks furniture that has the "chest" material but must be drawn as a crate or a wardrobe, then
// the large rocks, the glowing pieces and the palisades.
void BotTeste::_m13_moveis_e_pedras(MapaVesk& mapa) {
  PecasCenario& pecas = m._cenario->pecas();
  DesenhoVesk& desenho = m._cenario->desenho();
  CasasVila& casas = m._cenario->casas();
  _ok(casas.variante_enfeite(desenho, 1741, "chest", 32097, 32200, 7).starts_with("enf:caixote"),
      "Caixa 1741 nao virou caixote");
  for (int64_t id : {1710, 1711, 1716, 1717})
    _ok(casas.variante_enfeite(desenho, id, "chest", 32083, 32201, 6).starts_with("enf:armario"),
        eng::format("Guarda-roupa/comoda %d nao virou armario", int(id)));
  // The keys above only name a variant; this confirms that a wardrobe key also leads to a mesh
  // with surfaces.
  const auto armario = pecas._get_scenery_mesh("enf:armario:0");
  _ok(armario && armario->surface_count() > 0, "Sem malha do armario");

  const std::string k = ModelosGlb::chave_mapa(1285, "pedregulho", 0, 0);
  // The model key is demanded only while prop_rocha_1 is active. When it is not, any key passes,
  // including an empty one.
  _ok(k.starts_with("glb:prop_rocha_1") || !ModelosGlb::ativo("prop_rocha_1"),
      eng::format("Pedra 1285 sem prop_rocha_1: '%s'", k.c_str()));
  const auto& modelo = ModelosGlb::ITEM_MODELO();
  const auto rocha2 = modelo.find(1304);
  _ok(rocha2 != modelo.end() && rocha2->second == "prop_rocha_2", "Pedra 1304 sem prop_rocha_2");
  _ok(!_def_mapa(mapa._scenery_defs, 1285).walkable && !_def_mapa(mapa._scenery_defs, 1304).walkable,
      "Pedras 1285/1304 deixaram de bloquear");
  // An empty key means no model was chosen, so the plain "pedregulho" mesh is measured instead.
  // Otherwise the yaw is cut off first.
  const auto pedra = pecas._get_scenery_mesh(k.empty() ? "pedregulho" : corpo_da_chave(k));
  _ok(caixa_de(pedra).size.x <= PEDRA_LADO_MAX, "Pedra grande maior que o tile");

  _ok(_m13_brilho(pecas._get_scenery_mesh("cristal#0")) && _m13_brilho(pecas._get_scenery_mesh("parede_lava")) &&
          _m13_brilho(pecas._get_scenery_mesh("parede_fogo")),
      "Cristal/lava/fogo sem brilho");
  for (int64_t id : PALICADAS)
    _ok(!_def_mapa(mapa._scenery_defs, id).walkable, eng::format("Palicada %d deixou de bloquear", int(id)));
}

// Returns a mesh only if it has at least one surface. In other cases the failure is recorded here
// under the key, and the null result just tells the caller to skip what depends on it.
std::shared_ptr<eng::Mesh> BotTeste::_m13_malha(const std::string& chave) {
  auto malha = m._cenario->pecas()._get_scenery_mesh(chave);
  const bool ok = malha && malha->surface_count() > 0;
  _ok(ok, eng::format("Sem malha para '%s'", chave.c_str()));
  return ok ? malha : nullptr;
}

// Adds up the triangles of the surfaces, so a piece split over several materials is weighed as a
// whole.
int BotTeste::_m13_tri(const eng::Mesh& mesh) {
  int tri = 0;
  for (size_t s = 0; s < mesh.surface_count(); ++s) tri += int(mesh.surface_arrays(s).triangle_count());
  return tri;
}

// One surface with emission switched on is enough. A null mesh gives false, the same answer as a
// mesh without glow.
bool BotTeste::_m13_brilho(const std::shared_ptr<eng::Mesh>& mesh) {
  if (!mesh) return false;
  for (size_t s = 0; s < mesh->surface_count(); ++s) {
    // A surface with no material, or with one of another type, casts to null and is passed over.
    const auto* mat = dynamic_cast<const eng::StandardMaterial3D*>(mesh->surface_material(s).get());
    if (mat && mat->emission_enabled) return true;
  }
  return false;
}
