// The chunk scene assembly: walks a chunk's tiles once, sorts every piece into a bucket by its
// material key, then makes one multi-instance node per bucket or bakes it into the merge.
#include "src/scenery/montagem_mapa.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/render/light3d.h"
#include "src/models/chave_peca.h"
#include "src/models/geometria.h"
#include "src/models/modelos_glb.h"
#include "src/scenery/balde_ordenado.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/hash_mundo.h"
#include "src/scenery/pecas_cenario.h"

namespace {

using eng::Transform3D;
using eng::Vec3;

bool em(std::string_view s, std::initializer_list<std::string_view> lista) {
  return std::find(lista.begin(), lista.end(), s) != lista.end();
}

using geometria::giro_y;

// The spatial hash over a world position truncated toward zero.
uint64_t hash_mundo_pos(Vec3 p) { return hash_mundo::espacial(int64_t(p.x), int64_t(p.z)); }

// Every character of s that occurs in de becomes por, one for one, so the length stays the same:
// with de "#@" and por '_', "a#b@c" turns into "a_b_c".
std::string trocar(std::string s, std::string_view de, char por) {
  for (char& c : s) {
    if (de.find(c) != std::string_view::npos) c = por;
  }
  return s;
}

}  // namespace

// What one walk over the tiles gathers. _percorrer_tiles and _itens_do_tile fill it, and the node
// steps then read it. The two bucket sets map a key to world positions and list their keys in
// ordem; rochas and encostas hold map tiles for _montar_macicos.
struct MontagemMapa::Baldes {
  BaldeOrdenado<Vec3> chao;
  BaldeOrdenado<Vec3> cenario;
  ConjuntoTiles rochas;
  std::vector<eng::Vec2i> encostas;
  std::vector<Vec3> luzes;
};

// Instance i takes xforms[i], so a caller that passes por_instancia can fill colours and custom
// data afterwards by the same index, as _nos_de_cenario does for the trees.
eng::MultiMeshInstance3D* MontagemMapa::_multi(eng::Node* pai, const std::string& nome,
                                               std::shared_ptr<eng::Mesh> mesh,
                                               const std::vector<Transform3D>& xforms,
                                               bool por_instancia) {
  auto mm = std::make_shared<eng::MultiMesh>();
  mm->set_mesh(std::move(mesh));
  mm->set_use_colors(por_instancia);
  mm->set_use_custom_data(por_instancia);
  mm->set_instance_count(xforms.size());
  for (size_t i = 0; i < xforms.size(); ++i) mm->set_instance_transform(i, xforms[i]);
  return pai->make_child<eng::MultiMeshInstance3D>(nome, mm);
}

// The order of the steps matters: the walk must fill b before the node steps run, and both the
// ground and scenery steps must have added to acc before _mescla_fechar turns it into nodes. The
// massifs make nodes of their own and never touch acc.
NoChunk* MontagemMapa::_build_chunk_node(const ChunkKey& ck, const eng::Dict& registro,
                                         bool visivel) {
  MapaVesk& mapa = _d.mapa;
  const auto inicio = std::chrono::steady_clock::now();

  auto* no = _no_mapa->make_child<NoChunkVesk>(eng::format("Chunk_%d_%d_%d", ck.z, ck.cx, ck.cy));
  no->set_visible(visivel);

  Baldes b;
  _percorrer_tiles(ck, registro, b);
  AcumuladorMescla acc;
  _nos_de_chao(ck, no, b, acc);
  _nos_de_cenario(no, b, acc);
  _montar_macicos(no, ck, b.rochas, b.encostas);
  _mescla_fechar(acc, no);
  // The time covers everything from the node's creation to the closed merge; roofs and lights come
  // after it and are not counted.
  ms_montagem[ck] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();

  _casas.telhados_chunk(mapa, no, ck);
  // Torch positions are collected on every floor, but only underground chunks turn them into
  // lights.
  if (!MapaVesk::subterraneo(ck.z)) return no;
  for (const Vec3& p : b.luzes) {
    auto* luz = no->make_child<eng::OmniLight3D>();
    luz->color = COR_TOCHA;
    luz->energy = ENERGIA_TOCHA;
    luz->range = ALCANCE_TOCHA;
    luz->shadow_enabled = false;
    luz->set_position(p);
  }
  return no;
}

void MontagemMapa::_percorrer_tiles(const ChunkKey& ck, const eng::Dict& registro, Baldes& b) {
  MapaVesk& mapa = _d.mapa;
  const int z = ck.z;
  for (const eng::Variant& entrada : registro.get_array("tiles")) {
    if (!entrada.is_dict()) continue;
    const eng::Dict tile = entrada.to_dict();
    const int x = int(tile.get_int("x", 0)), y = int(tile.get_int("y", 0));
    const Vec3 p = MapaVesk::grid_to_world(x, y, z);
    // Names the block of 16 by 16 tiles that holds this tile: tile (35, 18) gives "2_1". As part
    // of a bucket key it splits a chunk's tufts into one node per block, and each node carries its
    // own visibility range.
    const std::string bloco = eng::format("%d_%d", x >> 4, y >> 4);

    std::string g = mapa.chao_efetivo(tile), visual;
    // The visual name is only read here and replaces g further down, so the tuft and foam tests
    // still see the effective ground.
    if (const eng::Variant* gid = tile.find("ground_id"); gid && gid->is_number()) {
      if (const eng::Dict* def = mapa.chao_def(gid->to_int())) visual = def->get_string("visual", "");
    }
    const uint64_t ht = hash_mundo::par(x, y, 92837111, 689287499);
    // The tile hash gives about 35 in 100 grass tiles a tuft, the same ones on each build. Both
    // offsets run from -0.3 to 0.3 in steps of 0.1: for tile (3, 2), 127 % 7 = 1 gives dx = -0.2
    // and 97 % 7 = 6 gives dz = 0.3.
    if (g == "grass" && ht % 100 < 35) {
      const float dx = float(std::abs(31 * x + 17 * y) % 7) * 0.1f - 0.3f;
      const float dz = float(std::abs(13 * x + 29 * y) % 7) * 0.1f - 0.3f;
      b.cenario.add(ChavePeca{"tufo", std::nullopt, bloco}.texto(), p + Vec3(dx, 0, dz));
    } else if (g == "water" && _d._costa(x, y, z)) {
      b.cenario.add("espuma", p);
    }
    if (!visual.empty()) g = visual;
    if (g == "rock") {
      b.rochas.add({x, y});
      // An empty g keeps the tile out of the ground buckets, as the massif step draws rock tiles.
      g = "";
    } else if (!g.empty() && visual.empty() && !em(g, {"water", "lava", "wood", "marble"})) {
      // Only a candidate for gravel: _montar_macicos later keeps the tiles that have a mountain
      // beside them.
      b.encostas.push_back({x, y});
    }
    if (!g.empty()) {
      const auto& mist = DesenhoVesk::CHAO_MISTURA;
      // All the grounds in the mixed list share the one "terra" bucket, which _nos_de_chao draws
      // with a material made for the chunk.
      b.chao.add(std::find(mist.begin(), mist.end(), g) != mist.end() ? "terra" : g, p);
    }
    _itens_do_tile(tile, x, y, z, p, b);
  }
}

// The key s starts as the item's material name and is rewritten step by step until it names the
// bucket. The steps compare against plain names, so their order counts: once a turn or a variant
// has been written into the key, an equality test on the bare name no longer matches.
void MontagemMapa::_itens_do_tile(const eng::Dict& tile, int x, int y, int z, Vec3 p, Baldes& b) {
  MapaVesk& mapa = _d.mapa;
  const uint64_t hg = hash_mundo::espacial(x, y);
  const std::string bloco = eng::format("%d_%d", x >> 4, y >> 4);
  const auto& por_lugar = PecasCenario::PECAS_POR_LUGAR;
  bool escada_visivel = false;
  for (const eng::Variant& item : tile.get_array("items")) {
    const int64_t id = item.to_int();
    const eng::Dict* achada = mapa.cenario_def(id);
    const eng::Dict def = achada ? *achada : eng::Dict();
    std::string s = def.get_string("material", "none");
    if (s == "none" || s.empty()) {
      // An item without a material is drawn only if the model table lists its id and yields a key;
      // otherwise it leaves nothing in the buckets.
      if (!ModelosGlb::ITEM_MODELO().count(id)) continue;
      s = ModelosGlb::chave_mapa(id, "none", 0, hg);
      if (s.empty()) continue;
    }
    if (em(s, {"grate", "ladder", "rope_spot", "stairs"})) escada_visivel = true;
    const bool acesa = s == "tocha_parede" && def.get_bool("acesa");
    // The cap is on lights, not on pieces: the fifth torch of a chunk is still drawn but adds no
    // light.
    if ((em(s, {"torch", "poste_rua", "braseiro"}) || acesa) && b.luzes.size() < MAX_LUZES) {
      b.luzes.push_back(p + Vec3(0, ALTURA_TOCHA, 0));
    }
    // Must come before the turn is added, since the turn test looks for the bare "door_fechada".
    if (s == "door" && def.get_string("porta") == "fechada") s = "door_fechada";
    if (em(s, {"door", "door_fechada", "arch"})) {
      // A turn of zero leaves the key as it is, so unturned doors stay in the plain bucket.
      if (const int giro = mapa.giro_porta(x, y, z)) s = ChavePeca{s, giro}.texto();
    }
    if (s == "flor") s = ChavePeca::com_variante(s, int(def.get_int("tom", 0)));
    if (std::find(por_lugar.begin(), por_lugar.end(), s) != por_lugar.end()) {
      s = _pecas._variante_peca(id, def, s, x, y, z);
      if (s.empty()) continue;
    }
    if (s == "tree") s = ChavePeca::com_variante(s, DesenhoVesk::forma_arvore_item(id, x, y));
    if (s == "rock") {
      // A rock item joins the same tile set as rock ground and becomes part of a massif instead of
      // a scenery piece.
      b.rochas.add({x, y});
      continue;
    }
    if (s.starts_with("wall_")) {
      s = _casas.variante_parede(_d, s, x, y, z);
    } else if (s == "chest") {
      const std::string enf = _casas.variante_enfeite(_d, id, s, x, y, z);
      if (!enf.empty()) s = enf;
    }
    const std::string modelo = ModelosGlb::chave_mapa(id, s, DesenhoVesk::forma_arvore(x, y), hg);
    // Whether the piece is tall is judged by the name before the model key replaces it.
    if (!modelo.empty()) s = DesenhoVesk::peca_alta(ChavePeca::nome(s)) ? PecasCenario::chave_alta(modelo) : modelo;
    // Light plants are split by block like the tufts. This comes last because the test and the
    // suffix need the final key.
    if (DesenhoVesk::_eh_planta_leve(s)) s = ChavePeca{s, std::nullopt, bloco}.texto();
    b.cenario.add(s, p);
  }
  // The rope spot is added only when no item on the tile already shows a way up or down.
  if (!escada_visivel && mapa.get_stair_kind(x, y, z) == "rope_spot") b.cenario.add("rope_spot", p);
}

void MontagemMapa::_nos_de_chao(const ChunkKey& ck, eng::Node* no, Baldes& b,
                                AcumuladorMescla& acc) {
  for (const std::string& chave : b.chao.ordem) {
    const auto& posicoes = b.chao[chave];
    std::shared_ptr<eng::Mesh> mesh = _d._get_ground_mesh(chave);
    std::vector<Transform3D> xf;
    xf.reserve(posicoes.size());
    for (const Vec3& p : posicoes) {
      if (!chave.starts_with("rock")) {
        xf.emplace_back(glm::mat3(1.0f), p);
        continue;
      }
      // Cliff-rock ground varies in size and turn by where it stands.
      const uint64_t h = hash_mundo_pos(p);
      // Different bits of the hash drive width, height and turn. The width factor runs from 1.02
      // to about 1.18 and the height factor from 0.94 to 1.17. A hash of 1234 gives 1.02 + 0.34 *
      // 0.16 = 1.0744, then 77 % 24 = 5 for 0.99, and a turn of 4 degrees.
      const float sh = 1.02f + float(h % 100) / 100.0f * 0.16f;
      const float sv = 0.94f + float((h >> 4) % 24) * 0.01f;
      const float giro = glm::radians(float((h >> 8) % 360));
      xf.emplace_back(giro_y(giro) * glm::mat3(glm::scale(glm::mat4(1.0f), Vec3(sh, sv, sh))), p);
    }
    // "terra" stays out of the merge because its material is set per chunk as an override on its
    // own node.
    if (mesclar && chave != "terra" && _mesclavel(mesh.get())) {
      _mescla_add_campo(acc, *mesh, xf);
      continue;
    }
    auto* mm = _multi(no, chave == "terra" ? "Terra" : "", mesh, xf);
    if (chave == "water") mm->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    if (chave == "terra") mm->material_override = _d._material_chao_chunk(ck);
  }
}

void MontagemMapa::_nos_de_cenario(eng::Node* no, Baldes& b, AcumuladorMescla& acc) {
  const bool celular = _d.mapa.perfil.celular;
  for (const std::string& chave_balde : b.cenario.ordem) {
    const auto& posicoes = b.cenario[chave_balde];
    // Splitting the key drops the block, so buckets of different blocks ask for the same mesh yet
    // remain separate nodes.
    const ChavePeca k = ChavePeca::ler(chave_balde);
    const std::string& chave = k.corpo;
    const std::string peca = ChavePeca{k.corpo, k.giro}.texto();
    const float giro = float(k.giro.value_or(0));
    std::shared_ptr<eng::Mesh> mesh = _pecas._get_scenery_mesh(chave);

    const bool tingida = peca.starts_with("tree") || peca.starts_with("bush");
    const bool modelo = peca.starts_with("glb:") || peca.find("#g:") != std::string::npos;
    const bool leve = DesenhoVesk::_eh_planta_leve(chave);
    const bool miudo = em(chave, {"tufo", "espuma", "cascalho"});
    if (modelo) {
      const size_t a = peca.find(':');
      const size_t fim = peca.find(':', a + 1);
      // Counts the model by the text between the first and second colon: "glb:abc:2" gives "abc".
      // Without a second colon the rest of the key is taken.
      ModelosGlb::contar(peca.substr(a + 1, fim == std::string::npos ? fim : fim - a - 1),
                         int64_t(posicoes.size()));
    }

    std::vector<Transform3D> xf;
    xf.reserve(posicoes.size());
    for (const Vec3& p : posicoes) {
      if (tingida) {
        xf.push_back(DesenhoVesk::_transform_arvore(p, peca.starts_with("bush")));
      } else if (giro != 0.0f) {
        xf.emplace_back(giro_y(glm::radians(giro)), p);
      } else if (leve || chave == "cascalho" || chave == "tufo") {
        const uint64_t h = hash_mundo_pos(p);
        // Size runs from 0.88 to about 1.22 and, like the turn, depends only on the position, so a
        // plant looks the same after a rebuild.
        const float esc = 0.88f + float(h % 100) / 100.0f * 0.34f;
        xf.emplace_back(giro_y(glm::radians(float((h >> 8) % 360))) * esc, p);
      } else {
        xf.emplace_back(glm::mat3(1.0f), p);
      }
    }

    if (mesclar && tingida) {
      // Trees and bushes need a tint per instance, which the merge has no place for. Only their
      // contact shadow is baked; the rest goes on to a multi-instance node with the same
      // transforms.
      auto [sem_sombra, sombra] = _separar_sombra(peca, mesh);
      _mescla_add(acc, *sombra, xf);
      mesh = sem_sombra;
    } else if (mesclar && !leve && !miudo && chave != "rock" && _mesclavel(mesh.get())) {
      _mescla_add(acc, *mesh, xf);
      // A baked piece gets no node of its own.
      continue;
    }

    std::string nome;
    if (tingida) nome = "Arvores_" + trocar(peca, "#", '_');
    if (leve) nome = "Plantas_" + trocar(chave_balde, "#@", '_');
    auto* mm = _multi(no, nome, mesh, xf, tingida);
    if (tingida) {
      const auto& multi = mm->multimesh();
      // Relies on xf having been filled in the order of posicoes, so that tint i belongs to tree
      // i. The tint travels in the custom data while the instance colour stays white.
      for (size_t i = 0; i < posicoes.size(); ++i) {
        multi->set_instance_color(i, eng::Color(1, 1, 1, 1));
        const eng::Color t = DesenhoVesk::_tom_arvore(posicoes[i]);
        multi->set_instance_custom_data(i, eng::Vec4(t.r, t.g, t.b, t.a));
      }
      if (celular) mm->visibility_range_end = ALCANCE_ARVORE_CEL;
    }
    if (miudo || leve) mm->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    if (miudo) mm->visibility_range_end = celular ? ALCANCE_MIUDO_CEL : ALCANCE_MIUDO_PC;
    if (leve) {
      mm->visibility_range_end =
          celular ? DesenhoVesk::ALCANCE_PLANTA_CEL : DesenhoVesk::ALCANCE_PLANTA_PC;
    }
  }
}
