#pragma once
// The root started headless in self-verification mode on the shipped island, with the
// verifier's output caught for the checks of a phase test.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/ui/ui_root.h"
#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/raiz/raiz_fixture.h"
#include "tests/selftest/acesso_teste.h"

namespace bot_teste {

// Kills every monster for good, so that a phase finds none.
inline void sem_monstros(VeskMain& r) {
  for (Criatura& c : r.bots->world_mobs)
    if (!c.is_npc) {
      c.dead = true;
      c.respawn_t = 1e9;
    }
}

// Simulated player 1 one kill from its next level, with a 1 HP monster standing beside it and
// its next decision in 0.4 s: left free, it levels up at once and the director turns to it.
struct JogadorQuaseSubindo {
  const BotJogador* b = nullptr;
  eng::Vec3i grid{0, 0, 0};
  int level = 0;
  // Parked through the phase: still at its level, back on its tile, and nobody left parked.
  void conferir(BotTeste& bot) const {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->level, level);
    EXPECT_EQ(b->grid, grid);
    EXPECT_TRUE(AcessoTeste::jogadores_estacionados(bot).empty());
  }
};

inline JogadorQuaseSubindo jogador_quase_subindo(VeskMain& r) {
  BotsVida& bv = *r.bots;
  BotJogador& outro = bv.bot_players[1];
  int presa = -1;
  for (size_t i = 0; i < bv.world_mobs.size() && presa < 0; ++i)
    if (!bv.world_mobs[i].dead && !bv.world_mobs[i].is_npc && bv.world_mobs[i].grid.z == outro.grid.z) presa = int(i);
  eng::Vec3i perto = outro.grid;
  for (int dy = -1; dy <= 1 && perto == outro.grid; ++dy)
    for (int dx = -1; dx <= 1 && perto == outro.grid; ++dx)
      if (r.mapa->is_walkable(outro.grid.x + dx, outro.grid.y + dy, outro.grid.z) &&
          !bv.monstro_em(outro.grid + eng::Vec3i(dx, dy, 0)))
        perto = outro.grid + eng::Vec3i(dx, dy, 0);
  EXPECT_TRUE(presa >= 0 && perto != outro.grid) << "sem presa ao lado do jogador";
  if (presa < 0 || perto == outro.grid) return {};
  Criatura& m = bv.world_mobs[size_t(presa)];
  m.grid = perto;
  m.hp = 1;
  m.move_cd = m.atk_cd = 99.0;
  outro.target_mob_idx = presa;
  outro.xp = outro.level * 60 - 1;
  outro.atk_cd = 0.0;
  outro.step_cd = 0.4;
  return {&outro, outro.grid, outro.level};
}

// The verifier's failure lines among everything a phase wrote to standard error (the game's own
// warnings included), in order.
inline std::string linhas_falha(const std::string& erros) {
  std::istringstream in(erros);
  std::string linha, r;
  while (std::getline(in, linha))
    if (linha.rfind("BOT_FALHA ", 0) == 0) r += linha + "\n";
  return r;
}

// A display whose pictures are only noted, in order.
inline void com_tela(BotTeste& bot, std::vector<std::string>& capturas) {
  bot.tem_tela = [] { return true; };
  bot.capturar = [&capturas](const std::string& p) {
    capturas.push_back(p);
    return true;
  };
}

class BotTesteTest : public raiz_teste::RaizTeste {
 protected:
  // Every root these tests start makes its verifier as the program does.
  BotTesteTest() { verificador = criar_verificador; }
  // The verifier of a root started under `--bot`.
  static BotTeste& robo(VeskMain& r) { return static_cast<BotTeste&>(*AcessoTeste::robo(r)); }
  // A root in self-verification mode, started at `fase` with `extra` arguments, under an
  // interface root as in the program, so that the phases that click a window find it laid out.
  BotTeste& iniciar_bot(int fase, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"--bot", "--bot_fase=" + std::to_string(fase)};
    args.insert(args.end(), extra.begin(), extra.end());
    VeskMain& r = iniciar(args, {}, raiz_teste::AGORA,
                          [this](VeskMain&) { arvore->root()->make_child<eng::UiRoot>()->set_window_size({1280, 720}); });
    EXPECT_NE(AcessoTeste::robo(r), nullptr);
    return robo(r);
  }
  // The root's step for `segundos` of frames, with standard output and error caught.
  void passos(double segundos) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    rodar(segundos);
    saida = ::testing::internal::GetCapturedStdout();
    erros = ::testing::internal::GetCapturedStderr();
  }
  // Frames of `dt` seconds until the verifier leaves `fase`, fails, `parar` holds or `limite`
  // seconds pass; with `entrada` the input queue is delivered before each frame, as the program's
  // loop does. Output is added.
  void ate_sair(BotTeste& bot, int fase, double limite, const std::function<bool()>& parar = {},
                bool entrada = false, double dt = raiz_teste::DT) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (double t = 0.0;
         t < limite && AcessoTeste::fase(bot) == fase && !AcessoTeste::falhou(bot) && !(parar && parar());
         t += dt) {
      if (entrada) eng::Input::get().flush(*arvore);
      arvore->process_frame(dt);
    }
    saida += ::testing::internal::GetCapturedStdout();
    erros += ::testing::internal::GetCapturedStderr();
  }
  std::string saida, erros;
};

}  // namespace bot_teste
