// Phase 0: the world, its lighting, shared materials, horizon and four data points.
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh.h"
#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/horizonte.h"
#include "src/scenery/rocha_facetada.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// The sun's pitch about the x axis, in degrees. _fase_0_luz turns the node's radians into degrees
// before comparing, so with the tolerance below anything from -38.5 to -37.5 passes.
constexpr float SOL_GRAUS = -38.0f;
constexpr float SOL_TOLERANCIA_GRAUS = 0.5f;
constexpr int MIN_BOTS = 20;
constexpr int MIN_MOBS = 10;
constexpr int MIN_ILHAS = 10;

// A null node counts as having no shadow, so a missing hero fails the check instead of crashing
// it.
bool tem_sombra(const eng::Node* n) { return n && n->find_child("SombraContato", false); }

// A figure that exists but carries no contact shadow.
bool figura_sem_sombra(const std::shared_ptr<FiguraCombate>& f) {
  // The cast gives null for an empty pointer or another kind of figure, and neither is counted
  // here; a caller that minds a missing node must test for it itself.
  const auto* b = dynamic_cast<const BonecoFigura*>(f.get());
  return b && b->existe() && !tem_sombra(b->boneco());
}

// Gives null for a missing mesh or an index past the last surface, so the checks can ask for
// surface 1 of a mesh that may have only one.
std::shared_ptr<eng::Material> superficie(const std::shared_ptr<eng::Mesh>& malha, size_t i) {
  return malha && i < malha->surface_count() ? malha->surface_material(i) : nullptr;
}

// Returns -1 when the material is null or the parameter is not a float. The wind checks demand
// more than 0 and at least 0.15, so -1 fails both.
float parametro(const eng::ShaderMaterial* mat, const std::string& nome) {
  if (!mat) return -1.0f;
  const eng::ShaderValue v = mat->get_shader_parameter(nome);
  return std::holds_alternative<float>(v) ? std::get<float>(v) : -1.0f;
}

}  // namespace

void BotTeste::_fase_0() {
  _ok(m.mapa && m.bots, "Mapa ou Bots nao inicializados");
  // _ok records a failure but does not leave the method, so this return guards the dereferences
  // that follow.
  if (!m.mapa || !m.bots) return;
  MapaVesk& mapa = *m.mapa;
  const int n_bots = int(m.bots->bot_players.size()), n_mobs = int(m.bots->world_mobs.size());
  _ok(mapa.is_walkable(TEMPLO.x, TEMPLO.y, TEMPLO.z), "Tile do Templo deveria ser navegavel");
  _ok(n_bots >= MIN_BOTS, "Faltaram Bots-Players ficticios");
  _ok(n_mobs >= MIN_MOBS, "Faltaram spawns de monstros/NPCs");
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_0 mapa_ok templo=%d,%d,%d bots=%d mobs=%d", TEMPLO.x, TEMPLO.y, TEMPLO.z, n_bots, n_mobs));

  // The groups run in order and stop at the first that fails, so the success line and the move to
  // phase 1 need all three.
  if (!_fase_0_luz() || !_fase_0_sombras() || !_fase_0_dados()) return;
  eng::print_line("BOT_STEP_0b luz_agx_sol_-38_ok sombra_contato_ok rocha_facetada_ok vento_horizonte_nevoa_ok");
  _seguir(1);
}

bool BotTeste::_fase_0_luz() {
  const eng::Environment* env = m._env ? m._env->environment.get() : nullptr;
  _ok(env && env->tonemap == eng::Environment::Tonemap::Agx, "Tonemap deveria ser AgX");
  const float graus = m._sun ? m._sun->rotation().x * 180.0f / float(M_PI) : 0.0f;
  _ok(m._sun && std::abs(graus - SOL_GRAUS) <= SOL_TOLERANCIA_GRAUS, "Sol deveria estar a -38 graus");
  _ok(m._sun && m._sun->color.r - m._sun->color.b > 0.25f, "Sol deveria ser dourado");
  _ok(env && env->ambient_color.b - env->ambient_color.r > 0.2f, "Luz do ceu deveria ser azulada");
  return !_falhou;
}

bool BotTeste::_fase_0_sombras() {
  _ok(tem_sombra(m.player_node), "Heroi sem sombra de contato");
  int sem = 0;
  // A bot without a node counts as one actor lacking a shadow; the creature loop below does not
  // count a missing node.
  for (const BotJogador& b : m.bots->bot_players) sem += !b.node || figura_sem_sombra(b.node);
  for (const Criatura& c : m.bots->world_mobs) sem += figura_sem_sombra(c.node);
  _ok(sem == 0, eng::format("%d atores sem sombra de contato", sem));
  const auto arvore = m._cenario ? m._cenario->pecas()._get_scenery_mesh("tree") : nullptr;
  // The tree mesh must hold the shadow in surface 0 and the crown in surface 1, which
  // _fase_0_dados reads, so the order of its surfaces matters. Pointers are compared: an equal
  // copy of the material would fail.
  _ok(superficie(arvore, 0) == SombraContato::material(), "Arvore sem sombra de contato");
  return !_falhou;
}

bool BotTeste::_fase_0_dados() {
  MapaVesk& mapa = *m.mapa;
  const auto rocha = m._cenario ? m._cenario->desenho()._get_ground_mesh("rock#1") : nullptr;
  const auto mat_rocha = superficie(rocha, 1);
  _ok(mat_rocha && mat_rocha == RochaFacetada::material(), "Penhasco nao usa rochedo facetado");
  const auto* std_rocha = dynamic_cast<const eng::StandardMaterial3D*>(mat_rocha.get());
  _ok(std_rocha && std_rocha->vertex_color_use_as_albedo && std_rocha->metallic == 0.0f, "Material da rocha errado");
  const auto arvore = m._cenario ? m._cenario->pecas()._get_scenery_mesh("tree") : nullptr;
  const auto copa = superficie(arvore, 1);
  const auto* vento = dynamic_cast<const eng::ShaderMaterial*>(copa.get());
  _ok(parametro(vento, "forca") > 0.0f, "Copa sem shader de vento");
  _ok(parametro(vento, "base_y") >= 0.15f, "Base do tronco deveria ficar presa (sem vento)");
  _ok(m.horizonte && m.horizonte->ilhas >= MIN_ILHAS && m.horizonte->visible(), "Horizonte sem ilhas/oceano");
  _ok(m._env && m._env->environment && m._env->environment->fog_enabled,
      "Nevoa de horizonte desligada na superficie");
  _ok(mapa.get_stair_delta(32082, 32181, 6) == -1, "Escada de mao sob o alcapao (z=6) nao sobe");
  _ok(mapa.get_stair_delta(32019, 32237, 9) == 0, "Buraco coberto por monte de pedra ainda derruba");
  // An unknown id gives an empty string, so the comparisons below fail with their message rather
  // than dereferencing the end iterator.
  const auto material_de = [&mapa](int64_t id) {
    auto it = mapa._scenery_defs.find(id);
    return it == mapa._scenery_defs.end() ? std::string() : it->second.get_string("material");
  };
  _ok(material_de(3479) == "arch", "Archway ainda marcado como porta");
  _ok(material_de(8250) == "furo", "Furo de caverna ainda desce");
  return !_falhou;
}
