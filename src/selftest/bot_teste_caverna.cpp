// Phase 290: the cave light between the surface and the caves (the look, its 0.4 s transition,
// the exact return, the torches, moss only on the surface), then the camera on an open
// straight, rock dithered between camera and hero in a cave, and names hidden without sight.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/label3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/standard_material.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/rocha_facetada.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr eng::Vec3i DRAGAO{32166, 32216, 8};
constexpr eng::Vec3i URSMOOR{32160, 32200, 8};
// In the room's middle a yaw-0 camera looks over the rock; two tiles south the rock bank of the
// room's south side stands between them.
constexpr eng::Vec3i URSMOOR_ROCHA{32160, 32202, 8};
constexpr eng::Vec3i RETA_INI{32117, 32155, 7};
constexpr eng::Vec2i RETA_FIM{32127, 32155};
constexpr int QUADROS_LUZ = 20;
constexpr int RAIO_RETA = 14;
constexpr int RAIO_NOMES = 8;
constexpr float SEM_POS = std::numeric_limits<float>::infinity();
constexpr eng::Vec3i SEM_LUGAR{0, 0, -99};

// What the surface look must return to exactly.
struct Superficie {
  float exposicao, ambiente, nevoa;
};
constexpr Superficie SUPERFICIE{1.05f, 0.58f, 0.0055f};
constexpr Superficie SUPERFICIE_COMPAT{0.92f, 0.42f, 0.0028f};

bool igual(float a, float b) { return std::abs(a - b) <= std::max(0.00001f, 0.00001f * std::max(std::abs(a), std::abs(b))); }

float luminancia(const eng::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The material a scenery piece is drawn with.
std::shared_ptr<eng::StandardMaterial3D> material_da_peca(const eng::Node* no) {
  const auto* gi = dynamic_cast<const eng::GeometryInstance3D*>(no);
  if (!gi) return nullptr;
  std::shared_ptr<eng::Material> mat = gi->material_override;
  std::shared_ptr<eng::Mesh> malha;
  if (const auto* mi = dynamic_cast<const eng::MeshInstance3D*>(no)) malha = mi->mesh();
  if (const auto* mm = dynamic_cast<const eng::MultiMeshInstance3D*>(no))
    if (mm->multimesh()) malha = mm->multimesh()->mesh();
  if (!mat && malha && malha->surface_count() > 0) mat = malha->surface_material(0);
  return std::dynamic_pointer_cast<eng::StandardMaterial3D>(mat);
}

}  // namespace

void BotTeste::_fase_m13_caverna() {
  _c13_q.passo(_delta);
  switch (_c13_etapa) {
    case 0:
      m.teleport_player(TEMPLO);
      return _c13_ir(1);
    case 1:
      if (_c13_q.q < QUADROS_LUZ) return;
      m.teleport_player(DRAGAO);
      return _c13_ir(2);
    case 2: return _c13_descida();
    case 3: return _c13_ursmoor();
    case 4: return _c13_volta();
    case 5:
      if (_c13_q.q < 3) return;
      m.teleport_player(TEMPLO);
      return _c13_ir(6);
    case 6: return _c13_virada();
    case 12:
      eng::print_line("BOT_OK fase 290 (M13.3/M13.4)");
      return _concluir(290);
    default: return _fase_m13_camera();
  }
}

void BotTeste::_c13_ir(int etapa) {
  _c13_etapa = etapa;
  _c13_q.zerar();
}

eng::Environment& BotTeste::_c13_env() const { return *m._env->environment; }

void BotTeste::_c13_conferir_caverna(const std::string& onde) {
  const eng::Environment& env = _c13_env();
  const char* o = onde.c_str();
  _ok(env.ambient_energy >= 0.9f, eng::format("M13.3 %s: luz ambiente fraca (%.2f)", o, env.ambient_energy));
  _ok(!m._sun->visible() || m._sun->energy == 0.0f, eng::format("M13.3 %s: sol ligado na caverna", o));
  _ok(m._torch && m._torch->visible(), eng::format("M13.3 %s: tocha do heroi apagada na caverna", o));
  _ok(m._luz_caverna && m._luz_caverna->visible() && !m._luz_caverna->shadow_enabled,
      eng::format("M13.3 %s: sem luz de volume (sem sombra) na caverna", o));
  _ok(env.exposure >= 1.05f, eng::format("M13.3 %s: exposicao da caverna baixa (%.2f)", o, env.exposure));
  _ok(env.background == eng::Environment::Background::Color && luminancia(env.background_color) < 0.15f,
      eng::format("M13.3 %s: fundo nao e escuro", o));
  _ok(env.fog_enabled && luminancia(env.fog_color) < 0.3f && env.fog_sky_affect >= 0.99f,
      eng::format("M13.3 %s: sem nevoa escura (poeira marrom que tambem pinta o fundo)", o));
  if (!m._torch) return;
  const VeskMain::LuzTocha t = m.estado->tocha_acesa ? VeskMain::TOCHA_ACESA : VeskMain::TOCHA_APAGADA;
  _ok(igual(m._torch->energy, t.energia) && igual(m._torch->range, t.alcance),
      eng::format("M13.3 %s: tocha %.2f/%.1f m (esperado %.2f/%.1f)", o, m._torch->energy, m._torch->range,
                  t.energia, t.alcance));
}

void BotTeste::_c13_conferir_superficie(const std::string& onde) {
  const eng::Environment& env = _c13_env();
  const char* o = onde.c_str();
  // The lighting code and this check class the renderer by the same switch.
  const Superficie s = m._renderizador_compat ? SUPERFICIE_COMPAT : SUPERFICIE;
  _ok(igual(env.exposure, s.exposicao),
      eng::format("M13.3 %s: exposicao da superficie nao voltou (%.3f, esperado %.3f)", o, env.exposure, s.exposicao));
  _ok(igual(env.ambient_energy, s.ambiente),
      eng::format("M13.3 %s: ambiente da superficie nao voltou (%.3f, esperado %.3f)", o, env.ambient_energy,
                  s.ambiente));
  _ok(env.ambient_color.b > env.ambient_color.r + 0.2f, eng::format("M13.3 %s: luz do ceu nao voltou a ser azulada", o));
  _ok(env.fog_enabled && igual(env.fog_density, s.nevoa) && igual(env.fog_sky_affect, 0.35f),
      eng::format("M13.3 %s: nevoa da superficie nao voltou (densidade %.4f, ceu %.2f)", o, env.fog_density,
                  env.fog_sky_affect));
  _ok(env.background == eng::Environment::Background::Sky && m._sun->visible(),
      eng::format("M13.3 %s: ceu/sol nao voltaram", o));
}

int BotTeste::_c13_verdes(const eng::Mesh& malha) {
  int n = 0;
  for (size_t s = 0; s < malha.surface_count(); ++s)
    for (const eng::Color& c : malha.surface_arrays(s).colors)
      if (c.g > c.r + 0.01f) ++n;
  return n;
}

void BotTeste::_c13_descida() {
  if (_c13_q.em(1)) _c13_amb1 = _c13_env().ambient_energy;
  if (_c13_q.q < QUADROS_LUZ) return;
  const float agora = _c13_env().ambient_energy;
  _ok(_c13_amb1 > 0.0f && _c13_amb1 < agora - 0.05f,
      eng::format("M13.3: troca de andar sem transicao (ambiente %.2f no 1o quadro, %.2f depois)", _c13_amb1, agora));
  _c13_conferir_caverna("Dragon Corpse");
  m.teleport_player(URSMOOR);
  _c13_ir(3);
}

void BotTeste::_c13_ursmoor() {
  if (_c13_q.q < QUADROS_LUZ) return;
  _c13_conferir_caverna("Ursmoor");
  const float ambiente = _c13_env().ambient_energy;
  m.estado->tocha_acesa = true;
  m._apply_floor_lighting(8);
  _c13_conferir_caverna("Ursmoor acesa");
  _ok(igual(_c13_env().ambient_energy, ambiente), "M13.3: acender a tocha mudou a luz da caverna");
  m.estado->tocha_acesa = false;
  m._apply_floor_lighting(8);
  const eng::OmniLight3D* foco = m._luz_foco;
  _ok(foco && igual(foco->energy, VeskMain::TOCHA_ACESA.energia) && igual(foco->range, VeskMain::TOCHA_ACESA.alcance),
      eng::format("M13.3: tocha do Diretor diferente da do heroi (%.2f/%.1f)", foco ? foco->energy : 0.0f,
                  foco ? foco->range : 0.0f));
  _ok(_c13_verdes(*RochaFacetada::macico(7001, 3, 3, 2.9f, false, true)) == 0, "M13.3: rochedo de caverna com musgo");
  _ok(_c13_verdes(*RochaFacetada::macico(7001, 3, 3, 2.9f, false, false)) > 0,
      "M13.3: rochedo da superficie perdeu o musgo");
  _ok(_c13_verdes(*RochaFacetada::malha(8200, {0.62f, 0.55f, 0.5f}, 7, true)) == 0,
      "M13.3: rochedo solto de caverna com musgo");
  _ok(_c13_verdes(*RochaFacetada::cascalho_pe(9100, true)) == 0, "M13.3: cascalho de caverna com musgo");
  m.teleport_player(TEMPLO);
  _c13_ir(4);
}

void BotTeste::_c13_volta() {
  if (_c13_q.q < QUADROS_LUZ) return;
  _ok(m._sun->visible() && m._sun->energy > 1.0f && m._sun->shadow_enabled, "M13.3: sol nao voltou na superficie");
  _ok(!m._luz_caverna || !m._luz_caverna->visible(), "M13.3: luz de volume da caverna ficou ligada na superficie");
  _ok(_c13_env().background == eng::Environment::Background::Sky, "M13.3: ceu nao voltou na superficie");
  _ok(!m._torch || !m._torch->visible(), "M13.3: tocha apagada acesa na superficie");
  _c13_conferir_superficie("volta ao templo");
  if (_falhou) return;
  m.teleport_player(DRAGAO);
  _c13_ir(5);
}

void BotTeste::_c13_virada() {
  if (_c13_q.q < QUADROS_LUZ) return;
  _c13_conferir_superficie("virada no meio da transicao");
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M13_3 caverna_clara amb=%.2f exp=%.2f transicao_q1=%.2f sol_volta=ok sem_musgo=ok",
                              m._amb_caverna, m._exp_caverna, _c13_amb1));
  _c13_ir(7);
}

void BotTeste::_fase_m13_camera() {
  switch (_c13_etapa) {
    case 7: return _c13_preparar_reta();
    case 8: return _c13_medir_reta();
    case 9: return _c13_rocha_e_tiles();
    case 10: return _c13_nomes_sem_visao();
    default:
      if (_c13_q.q >= QUADROS_LUZ) _c13_ir(12);
      return;
  }
}

void BotTeste::_camera_teste(float yaw, float distancia) {
  CameraVesk& cam = *m.cam_ctrl;
  cam.perspective_3rd = true;
  cam.yaw = yaw;
  cam.pitch = CameraVesk::PITCH_3RD;
  cam.distance = distancia;
  cam.cortar();
}

void BotTeste::_c13_preparar_reta() {
  if (_c13_q.em(1)) {
    m.teleport_player(RETA_INI);
    _camera_teste(0.0f, CameraVesk::DIST_3RD);
  }
  if (_c13_q.q < 25) return;
  _estacionar_sem_renascer(RETA_INI, RAIO_RETA);
  _ok(m.andar_ate(RETA_FIM), "M13.4: andar_ate da reta recusado");
  _c13_dists.clear();
  _c13_cam_ant = _c13_heroi_ant = eng::Vec3(SEM_POS);
  _c13_vcam = _c13_vheroi = 0.0f;
  _c13_ir(8);
}

void BotTeste::_c13_medir_reta() {
  const float dt = float(std::max(_delta, 0.001));
  const eng::Vec3 cam = m._cam->global_position(), heroi = m.player_node->global_position();
  _c13_dists.push_back(m.cam_ctrl->_smooth_dist);
  if (std::isfinite(_c13_cam_ant.x)) {
    _c13_vcam = std::max(_c13_vcam, glm::length(cam - _c13_cam_ant) / dt);
    _c13_vheroi = std::max(_c13_vheroi, _plano(heroi, _c13_heroi_ant) / dt);
  }
  _c13_cam_ant = cam;
  _c13_heroi_ant = heroi;
  const BonecoVesk& b = *m.player_node;
  const bool parado = _c13_q.q > 30 && m._walk_path.empty() && !b.walking && b._vel_corpo < 0.05f;
  if (!parado && _c13_q.q < 240) return;

  const auto [menor, maior] = std::minmax_element(_c13_dists.begin(), _c13_dists.end());
  std::string status;
  for (const auto& [nome, cond] : m.estado->status) status += (status.empty() ? "" : ",") + nome;
  _ok(m.player_grid.x >= RETA_FIM.x - 1,
      eng::format("M13.4: heroi nao terminou a reta (parou em %s; rota=%d troca=%d portal=%s morto=%s status=%s)",
                  texto_tile(m.player_grid).c_str(), int(m._walk_path.size()), m._troca_pendente,
                  m._portal_pendente ? "true" : "false", m._morto ? "true" : "false", status.c_str()));
  _ok(*maior - *menor <= 0.5f, eng::format("M13.4: camera em sanfona na reta (distancia %.2f..%.2f m)", *menor, *maior));
  _ok(_c13_vcam <= 1.5f * _c13_vheroi,
      eng::format("M13.4: camera andou %.1f m/s com o heroi a %.1f m/s", _c13_vcam, _c13_vheroi));
  _soltar_monstros();
  eng::print_line(eng::format("M13_4_RETA dist=%.2f..%.2f quadros=%d v_cam_max=%.2f v_heroi_max=%.2f", *menor, *maior,
                              int(_c13_dists.size()), _c13_vcam, _c13_vheroi));
  m.teleport_player(URSMOOR_ROCHA);
  m.cam_ctrl->yaw = 0.0f;
  m.cam_ctrl->cortar();
  _c13_ir(9);
}

std::optional<std::pair<eng::Vec3i, eng::Vec3>> BotTeste::_c13_ponto_rocha() {
  const int z = m.mapa->active_floor;
  const eng::Vec3 mira = m.player_node->global_position() + eng::Vec3(0.0f, 0.9f, 0.0f);
  const eng::Vec3 cam = m._cam->global_position();
  const float chao = float((7 - z) * MapaVesk::FLOOR_HEIGHT);
  const eng::Vec2i tile_mira = MapaVesk::world_to_grid(mira, z);
  const int n = int(glm::length(mira - cam) / 0.1f);
  DesenhoVesk& desenho = m._cenario->desenho();
  for (int k = 1; k < n; ++k) {
    const eng::Vec3 p = cam + (mira - cam) * (float(k) / float(n));
    const eng::Vec2i t = MapaVesk::world_to_grid(p, z);
    if (t != tile_mira && p.y - chao < desenho.altura_rocha(t.x, t.y, z)) return std::pair{eng::Vec3i(t.x, t.y, z), p};
  }
  return std::nullopt;
}

void BotTeste::_c13_rocha_pontilhada(eng::Vec3i rocha, eng::Vec3 ponto) {
  const eng::Vec3 cam = m._cam->global_position();
  const float dist = glm::length(ponto - cam);
  const ChunkKey chave{int(std::floor(rocha.x / 32.0)), int(std::floor(rocha.y / 32.0)), rocha.z};
  int pecas = 0, pontilhadas = 0;
  const auto it = m.mapa->_chunk_nodes.find(chave);
  if (const auto* no = it == m.mapa->_chunk_nodes.end() ? nullptr : dynamic_cast<const eng::Node*>(it->second)) {
    for (const auto& filho : no->children()) {
      if (filho->name() != "Encosta" && !filho->name().starts_with("Macico_")) continue;
      ++pecas;
      const auto mat = material_da_peca(filho.get());
      if (mat && mat->distance_fade == eng::StandardMaterial3D::DistanceFade::PixelDither &&
          dist < mat->distance_fade_max)
        ++pontilhadas;
    }
  }
  _ok(pecas > 0 && pontilhadas == pecas,
      eng::format("M13.4: rocha entre a camera e o heroi sem pontilhado (%d de %d pecas, rocha a %.1f m da camera)",
                  pontilhadas, pecas, dist));
  const float altura = m._cenario->desenho().altura_rocha(rocha.x, rocha.y, rocha.z);
  eng::print_line(eng::format("M13_4_ROCHA ponto=%s altura=%.2f pecas=%d pontilhadas=%d dist_cam=%.2f",
                              texto_plano({rocha.x, rocha.y}).c_str(), altura, pecas, pontilhadas,
                              m.cam_ctrl->_smooth_dist));
  _ok(altura > 0.3f && altura < 2.8f,
      eng::format("M13.4: altura da rocha %s fora do real (%.2f)", texto_plano({rocha.x, rocha.y}).c_str(), altura));
}

void BotTeste::_c13_rocha_e_tiles() {
  if (_c13_q.q < 25) return;
  const auto rocha = _c13_ponto_rocha();
  _ok(rocha.has_value(), "M13.4: Ursmoor sem rocha entre a camera e o heroi (a foto P06 tinha)");
  if (rocha) {
    _c13_rocha_pontilhada(rocha->first, rocha->second);
    _c13_rocha = rocha->first;
  }
  const eng::Vec3i h = m.player_grid;
  _ok(m._cenario->desenho().altura_rocha(h.x, h.y, h.z) == 0.0f,
      eng::format("M13.4: chao andavel %s com altura de rocha", texto_tile(h).c_str()));
  _c13_achar_tiles();
  _ok(_c13_tile_oculto.z != SEM_LUGAR.z && _c13_tile_visto.z != SEM_LUGAR.z,
      eng::format("M13.4: Ursmoor sem tile atras da rocha (%s) ou a vista (%s)", texto_tile(_c13_tile_oculto).c_str(),
                  texto_tile(_c13_tile_visto).c_str()));
  _c13_mob_oculto = _c13_mob_visto = -1;
  // A hopping animal's jump places its body itself, frame after frame, so one caught mid-jump
  // would not stand where it is pinned: its label would follow the body far away.
  for (size_t i = 0; i < m.bots->world_mobs.size() && _c13_mob_visto < 0; ++i) {
    const Criatura& c = m.bots->world_mobs[i];
    const BonecoVesk* b = _boneco_de(c);
    if (c.dead || c.is_npc || c.grid.z != h.z || !b || b->eh_fauna_pulante()) continue;
    (_c13_mob_oculto < 0 ? _c13_mob_oculto : _c13_mob_visto) = int(i);
  }
  _ok(_c13_mob_visto >= 0, "M13.4: Ursmoor sem dois monstros vivos para o teste do nome");
  if (_falhou) return;
  // The other monsters around and the simulated players go aside while the two names are
  // watched: a label of theirs in front would hide the seen monster's name, which the labels'
  // declutter does by design.
  _estacionar_monstros(h, RAIO_NOMES, {_c13_mob_oculto, _c13_mob_visto});
  _estacionar_jogadores();
  _c13_ir(10);
}

void BotTeste::_c13_achar_tiles() {
  const eng::Vec3i h = m.player_grid;
  const eng::Vec3 cam = m._cam->global_position();
  _c13_tile_oculto = _c13_tile_visto = SEM_LUGAR;
  int melhor = std::numeric_limits<int>::max();
  for (int dy = -7; dy <= 7; ++dy) {
    for (int dx = -7; dx <= 7; ++dx) {
      const eng::Vec3i t{h.x + dx, h.y + dy, h.z};
      const int d = distancia_grade(t, h);
      if (d < 2 || !m.mapa->is_walkable(t.x, t.y, t.z)) continue;
      if (glm::length(MapaVesk::grid_to_world(t.x, t.y, t.z) - cam) > 12.0f) continue;
      const bool ve = m.bots->visao_livre(h, t);
      if (!ve && _c13_tile_oculto.z == SEM_LUGAR.z) _c13_tile_oculto = t;
      const int nota = std::abs(dy) * 10 + std::abs(dx - 3);
      if (ve && d >= 3 && d <= 5 && nota < melhor) {
        melhor = nota;
        _c13_tile_visto = t;
      }
    }
  }
}

void BotTeste::_c13_prender(int idx, eng::Vec3i t) {
  Criatura& c = m.bots->world_mobs[size_t(idx)];
  c.grid = t;
  c.move_cd = c.atk_cd = 5.0;
  if (c.node && c.node->existe()) c.node->set_posicao(MapaVesk::grid_to_world(t.x, t.y, t.z));
}

int BotTeste::_c13_nomes() {
  const eng::Vec3i h = m.player_grid;
  const eng::Vec3 cam = m._cam->global_position();
  int contados = 0;
  for (const Criatura& c : m.bots->world_mobs) {
    const BonecoVesk* b = c.dead || c.is_npc || c.grid.z != h.z ? nullptr : _boneco_de(c);
    if (!b || !b->is_visible_in_tree()) continue;
    if (glm::length(b->global_position() - cam) > BonecoVesk::ROTULO_DIST_MAX || m.bots->visao_livre(h, c.grid)) continue;
    ++contados;
    const bool rotulo = b->nome_label() && b->nome_label()->visible();
    if (b->nome_visivel() || rotulo) _c13_errados.push_back(c.name + " " + texto_tile(c.grid));
  }
  return contados;
}

void BotTeste::_c13_nomes_sem_visao() {
  _c13_prender(_c13_mob_oculto, _c13_tile_oculto);
  _c13_prender(_c13_mob_visto, _c13_tile_visto);
  if (_c13_q.q < QUADROS_LUZ) return;
  const auto mostra = [this](int idx) {
    const BonecoVesk* b = _boneco_de(m.bots->world_mobs[size_t(idx)]);
    const bool rotulo = b && b->nome_label() && b->nome_label()->visible();
    return std::pair{b && b->nome_visivel(), rotulo};
  };
  const auto oculto = mostra(_c13_mob_oculto), visto = mostra(_c13_mob_visto);
  _ok(!oculto.first && !oculto.second, eng::format("M13.4: nome do monstro atras da rocha (%s) aparecendo",
                                                   m.bots->world_mobs[size_t(_c13_mob_oculto)].name.c_str()));
  _ok(visto.first && visto.second, eng::format("M13.4: nome do monstro a vista (%s) escondido",
                                               m.bots->world_mobs[size_t(_c13_mob_visto)].name.c_str()));
  _c13_errados.clear();
  _c13_sem_visao = _c13_nomes();
  _ok(_c13_sem_visao >= 1, "M13.4: nenhum monstro sem visao conferido");
  _ok(_c13_errados.empty(), "M13.4: nome de monstro sem linha de visao aparecendo: " + texto_lista(_c13_errados));
  const eng::Vec3i r = _c13_rocha;
  const auto ve = [this](eng::Vec3i a, eng::Vec3i b) { return m.bots->visao_livre(a, b); };
  _ok(!ve(r + eng::Vec3i(-1, 0, 0), r + eng::Vec3i(1, 0, 0)) && !ve(r + eng::Vec3i(0, -1, 0), r + eng::Vec3i(0, 1, 0)),
      eng::format("M13.4: rocha %s nao corta a visao", texto_tile(r).c_str()));
  _ok(ve(RETA_INI, {RETA_FIM.x, RETA_FIM.y, RETA_INI.z}), "M13.4: reta aberta do ponto de caca sem visao");
  if (_falhou) return;
  const auto [menor, maior] = std::minmax_element(_c13_dists.begin(), _c13_dists.end());
  eng::print_line(eng::format("BOT_STEP_M13_4 camera_sem_sanfona dist=%.2f..%.2f v_cam=%.1f/%.1f rocha_pontilhada=ok "
                              "nomes_sem_visao=%d escondidos",
                              *menor, *maior, _c13_vcam, _c13_vheroi, _c13_sem_visao));
  _soltar_monstros();
  m.teleport_player(TEMPLO);
  _c13_ir(11);
}
