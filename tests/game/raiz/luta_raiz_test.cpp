// A fight on the root's own frame loop: the hero's attack step on its target, the corpse the
// kill leaves, and a creature's blow shown on the hero's figure with the camera rig's shake.
#include <set>
#include <tuple>

#include "engine/render/label3d.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/combate_fx.h"
#include "src/combat/corpos_loot.h"
#include "src/game/camera_vesk.h"
#include "src/world/distancia_grade.h"
#include "src/world/ids_mapa.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_itens_fixture.h"

namespace raiz_teste {
namespace {

constexpr int RATO = 309;

class LutaRaiz : public RaizItens {
 protected:
  // The simulated players hunt around the temple too: they are sent far east, out of the fight.
  void SetUp() override {
    RaizItens::SetUp();
    if (IsSkipped()) return;
    for (BotJogador& b : r->bots->bot_players) b.grid.x += 300;
  }
  int rato(eng::Vec3i t) { return parado(RATO, t); }
  int impactos() const {
    int n = 0;
    for (const auto& [res, k] : r->fx->impactos) n += k;
    return n;
  }
};

TEST_F(LutaRaiz, TheTargetIsFoughtByTheFrameLoopAndItsDeathLeavesTheHerosCorpse) {
  const eng::Vec3i t = P + eng::Vec3i(1, 0, 0);
  const int i = rato(t);
  const Criatura& m = r->bots->world_mobs[size_t(i)];
  const int corpos = r->corpos->quantidade();
  const int64_t xp = r->estado->xp;
  r->alvo->marcar(i);
  for (int q = 0; q < 30 * 60 && !m.dead; ++q) rodar(DT);
  ASSERT_TRUE(m.dead) << "the hero's attack step never killed its target";
  EXPECT_GT(r->estado->xp, xp);
  EXPECT_EQ(r->corpos->quantidade(), corpos) << "the corpse waits for the death clip";
  rodar(2.5);
  ASSERT_EQ(r->corpos->quantidade(), corpos + 1);
  const Corpo* c = nullptr;
  for (const auto& [id, k] : AcessoTeste::corpos(*r->corpos))
    if (k.grid == t) c = &k;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->nome, m.name);
  EXPECT_TRUE(c->heroi);
}

// A pack of the island's boars and wolves closing on the hero and fighting him, hunted by
// him: at no frame do two bodies, the hero's included, hold one tile.
TEST_F(LutaRaiz, APackAroundTheHeroKeepsOneBodyPerTile) {
  r->estado->hp = r->estado->max_hp = 100000;
  for (eng::Vec3i o : {eng::Vec3i{3, 0, 0}, {-3, 1, 0}, {0, 3, 0}, {2, -3, 0}, {-2, -2, 0}})
    r->bots->add_runtime_spawn(o.x + o.y == 3 ? ids_mapa::LOBO : ids_mapa::JAVALI, P.x + o.x, P.y + o.y, P.z);
  r->auto_hunt = true;
  int juntos = 0, perto = 0;
  for (int q = 0; q < 30 * 20; ++q) {
    rodar(DT);
    std::set<std::tuple<int, int, int>> tomados{{r->player_grid.x, r->player_grid.y, r->player_grid.z}};
    for (const Criatura& m : r->bots->world_mobs) {
      if (m.dead || m.grid.z != P.z || std::abs(m.grid.x - P.x) > 6 || std::abs(m.grid.y - P.y) > 6) continue;
      juntos += !tomados.insert({m.grid.x, m.grid.y, m.grid.z}).second;
      perto += distancia_grade(m.grid, r->player_grid) == 1;
    }
  }
  EXPECT_GT(perto, 30 * 5) << "the pack never closed in";
  EXPECT_EQ(juntos, 0);
}

TEST_F(LutaRaiz, ACreaturesBlowShowsOnTheHerosFigureAtItsImpactAndShakesTheRig) {
  const int i = rato(P + eng::Vec3i(1, 0, 0));
  Criatura& m = r->bots->world_mobs[size_t(i)];
  CameraVesk& rig = *r->cam_ctrl;
  std::map<std::string, int> vistos;
  for (int golpe = 0; golpe < 12; ++golpe) {
    SCOPED_TRACE(golpe);
    r->estado->hp = r->estado->max_hp = 5000;
    AcessoTeste::dshake_amp(rig) = AcessoTeste::dshake_t(rig) = 0.0f;
    const auto antes = r->fx->impactos;
    const int n = impactos();
    m.alvo = {AlvoIa::Tipo::heroi, -1};
    AcessoTeste::golpear(*r->bots, i);
    EXPECT_EQ(r->estado->hp, 5000) << "damage waits for the impact";
    rodar(0.3);
    ASSERT_EQ(impactos(), n + 1);
    std::string res;
    for (const auto& [k, v] : r->fx->impactos)
      if (!antes.count(k) || antes.at(k) != v) res = k;
    ++vistos[res];
    const int perdeu = 5000 - r->estado->hp;
    if (res == "hit") {
      EXPECT_GT(perdeu, 0);
      ASSERT_FALSE(AcessoTeste::flutuantes().empty());
      // The number shown is the blow; the hero's class takes its own share of it.
      const eng::Label3D& texto = *AcessoTeste::flutuantes().back();
      ASSERT_EQ(texto.text.rfind('-', 0), 0u) << texto.text;
      EXPECT_EQ(Classes::dano_recebido(r->estado->vocacao, std::stoi(texto.text.substr(1))), perdeu);
      EXPECT_EQ(texto.modulate, CombateFx::COR_DANO_HEROI);
      EXPECT_GE(AcessoTeste::dshake_amp(rig), 0.06f);
    } else {
      EXPECT_EQ(perdeu, 0) << res;
      EXPECT_FLOAT_EQ(AcessoTeste::dshake_amp(rig), res == "block" ? 0.05f : 0.0f) << res;
    }
  }
  EXPECT_GT(vistos["hit"], 0);
}

// A kill leaves its corpse with rolled loot; a rare drop of a simulated player's kill turns the
// director to that player, neither a common drop nor the hero's kill does.
TEST_F(LutaRaiz, ARareDropOfASimulatedPlayersKillTurnsTheDirectorToIt) {
  eng::Array raros, comum{eng::Dict{{"item_id", 2148}, {"chance", 1.0}, {"min", 1}, {"max", 1}}};
  for (int k = 0; k < 60; ++k) raros.push_back(eng::Dict{{"item_id", 2148}, {"chance", 0.1}, {"min", 1}, {"max", 1}});
  eng::Dict& def = AcessoTeste::creature_defs(*r->mapa)[RATO];
  r->cam_ctrl->director_mode = true;
  const int bot = 3;
  const std::string aviso = "Diretor: DROP RARO de " + r->bots->bot_players[bot].node->nome();
  struct Caso {
    const char* nome;
    eng::Array loot;
    bool do_bot, foca;
  };
  const Caso casos[] = {{"common drop", comum, true, false}, {"the hero's kill", raros, false, false},
                        {"rare drop", raros, true, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    def.set("loot", c.loot);
    toasts.clear();
    r->cam_ctrl->foco_motivo.clear();
    const int i = rato(P + eng::Vec3i(2, 0, 0));
    const int n = r->corpos->quantidade();
    ASSERT_TRUE(r->bots->damage_mob(i, 10000, c.do_bot ? r->bots->bot_players[bot].node : AcessoTeste::heroi_fig(*r),
                                    {}, "", "hit"));
    rodar(2.5);
    ASSERT_EQ(r->corpos->quantidade(), n + 1);
    EXPECT_TRUE(r->corpos->ultimo_raro == (c.loot.size() > 1));
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), aviso), c.foca ? 1 : 0);
    if (c.foca) {
      EXPECT_EQ(r->cam_ctrl->director_index, bot);
    }
  }
}

}  // namespace
}  // namespace raiz_teste
