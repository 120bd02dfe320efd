#pragma once
// Simulated players placed by hand on the painted field, their bodies on their tiles.
#include <algorithm>
#include <string>

#include "tests/combat/combate_fixture.h"

namespace combate_teste {

inline int cheb(eng::Vec3i a, eng::Vec3i b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

class JogadoresTeste : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    // The hero stays out of the way unless a test moves it.
    com_heroi({O.x - 19, O.y - 14, 7});
  }
  // A player with the records' starting values, holding still until a test lets it go.
  BotJogador& bot(eng::Vec3i t, const std::string& voc = "knight", int level = 1) {
    BotJogador b;
    b.grid = t;
    b.home = {t.x, t.y};
    b.voc = voc;
    b.level = level;
    b.hp = b.max_hp = BotsVida::max_hp_do_level(level);
    b.step_cd = 1e9;
    b.chat_cd = 1e9;
    b.viagem_cd = 1e9;
    b.npc_cd = 1e9;
    auto f = std::make_shared<FiguraFalsa>(
        DadosFigura{"Bot" + std::to_string(bots->bot_players.size()), "humanoid", {}, {}, true, false, voc, level});
    f->pos = mundo(t);
    b.node = f;
    bots->bot_players.push_back(b);
    return bots->bot_players.back();
  }
  FiguraFalsa& fb(int i) { return static_cast<FiguraFalsa&>(*bots->bot_players[i].node); }
  BotJogador& jb(int i) { return bots->bot_players[i]; }
  // An NPC of the fixture's table standing on t.
  int npc(eng::Vec3i t) {
    int i = criatura(100, t);
    mob(i).is_npc = true;
    return i;
  }
};

}  // namespace combate_teste
