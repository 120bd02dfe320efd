// Helpers several phases share: reading the drawn scene back, parking monsters off a test route,
// and the diagnostic texts of the NPC queue and the hero's target.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/scene/input_event.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

const char* sim_nao(bool v) { return v ? "true" : "false"; }

// Longer than any phase, so a parked simulated player takes no decision until it is let go.
constexpr double JOGADOR_PARADO_S = 999.0;

void por_figura(const std::shared_ptr<FiguraCombate>& f, eng::Vec3i t) {
  if (f && f->existe()) f->set_posicao(MapaVesk::grid_to_world(t.x, t.y, t.z));
}

void por_jogador(BotJogador& b, eng::Vec3i t, int andar_ativo) {
  b.grid = t;
  por_figura(b.node, t);
  if (b.node && b.node->existe()) b.node->set_visivel(t.z == andar_ativo);
}

}  // namespace

BonecoVesk* BotTeste::_boneco_de(const FiguraCombate* f) {
  const auto* bf = dynamic_cast<const BonecoFigura*>(f);
  return bf && bf->existe() ? bf->boneco() : nullptr;
}

BonecoVesk* BotTeste::_boneco_de(const Criatura& c) { return _boneco_de(c.node.get()); }

void BotTeste::_virar_ja(BonecoVesk& b, float yaw) {
  if (b._root_rig) b._root_rig->set_rotation({0.0f, yaw, 0.0f});
  b._target_yaw = yaw;
}

void BotTeste::_malhas_desenhadas(const eng::Node* no, std::vector<const eng::MeshInstance3D*>& saida) {
  for (const auto& filho : no->children()) {
    const auto* n3 = dynamic_cast<const eng::Node3D*>(filho.get());
    if (!n3 || !n3->visible()) continue;
    const auto* mi = dynamic_cast<const eng::MeshInstance3D*>(n3);
    if (mi && mi->mesh()) saida.push_back(mi);
    _malhas_desenhadas(n3, saida);
  }
}

const eng::MeshInstance3D* BotTeste::_mescla_de(const eng::Node* pivo) {
  if (!pivo) return nullptr;
  for (const auto& filho : pivo->children())
    if (filho->name() == "Mescla" && filho->has_meta(BonecoVesk::META_MESCLA))
      return dynamic_cast<const eng::MeshInstance3D*>(filho.get());
  return nullptr;
}

bool BotTeste::_malha_tem_cor(const eng::MeshInstance3D* no, const eng::Color& cor) {
  if (!no || !no->mesh() || no->mesh()->surface_count() == 0) return false;
  for (const eng::Color& c : no->mesh()->surface_arrays(0).colors)
    if (std::abs(c.r - cor.r) <= 0.02f && std::abs(c.g - cor.g) <= 0.02f && std::abs(c.b - cor.b) <= 0.02f)
      return true;
  return false;
}

void BotTeste::_estacionar_monstros(eng::Vec3i de, int raio, const std::vector<int>& exceto) {
  if (!m.bots || !m.mapa) return;
  const eng::Vec3i vaga = m.mapa->find_nearest_walkable({de.x, de.y + raio + 6, de.z}, 6);
  for (size_t i = 0; i < m.bots->world_mobs.size(); ++i) {
    Criatura& c = m.bots->world_mobs[i];
    if (c.dead || c.is_npc || c.grid.z != de.z || distancia_grade(c.grid, de) > raio) continue;
    if (std::find(exceto.begin(), exceto.end(), int(i)) != exceto.end()) continue;
    _estacionados.push_back({int(i), c.grid});
    c.grid = vaga;
    c.move_cd = c.atk_cd = 20.0;
    por_figura(c.node, vaga);
  }
}

void BotTeste::_soltar_monstros() {
  if (m.bots) {
    for (const auto& [i, tile] : _estacionados) {
      if (i < 0 || size_t(i) >= m.bots->world_mobs.size()) continue;
      Criatura& c = m.bots->world_mobs[size_t(i)];
      c.grid = tile;
      c.move_cd = c.atk_cd = 0.0;
      por_figura(c.node, tile);
    }
  }
  _estacionados.clear();
  _soltar_jogadores();
}

void BotTeste::_soltar_jogadores() {
  if (m.bots && m.mapa) {
    for (const auto& [i, tile] : _jogadores_estacionados) {
      if (i < 0 || size_t(i) >= m.bots->bot_players.size()) continue;
      BotJogador& b = m.bots->bot_players[size_t(i)];
      b.step_cd = 0.0;
      por_jogador(b, tile, m.mapa->active_floor);
    }
  }
  _jogadores_estacionados.clear();
}

// Any player left free could wander onto a measured stretch or stand on it, and one held still
// elsewhere could be killed and come back at its anchor, which may lie on the stretch; in the
// temple no monster attacks it.
void BotTeste::_estacionar_jogadores(int exceto) {
  if (!m.bots || !m.mapa) return;
  const eng::Vec3i templo = m.mapa->find_nearest_walkable(m.mapa->spawn_temple, 6);
  for (size_t i = 0; i < m.bots->bot_players.size(); ++i) {
    if (int(i) == exceto) continue;
    BotJogador& b = m.bots->bot_players[i];
    _jogadores_estacionados.push_back({int(i), b.grid});
    b.step_cd = JOGADOR_PARADO_S;
    por_jogador(b, m.bots->_tile_livre_perto(templo, b.node.get()), m.mapa->active_floor);
  }
}

void BotTeste::_fora_da_caca(int idx) {
  if (!m.bots) return;
  for (BotJogador& b : m.bots->bot_players) {
    if (b.target_mob_idx == idx) b.target_mob_idx = -1;
    b.caca_ignorar.emplace_back(idx, LIMITE_FASE_S);
  }
}

std::string BotTeste::_estado_bots_npc(BotsVida& bv, int npc_idx) const {
  if (npc_idx < 0 || size_t(npc_idx) >= bv.world_mobs.size()) return "(npc invalido)";
  const eng::Vec3i npc = bv.world_mobs[size_t(npc_idx)].grid;
  const auto nome = [](const BotJogador& b) { return b.node && b.node->existe() ? b.node->nome() : std::string("?"); };
  const auto na_roda = [&](const BotJogador& b) {
    return b.grid.z == npc.z && distancia_grade(b.grid, npc) <= BotsVida::NPC_ZONA;
  };
  std::string r;
  for (const BotJogador& b : bv.bot_players) {
    if (b.npc != npc_idx && !na_roda(b)) continue;
    const std::string vaga = b.npc_vaga.z == -99 ? "-" : texto_tile(b.npc_vaga);
    r += eng::format("[%s npc=%d papel=%d fala=%d em %s roda=%s alvo_mob=%d t=%.0f vaga=%s] ", nome(b).c_str(), b.npc,
                     b.npc_papel, b.npc_fala, texto_tile(b.grid).c_str(), sim_nao(na_roda(b)), b.target_mob_idx,
                     b.npc_t, vaga.c_str());
  }
  if (r.empty()) {
    r = "(nenhum bot ligado ao NPC nem na roda) voluntarios: ";
    for (int i : _v_bots) {
      if (i < 0 || size_t(i) >= bv.bot_players.size()) continue;
      const BotJogador& b = bv.bot_players[size_t(i)];
      const bool visivel = b.node && b.node->existe() && b.node->visivel();
      r += eng::format("[%s em %s npc=%d npc_cd=%.0f step_cd=%.1f viagem=%s alvo_mob=%d visivel=%s] ", nome(b).c_str(),
                       texto_tile(b.grid).c_str(), b.npc, b.npc_cd, b.step_cd, texto_tile(b.viagem).c_str(),
                       b.target_mob_idx, sim_nao(visivel));
    }
  }
  r += " anel_andavel: ";
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const eng::Vec3i t{npc.x + dx, npc.y + dy, npc.z};
      if ((dx == 0 && dy == 0) || !bv.mapa || !bv.mapa->is_walkable(t.x, t.y, t.z)) continue;
      r += texto_tile(t) + "=" + (bv._tile_ocupado(t, nullptr) ? "OCUPADO" : "livre") + " ";
    }
  return r;
}

std::string BotTeste::_dg_alvo() const {
  if (!m.alvo || !m.bots || !m.mapa || !m.alvo->tem_alvo()) return "nenhum";
  const int i = m.alvo->alvo_idx;
  if (i < 0 || size_t(i) >= m.bots->world_mobs.size()) return "nenhum";
  const Criatura& c = m.bots->world_mobs[size_t(i)];
  const std::string nome = c.node && c.node->existe() ? c.node->nome() : c.name;
  const auto caminho = m.mapa->find_path({m.player_grid.x, m.player_grid.y}, {c.grid.x, c.grid.y}, m.player_grid.z);
  return eng::format("#%d %s em %s hp=%d andavel=%s caminho=%d sem_caminho=%d", i, nome.c_str(),
                     texto_tile(c.grid).c_str(), c.hp, sim_nao(m.mapa->is_walkable(c.grid.x, c.grid.y, c.grid.z)),
                     int(caminho.size()), m.alvo->_sem_caminho);
}

float BotTeste::_altura_rotulo_px(const eng::Camera3D& cam, const eng::Label3D& rotulo) {
  const eng::Transform3D ct = cam.global_transform();
  const eng::Vec3 p = rotulo.global_position();
  const eng::Vec3 frente = -glm::normalize(ct.basis[2]);
  const float prof = glm::dot(p - ct.origin, frente);
  const float escala = rotulo.fixed_size ? prof : 1.0f;
  auto fonte = rotulo.font ? rotulo.font : eng::Font::default_font();
  const float altura = fonte ? fonte->height(rotulo.font_size) * rotulo.pixel_size * escala : 0.0f;
  const eng::Vec3 acima = p + glm::normalize(ct.basis[1]) * altura;
  return glm::length(cam.unproject_position(acima) - cam.unproject_position(p));
}

bool BotTeste::_clicar(eng::Control& alvo) {
  constexpr int ROLADAS_MAX = 20;
  eng::UiRoot* ui = alvo.ui();
  if (!ui || !alvo.is_visible_in_tree()) return false;
  const auto centro = [](const eng::Control& c) {
    const eng::Rect2 r = c.global_rect();
    return r.position + r.size * 0.5f;
  };
  ui->layout();
  // A control inside a scrolled list is first wheeled into view, as the player would.
  const eng::ScrollContainer* lista = nullptr;
  for (eng::Node* n = alvo.parent(); n && !lista; n = n->parent()) lista = dynamic_cast<eng::ScrollContainer*>(n);
  for (int i = 0; lista && i < ROLADAS_MAX && ui->control_at(centro(alvo)) != &alvo; ++i) {
    const bool abaixo = centro(alvo).y > centro(*lista).y;
    ui->gui_input(eng::InputEvent::mouse_button(abaixo ? eng::MouseButton::WheelDown : eng::MouseButton::WheelUp, true,
                                                centro(*lista)));
    ui->layout();
  }
  const eng::Vec2 p = centro(alvo);
  if (ui->control_at(p) != &alvo) return false;
  ui->gui_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, p));
  ui->gui_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, false, p));
  return true;
}
