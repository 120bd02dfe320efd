/*
 * Creates the interface windows under _ui and joins them to the rest of the game through
 * callbacks. State, map and quests must exist beforehand, since the windows receive references to
 * them. Requests from other code enter through vizinhos and vizinhos_heroi, and choices made in a
 * window return to the root through signals.
 */
#include "engine/ui/canvas_layer.h"
#include "src/combat/magias.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

void VeskMain::_criar_janelas() {
  hud = _ui->make_child<HudJogador>();
  // Its own layer over the interface, so the death veil covers every window, full screen.
  hud->setup(*estado, _ui->make_child<eng::CanvasLayer>(2, "CamadaMorte"));
  vizinhos.alternar_skills = [this] { hud->alternar_skills(); };
  vizinhos.alternar_diario = [this] { hud->alternar_diario(quests->diario()); };
  vizinhos.mostrar_morte = [this] { hud->mostrar_morte(); };
  vizinhos.esconder_morte = [this] { hud->esconder_morte(); };
  hud->confirmou_morte.connect(this, [this] { _renascer(); });

  minimapa = _ui->make_child<Minimapa>();
  // The position is passed as a function, so the minimap reads the hero's current tile instead of
  // one fixed at setup.
  minimapa->setup(*mapa, bots, [this] { return player_grid; });
  vizinhos.minimapa_para_dict = [this] { return minimapa->para_dict(); };
  vizinhos.minimapa_de_dict = [this](const eng::Dict& d) { minimapa->de_dict(d); };
  minimapa->clicou.connect(this, [this](eng::Vec3i t) {
    if (vizinhos.rota_longa) vizinhos.rota_longa(t);
  });

  inv = _ui->make_child<PainelInventario>();
  inv->setup(*estado, [this](int id) {
    // The slot is looked up at the moment of use, so it may be filled after this window is made.
    if (vizinhos.usar_item) vizinhos.usar_item(id);
  });
  vizinhos.alternar_inventario = [this] { inv->alternar(); };

  janela_npc = _ui->make_child<JanelaNpc>();
  janela_npc->setup(*estado, *quests, _lojas);
  janela_npc->sfx = sfx;
  janela_npc->vocacao_escolhida.connect(this, [this](const std::string& voc) { _vocacao_escolhida(voc); });
  // Spell teaching is wired when magias exists at this point; a later one would not reach the NPC
  // window.
  if (magias)
    janela_npc->magias = {[this](int tipo) { return magias->npc_ensina(tipo); }, [this] { return magias->ensinaveis(); },
                          [this](const std::string& id) { return magias->defs.get_dict(id); },
                          [this](const std::string& id) { return magias->aprender(id); }};

  hud_classico = _ui->make_child<HudClassico>();
  hud_classico->setup(*this);
  // From here on, toast messages also reach the classic interface.
  vizinhos.aviso = [this](const std::string& texto) { hud_classico->aviso(texto); };
  vizinhos_heroi.hud_entrada = [this](const eng::InputEvent& e) { return hud_classico->entrada(e); };
  vizinhos.outfit_no_modelo = [this] { return hud_classico->outfit_no_modelo; };
  vizinhos.usar_modelo_da_vocacao = [this] { hud_classico->usar_modelo_da_vocacao(); };
}
