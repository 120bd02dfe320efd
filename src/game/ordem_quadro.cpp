/*
 * Turns one ordered list of classes into process priorities. A node is matched by its runtime
 * type, its position in the list becomes a negative number, and that number is set on the node.
 * Moving a row therefore moves that class's step within the frame.
 */
#include "src/game/ordem_quadro.h"

#include <typeinfo>

#include "src/audio/ambiente_sonoro.h"
#include "src/audio/musica.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/ataque_area.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/medidor_rig.h"
#include "src/game/hud_classico.h"
#include "src/game/toque.h"
#include "src/game/vesk_main.h"
#include "src/hud/battle_list.h"
#include "src/hud/janela_loot.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/scenery/vida_ambiente.h"

namespace ordem_quadro {

const std::vector<Lugar>& lugares() {
  static const std::vector<Lugar> ordem = {
      {typeid(VeskMain), "VeskMain"},
      {typeid(Toque), "Toque"},
      {typeid(AlvoCombate), "AlvoCombate"},
      {typeid(CorposLoot), "CorposLoot"},
      {typeid(Magias), "Magias"},
      {typeid(AtaqueArea), "AtaqueArea"},
      {typeid(BattleList), "BattleList"},
      {typeid(Minimapa), "Minimapa"},
      {typeid(JanelaNpc), "JanelaNpc"},
      {typeid(JanelaLoot), "JanelaLoot"},
      {typeid(HudClassico), "HudClassico"},
      {typeid(Musica), "Musica"},
      {typeid(AmbienteSonoro), "AmbienteSonoro"},
      {typeid(VidaAmbiente), "VidaAmbiente"},
      {typeid(BonecoVesk), "BonecoVesk"},
      // The benchmark's timer reads the whole frame, so it comes last.
      {typeid(MedidorRig), "MedidorRig"},
  };
  return ordem;
}

// The typeid of the reference gives the node's exact class, so a class derived from a listed one
// does not match. The result is index minus size: with these 16 rows the first gets 0 - 16 = -16
// and the last 15 - 16 = -1, which keeps every listed class below zero.
std::optional<int> prioridade(const eng::Node& n) {
  const auto& ordem = lugares();
  const std::type_index tipo = typeid(n);
  for (size_t i = 0; i < ordem.size(); ++i)
    if (ordem[i].tipo == tipo) return int(i) - int(ordem.size());
  return std::nullopt;
}

void colocar(eng::Node& n) {
  if (const auto p = prioridade(n)) n.set_process_priority(*p);
}

}  // namespace ordem_quadro
