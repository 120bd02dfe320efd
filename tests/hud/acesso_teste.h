/*
 * Gives the tests static accessors that hand out references to private members of the window
 * classes and of the map, so a test can read or change inner state without those classes growing
 * public getters. The accessors are overloads told apart by the class of their parameter: texto()
 * called with a ConsoleAbas reaches that console's text, and with a JanelaLeitura that window's.
 * They keep no state and copy nothing, so a returned reference is good only while the object
 * passed in lives. For the minimap, two of them forward calls to private methods instead.
 */
#pragma once
// What the HUD window tests read, set and call inside the game's classes; each of those classes
// names this struct its friend.
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/editor_admin.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_leitura.h"
#include "src/hud/janela_loot.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/world/mapa_vesk.h"

// Access is checked inside these bodies, not in the test that calls them, so one friend
// declaration per class is enough for all test files. The return types are deduced, which needs
// each body visible before its first use; moving the bodies to a .cpp file would stop the tests
// from compiling.
struct AcessoTeste {
  // BattleList
  static auto& btn(BattleList& o) { return o._btn; }
  // The & matters: with plain auto the caller would get a copy of the member, and a change made by
  // a test would not reach the object.
  static auto& linhas(BattleList& o) { return o._linhas; }
  static auto& lista(BattleList& o) { return o._lista; }
  static auto& max_vis(BattleList& o) { return o._max_vis; }

  // ConsoleAbas
  static auto& abas(ConsoleAbas& o) { return o._abas; }
  static auto& btn(ConsoleAbas& o) { return o._btn; }
  static auto& linhas(ConsoleAbas& o) { return o._linhas; }
  static auto& novas(ConsoleAbas& o) { return o._novas; }
  static auto& texto(ConsoleAbas& o) { return o._texto; }

  // EditorAdmin
  static auto& btn_abas(EditorAdmin& o) { return o._btn_abas; }
  static auto& btn_pincel(EditorAdmin& o) { return o._btn_pincel; }
  static auto& cursor(EditorAdmin& o) { return o._cursor; }
  static auto& grade_ui(EditorAdmin& o) { return o._grade_ui; }
  static auto& lbl_ajuda(EditorAdmin& o) { return o._lbl_ajuda; }
  static auto& lbl_inspetor(EditorAdmin& o) { return o._lbl_inspetor; }
  static auto& lbl_tile(EditorAdmin& o) { return o._lbl_tile; }
  static auto& painel(EditorAdmin& o) { return o._painel; }
  static auto& rolagem(EditorAdmin& o) { return o._rolagem; }

  // HudJogador
  static auto& barra_hp(HudJogador& o) { return o._barra_hp; }
  static auto& barra_xp(HudJogador& o) { return o._barra_xp; }
  static auto& btn_outfit(HudJogador& o) { return o._btn_outfit; }
  static auto& icones(HudJogador& o) { return o._icones; }
  static auto& lbl_diario(HudJogador& o) { return o._lbl_diario; }
  static auto& lbl_hp(HudJogador& o) { return o._lbl_hp; }
  static auto& lbl_lvl(HudJogador& o) { return o._lbl_lvl; }
  static auto& lbl_mana(HudJogador& o) { return o._lbl_mana; }
  static auto& lbl_skills(HudJogador& o) { return o._lbl_skills; }
  static auto& lbl_status(HudJogador& o) { return o._lbl_status; }
  static auto& morte(HudJogador& o) { return o._morte; }
  static auto& painel_diario(HudJogador& o) { return o._painel_diario; }
  static auto& painel_skills(HudJogador& o) { return o._painel_skills; }
  static auto& painel_vida(HudJogador& o) { return o._painel_vida; }

  // JanelaLeitura
  static auto& btn_fechar(JanelaLeitura& o) { return o._btn_fechar; }
  static auto& texto(JanelaLeitura& o) { return o._texto; }
  static auto& titulo(JanelaLeitura& o) { return o._titulo; }

  // JanelaLoot
  static auto& btn_tudo(JanelaLoot& o) { return o._btn_tudo; }
  static auto& grade(JanelaLoot& o) { return o._grade; }
  static auto& titulo(JanelaLoot& o) { return o._titulo; }

  // JanelaNpc
  static auto& botoes(JanelaNpc& o) { return o._botoes; }
  static auto& grade(JanelaNpc& o) { return o._grade; }
  static auto& lbl_ouro(JanelaNpc& o) { return o._lbl_ouro; }
  static auto& log(JanelaNpc& o) { return o._log; }
  static auto& titulo(JanelaNpc& o) { return o._titulo; }
  static auto& trade(JanelaNpc& o) { return o._trade; }

  // Minimapa
  static auto& imagem(Minimapa& o) { return o._imagem; }
  static auto& img(Minimapa& o) { return o._img; }
  static auto& lbl(Minimapa& o) { return o._lbl; }
  // decltype(auto) passes on exactly what the private method returns, be it void, a value or a
  // reference. The auto& used for the fields would not compile for a method that returns void or a
  // plain value.
  static decltype(auto) redesenhar(Minimapa& o) { return o._redesenhar(); }
  static decltype(auto) revelar(Minimapa& o, eng::Vec3i t) { return o._revelar(t); }
  static auto& ultimo(Minimapa& o) { return o._ultimo; }

  // PainelInventario
  static auto& bolsa(PainelInventario& o) { return o._bolsa; }
  static auto& btn_voltar(PainelInventario& o) { return o._btn_voltar; }
  static auto& doll(PainelInventario& o) { return o._doll; }
  static auto& grade_sub(PainelInventario& o) { return o._grade_sub; }
  static auto& janela_sub(PainelInventario& o) { return o._janela_sub; }
  static auto& lbl_sub(PainelInventario& o) { return o._lbl_sub; }

  // MapaVesk: the item and creature tables the corpse fixture fills.
  static auto& item_defs(MapaVesk& m) { return m._item_defs; }
  static auto& creature_defs(MapaVesk& m) { return m._creature_defs; }
};
