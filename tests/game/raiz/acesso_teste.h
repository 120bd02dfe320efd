/*
 * Lets tests reach into the game's objects through static functions, which hand back a member,
 * usually by reference, or forward to a method. A test puts state in place through such a
 * reference, runs one step such as tick_auto or passo_auto, and reads the outcome through another
 * reference. Nothing is stored here, so whatever a test changes is the live object and stays
 * changed for the calls that follow. Most return types are deduced, so a member can change its
 * type without an edit to its accessor.
 */
#pragma once
// What the root's tests read, set and call inside the game's classes; each of those classes names
// this struct its friend.
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/camera_vesk.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/editor_admin.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_leitura.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/scenery/vida_ambiente.h"
#include "src/world/mapa_vesk.h"

// Functions sharing a name are told apart by the class of their first argument: linhas serves
// BattleList and ConsoleAbas, process serves HudClassico and Minimapa. Return types do not take
// part in overloading, so two members of the same class need two different names here. The bodies
// sit inside the struct, which makes them inline and lets several test files include this header.
struct AcessoTeste {
  // VeskMain
  static auto& actors_root(VeskMain& r) { return r._actors_root; }
  // decltype(auto) passes the method's own return type on unchanged: void stays void and a
  // reference stays a reference, where plain auto would copy. The result here is an index into the
  // creature list, or -1 when no monster qualifies.
  static decltype(auto) alvo_na_zona(VeskMain& r) { return r._alvo_na_zona(); }
  // auto& binds to the member itself, so assigning to the result writes the game's field. Storing
  // the result with plain auto makes a copy instead, and a stored reference must not outlive the
  // object it came from.
  static auto& amb_caverna(VeskMain& r) { return r._amb_caverna; }
  static auto& ambiente_solto(VeskMain& r) { return r._ambiente_solto; }
  static decltype(auto) aplicar_area_segura(VeskMain& r) { return r._aplicar_area_segura(); }
  static decltype(auto) apply_floor_lighting(VeskMain& r, int z) { return r._apply_floor_lighting(z); }
  static auto& area_segura(VeskMain& r) { return r._area_segura; }
  static decltype(auto) args_arquivo(VeskMain& r) { return r._args_arquivo(); }
  static decltype(auto) args_linha(VeskMain& r) { return r._args_linha(); }
  static decltype(auto) atualizar_luz_foco(VeskMain& r, bool diretor) { return r._atualizar_luz_foco(diretor); }
  // Id of the corpse the auto-hunt has chosen, -1 for none. It stays set while a monster on the
  // way is fought, so the same corpse is taken up again afterwards.
  static auto& auto_corpo(VeskMain& r) { return r._auto_corpo; }
  // Ids of corpses that no path reaches. They are passed over until the hunt is switched on again,
  // which empties the set.
  static auto& auto_ignorar(VeskMain& r) { return r._auto_ignorar; }
  // True when loot was taken or a walk to a corpse was set up. False leaves the turn to fighting:
  // the hero is overloaded, no corpse can be reached, or a monster stands on the way.
  static decltype(auto) auto_loot(VeskMain& r) { return r._auto_loot(); }
  static decltype(auto) auto_magia(VeskMain& r) { return r._auto_magia(); }
  // Tests set this high, to 99 for instance, when a tick must not cast a spell that would disturb
  // what they measure.
  static auto& auto_magia_cd(VeskMain& r) { return r._auto_magia_cd; }
  // Maps a monster's index to the seconds it is still ignored for lack of a path. The count starts
  // at 20 and runs down in tick_auto, but a monster next to the hero loses its entry at once.
  static auto& auto_mob_ignorar(VeskMain& r) { return r._auto_mob_ignorar; }
  static auto& autosave_t(VeskMain& r) { return r._autosave_t; }
  static auto& bot_mode(VeskMain& r) { return r._bot_mode; }
  static auto& btn_atalhos(VeskMain& r) { return r._btn_atalhos; }
  static auto& btns_bar(VeskMain& r) { return r._btns_bar; }
  static auto& cam(VeskMain& r) { return r._cam; }
  static decltype(auto) caminho_mundo(VeskMain& r) { return r._caminho_mundo(); }
  static decltype(auto) caminho_outfit(VeskMain& r) { return r._caminho_outfit(); }
  static decltype(auto) cavar(VeskMain& r, const std::string& ferramenta) { return r._cavar(ferramenta); }
  // Both arguments are strings, so a swapped pair would still compile: the nick comes first, the
  // vocation second.
  static decltype(auto) comecar_personagem(VeskMain& r, const std::string& nick, const std::string& voc) {
    return r._comecar_personagem(nick, voc);
  }
  // Steps the zone radius through 8, 15 and 25 and back to 8.
  static decltype(auto) ciclar_raio_idle(VeskMain& r) { return r._ciclar_raio_idle(); }
  static decltype(auto) cycle_stance(VeskMain& r) { return r._cycle_stance(); }
  static decltype(auto) cycle_vocation(VeskMain& r) { return r._cycle_vocation(); }
  static decltype(auto) definir_vocacao(VeskMain& r, const std::string& voc) { return r._definir_vocacao(voc); }
  static auto& diag(VeskMain& r) { return r._diag; }
  static auto& dlg_sair(VeskMain& r) { return r._dlg_sair; }
  static auto& env(VeskMain& r) { return r._env; }
  static auto& exp_caverna(VeskMain& r) { return r._exp_caverna; }
  static auto& exportar_sons(VeskMain& r) { return r._exportar_sons; }
  static auto& foto_path(VeskMain& r) { return r._foto_path; }
  // Takes a point on the screen, not a tile, so a caller first projects the target's world
  // position, as the corpse test does through vista_combate.
  static decltype(auto) handle_right_click(VeskMain& r, eng::Vec2 tela) { return r._handle_right_click(tela); }
  static decltype(auto) heroi_area(VeskMain& r, int dano, Criatura& mob, const std::string& status) {
    return r._heroi_area(dano, mob, status);
  }
  static auto& heroi_fig(VeskMain& r) { return r._heroi_fig; }
  static decltype(auto) heroi_recebe(VeskMain& r, int dano, Criatura& mob) { return r._heroi_recebe(dano, mob); }
  static auto& hud_bar(VeskMain& r) { return r._hud_bar; }
  static auto& hud_hidden(VeskMain& r) { return r._hud_hidden; }
  static auto& lbl_info(VeskMain& r) { return r._lbl_info; }
  static auto& lbl_toast(VeskMain& r) { return r._lbl_toast; }
  static decltype(auto) limpar_pendentes(VeskMain& r) { return r._limpar_pendentes(); }
  static decltype(auto) limpar_save_de_teste(VeskMain& r) { return r._limpar_save_de_teste(); }
  static auto& lojas(VeskMain& r) { return r._lojas; }
  static auto& luz_caverna(VeskMain& r) { return r._luz_caverna; }
  static auto& luz_foco(VeskMain& r) { return r._luz_foco; }
  static auto& luz_lado(VeskMain& r) { return r._luz_lado; }
  static auto& marcador(VeskMain& r) { return r._marcador; }
  static decltype(auto) morrer(VeskMain& r, const std::string& causa) { return r._morrer(causa); }
  static decltype(auto) morte_bicho(VeskMain& r, int idx) { return r._morte_bicho(idx); }
  static auto& morto(VeskMain& r) { return r._morto; }
  static auto& musica_solta(VeskMain& r) { return r._musica_solta; }
  static auto& no_mapa(VeskMain& r) { return r._no_mapa; }
  static decltype(auto) on_fala_chefe(VeskMain& r, const std::string& texto) { return r._on_fala_chefe(texto); }
  static decltype(auto) on_monster_died(VeskMain& r, int idx) { return r._on_monster_died(idx); }
  static decltype(auto) on_pegou(VeskMain& r, int item, int n) { return r._on_pegou(item, n); }
  static decltype(auto) on_player_kill(VeskMain& r, int xp_gain, const std::string& mob_name, eng::Vec3i mob_grid) {
    return r._on_player_kill(xp_gain, mob_name, mob_grid);
  }
  static decltype(auto) on_sem_caminho(VeskMain& r, int idx) { return r._on_sem_caminho(idx); }
  static decltype(auto) on_sem_municao(VeskMain& r) { return r._on_sem_municao(); }
  // One decision of the hunt: it marks a monster as the target, or walks back towards the zone's
  // centre when there is none to fight.
  static decltype(auto) passo_auto(VeskMain& r) { return r._passo_auto(); }
  static auto& pending_alavanca(VeskMain& r) { return r._pending_alavanca; }
  static auto& pending_bau(VeskMain& r) { return r._pending_bau; }
  static auto& pending_corpo(VeskMain& r) { return r._pending_corpo; }
  static auto& pending_npc(VeskMain& r) { return r._pending_npc; }
  static auto& pending_porta(VeskMain& r) { return r._pending_porta; }
  static auto& pending_use_tile(VeskMain& r) { return r._pending_use_tile; }
  static auto& perfil_celular(VeskMain& r) { return r._perfil_celular; }
  static auto& pesca_agua(VeskMain& r) { return r._pesca_agua; }
  static auto& pesca_t(VeskMain& r) { return r._pesca_t; }
  static decltype(auto) pescar(VeskMain& r) { return r._pescar(); }
  static auto& pisou_pendente(VeskMain& r) { return r._pisou_pendente; }
  // Seconds until the hunt may drink again: 2 after a potion, and unchanged when the hero holds
  // none.
  static auto& pocao_cd(VeskMain& r) { return r._pocao_cd; }
  static decltype(auto) porta_clicada(VeskMain& r, eng::Vec2 tela) { return r._porta_clicada(tela); }
  static auto& portal_pendente(VeskMain& r) { return r._portal_pendente; }
  static decltype(auto) posicionar_ouvido(VeskMain& r, eng::Vec3 alvo) { return r._posicionar_ouvido(alvo); }
  static decltype(auto) refresh_hud_text(VeskMain& r) { return r._refresh_hud_text(); }
  static auto& regen_t(VeskMain& r) { return r._regen_t; }
  static decltype(auto) renascer(VeskMain& r) { return r._renascer(); }
  static auto& robo(VeskMain& r) { return r._robo; }
  static auto& rota_final(VeskMain& r) { return r._rota_final; }
  static auto& saindo(VeskMain& r) { return r._saindo; }
  // Forwarding does not carry over a default argument, so the exit code's default has to be
  // written here again.
  static decltype(auto) sair(VeskMain& r, int codigo = 0) { return r._sair(codigo); }
  static auto& save_path(VeskMain& r) { return r._save_path; }
  static auto& sem_hud(VeskMain& r) { return r._sem_hud; }
  static auto& stair_cd(VeskMain& r) { return r._stair_cd; }
  static auto& start_auto(VeskMain& r) { return r._start_auto; }
  static auto& sun(VeskMain& r) { return r._sun; }
  static auto& tela_entrada(VeskMain& r) { return r._tela_entrada; }
  static void mostrar_tela_entrada(VeskMain& r) { r._mostrar_tela_entrada(); }
  static auto& teste_m13(VeskMain& r) { return r._teste_m13; }
  static auto& teste_teclado(VeskMain& r) { return r._teste_teclado; }
  // Advances the hunt's timers by delta seconds and may drink a potion in the same call, so a
  // large delta skips waiting time without running frames.
  static decltype(auto) tick_auto(VeskMain& r, double delta) { return r._tick_auto(delta); }
  // The default duration is read from the game's constant, so tests that leave it out follow any
  // change to it.
  static decltype(auto) toast(VeskMain& r, const std::string& texto, double duracao = VeskMain::TOAST_S) {
    return r._toast(texto, duracao);
  }
  static auto& toast_inicial(VeskMain& r) { return r._toast_inicial; }
  static decltype(auto) toggle_admin(VeskMain& r) { return r._toggle_admin(); }
  static decltype(auto) toggle_auto_hunt(VeskMain& r) { return r._toggle_auto_hunt(); }
  static decltype(auto) toggle_hud_hide(VeskMain& r) { return r._toggle_hud_hide(); }
  static decltype(auto) toggle_view(VeskMain& r) { return r._toggle_view(); }
  static auto& torch(VeskMain& r) { return r._torch; }
  static auto& troca_pendente(VeskMain& r) { return r._troca_pendente; }
  // The result tells whether the step was made. A blocked direction gives false, which lets a test
  // try the next one.
  static decltype(auto) try_step_player(VeskMain& r, int dx, int dy) { return r._try_step_player(dx, dy); }
  static auto& tw_luz(VeskMain& r) { return r._tw_luz; }
  static auto& ui(VeskMain& r) { return r._ui; }
  // Hands the event straight to the root's handler and skips the scene tree's routing. A test of
  // the routing itself sends the event through the tree's dispatch_input instead.
  static decltype(auto) unhandled_input(VeskMain& r, const eng::InputEvent& e) { return r._unhandled_input(e); }
  static auto& vel_vis(VeskMain& r) { return r._vel_vis; }
  static auto& veu_layer(VeskMain& r) { return r._veu_layer; }
  // May be unset, so tests check it before they project through it.
  static auto& vista_combate(VeskMain& r) { return r._vista_combate; }
  static auto& voc_idx(VeskMain& r) { return r._voc_idx; }
  static decltype(auto) vocacao_escolhida(VeskMain& r, const std::string& voc) { return r._vocacao_escolhida(voc); }
  // The tiles still to walk, with the destination at the back. They are x and y pairs without a
  // floor, and an empty path means no walk is under way.
  static auto& walk_path(VeskMain& r) { return r._walk_path; }
  static auto& world_root(VeskMain& r) { return r._world_root; }

  // BattleList
  static auto& linhas(BattleList& o) { return o._linhas; }

  // CameraVesk
  static auto& dshake_amp(CameraVesk& c) { return c._dshake_amp; }
  static auto& dshake_t(CameraVesk& c) { return c._dshake_t; }

  // ConsoleAbas
  static auto& linhas(ConsoleAbas& o) { return o._linhas; }

  // EditorAdmin
  static auto& cursor(EditorAdmin& o) { return o._cursor; }
  static auto& lbl_tile(EditorAdmin& o) { return o._lbl_tile; }
  static auto& painel(EditorAdmin& o) { return o._painel; }

  // HudClassico
  static auto& engolir_soltar(HudClassico& h) { return h._engolir_soltar; }
  static auto& janela_outfit(HudClassico& h) { return h._janela_outfit; }
  // Runs one update by hand with a delta the test picks, without waiting for the frame loop.
  static decltype(auto) process(HudClassico& h, double delta) { return h._process(delta); }
  static auto& seguir_t(HudClassico& h) { return h._seguir_t; }
  static auto& trade_pendente(HudClassico& h) { return h._trade_pendente; }

  // HudJogador
  static auto& barra_hp(HudJogador& o) { return o._barra_hp; }
  static auto& lbl_diario(HudJogador& o) { return o._lbl_diario; }
  static auto& lbl_hp(HudJogador& o) { return o._lbl_hp; }
  static auto& painel_diario(HudJogador& o) { return o._painel_diario; }
  static auto& painel_skills(HudJogador& o) { return o._painel_skills; }
  static auto& painel_vida(HudJogador& o) { return o._painel_vida; }
  // The name differs from the member's here: this returns _morte.
  static auto& tela_morte(HudJogador& o) { return o._morte; }

  // JanelaLeitura
  static auto& btn_fechar(JanelaLeitura& o) { return o._btn_fechar; }
  static auto& texto(JanelaLeitura& o) { return o._texto; }
  static auto& titulo(JanelaLeitura& o) { return o._titulo; }

  // Minimapa
  static auto& img(Minimapa& o) { return o._img; }
  static decltype(auto) process(Minimapa& o, double delta) { return o._process(delta); }

  // PainelInventario
  static auto& bolsa(PainelInventario& o) { return o._bolsa; }
  static auto& doll(PainelInventario& o) { return o._doll; }
  static auto& janela_sub(PainelInventario& o) { return o._janela_sub; }

  // JanelaNpc
  static auto& campo(JanelaNpc& j) { return j._campo; }

  // AlvoCombate
  static auto& painel_alvo(AlvoCombate& a) { return a._painel; }

  // Combat: the effects root, a creature's blow, the corpse table and the spell cooldowns.
  static auto& fx_root(CombateFx& fx) { return fx._fx_root; }
  // Makes the creature at this index strike right away, without waiting for its turn in the
  // update.
  static void golpear(BotsVida& b, int idx) { b._golpear(idx); }
  static void arrumar_rotulos(BotsVida& b) { b._arrumar_rotulos(); }
  // The table of corpses by id. Walking through it finds a corpse by its contents when its id is
  // not known, as after a load.
  static auto& corpos(CorposLoot& c) { return c._corpos; }
  // Cooldowns of the spells; clearing the table makes them ready again. The shared wait in gcd is
  // separate and has to be reset as well.
  static auto& cd(Magias& m) { return m._cd; }
  static auto& gcd(Magias& m) { return m._gcd; }

  // Figures: the speech label and the floating texts.
  static auto& say_lbl(BonecoVesk& b) { return b._say_lbl; }
  // Returned by value from a const figure, so a test can read it but not set it.
  static float fala_alfa(const BonecoVesk& b) { return b._fala_alfa; }
  // Takes no object because the member is static: the floating texts are shared by all figures,
  // and one test's leftovers can show up in another's count.
  static auto& flutuantes() { return BonecoVesk::_flutuantes; }

  // Rigs: what each character drew at its build.
  static auto& fase(RigPersonagem& r) { return r._fase; }
  static auto& farejar_em(RigPersonagem& r) { return r._farejar_em; }

  // The map's item and creature tables and loaded tiles; a fish's leap.
  static auto& item_defs(MapaVesk& m) { return m._item_defs; }
  static auto& creature_defs(MapaVesk& m) { return m._creature_defs; }
  // Const on both sides: tests look tiles up here but cannot change the loaded map through it.
  static const auto& tile_lookup(const MapaVesk& m) { return m._tile_lookup; }
  static void saltar_peixe(VidaAmbiente& v, eng::Vec3i g) { v._saltar_peixe(g); }
};
