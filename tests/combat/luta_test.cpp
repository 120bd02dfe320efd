// A whole fight in a small arena: the hero, two melee creatures and a ranged one for a minute of
// frames. The same seed gives the same blows; another seed other blows.
#include "src/combat/alvo_combate.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

class Luta : public CombateTeste {
 protected:
  // Every run gets its own tree and creature system on the same map.
  std::vector<std::string> lutar(uint64_t semente) {
    // The map is shared between runs, so its spawn list is emptied first. The static class state
    // on the next two lines outlives a run as well and would otherwise leak from one fight into
    // the next.
    mapa.spawns_all = eng::Array();
    Classes::firmeza = 0;
    Classes::brasas.clear();
    eng::SceneTree arv;
    BotsVida* b = arv.root()->make_child<BotsVida>(semente);
    b->setup(mapa, nullptr, nullptr, [](const DadosFigura& d) { return std::make_shared<FiguraFalsa>(d); });
    EstadoJogador estado;
    // The hero's rolls have their own generator, seeded one above the creatures', so both sides of
    // the fight follow from semente alone.
    estado.rng.seed(semente + 1);
    estado.vocacao = "knight";
    // Enough health to outlast a minute of blows, so a run's length does not depend on the hero
    // surviving.
    estado.max_hp = estado.hp = 100000;
    eng::Vec3i tile = O;
    auto heroi = std::make_shared<FiguraFalsa>(DadosFigura{"Heroi", "humanoid", {}, {}, true, false, "knight"});
    heroi->pos = mundo(tile);
    b->heroi = heroi;
    // Captured by reference: the loop below moves tile, and the creature system and the targeting
    // must both see the new place.
    b->heroi_grid = [&tile] { return tile; };
    b->heroi_vivo = [] { return true; };
    b->heroi_defender = [&estado](int bruto) {
      EstadoJogador::Absorcao a = estado.absorver(bruto);
      return BotsVida::Defesa{a.dano, a.tipo};
    };
    std::vector<std::string> log;
    // The blow is applied before it is logged, so hp= shows the health left after it. Any
    // difference in an earlier roll therefore shows in later lines too.
    b->heroi_aplicar = [&](int dano, Criatura& m) {
      estado.receber_dano(dano);
      log.push_back(eng::format("%s>heroi %d hp=%d", m.name.c_str(), dano, estado.hp));
    };
    b->golpe_em_mob.connect([&](int i, int dano, FiguraCombate*, const std::string& res, bool morreu) {
      log.push_back(eng::format("heroi>%d %s %d hp=%d%s", i, res.c_str(), dano, b->world_mobs[i].hp,
                                morreu ? " morreu" : ""));
    });
    auto* fx = arv.root()->make_child<CombateFx>();
    fx->setup(nullptr, {}, heroi, nullptr);
    b->fx = fx;
    auto* alvo = arv.root()->make_child<AlvoCombate>();
    alvo->setup(mapa, *b, heroi, nullptr, nullptr, nullptr, [&tile] { return tile; }, {});
    alvo->estado = &estado;
    for (eng::Vec3i t : {eng::Vec3i{O.x + 3, O.y, 7}, eng::Vec3i{O.x - 2, O.y + 3, 7}, eng::Vec3i{O.x + 4, O.y - 4, 7}}) {
      int i = b->add_runtime_spawn(t == eng::Vec3i{O.x + 4, O.y - 4, 7} ? 310 : 309, t.x, t.y, t.z);
      b->world_mobs[i].node->set_posicao(mundo(t));
    }
    // Index 2 is the third spawn, the ranged creature at (+4, -4).
    b->world_mobs[2].max_hp = b->world_mobs[2].hp = 400;
    // 1800 steps of a fixed 1/30 s make 60 simulated seconds. The real clock plays no part, which
    // the comparison between runs needs.
    for (int q = 0; q < 30 * 60; ++q) {
      const double dt = 1.0 / 30.0;
      if (!alvo->tem_alvo()) alvo->marcar(b->find_nearest_mob(tile, 5));
      eng::Vec2i p = alvo->passo(dt);
      eng::Vec3i novo{tile.x + p.x, tile.y + p.y, 7};
      // A step into a creature's tile is dropped and the hero stays put for that frame. Tile and
      // figure change together, before the creatures' tick reads them.
      if (p != eng::Vec2i(0, 0) && !b->monstro_em(novo)) {
        tile = novo;
        heroi->pos = mundo(tile);
      }
      b->tick(dt, tile);
      arv.process_frame(dt);
    }
    return log;
  }
};

TEST_F(Luta, OneSeedGivesTheSameFightAndAnotherSeedAnother) {
  std::vector<std::string> a = lutar(11);
  std::vector<std::string> b = lutar(11);
  std::vector<std::string> c = lutar(12);
  // A floor on the length keeps the equality below from passing on two empty or nearly empty logs.
  EXPECT_GT(a.size(), 60u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Every kind of blow took part: the hero's results and both creature kinds on the hero.
  auto tem = [&a](const std::string& parte) {
    return std::any_of(a.begin(), a.end(), [&](const std::string& l) { return l.find(parte) != std::string::npos; });
  };
  EXPECT_TRUE(tem(" miss "));
  EXPECT_TRUE(tem(" block "));
  EXPECT_TRUE(tem(" morreu"));
  EXPECT_TRUE(tem("Rat>heroi"));
  EXPECT_TRUE(tem("Orc Spearman>heroi"));
}

}  // namespace
}  // namespace combate_teste
