// The hero's target and its attack step; the ring and the panel that show it.
#include "src/combat/alvo_combate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/scene/node3d.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "src/combat/combate_fx.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr eng::Color COR_ANEL{1.0f, 0.08f, 0.06f};
constexpr eng::Color COR_TEXTO_CLASSE{1.0f, 0.85f, 0.3f};
// The bar length is the side plus one bar width (0.92 + 0.07), so the four bars close the corners.
constexpr float ANEL_LADO = 0.92f, ANEL_LARGURA = 0.07f, ANEL_COMP = 0.99f;
constexpr float PAINEL_L = 260.0f, PAINEL_A = 44.0f, BARRA_L = 240.0f, BARRA_A = 12.0f;

}  // namespace

AlvoCombate::AlvoCombate() : eng::Node("AlvoCombate") {}

// Must run before marcar or passo, which use bots unchecked. The map, the bots, the camera and the
// nodes are kept as plain pointers and have to outlive their use here. A null p_mundo or p_ui
// leaves out the ring or the panel.
void AlvoCombate::setup(MapaVesk& p_mapa, BotsVida& p_bots, std::shared_ptr<FiguraCombate> p_heroi,
                        VistaCombate* p_camera, eng::Node* p_ui, eng::Node* p_mundo,
                        std::function<eng::Vec3i()> p_heroi_grid, BotsVida::Matou p_matou) {
  mapa = &p_mapa;
  bots = &p_bots;
  heroi = std::move(p_heroi);
  camera = p_camera;
  heroi_grid = std::move(p_heroi_grid);
  matou = std::move(p_matou);
  if (p_mundo) _construir_anel(p_mundo);
  if (p_ui) _construir_painel(p_ui);
  // Drops the target as soon as its death is signalled, without waiting for the next frame. Deaths
  // of other creatures are ignored.
  bots->monster_died.connect(this, [this](int idx) {
    if (idx == alvo_idx) limpar();
  });
  set_process(true);
}

void AlvoCombate::_construir_anel(eng::Node* mundo) {
  auto anel = std::make_unique<eng::Node3D>("TargetBox");
  auto mat = std::make_shared<eng::StandardMaterial3D>();
  mat->shading = eng::StandardMaterial3D::Shading::Unshaded;
  mat->albedo = COR_ANEL;
  mat->emission_enabled = true;
  mat->emission = COR_ANEL;
  mat->emission_energy = 2.0f;
  mat->cast_shadows = false;
  const float meio = ANEL_LADO / 2.0f;
  const eng::Vec3 barras[] = {{0, 0, -meio}, {0, 0, meio}, {-meio, 0, 0}, {meio, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    // The first two bars run along x at the front and back edges, the other two along z at the
    // sides.
    eng::Vec3 tam = i < 2 ? eng::Vec3(ANEL_COMP, 0.01f, ANEL_LARGURA) : eng::Vec3(ANEL_LARGURA, 0.01f, ANEL_COMP);
    auto barra = anel->make_child<eng::MeshInstance3D>("Barra", std::make_shared<eng::BoxMesh>(tam));
    barra->material_override = mat;
    barra->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    barra->set_position(barras[i]);
  }
  anel->set_visible(false);
  // The scene node takes ownership; _anel is just a pointer for later updates.
  _anel = mundo->add_child(std::move(anel));
}

void AlvoCombate::_construir_painel(eng::Node* ui) {
  auto painel = std::make_unique<eng::ColorRect>(eng::Color(0.3f, 0.04f, 0.04f, 0.85f), "PainelAlvo");
  painel->mouse_filter = eng::MouseFilter::Ignore;
  painel->set_anchors_preset(eng::LayoutPreset::CenterTop);
  painel->set_offset(eng::Side::Left, -PAINEL_L / 2.0f);
  painel->set_offset(eng::Side::Right, PAINEL_L / 2.0f);
  _nome = painel->make_child<eng::Label>("Nome");
  _nome->set_font_size(14);
  _nome->mouse_filter = eng::MouseFilter::Ignore;
  _nome->set_position({10.0f, 4.0f});
  _nome->set_size({BARRA_L, 18.0f});
  auto fundo = painel->make_child<eng::ColorRect>(eng::Color(0.12f, 0.02f, 0.02f), "FundoBarra");
  fundo->mouse_filter = eng::MouseFilter::Ignore;
  fundo->set_position({10.0f, 26.0f});
  fundo->set_size({BARRA_L, BARRA_A});
  _barra = fundo->make_child<eng::ColorRect>(eng::Color(0.85f, 0.1f, 0.1f), "Barra");
  _barra->mouse_filter = eng::MouseFilter::Ignore;
  _barra->set_size({BARRA_L, BARRA_A});
  painel->set_visible(false);
  _painel = ui->add_child(std::move(painel));
  // Has to follow the assignment of _painel, because colocar_painel does nothing while that is
  // null.
  colocar_painel(8.0f);
}

float AlvoCombate::fim_painel() const { return _painel ? _painel->offset(eng::Side::Bottom) : 0.0f; }

void AlvoCombate::colocar_painel(float topo) {
  if (!_painel) return;
  _painel->set_offset(eng::Side::Top, topo);
  _painel->set_offset(eng::Side::Bottom, topo + PAINEL_A);
}

// alvo_idx may outlive the creature it pointed to, so the range and the dead flag are checked
// again on each call.
bool AlvoCombate::tem_alvo() const {
  return bots && alvo_idx >= 0 && alvo_idx < int(bots->world_mobs.size()) && !bots->world_mobs[alvo_idx].dead;
}

void AlvoCombate::_mostrar(bool v) {
  if (_anel) _anel->set_visible(v);
  if (_painel) _painel->set_visible(v);
}

// An index out of range clears the target, but a dead creature or an NPC leaves the current one in
// place.
void AlvoCombate::marcar(int idx) {
  if (idx < 0 || idx >= int(bots->world_mobs.size())) {
    limpar();
    return;
  }
  const Criatura& m = bots->world_mobs[idx];
  if (m.dead || m.is_npc) return;
  alvo_idx = idx;
  _sem_caminho = 0;
  _mostrar(true);
  _atualizar_painel();
}

void AlvoCombate::limpar() {
  alvo_idx = -1;
  _mostrar(false);
}

std::string AlvoCombate::ciclar_postura() {
  // Wraps 0, 1, 2 and back to 0. The value also indexes the damage and defence multipliers, so it
  // must stay in that range.
  postura = (postura + 1) % 3;
  return std::string(POSTURAS[postura]);
}

std::string AlvoCombate::_classe() const { return heroi ? heroi->classe() : ""; }

std::string AlvoCombate::tipo_ataque() const {
  const std::string c = _classe();
  if (c == "paladin") return "ranged";
  if (c == "druid" || c == "sorcerer") return "magic";
  return "melee";
}

int AlvoCombate::alcance() const {
  const std::string c = _classe();
  // Reach in tiles. The classes listed here are the ones tipo_ataque treats as ranged or magic; a
  // new one has to be added in both places.
  return c == "paladin" || c == "druid" || c == "sorcerer" ? 4 : 1;
}

// Returns the creature nearest to the point in screen pixels, or -1 if none is closer than
// ESCOLHA_PX. On a tie the lower index wins.
int AlvoCombate::escolher_na_tela(eng::Vec2 ponto) const {
  if (!camera || !bots) return -1;
  float melhor_d = ESCOLHA_PX;
  int melhor = -1;
  for (size_t i = 0; i < bots->world_mobs.size(); ++i) {
    const Criatura& m = bots->world_mobs[i];
    if (m.dead || m.is_npc || !m.node || !m.node->visivel_na_arvore()) continue;
    eng::Vec3 p = m.node->posicao() + eng::Vec3(0.0f, 0.45f, 0.0f);
    // A point behind the camera can still project onto the screen, so it is skipped before
    // projecting.
    if (camera->atras(p)) continue;
    float d = glm::length(camera->projetar(p) - ponto);
    if (d < melhor_d) {
      melhor_d = d;
      melhor = int(i);
    }
  }
  return melhor;
}

int AlvoCombate::_rolar_dano() {
  if (estado) return estado->rolar_dano(dano_mult());
  int nivel = heroi ? heroi->level() : 1;
  // Fallback without a player state: level 5 with a roll of 15 gives 30, and the attack stance
  // makes it 39.
  return int(std::lround((bots->rng.randi_range(12, 22) + 3 * nivel) * dano_mult()));
}

void AlvoCombate::_atacar(int dist) {
  _atk_cd = INTERVALO_GOLPE;
  int dano = _rolar_dano();
  // The blow's outcome comes first, so the class passives are spent only on a hit.
  const std::string resultado = bots->fx ? CombateFx::sortear_resultado(bots->rng) : "hit";
  if (resultado == "hit") {
    Classes::Ataque a = Classes::mult_ataque(_classe(), dist, alvo_idx, true);
    // Rounding may not bring a hit below 1 point.
    dano = std::max(1, int(std::lround(dano * a.mult)));
    if (!a.texto.empty() && heroi) heroi->texto_flutuante(a.texto, COR_TEXTO_CLASSE);
  }
  // Training counts for every blow, including those that miss.
  if (estado) estado->treinar(estado->skill_da_arma(), 1);
  // If the blow kills, the handler connected in setup may clear the target, so alvo_idx should be
  // read again after this call.
  bots->damage_mob(alvo_idx, dano, heroi, matou, CombateFx::projetil_de(_classe()), resultado, tipo_ataque());
}

// Returns the tile step the hero should take, or zero to stay, and strikes on the way when it can.
// The time step is unused because _process runs the cooldowns.
eng::Vec2i AlvoCombate::passo(double delta) {
  (void)delta;
  if (!tem_alvo()) {
    if (alvo_idx != -1) limpar();
    return {0, 0};
  }
  const Criatura& m = bots->world_mobs[alvo_idx];
  const eng::Vec3i h = heroi_grid ? heroi_grid() : SEM_TILE;
  // A target on another floor or more than 24 tiles away is given up; at exactly 24 it is kept.
  if (m.grid.z != h.z || distancia_grade(h, m.grid) > DESISTE_DIST) {
    limpar();
    return {0, 0};
  }
  const int dist = distancia_grade(h, m.grid);
  const int reach = alcance();
  if (dist <= reach) {
    if (heroi) heroi->face_dir(float(m.grid.x - h.x), float(m.grid.y - h.y));
    if (heroi) {
      eng::Vec3 c = MapaVesk::grid_to_world(h.x, h.y, h.z), p = heroi->posicao();
      // The grid position can be ahead of the moving body, so the blow waits until the figure is
      // within 0.2 m of its tile's centre. The cooldown is not started meanwhile.
      if (glm::length(eng::Vec2(p.x - c.x, p.z - c.z)) > GOLPE_CORPO_M) return {0, 0};
    }
    if (_atk_cd <= 0.0) {
      // Ammunition is requested only when a blow is due. On refusal the cooldown restarts, so the
      // next attempt waits a full interval, and the warning has its own longer timer to avoid
      // repeating each time.
      if (estado && !estado->gastar_municao()) {
        _atk_cd = INTERVALO_GOLPE;
        if (_aviso_mun_cd <= 0.0) {
          _aviso_mun_cd = AVISO_MUN_T;
          sem_municao.emit();
        }
      } else {
        _atacar(dist);
      }
    }
    // Long-reach classes back away from an adjacent target, even during the cooldown. Hero at
    // (10,10) and target at (11,10) give step (-1,0); if that tile is blocked the hero stays.
    if (reach > 1 && dist <= 1) {
      eng::Vec2i s{sinal(h.x - m.grid.x), sinal(h.y - m.grid.y)};
      if (mapa->is_walkable(h.x + s.x, h.y + s.y, h.z)) return s;
    }
    return {0, 0};
  }
  MapaVesk::Rota rota = mapa->find_path({h.x, h.y}, {m.grid.x, m.grid.y}, h.z);
  if (!rota.empty()) {
    _sem_caminho = 0;
    // The hero never steps onto the target's own tile.
    if (rota.front() == eng::Vec2i(m.grid.x, m.grid.y)) return {0, 0};
    return {rota.front().x - h.x, rota.front().y - h.y};
  }
  // Only failures in a row count, as any route found resets the counter. The sixth gives up the
  // target.
  if (++_sem_caminho >= DESISTE_SEM_CAMINHO) {
    _sem_caminho = 0;
    // Saved before limpar resets alvo_idx to -1, so listeners of the signal can still tell which
    // creature was unreachable.
    idx_sem_caminho = alvo_idx;
    limpar();
    sem_caminho.emit();
  }
  return {0, 0};
}

void AlvoCombate::_atualizar_painel() {
  if (!_painel || !tem_alvo()) return;
  const Criatura& m = bots->world_mobs[alvo_idx];
  _nome->set_text("Alvo: " + m.name);
  // The figure's displayed health is preferred, so the bar agrees with what is shown on the
  // creature; without a figure the real value is used.
  const int mostrado = m.node ? m.node->hp_mostrado() : m.hp;
  const float f = m.max_hp > 0 ? std::clamp(float(mostrado) / float(m.max_hp), 0.0f, 1.0f) : 0.0f;
  _barra->set_size({BARRA_L * f, BARRA_A});
}

void AlvoCombate::_process(double delta) {
  // The timers run before the early return, so a cooldown also expires while there is no target.
  _atk_cd = std::max(0.0, _atk_cd - delta);
  _aviso_mun_cd = std::max(0.0, _aviso_mun_cd - delta);
  if (alvo_idx < 0 || !_anel) return;
  if (!tem_alvo()) {
    limpar();
    return;
  }
  _pulso_t += delta;
  const Criatura& m = bots->world_mobs[alvo_idx];
  if (m.node) {
    _anel->set_position(m.node->posicao() + eng::Vec3(0.0f, 0.03f, 0.0f));
    // The ring pulses between 0.93 and 1.07 of its size, about once every 0.9 s.
    const float s = 1.0f + 0.07f * std::sin(7.0f * float(_pulso_t));
    _anel->set_scale({s, 1.0f, s});
    // The ring follows the figure's visibility, while the panel stays up as long as the target is
    // held.
    _anel->set_visible(m.node->visivel_na_arvore());
  }
  _atualizar_painel();
}
