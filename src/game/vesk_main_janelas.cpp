#include "engine/ui/canvas_layer.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"

void VeskMain::_criar_janela_npc() {
  janela_npc = _ui->make_child<JanelaNpc>();
  janela_npc->setup(*estado, *quests, _lojas);
  janela_npc->sfx = sfx;
  janela_npc->vocacao_escolhida.connect(this, [this](const std::string& voc) { _vocacao_escolhida(voc); });
}
