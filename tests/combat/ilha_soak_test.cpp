// The 28 simulated players on the shipped island, with the hero parked at the temple: nobody
// freezes on one tile, hunters included, the NPC counters never overfill, and a seed gives the
// same run twice. Ten game minutes run in every build; the disabled two-hour runs are the soak
// by hand (--gtest_also_run_disabled_tests) and print the figures and the process memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>

#include "engine/core/files.h"
#include "src/combat/bots_vida.h"
#include "src/world/mapa_vesk.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/figura_falsa.h"

namespace combate_teste {
namespace {

constexpr double DT = 1.0 / 30.0;
constexpr int QUADROS_MINUTO = 60 * 30;
// The longest a player may stand on one tile outside a fight in reach. The routine's longest
// waits are a queued visit (30 routine units at 0.45 a decision, at most about 37 s) and the
// wait for a counter tile before "hi" (16 units, about 20 s); a hunter steps, strikes, or gives
// its target up within a few seconds; a free player wanders, or takes a stair off ground that
// gives it no wander step.
constexpr double CONGELADO_S = 60.0;

// What a player did during a stand.
enum Atividade : unsigned { CACA = 1, FILA = 2, BALCAO = 4, VIAGEM = 8, LIVRE = 16 };

std::string atividades(unsigned a) {
  std::string s;
  const std::pair<unsigned, const char*> nomes[] = {
      {CACA, "caca"}, {FILA, "fila"}, {BALCAO, "balcao"}, {VIAGEM, "viagem"}, {LIVRE, "livre"}};
  for (auto [bit, nome] : nomes) {
    if (a & bit) s += s.empty() ? nome : std::string("+") + nome;
  }
  return s;
}

unsigned atividade_de(const BotJogador& b) {
  if (b.target_mob_idx >= 0) return CACA;
  if (b.npc_papel == 2) return FILA;
  if (b.npc_papel == 1) return BALCAO;
  if (b.viagem.z != -99) return VIAGEM;
  return LIVRE;
}

// A player within its class's reach of its target strikes and never steps: it is fighting.
bool lutando(const BotsVida& bots, const BotJogador& b) {
  const int t = b.target_mob_idx;
  if (t < 0 || t >= int(bots.world_mobs.size())) return false;
  const Criatura& m = bots.world_mobs[t];
  return !m.dead && m.grid.z == b.grid.z && distancia_grade(m.grid, b.grid) <= BotsVida::alcance_do_bot(b.voc);
}

struct Parada {
  double s = 0.0;
  unsigned atividades = 0;
  eng::Vec3i tile{};
};

struct Contagem {
  int visitas = 0, trocas = 0, andares = 0, mortes_mobs = 0, mortes_bots = 0, sem_chao = 0;
  int excesso_balcao = 0, excesso_fila = 0, promocoes = 0, promocoes_sem_vaga = 0, na_fila = 0;
  // Players that stood beyond what the routines justify, and players that stood two minutes or
  // more.
  int congelados = 0, parados_2min = 0;
  double maior_s = 0.0, maior_caca_s = 0.0;
  std::string maior_de;  // who stood longest, where, doing what
  auto chave() const {
    return std::tuple(visitas, trocas, andares, mortes_mobs, mortes_bots, sem_chao, excesso_balcao, excesso_fila,
                      promocoes, promocoes_sem_vaga, na_fila, congelados, parados_2min, maior_s, maior_caca_s);
  }
  bool operator==(const Contagem& o) const { return chave() == o.chave(); }
};

long vm_rss_kb() {
  std::ifstream f("/proc/self/status");
  std::string linha;
  while (std::getline(f, linha)) {
    if (linha.rfind("VmRSS:", 0) == 0) return std::stol(linha.substr(6));
  }
  return -1;
}

// Every player's stands on one tile: a stand ends when the player changes tile or fights.
class Paradas {
 public:
  explicit Paradas(const BotsVida& bots)
      : _bots(bots), _maior(bots.bot_players.size()), _maior_caca(_maior) {
    for (const BotJogador& b : bots.bot_players) _atual.push_back({0.0, 0, b.grid});
  }
  void quadro(double dt) {
    for (size_t i = 0; i < _atual.size(); ++i) {
      const BotJogador& b = _bots.bot_players[i];
      Parada& p = _atual[i];
      if (b.grid != p.tile || lutando(_bots, b)) p = {0.0, 0, b.grid};
      p.s += dt;
      p.atividades |= atividade_de(b);
      if (p.s > _maior[i].s) _maior[i] = p;
      if ((p.atividades & CACA) && p.s > _maior_caca[i].s) _maior_caca[i] = p;
    }
  }
  void contar(Contagem& c) const {
    for (size_t i = 0; i < _maior.size(); ++i) {
      if (_maior[i].s > c.maior_s) c.maior_de = descrever(i, _maior[i]);
      c.maior_s = std::max(c.maior_s, _maior[i].s);
      c.maior_caca_s = std::max(c.maior_caca_s, _maior_caca[i].s);
      c.parados_2min += _maior[i].s >= 120.0;
      c.congelados += _maior[i].s >= CONGELADO_S;
      if (_maior[i].s >= CONGELADO_S) std::printf("CONGELADO %s\n", descrever(i, _maior[i]).c_str());
    }
  }

 private:
  std::string descrever(size_t i, const Parada& p) const {
    const BotJogador& b = _bots.bot_players[i];
    char s[200];
    std::snprintf(s, sizeof s, "%zu %s casa (%d, %d) em (%d, %d, %d) por %.0f s: %s", i, b.node->nome().c_str(), b.home.x,
                  b.home.y, p.tile.x, p.tile.y, p.tile.z, p.s, atividades(p.atividades).c_str());
    return s;
  }

  const BotsVida& _bots;
  // Each player's longest stand, and its longest while hunting.
  std::vector<Parada> _maior, _maior_caca, _atual;
};

// The shipped island with its spawns and its 28 players, on a clock of fixed frames.
struct Ilha {
  explicit Ilha(uint64_t semente) : bots(semente) {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
    bots.agora_ms = [this] { return agora; };
    bots.setup(mapa, nullptr, nullptr, [](const DadosFigura& d) { return std::make_shared<FiguraFalsa>(d); });
  }
  void quadro(eng::Vec3i foco) {
    bots.tick(DT, foco);
    agora += 33;
  }
  MapaVesk mapa;
  BotsVida bots;
  int64_t agora = 0;
};

Contagem rodar_ilha(uint64_t semente, int minutos) {
  Ilha ilha(semente);
  MapaVesk& mapa = ilha.mapa;
  BotsVida& bots = ilha.bots;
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
  Paradas paradas(bots);
  std::vector<int> papel(bots.bot_players.size(), 0);
  const long rss_inicio = vm_rss_kb();
  for (int q = 0; q < minutos * QUADROS_MINUTO; ++q) {
    ilha.quadro(templo);
    paradas.quadro(DT);
    for (size_t i = 0; i < papel.size(); ++i) {
      const BotJogador& b = bots.bot_players[i];
      if (papel[i] != 2 && b.npc_papel == 2) ++c.na_fila;
      if (papel[i] == 2 && b.npc_papel == 1) {
        ++c.promocoes;
        if (AcessoTeste::visitantes(bots, b.npc, 1) > BotsVida::NPC_BALCAO) ++c.promocoes_sem_vaga;
      }
      papel[i] = b.npc_papel;
    }
    for (size_t m = 0; m < bots.world_mobs.size(); ++m) {
      if (!bots.world_mobs[m].is_npc) continue;
      c.excesso_balcao += AcessoTeste::visitantes(bots, int(m), 1) > BotsVida::NPC_BALCAO;
      c.excesso_fila += AcessoTeste::visitantes(bots, int(m), 2) > BotsVida::NPC_FILA;
    }
    if ((q + 1) % QUADROS_MINUTO != 0) continue;
    // The recording figures would grow the process for hours: count the deaths, then forget.
    for (BotJogador& b : bots.bot_players) {
      auto& f = static_cast<FiguraFalsa&>(*b.node);
      c.mortes_bots += f.conta("set_hp 0");
      f.chamadas.clear();
      f.falas.clear();
    }
    for (Criatura& m : bots.world_mobs) {
      auto& f = static_cast<FiguraFalsa&>(*m.node);
      f.chamadas.clear();
      f.falas.clear();
    }
    const int minuto = (q + 1) / QUADROS_MINUTO;
    if (minutos > 10 && minuto % 10 == 0) {
      std::printf("ILHA semente=%llu minuto=%d vmrss_kb=%ld\n", (unsigned long long)semente, minuto, vm_rss_kb());
    }
  }
  paradas.contar(c);
  for (const BotJogador& b : bots.bot_players) c.sem_chao += !mapa.is_walkable(b.grid.x, b.grid.y, b.grid.z);
  c.visitas = bots.visitas_npc;
  for (const auto& [npc, k] : bots.trocas_npc) c.trocas += k;
  c.andares = bots.trocas_de_andar;
  std::printf(
      "ILHA semente=%llu minutos=%d congelados=%d parados_2min=%d maior_parada=%.1fs maior_parada_caca=%.1fs "
      "visitas=%d trocas=%d andares=%d mortes_mobs=%d mortes_bots=%d promocoes=%d filas=%d npcs_com_troca=%zu "
      "criaturas=%zu vmrss_kb=%ld->%ld\n",
      (unsigned long long)semente, minutos, c.congelados, c.parados_2min, c.maior_s, c.maior_caca_s, c.visitas,
      c.trocas, c.andares, c.mortes_mobs, c.mortes_bots, c.promocoes, c.na_fila, bots.trocas_npc.size(),
      bots.world_mobs.size(), rss_inicio, vm_rss_kb());
  std::printf("ILHA semente=%llu maior_parada de %s\n", (unsigned long long)semente, c.maior_de.c_str());
  return c;
}

void esperar_ilha_sa(const Contagem& a) {
  EXPECT_EQ(a.congelados, 0);
  EXPECT_EQ(a.sem_chao, 0);
  EXPECT_EQ(a.excesso_balcao, 0);
  EXPECT_EQ(a.excesso_fila, 0);
  EXPECT_EQ(a.promocoes_sem_vaga, 0);
  EXPECT_GT(a.trocas, 0);
  EXPECT_EQ(a.trocas, a.visitas);
}

TEST(IlhaSoak, TenMinutesOfPlayersLeaveNobodyFrozenAndNoCounterOverfull) {
  // In this run the four players of the walled yard meet prey outside it, and queues form at
  // the counters, so the waiting side is exercised.
  const Contagem a = rodar_ilha(15, 10);
  esperar_ilha_sa(a);
  EXPECT_GT(a.promocoes, 0);
  EXPECT_GT(a.mortes_mobs, 0);
  const Contagem b = rodar_ilha(15, 10);
  EXPECT_EQ(a, b);
}

TEST(IlhaSoak, AKnightOfTheWalledYardReachesPreyBeyondItsSouthWallThroughTheGate) {
  Ilha ilha(15);
  MapaVesk& mapa = ilha.mapa;
  BotsVida& bots = ilha.bots;
  // "Pira Mineira", a knight whose anchor is the walled yard, just inside its south wall; the
  // shipped spawn 123 stands just outside it, and the yard's one gate is in its north wall.
  BotJogador& cavaleiro = bots.bot_players[11];
  ASSERT_EQ(cavaleiro.voc, "knight");
  ASSERT_EQ(cavaleiro.home, (eng::Vec2i{32150, 32236}));
  const auto presa = std::find_if(bots.world_mobs.begin(), bots.world_mobs.end(),
                                  [](const Criatura& m) { return m.spawn.get_int("entity_instance_id") == 123; });
  ASSERT_NE(presa, bots.world_mobs.end());
  const int alvo = int(presa - bots.world_mobs.begin());
  presa->parado_teste = true;
  presa->hp = presa->max_hp = 1000000;
  const eng::Vec3i dentro{presa->grid.x, 32247, 7};
  ASSERT_GT(presa->grid.y, 32248);
  ASSERT_FALSE(mapa.is_walkable(dentro.x, 32248, 7));
  cavaleiro.grid = dentro;
  cavaleiro.node->set_posicao(MapaVesk::grid_to_world(dentro.x, dentro.y, dentro.z));
  cavaleiro.target_mob_idx = alvo;
  cavaleiro.hp = 1000000;  // the yard's own monsters must not send it home
  int golpes = 0;
  bots.golpe_em_mob.connect([&](int i, int, FiguraCombate* quem, const std::string&, bool) {
    golpes += i == alvo && quem == cavaleiro.node.get();
  });
  for (int q = 0; q < QUADROS_MINUTO && golpes == 0; ++q) ilha.quadro(dentro);
  EXPECT_GT(golpes, 0);
  EXPECT_EQ(cavaleiro.target_mob_idx, alvo);
  EXPECT_GT(cavaleiro.grid.y, 32248);
}

TEST(IlhaSoak, APlayerTakenUpToATowerLandingFarFromItsHomeComesBackDownItsStair) {
  Ilha ilha(15);
  MapaVesk& mapa = ilha.mapa;
  BotsVida& bots = ilha.bots;
  // The village tower's stair leads up to a landing of a dozen tiles walled all round, east of
  // the anchor of "Lobo Cinzento": no point round its home can be walked to from there.
  const eng::Vec3i escada{32110, 32207, 7};
  ASSERT_LT(mapa.get_stair_delta(escada.x, escada.y, escada.z), 0);
  BotJogador& b = bots.bot_players[0];
  ASSERT_EQ(b.home, (eng::Vec2i{32097, 32221}));
  b.viagem_cd = 60.0;  // the longest trip timer the routine draws, as right after a trip began
  ASSERT_TRUE(bots.usar_escada_bot(b, {escada.x, escada.y}));
  ASSERT_EQ(b.grid.z, 6);
  Paradas paradas(bots);
  for (int q = 0; q < 2 * QUADROS_MINUTO && b.grid.z == 6; ++q) {
    ilha.quadro(b.grid);
    paradas.quadro(DT);
  }
  EXPECT_EQ(b.grid.z, 7);
  Contagem c;
  paradas.contar(c);
  EXPECT_EQ(c.congelados, 0);
}

TEST(IlhaSoak, DISABLED_TwoHoursOnThreeSeeds) {
  // The seed above, the one it replaced, and the one the game plays its self-verification with.
  for (uint64_t semente : {15ull, 99ull, 0x5645534Bull}) {
    SCOPED_TRACE(semente);
    esperar_ilha_sa(rodar_ilha(semente, 120));
  }
}

}  // namespace
}  // namespace combate_teste
