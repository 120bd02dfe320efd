// Phase 140: trees in several forms, sizes and tints with only the canopy in front of the hero
// stippled, and the blended ground of every surface chunk.
#include <cmath>
#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// One phase in two stages, chosen by _c_etapa: the first finds a suitable tree, puts the hero just
// north of it and the camera to the south, and the second waits and then measures once. The
// measurement joins two sources: the tree nodes built in the scene, for the forms, and the tree
// tiles around the test tree, for size, tint and canopy fade. The ground is checked at the same
// moment, from the material of the hero's chunk and the nodes of the whole map. The stage returns
// to zero at the end.
constexpr eng::Vec2i CENTRO_ARVORES{32127, 32143};
constexpr int ANDAR = 7;
constexpr int RAIO_BUSCA = 15, LIVRES_AO_SUL = 5, RAIO_MEDIDA = 24;
constexpr double ESPERA_S = 1.2;
// Sizes and tints are sorted into steps this wide before they are counted, so tiny differences
// don't pass for variety.
constexpr float PASSO_ESCALA = 0.05f, PASSO_TOM = 0.04f;
constexpr float PONTILHADA = 0.05f, FRENTE_MIN = 0.6f;
// Both limits apply. Of 50 measured trees, 2 others may be stippled but not 3, since 3 is above
// 2.5; from 61 trees on, the fixed limit of 3 is the tighter one.
constexpr int OUTRAS_MAX = 3;
constexpr double OUTRAS_FRACAO = 0.05;
constexpr float PERTO_M = 0.3f, CAM_MIN_M = 4.5f;
constexpr int FORMAS_MIN = 3, VARIACOES_MIN = 4, CHUNKS_TERRA_MIN = 4, PISOS_MIN = 3;


std::string texto_formas(const std::map<int, int>& formas) {
  std::string r;
  for (const auto& [forma, n] : formas) r += eng::format("%s%d: %d", r.empty() ? "{ " : ", ", forma, n);
  return r.empty() ? "{  }" : r + " }";
}

std::string texto_numeros(const std::set<int>& v) {
  std::string r;
  for (int n : v) r += (r.empty() ? "[" : ", ") + std::to_string(n);
  return r.empty() ? "[]" : r + "]";
}

bool eh_arvore(MapaVesk& mapa, int x, int y) { return mapa.scenery_material(x, y, ANDAR) == "tree"; }

// Searches outwards from the centre for a tree with a walkable tile to its north, for the hero,
// and five tiles to its south with no tree and nothing that blocks the camera. That leaves this
// tree's canopy as the one between the two.
std::optional<eng::Vec3i> arvore_de_teste(MapaVesk& mapa, DesenhoVesk& d) {
  const auto serve = [&](int x, int y) {
    if (!eh_arvore(mapa, x, y) || !mapa.is_walkable(x, y - 1, ANDAR)) return false;
    for (int k = 1; k <= LIVRES_AO_SUL; ++k)
      if (d.bloqueia_camera(x, y + k, ANDAR) || eh_arvore(mapa, x, y + k)) return false;
    return true;
  };
  for (int r = 0; r <= RAIO_BUSCA; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        // Keeps only the edge of the square, as smaller rings already covered the inside: for r =
        // 2, 16 of the 25 tiles are tested.
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        const int x = CENTRO_ARVORES.x + dx, y = CENTRO_ARVORES.y + dy;
        if (serve(x, y)) return eng::Vec3i{x, y, ANDAR};
      }
  return std::nullopt;
}

// The form of the first tree item on the tile; 0 without one.
int forma_no_tile(MapaVesk& mapa, eng::Vec3i t) {
  const auto tile = mapa.get_tile(t.x, t.y, t.z);
  if (!tile) return 0;
  for (const eng::Variant& item : tile->get_array("items")) {
    const eng::Dict* def = mapa.cenario_def(item.to_int());
    if (def && def->get_string("material") == "tree")
      return DesenhoVesk::forma_arvore_item(item.to_int(), t.x, t.y);
  }
  return 0;
}

// Rounds to the nearest step: with a step of 0.05, 1.02 becomes 20 and 1.04 becomes 21.
int degrau(float v, float passo) { return int(std::lround(v / passo)); }

// The form sets differ: formas_feitas holds every form built, hidden or not, while formas_visiveis
// counts only nodes shown now. A forma_teste of -1 means that the scan never met the test tree; 0
// can mean that its tile had no tree item.
struct MedidaArvores {
  std::map<int, int> formas_visiveis;
  std::set<int> formas_feitas;
  std::set<int> escalas, tons;
  int medidas = 0, outras_pontilhadas = 0;
  float fade_teste = 0.0f;
  int forma_teste = -1;
};

MedidaArvores medir_arvores(MapaVesk& mapa, const DesenhoVesk& d, eng::Node* no_mapa, eng::Vec3i teste) {
  MedidaArvores r;
  no_mapa->for_each([&r](eng::Node* n) {
    if (!dynamic_cast<const eng::MultiMeshInstance3D*>(n) || !n->name().starts_with("Arvores_tree_")) return;
    // The form number is what follows the prefix in the node's name, so "Arvores_tree_3" gives 3.
    const int forma = std::atoi(n->name().c_str() + std::string_view("Arvores_tree_").size());
    r.formas_feitas.insert(forma);
    if (n->is_visible_in_tree()) ++r.formas_visiveis[forma];
  });
  for (int y = teste.y - RAIO_MEDIDA; y <= teste.y + RAIO_MEDIDA; ++y)
    for (int x = teste.x - RAIO_MEDIDA; x <= teste.x + RAIO_MEDIDA; ++x) {
      if (!eh_arvore(mapa, x, y)) continue;
      const eng::Vec3 p = MapaVesk::grid_to_world(x, y, ANDAR);
      const eng::Transform3D xf = DesenhoVesk::_transform_arvore(p, false);
      ++r.medidas;
      // The length of the vertical basis vector is the tree's height scale.
      r.escalas.insert(degrau(glm::length(xf.basis[1]), PASSO_ESCALA));
      r.tons.insert(degrau(DesenhoVesk::_tom_arvore(p).g, PASSO_TOM));
      const float fade = d.fade_copa(xf);
      // The test tree is kept out of the count of others, because it is the one that should be
      // stippled.
      if (eng::Vec3i{x, y, ANDAR} == teste) {
        r.fade_teste = fade;
        r.forma_teste = forma_no_tile(mapa, teste);
      } else if (fade > PONTILHADA) {
        ++r.outras_pontilhadas;
      }
    }
  return r;
}

}  // namespace

void BotTeste::_fase_140() {
  if (!m.mapa || !m._cenario || !m.cam_ctrl || !m.player_node || !m._cam) return;
  if (_c_etapa == 0) {
    _fase_140_achar_arvore();
  } else {
    _fase_140_medir();
  }
}

void BotTeste::_fase_140_achar_arvore() {
  const auto arvore = arvore_de_teste(*m.mapa, m._cenario->desenho());
  _ok(arvore.has_value(), eng::format("Nenhuma arvore boa para o teste perto de %d,%d", CENTRO_ARVORES.x, CENTRO_ARVORES.y));
  if (!arvore) return;
  _c_arvore = *arvore;
  m.teleport_player(*arvore - eng::Vec3i(0, 1, 0));
  _camera_ao_sul();
  _c_etapa = 1;
  // Restarts the clock, so that the wait is counted from the teleport and the camera move.
  _timer = 0.0;
}

void BotTeste::_fase_140_medir() {
  if (_timer <= ESPERA_S) return;
  const eng::Vec3i norte = _c_arvore - eng::Vec3i(0, 1, 0);
  _ok(m.player_grid == norte, "Heroi nao parou ao norte da arvore (" + texto_tile(m.player_grid) + ")");
  DesenhoVesk& d = m._cenario->desenho();
  const MedidaArvores a = medir_arvores(*m.mapa, d, m._cenario->no_mapa(), _c_arvore);
  // An unscanned test tree passes here, because the check on forma_teste further down reports it.
  _ok(a.forma_teste < 0 || a.formas_feitas.contains(a.forma_teste),
      eng::format("Forma da arvore do teste (%d) nao foi instanciada", a.forma_teste));
  _ok(int(a.formas_visiveis.size()) >= FORMAS_MIN,
      "Poucas formas de arvore instanciadas: " + texto_formas(a.formas_visiveis));
  _ok(int(a.escalas.size()) >= VARIACOES_MIN && int(a.tons.size()) >= VARIACOES_MIN,
      eng::format("Arvores sem variacao de tamanho/tom (escalas=%d tons=%d)", int(a.escalas.size()), int(a.tons.size())));
  _ok(a.forma_teste >= 0, "Arvore do teste fora da varredura");
  const eng::Vec3 mira = _mira_heroi();
  const eng::Vec3 cam = m._cam->global_position();
  // The fades are computed from these stored positions, so stale ones would make the fade checks
  // meaningless.
  _ok(glm::length(d._copa_cam - cam) <= PERTO_M && glm::length(d._copa_alvo - mira) <= PERTO_M,
      "Camera nao passou a posicao para o shader das copas");
  _ok(a.fade_teste > FRENTE_MIN * DesenhoVesk::COPA_FADE_MAX,
      eng::format("Copa na frente do heroi nao ficou pontilhada (fade=%.2f)", a.fade_teste));
  _ok(a.outras_pontilhadas <= OUTRAS_MAX && a.outras_pontilhadas < OUTRAS_FRACAO * a.medidas,
      eng::format("Copas demais pontilhadas (%d de %d)", a.outras_pontilhadas, a.medidas));
  // The distance must stay large: a camera pushed in front of the tree would also show the hero,
  // but without any stippling.
  const float cam_dist = glm::length(cam - mira);
  _ok(cam_dist > CAM_MIN_M, eng::format("Camera encostou na arvore em vez de pontilhar a copa (%.2f m)", cam_dist));
  const std::string chao = _fase_140_chao();
  _c_etapa = 0;
  // Requested before the failure check, so a failed check here holds back only the printed lines.
  _seguir(150);
  if (_falhou) return;
  eng::print_line("BOT_STEP_M10_5 chao_mistura_ok " + chao);
  eng::print_line(eng::format(
      "BOT_STEP_M10_7 arvores formas=%s escalas=%d tons=%d copa_frente=%s fade=%.2f outras_pontilhadas=%d/%d "
      "cam_dist=%.2f",
      texto_formas(a.formas_visiveis).c_str(), int(a.escalas.size()), int(a.tons.size()), texto_tile(_c_arvore).c_str(),
      a.fade_teste, a.outras_pontilhadas, a.medidas, cam_dist));
}

std::string BotTeste::_fase_140_chao() {
  DesenhoVesk& d = m._cenario->desenho();
  const ChunkKey ck{MapaVesk::floor_div(m.player_grid.x, MapaVesk::CHUNK_SIZE),
                    MapaVesk::floor_div(m.player_grid.y, MapaVesk::CHUNK_SIZE), ANDAR};
  const auto it = d._chao_mats.find(ck);
  // A chunk without an entry gives a null material, which fails the next check and leaves the
  // floor set empty.
  const std::shared_ptr<eng::ShaderMaterial> mat = it == d._chao_mats.end() ? nullptr : it->second;
  _ok(mat && mat->shader() && mat->shader()->code().find("mistura") != std::string::npos,
      "Chunk do heroi sem material de chao com mistura");
  _ok(d.chao_mistura >= 0.99f, "Mistura do chao desligada");
  int terras = 0;
  m._cenario->no_mapa()->for_each([&terras](eng::Node* n) {
    const auto* mm = dynamic_cast<const eng::MultiMeshInstance3D*>(n);
    // The name alone is not enough: only ground nodes that carry a shader material count as
    // blended.
    if (mm && n->name() == "Terra" && std::dynamic_pointer_cast<eng::ShaderMaterial>(mm->material_override)) ++terras;
  });
  _ok(terras >= CHUNKS_TERRA_MIN, eng::format("Poucos chunks com chao misturado (%d)", terras));
  std::set<int> pisos;
  if (mat) {
    const auto lut = mat->get_parameter_or<std::shared_ptr<eng::Texture>>("lut", nullptr);
    const auto* img = dynamic_cast<const eng::ImageTexture*>(lut.get());
    if (img && img->image())
      for (int y = 0; y < img->image()->height(); ++y)
        for (int x = 0; x < img->image()->width(); ++x)
          pisos.insert(int(std::lround(img->image()->get_pixel(x, y).r * 255.0f)));
  }
  _ok(int(pisos.size()) >= PISOS_MIN, "Mascara do chao com poucos pisos (" + texto_numeros(pisos) + ")");
  // Missing textures count as zero layers; otherwise there must be exactly one for each entry of
  // CHAO_MISTURA.
  const int camadas = d._chao_texturas ? int(d._chao_texturas->layer_count()) : 0;
  _ok(camadas == int(DesenhoVesk::CHAO_MISTURA.size()), "Texturas do chao incompletas");
  return eng::format("chunks_terra=%d pisos_na_mascara=%d camadas=%d", terras, int(pisos.size()), camadas);
}
