#pragma once
// The combat tests' way into the internals of the classes they check; each of those classes
// names this struct a friend. Every test program has its own, so a test includes only the one
// of its folder.
#include <cstdint>
#include <optional>

#include "engine/scene/node.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  // A node's frame step, called as the tree calls it.
  static void processar(eng::Node& no, double delta) { no._process(delta); }

  // The target: blow clock, path refusals, ring and panel.
  static auto& atk_cd(AlvoCombate& a) { return a._atk_cd; }
  static auto& sem_caminho(AlvoCombate& a) { return a._sem_caminho; }
  static auto& anel(AlvoCombate& a) { return a._anel; }
  static auto& painel(AlvoCombate& a) { return a._painel; }
  static auto& nome(AlvoCombate& a) { return a._nome; }
  static auto& barra(AlvoCombate& a) { return a._barra; }

  // The actors: streaming and occupancy state.
  static auto& active_spawn_ids(BotsVida& b) { return b._active_spawn_ids; }
  static auto& foco(BotsVida& b) { return b._foco; }
  static auto& rotulos_pendente(BotsVida& b) { return b._rotulos_pendente; }
  static auto& ocup_valido(BotsVida& b) { return b._ocup_valido; }
  static auto& ocup_pronto(BotsVida& b) { return b._ocup_pronto; }

  // The actors: the steps of the tick, AI and routine the tests drive one at a time.
  static void move_actor_step(BotsVida& b, BotJogador& bp, eng::Vec2i destino) { b._move_actor_step(bp, destino); }
  static bool tile_ocupado(BotsVida& b, eng::Vec3i t, const FiguraCombate* exceto) { return b._tile_ocupado(t, exceto); }
  static eng::Vec3i tile_livre_perto(BotsVida& b, eng::Vec3i t, const FiguraCombate* quem) {
    return b._tile_livre_perto(t, quem);
  }
  static bool mob_a_vista(BotsVida& b, Criatura& m, int64_t agora) { return b._mob_a_vista(m, agora); }
  static void passo_som(BotsVida& b, std::optional<eng::Vec3i>& g_som, double& t_som, FiguraCombate* figura,
                        eng::Vec3i tile) {
    b._passo_som(g_som, t_som, figura, tile);
  }
  static void arrumar_rotulos(BotsVida& b) { b._arrumar_rotulos(); }
  static void respawn(BotsVida& b, int idx) { b._respawn(idx); }
  static void golpear(BotsVida& b, int idx) { b._golpear(idx); }
  static AlvoIa buscar_alvo(BotsVida& b, eng::Vec3i g, int r) { return b._buscar_alvo(g, r); }
  static eng::Dict area_do_mob(const BotsVida& b, const Criatura& m) { return b._area_do_mob(m); }
  static void preparar_area(BotsVida& b, int idx, double k) { b._preparar_area(idx, k); }
  static void golpe_area(BotsVida& b, int idx, double k) { b._golpe_area(idx, k); }
  static void spawn_bot_players(BotsVida& b) { b._spawn_bot_players(); }
  static void bot_conversa(BotsVida& b, BotJogador& bp, double delta) { b._bot_conversa(bp, delta); }
  static bool tick_bot_rotina(BotsVida& b, BotJogador& bp) { return b._tick_bot_rotina(bp); }
  static int zona_de_npc(BotsVida& b, eng::Vec3i t) { return b._zona_de_npc(t); }
  static int visitantes(const BotsVida& b, int npc, int papel = 0) { return b._visitantes(npc, papel); }
  static eng::Vec3i vaga_no_balcao(BotsVida& b, eng::Vec3i npc_tile, BotJogador& bp) {
    return b._vaga_no_balcao(npc_tile, bp);
  }
  static void andar_rota(BotsVida& b, BotJogador& bp, eng::Vec2i destino) { b._andar_rota(bp, destino); }

  // The corpses: the table and the attached window.
  static auto& corpos(CorposLoot& c) { return c._corpos; }
  static auto& janela(CorposLoot& c) { return c._janela; }

  // The spells: cooldowns and the shortcut bar.
  static auto& cd(Magias& m) { return m._cd; }
  static auto& gcd(Magias& m) { return m._gcd; }
  static auto& botoes(Magias& m) { return m._botoes; }
  static void redesenhar_barra(Magias& m) { m._redesenhar_barra(); }

  // The map: the item, creature and ground tables of the small fixture world.
  static auto& item_defs(MapaVesk& m) { return m._item_defs; }
  static auto& creature_defs(MapaVesk& m) { return m._creature_defs; }
  static auto& ground_defs(MapaVesk& m) { return m._ground_defs; }
};
