// Phases 100 to 102: the area shapes, the weakness factor and the boss phases, then a monster's
// stunning area blow that shows its ground warning first and keeps the hero on its tile.
#include <algorithm>
#include <array>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/combat/ataque_area.h"
#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// Shapes and damage are checked in one call, on fixed tiles and on a monster borrowed from the
// world whose type is switched for each check. That monster is then set beside the hero, ready to
// strike, and the next phase watches until its blow lands or time runs out. The last phase keeps
// ordering the hero to walk, checks that it has not moved, and gives the monster back its type and
// name. The monster is kept as an index and looked up again in each phase.
constexpr eng::Vec2i ORIGEM_FORMAS{100, 100};
constexpr eng::Vec3i PONTO_CACA{32141, 32149, 7};
constexpr int RAIO_MONSTRO = 60;
constexpr int TIPO_FRACO_MELEE = 309, TIPO_CHEFE = 316, TIPO_STUN = 308;
constexpr int VIDA_FRAQUEZA = 1000, VIDA_STUN = 5000;
constexpr std::array<eng::Vec2i, 6> VIZINHOS_AREA{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}}};
constexpr double ESPERA_AREA_S = 6.0, ESPERA_ATORDOADO_S = 0.6;

bool tem_tile(const std::vector<eng::Vec2i>& ts, eng::Vec2i t) { return std::find(ts.begin(), ts.end(), t) != ts.end(); }

}  // namespace

std::string BotTeste::texto_tiles(const std::vector<eng::Vec2i>& ts) {
  std::string r;
  for (const eng::Vec2i& t : ts) r += (r.empty() ? "[" : ", ") + texto_plano(t);
  return r.empty() ? "[]" : r + "]";
}

// Gives null when the index is unset or past the end of the present list, so callers that run in
// later frames test the result.
Criatura* BotTeste::_mob_em_teste() {
  if (!m.bots || _a_mob < 0 || size_t(_a_mob) >= m.bots->world_mobs.size()) return nullptr;
  return &m.bots->world_mobs[size_t(_a_mob)];
}

void BotTeste::_fase_100() {
  const auto formas = [](const char* f, int tam, eng::Vec2i dir) { return AtaqueArea::tiles(f, tam, ORIGEM_FORMAS, dir); };
  // The circle is a full square without its centre: 3 x 3 - 1 = 8, and 5 x 5 - 1 = 24 for size 2.
  _ok(formas("circle", 1, {1, 0}).size() == 8, "Circulo 1 deveria ter 8 tiles");
  _ok(formas("circle", 2, {1, 0}).size() == 24, "Circulo 2 deveria ter 24 tiles");
  const auto linha = formas("line", 4, {1, 1});
  // The origin is not part of the line: from (100, 100) the four tiles run from (101, 101) to
  // (104, 104).
  _ok(linha.size() == 4 && linha[3] == eng::Vec2i(104, 104), "Linha 4 na diagonal errada: " + texto_tiles(linha));
  const auto cone = formas("cone", 3, {1, 0});
  // The cone widens with distance: two tiles to the side is inside at distance 3 but outside at
  // distance 1, and the tile behind the origin is never hit.
  _ok(tem_tile(cone, {101, 100}) && tem_tile(cone, {103, 102}) && !tem_tile(cone, {99, 100}) &&
          !tem_tile(cone, {101, 102}),
      "Cone com forma errada: " + texto_tiles(cone));
  if (!m.bots || !m.mapa || !m.estado) return;
  m.teleport_player(PONTO_CACA);
  const eng::Vec3i g = m.player_grid;
  _a_mob = m.bots->find_nearest_mob(g, RAIO_MONSTRO);
  _ok(_a_mob >= 0, "Sem monstro para o teste de area");
  if (_a_mob < 0) return;
  Criatura& c = *_mob_em_teste();
  // Kept for _fase_102, which puts both back.
  _a_tipo_orig = c.type_id;
  _a_nome_orig = c.name;
  c.name = "Bear";
  BotsVida& bv = *m.bots;

  c.type_id = TIPO_FRACO_MELEE;
  c.hp = c.max_hp = VIDA_FRAQUEZA;
  bv.damage_mob(_a_mob, 10, m._heroi_fig, {}, "", "hit", "melee");
  // The weakness multiplies the blow by 1.5: 1000 - 15 = 985. The magic blow after it takes the
  // plain 10, down to 975.
  _ok(c.hp == 985, eng::format("Fraqueza melee deveria dar 15 (hp %d)", c.hp));
  bv.damage_mob(_a_mob, 10, m._heroi_fig, {}, "", "hit", "magic");
  _ok(c.hp == 975, eng::format("Sem fraqueza deveria dar 10 (hp %d)", c.hp));

  c.type_id = TIPO_CHEFE;
  // Back to full life, so 520 damage leaves 480 of 1000 for the first phase and 330 more leaves
  // 150 for the second.
  c.hp = VIDA_FRAQUEZA;
  bv.damage_mob(_a_mob, 520, m._heroi_fig, {}, "", "hit");
  // An empty dictionary stands in when no phase was entered, so both the check and its message can
  // read it.
  const eng::Dict fase1 = c.area_fase.value_or(eng::Dict());
  _ok(c.fase_boss == 1 && c.atk_bonus == 6 && fase1.get_string("shape") == "cone",
      "Fase 1 do chefe nao entrou: " + eng::json::write(eng::Variant(fase1)));
  bv.damage_mob(_a_mob, 330, m._heroi_fig, {}, "", "hit");
  _ok(c.fase_boss == 2 && c.atk_bonus == 12 && c.area_fase && c.area_fase->get_string("status") == "stun",
      "Fase 2 do chefe nao entrou");
  // The bonus and the area attack of the boss phases would otherwise carry over into the stun
  // test.
  c.fase_boss = c.atk_bonus = 0;
  c.area_fase.reset();
  c.area_cd = 0.0;

  c.type_id = TIPO_STUN;
  c.hp = c.max_hp = VIDA_STUN;
  c.dead = false;
  // The tile to the east is the fallback when none of the neighbours is walkable.
  eng::Vec3i vizinho{g.x + 1, g.y, g.z};
  for (const eng::Vec2i& o : VIZINHOS_AREA)
    if (m.mapa->is_walkable(g.x + o.x, g.y + o.y, g.z)) {
      vizinho = {g.x + o.x, g.y + o.y, g.z};
      break;
    }
  c.grid = c.home = vizinho;
  if (c.node && c.node->existe()) {
    c.node->set_posicao(MapaVesk::grid_to_world(vizinho.x, vizinho.y, vizinho.z));
    c.node->set_visivel(true);
  }
  // With the hero as target, the chase state and no cooldowns left, the monster need not wait
  // before attacking.
  c.alvo = {AlvoIa::Tipo::heroi, -1};
  c.estado = "perseguir";
  c.atk_cd = c.area_cd = 0.0;
  m.estado->hp = m.estado->max_hp;
  m.estado->status.clear();
  _a_avisos = bv.stats_area["avisos"];
  _a_golpes = bv.stats_area["golpes"];
  _a_viu_aviso = false;
  _a_g0 = g;
  if (!_falhou) _seguir(101);
}

void BotTeste::_fase_101() {
  Criatura* c = _mob_em_teste();
  if (!c || !m.estado) return;
  // Refilled every frame so that the monster's blows don't wear the hero down during the wait.
  m.estado->hp = m.estado->max_hp;
  auto& st = m.bots->stats_area;
  // Requires a new warning while the blow count is still unchanged, which proves that the warning
  // came first.
  if (st["avisos"] > _a_avisos && st["golpes"] == _a_golpes && c->area_aviso && c->estado == "area_preparo")
    _a_viu_aviso = true;
  const bool bateu = st["golpes"] > _a_golpes && m.estado->tem_status("stun");
  if (bateu) {
    _ok(_a_viu_aviso, "Area bateu sem aviso no chao antes");
    m.andar_ate({_a_g0.x - 3, _a_g0.y});
    if (!_falhou) _seguir(102);
    return;
  }
  if (_timer < ESPERA_AREA_S) return;
  _ok(false, eng::format("Bear nao usou a area com stun (avisos %d golpes %d stun %s estado %s)",
                         st["avisos"] - _a_avisos, st["golpes"] - _a_golpes,
                         m.estado->tem_status("stun") ? "true" : "false", c->estado.empty() ? "?" : c->estado.c_str()));
}

void BotTeste::_fase_102() {
  // The stun drops a walk order given while it lasts: ordering again every frame makes the hero
  // leave as soon as the stun wears off, so a stun shorter than the wait shows.
  if (_timer < ESPERA_ATORDOADO_S) {
    m.andar_ate({_a_g0.x - 3, _a_g0.y}, false);
    return;
  }
  _ok(m.player_grid == _a_g0, "Heroi andou atordoado");
  // The monster is restored before the failure check, so a failed test gives it back as well.
  if (Criatura* c = _mob_em_teste()) {
    c->type_id = _a_tipo_orig;
    c->name = _a_nome_orig;
    c->estado = "calmo";
    c->alvo = {};
    c->area_cd = 0.0;
  }
  if (m.estado) m.estado->status.clear();
  if (_falhou || !m.bots) return;
  auto& st = m.bots->stats_area;
  eng::print_line(eng::format("BOT_STEP_21 area_fraqueza_chefe_stun_ok avisos=%d golpes=%d acertos=%d fraquezas=%d fases=%d",
                              st["avisos"], st["golpes"], st["acertos_heroi"], st["fraquezas"], st["fases_chefe"]));
  _seguir(103);
}
