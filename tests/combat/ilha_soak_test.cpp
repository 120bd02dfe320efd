// Ten minutes of game time of the 28 simulated players on the shipped island, with the hero
// parked at the temple: nobody gets stuck, the NPC counters never overfill, and a seed gives
// the same run twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "engine/core/files.h"
#include "src/combat/bots_vida.h"
#include "src/world/mapa_vesk.h"
#include "tests/combat/figura_falsa.h"

namespace combate_teste {
namespace {

constexpr double DT = 1.0 / 30.0;
constexpr int QUADROS = 10 * 60 * 30;
constexpr double PARADO_S = 60.0;

struct Contagem {
  int visitas = 0, trocas = 0, andares = 0, mortes_mobs = 0, mortes_bots = 0, presos = 0;
  int excesso_balcao = 0, excesso_fila = 0, promocoes = 0, promocoes_sem_vaga = 0, na_fila = 0;
  bool operator==(const Contagem&) const = default;
};

Contagem rodar_ilha(uint64_t semente) {
  eng::files::set_res_root(VESK_SOURCE_DIR);
  MapaVesk mapa;
  mapa.load_world();
  BotsVida bots(semente);
  int64_t agora = 0;
  bots.agora_ms = [&agora] { return agora; };
  bots.setup(mapa, nullptr, nullptr, [](const DadosFigura& d) { return std::make_shared<FiguraFalsa>(d); });
  const eng::Vec3i templo = mapa.find_nearest_walkable(mapa.spawn_temple, 8);
  auto heroi = std::make_shared<FiguraFalsa>(DadosFigura{"Heroi", "humanoid", {}, {}, true});
  heroi->pos = MapaVesk::grid_to_world(templo.x, templo.y, templo.z);
  bots.heroi = heroi;
  bots.heroi_grid = [templo] { return templo; };
  bots.heroi_vivo = [] { return true; };
  bots.heroi_defender = [](int bruto) { return BotsVida::Defesa{bruto, "hit"}; };
  bots.heroi_aplicar = [](int, Criatura&) {};
  bots.heroi_area = [](int, Criatura&, const std::string&) {};

  Contagem c;
  bots.golpe_em_mob.connect([&](int, int, FiguraCombate* quem, const std::string&, bool morreu) {
    if (morreu && bots.indice_do_bot(quem) >= 0) ++c.mortes_mobs;
  });
  const int n = int(bots.bot_players.size());
  std::vector<eng::Vec3i> ultimo(n);
  std::vector<double> desde(n, 0.0);
  std::vector<int> papel(n, 0);
  for (int i = 0; i < n; ++i) ultimo[i] = bots.bot_players[i].grid;
  double t = 0.0;
  for (int q = 0; q < QUADROS; ++q) {
    bots.tick(DT, templo);
    t += DT;
    agora += 33;
    for (int i = 0; i < n; ++i) {
      const BotJogador& b = bots.bot_players[i];
      if (b.grid != ultimo[i]) {
        ultimo[i] = b.grid;
        desde[i] = t;
      }
      if (papel[i] != 2 && b.npc_papel == 2) ++c.na_fila;
      if (papel[i] == 2 && b.npc_papel == 1) {
        ++c.promocoes;
        if (bots._visitantes(b.npc, 1) > BotsVida::NPC_BALCAO) ++c.promocoes_sem_vaga;
      }
      papel[i] = b.npc_papel;
    }
    for (size_t m = 0; m < bots.world_mobs.size(); ++m) {
      if (!bots.world_mobs[m].is_npc) continue;
      c.excesso_balcao += bots._visitantes(int(m), 1) > BotsVida::NPC_BALCAO;
      c.excesso_fila += bots._visitantes(int(m), 2) > BotsVida::NPC_FILA;
    }
  }
  for (int i = 0; i < n; ++i) {
    const BotJogador& b = bots.bot_players[i];
    const bool parado = b.npc < 0 && b.target_mob_idx < 0 && t - desde[i] >= PARADO_S;
    const bool na_rocha = !mapa.is_walkable(b.grid.x, b.grid.y, b.grid.z);
    if (parado || na_rocha) {
      ++c.presos;
      std::printf("PRESO %d %s em (%d, %d, %d) parado %.0f s%s\n", i, b.node->nome().c_str(), b.grid.x, b.grid.y,
                  b.grid.z, t - desde[i], na_rocha ? " sem chao" : "");
    }
    c.mortes_bots += static_cast<FiguraFalsa&>(*b.node).conta("set_hp 0");
  }
  c.visitas = bots.visitas_npc;
  for (const auto& [npc, k] : bots.trocas_npc) c.trocas += k;
  c.andares = bots.trocas_de_andar;
  std::printf(
      "ILHA semente=%llu presos=%d visitas=%d trocas=%d andares=%d mortes_mobs=%d mortes_bots=%d promocoes=%d "
      "filas=%d npcs_com_troca=%zu criaturas=%zu\n",
      (unsigned long long)semente, c.presos, c.visitas, c.trocas, c.andares, c.mortes_mobs, c.mortes_bots,
      c.promocoes, c.na_fila, bots.trocas_npc.size(), bots.world_mobs.size());
  return c;
}

TEST(IlhaSoak, TenMinutesOfPlayersLeaveNobodyStuckAndNoCounterOverfull) {
  // This seed also forms queues at the counters, so the waiting side is exercised.
  const Contagem a = rodar_ilha(99);
  EXPECT_EQ(a.presos, 0);
  EXPECT_EQ(a.excesso_balcao, 0);
  EXPECT_EQ(a.excesso_fila, 0);
  EXPECT_EQ(a.promocoes_sem_vaga, 0);
  EXPECT_GT(a.trocas, 0);
  EXPECT_EQ(a.trocas, a.visitas);
  EXPECT_GT(a.promocoes, 0);
  const Contagem b = rodar_ilha(99);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace combate_teste
