#pragma once
// What the verifier's phase tests read, set and call inside the game's classes; each of those
// classes names this struct its friend.
#include "src/game/vesk_main.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/minimapa.h"

struct AcessoTeste {
  // VeskMain
  static auto& auto_magia_cd(VeskMain& r) { return r._auto_magia_cd; }
  static auto& auto_mob_ignorar(VeskMain& r) { return r._auto_mob_ignorar; }
  static auto& btn_atalhos(VeskMain& r) { return r._btn_atalhos; }
  static auto& cam(VeskMain& r) { return r._cam; }
  static auto& cenario(VeskMain& r) { return r._cenario; }
  static auto& clean_plate(VeskMain& r) { return r._clean_plate; }
  static auto& dlg_sair(VeskMain& r) { return r._dlg_sair; }
  static auto& env(VeskMain& r) { return r._env; }
  static auto& heroi_fig(VeskMain& r) { return r._heroi_fig; }
  static auto& lbl_toast(VeskMain& r) { return r._lbl_toast; }
  static auto& luz_foco(VeskMain& r) { return r._luz_foco; }
  static auto& marcador(VeskMain& r) { return r._marcador; }
  static decltype(auto) pasta_saves(VeskMain& r) { return r._pasta_saves(); }
  static auto& perfil_celular(VeskMain& r) { return r._perfil_celular; }
  static auto& renderizador_compat(VeskMain& r) { return r._renderizador_compat; }
  static auto& robo(VeskMain& r) { return r._robo; }
  static auto& rota_final(VeskMain& r) { return r._rota_final; }
  static auto& saida_codigo(VeskMain& r) { return r._saida_codigo; }
  static auto& saindo(VeskMain& r) { return r._saindo; }
  static auto& save_path(VeskMain& r) { return r._save_path; }
  static auto& seg_ativo(VeskMain& r) { return r._seg_ativo; }
  static auto& sem_gravar(VeskMain& r) { return r._sem_gravar; }
  static auto& sun(VeskMain& r) { return r._sun; }
  static decltype(auto) terminar_transicao_luz(VeskMain& r) { return r._terminar_transicao_luz(); }
  static auto& teste_m13(VeskMain& r) { return r._teste_m13; }
  static auto& teste_teclado(VeskMain& r) { return r._teste_teclado; }
  static decltype(auto) toggle_admin(VeskMain& r) { return r._toggle_admin(); }
  static decltype(auto) toggle_auto_hunt(VeskMain& r) { return r._toggle_auto_hunt(); }
  static decltype(auto) toggle_director(VeskMain& r) { return r._toggle_director(); }
  static decltype(auto) toggle_hud_hide(VeskMain& r) { return r._toggle_hud_hide(); }
  static auto& torch(VeskMain& r) { return r._torch; }
  static auto& voc_idx(VeskMain& r) { return r._voc_idx; }
  static auto& walk_path(VeskMain& r) { return r._walk_path; }

  // HudJogador
  static auto& icones(HudJogador& o) { return o._icones; }
  static auto& painel_skills(HudJogador& o) { return o._painel_skills; }

  // Minimapa
  static auto& explorado(Minimapa& o) { return o._explorado; }
  static auto& ultimo(Minimapa& o) { return o._ultimo; }
};
