#include "engine/ui/canvas_layer.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

void VeskMain::_criar_janelas() {
  minimapa = _ui->make_child<Minimapa>();
  minimapa->setup(*mapa, bots, [this] { return player_grid; });
  vizinhos.minimapa_para_dict = [this] { return minimapa->para_dict(); };
  vizinhos.minimapa_de_dict = [this](const eng::Dict& d) { minimapa->de_dict(d); };
  minimapa->clicou.connect(this, [this](eng::Vec3i t) {
    if (vizinhos.rota_longa) vizinhos.rota_longa(t);
  });

  janela_npc = _ui->make_child<JanelaNpc>();
  janela_npc->setup(*estado, *quests, _lojas);
  janela_npc->sfx = sfx;
  janela_npc->vocacao_escolhida.connect(this, [this](const std::string& voc) { _vocacao_escolhida(voc); });
}
