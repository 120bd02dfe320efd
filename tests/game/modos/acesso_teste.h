/*
 * Gives tests a way into private fields and methods through static forwarders that keep no state
 * of their own. Field accessors return references, so a test reads and changes the live object,
 * and method forwarders run the real method on the object passed in. The object comes first in
 * each call and must outlive the reference returned.
 */
#pragma once
// What the start-mode, entry-screen and touch tests read, set and call inside the game's classes;
// each of those classes names this struct its friend.
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/game/camera_vesk.h"
#include "src/game/tela_entrada.h"
#include "src/game/toque.h"
#include "src/game/vesk_main.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"

struct AcessoTeste {
  // VeskMain
  static auto& area_segura(VeskMain& r) { return r._area_segura; }
  static auto& area_segura_n(VeskMain& r) { return r._area_segura_n; }
  static auto& btn_atalhos(VeskMain& r) { return r._btn_atalhos; }
  // decltype(auto) passes on exactly what the private method returns, reference or value, so the
  // forwarder need not change when that return type does.
  static decltype(auto) comecar_personagem(VeskMain& r, const std::string& nick, const std::string& voc) {
    return r._comecar_personagem(nick, voc);
  }
  static decltype(auto) evento_diretor(VeskMain& r, int idx, const std::string& motivo) {
    return r._evento_diretor(idx, motivo);
  }
  static decltype(auto) foco_grid(VeskMain& r) { return r._foco_grid(); }
  static auto& hud_bar(VeskMain& r) { return r._hud_bar; }
  static auto& lbl_info(VeskMain& r) { return r._lbl_info; }
  static auto& lbl_toast(VeskMain& r) { return r._lbl_toast; }
  static auto& medir_desempenho(VeskMain& r) { return r._medir_desempenho; }
  // These are sums, not averages: the tests divide them by perf_n, which must be above zero by
  // then.
  static auto& perf_ms(VeskMain& r) { return r._perf_ms; }
  static auto& perf_n(VeskMain& r) { return r._perf_n; }
  static auto& saindo(VeskMain& r) { return r._saindo; }
  // The default exit code is the forwarder's own.
  static decltype(auto) sair(VeskMain& r, int codigo = 0) { return r._sair(codigo); }
  static decltype(auto) sincronizar_andar_diretor(VeskMain& r) { return r._sincronizar_andar_diretor(); }
  // A reference to the pointer itself, so calling it again shows when the screen has gone and the
  // pointer is null. Do not keep a copy of the pointer across that point.
  static auto& tela_entrada(VeskMain& r) { return r._tela_entrada; }
  // The default duration reuses the class's constant, so tests follow it if it changes.
  static decltype(auto) toast(VeskMain& r, const std::string& texto, double duracao = VeskMain::TOAST_S) {
    return r._toast(texto, duracao);
  }
  static decltype(auto) toggle_clean_plate(VeskMain& r) { return r._toggle_clean_plate(); }
  static decltype(auto) toggle_director(VeskMain& r) { return r._toggle_director(); }
  static auto& ui(VeskMain& r) { return r._ui; }
  static auto& world_root(VeskMain& r) { return r._world_root; }

  // CameraVesk
  static auto& current_look(CameraVesk& c) { return c._current_look; }

  // HudJogador
  static auto& painel_skills(HudJogador& o) { return o._painel_skills; }

  // JanelaNpc
  static auto& log(JanelaNpc& o) { return o._log; }

  // TelaEntrada
  static auto& aviso(TelaEntrada& o) { return o._aviso; }
  static auto& btn(TelaEntrada& o) { return o._btn; }
  static auto& cards(TelaEntrada& o) { return o._cards; }
  static decltype(auto) confirmar(TelaEntrada& o) { return o._confirmar(); }
  static auto& escolhida(TelaEntrada& o) { return o._escolhida; }
  static auto& nick(TelaEntrada& o) { return o._nick; }
  static decltype(auto) selecionar(TelaEntrada& o, const std::string& voc) { return o._selecionar(voc); }

  // Toque
  static decltype(auto) input(Toque& o, const eng::InputEvent& e) { return o._input(e); }
  // Lets a test advance this node alone by a chosen delta, without running a frame of the tree.
  static decltype(auto) process(Toque& o, double delta) { return o._process(delta); }

  // The loot window the root attached, and the spell bar's buttons.
  static auto& janela(CorposLoot& c) { return c._janela; }
  static auto& botoes(Magias& m) { return m._botoes; }
};
