/*
 * Gives tests a way into the private parts of the game's classes through static functions that
 * take the object as their first argument. Functions for fields return a reference into the live
 * object, so a test can read a value after some frames or overwrite it before the next ones.
 * Functions for methods pass their arguments on and hand back the result. The struct holds no
 * state of its own beyond one copied constant, so what a test sees depends on how far the bot or
 * game has already run.
 */
#pragma once
// What the verifier's phase tests read, set and call inside the game's classes; each of those
// classes names this struct its friend.
#include <memory>

#include "src/audio/musica.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/vesk_main.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/minimapa.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

// The two return forms can't be swapped. For a field, auto& yields the member itself, while
// decltype(auto) on the same expression would yield its declared type, which for an ordinary
// member is a copy, and writes would be lost. For a call, decltype(auto) keeps the exact return
// type, void included, where auto& would not compile for void or for a result returned by value.
// These bodies are not templates, so renaming a member in a game class stops the build of whatever
// includes this header.
struct AcessoTeste {
  // VeskMain
  static auto& auto_magia_cd(VeskMain& r) { return r._auto_magia_cd; }
  static auto& auto_mob_ignorar(VeskMain& r) { return r._auto_mob_ignorar; }
  static auto& btn_atalhos(VeskMain& r) { return r._btn_atalhos; }
  static auto& cam(VeskMain& r) { return r._cam; }
  static auto& cenario(VeskMain& r) { return r._cenario; }
  // Assigning through this reference changes the flag alone and runs no method of VeskMain. A
  // director test uses that to start phase 82 with the clean plate already on.
  static auto& clean_plate(VeskMain& r) { return r._clean_plate; }
  static auto& dlg_sair(VeskMain& r) { return r._dlg_sair; }
  static auto& env(VeskMain& r) { return r._env; }
  // The combat figure of the hero, which the audio tests pass to damage_mob so that the blow
  // counts as his.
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
  // Runs the game's own switch, with its side effects, unlike a write to the auto_hunt flag.
  // Calling it before the bot's phase does reverses what the phase's own switch will do.
  static decltype(auto) toggle_auto_hunt(VeskMain& r) { return r._toggle_auto_hunt(); }
  static decltype(auto) toggle_director(VeskMain& r) { return r._toggle_director(); }
  static decltype(auto) toggle_hud_hide(VeskMain& r) { return r._toggle_hud_hide(); }
  static auto& torch(VeskMain& r) { return r._torch; }
  static auto& voc_idx(VeskMain& r) { return r._voc_idx; }
  static auto& walk_path(VeskMain& r) { return r._walk_path; }

  // BotTeste
  static constexpr auto Q_PILHA = BotTeste::Q_PILHA;
  static auto& a_g0(BotTeste& b) { return b._a_g0; }
  static auto& a_mob(BotTeste& b) { return b._a_mob; }
  static auto& a_nome_orig(BotTeste& b) { return b._a_nome_orig; }
  static auto& a_tipo_orig(BotTeste& b) { return b._a_tipo_orig; }
  // Goes to a static function of BotTeste, so no bot is needed: the result rests on the camera and
  // label passed in.
  static decltype(auto) altura_rotulo_px(const eng::Camera3D& cam, const eng::Label3D& rotulo) {
    return BotTeste::_altura_rotulo_px(cam, rotulo);
  }
  // Index into bots->world_mobs. Tests cast it to size_t, which turns a negative value into a huge
  // index, so check that the phase choosing the animal has ended before using it.
  static auto& alvo_idx(BotTeste& b) { return b._alvo_idx; }
  static auto& b_etapa(BotTeste& b) { return b._b_etapa; }
  // The two overloads are told apart by argument: a pointer to a figure picks this one, a creature
  // by reference picks the next.
  static decltype(auto) boneco_de(const FiguraCombate* f) { return BotTeste::_boneco_de(f); }
  static decltype(auto) boneco_de(const Criatura& c) { return BotTeste::_boneco_de(c); }
  static auto& c13_etapa(BotTeste& b) { return b._c13_etapa; }
  // Returns a copy of the inner counter as an int, so assigning to the result can't change the
  // bot. The same holds for m5_q, while m9_q and rg_q give the whole member by reference.
  static int c13_q(BotTeste& b) { return b._c13_q.q; }
  static auto& c_arvore(BotTeste& b) { return b._c_arvore; }
  static auto& c_etapa(BotTeste& b) { return b._c_etapa; }
  static auto& corpo_id(BotTeste& b) { return b._corpo_id; }
  static decltype(auto) dg_alvo(BotTeste& b) { return b._dg_alvo(); }
  static auto& dist_ini(BotTeste& b) { return b._dist_ini; }
  static auto& e_etapa(BotTeste& b) { return b._e_etapa; }
  static decltype(auto) encerrar(BotTeste& b) { return b._encerrar(); }
  static auto& estacionados(BotTeste& b) { return b._estacionados; }
  // Works on the given bot, since the method is not static; soltar_monstros must therefore be
  // called with the same bot if it is to act on the same records.
  static decltype(auto) estacionar_monstros(BotTeste& b, eng::Vec3i de, int raio) {
    return b._estacionar_monstros(de, raio);
  }
  static decltype(auto) estado_bots_npc(BotTeste& b, BotsVida& bv, int npc_idx) {
    return b._estado_bots_npc(bv, npc_idx);
  }
  static auto& falhou(BotTeste& b) { return b._falhou; }
  // The phase number is the tests' main proof of progress: after phase 60 passes it reads 61, and
  // after 61 it reads 70. Numbers are not consecutive, so compare with the expected successor
  // rather than with fase + 1.
  static auto& fase(BotTeste& b) { return b._fase; }
  static auto& fase_unica(BotTeste& b) { return b._fase_unica; }
  static auto& g_etapa(BotTeste& b) { return b._g_etapa; }
  static auto& g_info(BotTeste& b) { return b._g_info; }
  static decltype(auto) giro_seco(eng::Vec2 antes, eng::Vec2 agora) { return BotTeste::giro_seco(antes, agora); }
  static auto& h5_etapa(BotTeste& b) { return b._h5_etapa; }
  static auto& h_lootes(BotTeste& b) { return b._h_lootes; }
  static auto& h_ouro(BotTeste& b) { return b._h_ouro; }
  // The HP the bot noted before the auto-potion. A test puts it beside the current HP to rebuild
  // the bot's success line word for word, so it must be read before another run replaces it.
  static auto& hp_antes_ia(BotTeste& b) { return b._hp_antes_ia; }
  static auto& ia_antes(BotTeste& b) { return b._ia_antes; }
  static auto& imp_antes(BotTeste& b) { return b._imp_antes; }
  static auto& l_antes(BotTeste& b) { return b._l_antes; }
  static auto& jogadores_estacionados(BotTeste& b) { return b._jogadores_estacionados; }
  static auto& l_etapa(BotTeste& b) { return b._l_etapa; }
  static auto& m17_etapa(BotTeste& b) { return b._m17_etapa; }
  static auto& m5_etapa(BotTeste& b) { return b._m5_etapa; }
  static int m5_q(BotTeste& b) { return b._m5_q.q; }
  static decltype(auto) m7_achar_trecho(BotTeste& b, MapaVesk& mapa) { return b._m7_achar_trecho(mapa); }
  static auto& m7_ini(BotTeste& b) { return b._m7_ini; }
  static auto& m9_q(BotTeste& b) { return b._m9_q; }
  static auto& m_metros(BotTeste& b) { return b._m_metros; }
  static auto& m_paradas(BotTeste& b) { return b._m_paradas; }
  static auto& m_quinas(BotTeste& b) { return b._m_quinas; }
  static auto& m_tiles(BotTeste& b) { return b._m_tiles; }
  // The list is taken by value, so the caller's vector keeps its order and contents whatever the
  // bot's function does with its argument.
  static decltype(auto) maior_intervalo(std::vector<double> eventos, double fim) {
    return BotTeste::maior_intervalo(eventos, fim);
  }
  static decltype(auto) malha_tem_cor(const eng::MeshInstance3D* no, const eng::Color& cor) {
    return BotTeste::_malha_tem_cor(no, cor);
  }
  // The vector is passed on as a non-const reference, so what the bot's function writes lands in
  // the caller's list. Its entries are plain pointers that own nothing and dangle once the nodes
  // are freed.
  static decltype(auto) malhas_desenhadas(const eng::Node* no, std::vector<const eng::MeshInstance3D*>& saida) {
    return BotTeste::_malhas_desenhadas(no, saida);
  }
  static decltype(auto) mescla_de(const eng::Node* pivo) { return BotTeste::_mescla_de(pivo); }
  static auto& morto_idx(BotTeste& b) { return b._morto_idx; }
  static auto& n_etapa(BotTeste& b) { return b._n_etapa; }
  static auto& n_px_longe(BotTeste& b) { return b._n_px_longe; }
  static auto& n_px_perto(BotTeste& b) { return b._n_px_perto; }
  static decltype(auto) ok(BotTeste& b, bool cond, const std::string& msg) { return b._ok(cond, msg); }
  static auto& proj_antes(BotTeste& b) { return b._proj_antes; }
  static decltype(auto) proxima_depois(BotTeste& b, int fase) { return b._proxima_depois(fase); }
  static auto& q_etapa(BotTeste& b) { return b._q_etapa; }
  // The starting value for the bird check: raiz->vida->revoadas has to exceed it. Comparing with
  // zero instead would also count birds that flew before the phase.
  static auto& revoadas_antes(BotTeste& b) { return b._revoadas_antes; }
  static decltype(auto) rg_bonecos(BotTeste& b) { return b._rg_bonecos(); }
  static auto& rg_etapa(BotTeste& b) { return b._rg_etapa; }
  static decltype(auto) rg_figura(BotTeste& b, const std::map<int, int>& por_tipo, int tipo) {
    return b._rg_figura(por_tipo, tipo);
  }
  static auto& rg_info(BotTeste& b) { return b._rg_info; }
  static auto& rg_q(BotTeste& b) { return b._rg_q; }
  static auto& rgq(BotTeste& b) { return b._rgq; }
  static auto& ritmo_s(BotTeste& b) { return b._ritmo_s; }
  static auto& rota_dest(BotTeste& b) { return b._rota_dest; }
  static decltype(auto) salvar_prova_m10_15(BotTeste& b, const std::string& nome) {
    return b._salvar_prova_m10_15(nome);
  }
  // Moves a running bot to another phase without rebuilding the world. The audio tests go from 7
  // to 70 this way, which keeps the sounds already counted.
  static decltype(auto) seguir(BotTeste& b, int proxima) { return b._seguir(proxima); }
  static auto& snap_original(BotTeste& b) { return b._snap_original; }
  static decltype(auto) soltar_monstros(BotTeste& b) { return b._soltar_monstros(); }
  static decltype(auto) sufixo_perfil(BotTeste& b) { return b._sufixo_perfil(); }
  static auto& timer(BotTeste& b) { return b._timer; }
  static auto& v_aceitos(BotTeste& b) { return b._v_aceitos; }
  // The const parameter makes auto& deduce a const reference, so this field and v_npc can be read
  // here but not changed.
  static auto& v_bots(const BotTeste& b) { return b._v_bots; }
  static auto& v_etapa(BotTeste& b) { return b._v_etapa; }
  static auto& v_max_fila(BotTeste& b) { return b._v_max_fila; }
  static auto& v_max_roda(BotTeste& b) { return b._v_max_roda; }
  static auto& v_min_sep(BotTeste& b) { return b._v_min_sep; }
  static auto& v_npc(const BotTeste& b) { return b._v_npc; }
  static auto& v_trocas0(BotTeste& b) { return b._v_trocas0; }
  static auto& v_fila_trocou(BotTeste& b) { return b._v_fila_trocou; }
  // Kept non-const so that tests can look states up with [], as in viu_fases(bot)["chao"].
  static auto& viu_fases(BotTeste& b) { return b._viu_fases; }
  static auto& viu_freeze(BotTeste& b) { return b._viu_freeze; }
  static auto& viu_kb(BotTeste& b) { return b._viu_kb; }
  static auto& viu_olhar(BotTeste& b) { return b._viu_olhar; }
  static auto& viu_shake(BotTeste& b) { return b._viu_shake; }

  // HudJogador
  static auto& icones(HudJogador& o) { return o._icones; }
  static auto& painel_skills(HudJogador& o) { return o._painel_skills; }

  // Minimapa
  static auto& explorado(Minimapa& o) { return o._explorado; }
  static auto& ultimo(Minimapa& o) { return o._ultimo; }

  // Combat: the occupancy cache flag and the corpse table.
  static auto& ocup_valido(BotsVida& b) { return b._ocup_valido; }
  static auto& corpos(CorposLoot& c) { return c._corpos; }

  // Figures: the blink eyes, the HP bar fill, the body freeze and the rig's idle sniff clock.
  static auto& olhos_pisca(BonecoVesk& b) { return b._olhos_pisca; }
  static auto& hp_bar_fill(BonecoVesk& b) { return b._hp_bar_fill; }
  static auto& freeze_corpo_t(BonecoVesk& b) { return b._freeze_corpo_t; }
  static auto& farejar_em(RigPersonagem& r) { return r._farejar_em; }

  // The music, changed (with the world's tables below) so that a check meets its fault.
  static auto& ativo(Musica& mu) { return mu._ativo; }

  // The map's tables, chunk index, chunk nodes and edit marks.
  static auto& chunk_index(MapaVesk& m) { return m._chunk_index; }
  // Refers to the map's own container, so it shows later changes too. Copy it first to compare the
  // nodes before and after an edit.
  static auto& chunk_nodes(MapaVesk& m) { return m._chunk_nodes; }
  static auto& creature_defs(MapaVesk& m) { return m._creature_defs; }
  static auto& dirty_chunks(MapaVesk& m) { return m._dirty_chunks; }
  static auto& ground_defs(MapaVesk& m) { return m._ground_defs; }
  static auto& item_defs(MapaVesk& m) { return m._item_defs; }
  static auto& scenery_defs(MapaVesk& m) { return m._scenery_defs; }

  // The drawing side's ground textures and mesh cache.
  static auto& chao_texturas(DesenhoVesk& d) { return d._chao_texturas; }
  static auto& mesh_cache(DesenhoVesk& d) { return d._mesh_cache; }

  // The see-through roof material.
  static std::shared_ptr<eng::StandardMaterial3D> mat_roof_fade(CasasVila& c) {
    // Calls a method, not a field, and the returned pointer shares ownership: the material stays
    // alive while a test holds it, even if the houses object goes first.
    return c._mat_roof_fade();
  }
};
