/*
 * Runs the frame and the events that end a life or a session. Each frame goes in order through
 * condition damage and timers, the hero's step, the world and the bots, then camera and listener,
 * so the later parts use positions of the same frame. Death and rebirth turn on _morto, which
 * stops timers and steps in between. Leaving has two stages: _sair silences the sounds and notes
 * the time, and _process calls ao_sair once SAIDA_MS have passed.
 */
#include <algorithm>

#include "engine/audio/audio_listener_3d.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_player_3d.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "src/audio/sfx.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/quests/mundo_interativo.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

void VeskMain::_process(double delta) {
  const uint64_t inicio = eng::ticks_usec();
  _process_main(delta);
  // Slot 0 sums the whole frame; slot 1 sums the bots' part, which is already contained in slot 0.
  perf_us[0] += int64_t(eng::ticks_usec() - inicio);
  // Measured by the engine's clock and not by delta, then reset to -1 so that ao_sair is called
  // once.
  if (_saida_inicio_ms >= 0.0 && double(eng::ticks_msec()) - _saida_inicio_ms >= SAIDA_MS) {
    _saida_inicio_ms = -1.0;
    // The map copy goes last: until the process quits, a phase may still save into it.
    if (_bot_mode) _apagar_mapa_de_teste();
    ao_sair(_saida_codigo);
  }
}

void VeskMain::_process_main(double delta) {
  if (_toast_t > 0.0) {
    _toast_t -= delta;
    if (_toast_t <= 0.0 && _lbl_toast) _lbl_toast->hide();
  }
  _stair_cd = std::max(0.0, _stair_cd - delta);
  // State goes before movement, so a hero killed by a condition takes no step in this frame.
  _tick_estado(delta);
  _passo_heroi(delta);
  if (mundo) mundo->tick(delta);
  const eng::Vec3i foco = _foco_grid();
  if (vizinhos.bots_tick) {
    const uint64_t t0 = eng::ticks_usec();
    vizinhos.bots_tick(delta, foco);
    perf_us[1] += int64_t(eng::ticks_usec() - t0);
  }
  _sincronizar_andar_diretor();
  // The director's camera looks at the followed simulated player, and the listener with it.
  const eng::Vec3 alvo = _seguido() >= 0          ? bots->get_director_target_pos(cam_ctrl->director_index)
                         : player_node ? player_node->global_position()
                                       : eng::Vec3(0.0f);
  if (cam_ctrl) cam_ctrl->yaw += _opcoes.orbita * float(delta);
  if (vizinhos.update_cam) {
    const int n = vizinhos.n_bots ? vizinhos.n_bots() : 0;
    vizinhos.update_cam(delta, alvo, player_node ? player_node->rotation().y : 0.0f, n);
  }
  _posicionar_ouvido(alvo);
  if (_bot_mode && _robo) _robo->passo(delta);
  _passo_aquecer();
  _passo_desempenho(delta);
  _passo_foto();
}

void VeskMain::_tick_estado(double delta) {
  if (_morto || !estado) return;
  // True means he has just died, so regeneration, autosave and the other timers are skipped.
  if (_dano_condicoes(delta)) return;
  _tick_auto(delta);
  _tick_pesca(delta);
  _regen_t += delta;
  if (_regen_t >= REGEN_S) {
    _regen_t = 0.0;
    _regenerar();
  }
  const bool sobrecarga = estado->sobrecarregado();
  if (sobrecarga != _sobrecarga_antes) {
    _sobrecarga_antes = sobrecarga;
    _toast(sobrecarga ? "Voce esta carregando peso demais: anda devagar e nao pega loot."
                      : "Peso normal de novo.");
    _refresh_hud_text();
  }
  _tick_area_segura(delta);
  _autosave_t += delta;
  if (_autosave_t >= AUTOSAVE_S) {
    _autosave_t = 0.0;
    if (!_saindo) salvar();
  }
}

eng::Color VeskMain::cor_dano(const std::string& condicao) {
  if (condicao == "poison") return {0.45f, 1.0f, 0.3f};
  if (condicao == "energy") return {0.55f, 0.7f, 1.0f};
  return {1.0f, 0.55f, 0.15f};
}

std::string VeskMain::causa_condicao(const std::string& condicao) {
  if (condicao == "poison") return "veneno";
  if (condicao == "energy") return "energia";
  return "fogo";
}

bool VeskMain::_dano_condicoes(double delta) {
  for (const auto& [nome, dano] : estado->tick_status(delta)) {
    player_node->spawn_floating_text(eng::format("-%d", dano), cor_dano(nome));
    if (nome == "poison" && fx) fx->nuvem_veneno(_heroi_fig.get());
    // A true result means death. The loop ends there, because _morrer clears the status list and
    // later entries would hit a dead hero.
    if (estado->receber_dano(dano)) {
      _morrer(causa_condicao(nome));
      return true;
    }
  }
  return false;
}

void VeskMain::_tick_auto(double delta) {
  _pocao_cd = std::max(0.0, _pocao_cd - delta);
  if (vizinhos.auto_pocao) vizinhos.auto_pocao();
  _auto_magia_cd = std::max(0.0, _auto_magia_cd - delta);
  for (auto it = _auto_mob_ignorar.begin(); it != _auto_mob_ignorar.end();) {
    it->second -= delta;
    it = it->second <= 0.0 ? _auto_mob_ignorar.erase(it) : std::next(it);
  }
  if (auto_hunt && _auto_magia_cd <= 0.0 && vizinhos.auto_magia) vizinhos.auto_magia();
}

void VeskMain::_regenerar() {
  EstadoJogador& e = *estado;
  if (e.hp >= e.max_hp && e.mana >= e.max_mana) return;
  // Whole-number division: level 10 gives 1 + 2 = 3 hp and 2 + 3 = 5 mana per tick, each capped at
  // its maximum.
  e.hp = std::min(e.max_hp, e.hp + 1 + e.level / 4);
  e.mana = std::min(e.max_mana, e.mana + 2 + e.level / 3);
  e.mudou.emit();
}

void VeskMain::_morrer(const std::string& causa) {
  if (_morto || !estado) return;
  _morto = true;
  auto_hunt = false;
  if (vizinhos.alvo_limpar) vizinhos.alvo_limpar();
  _walk_path.clear();
  EstadoJogador& e = *estado;
  ++e.mortes;
  // The loss applies to progress within the current level, so the level is kept. With base 1000,
  // xp 1500 and a loss of 0.1, the result is 1000 + 500 * 0.9 = 1450. The max stops xp below the
  // base from giving a negative remainder.
  const int64_t base = EstadoJogador::xp_para_level(e.level);
  e.xp = base + int64_t(double(std::max<int64_t>(0, e.xp - base)) * (1.0 - Classes::PERDA_MORTE));
  Classes::firmeza = 0;
  e.status.clear();
  _morte_animada = player_node->animar_morte();
  // If no death animation starts, the body is hidden instead.
  player_node->set_visible(_morte_animada);
  if (sfx) sfx->play("die", 1.0f, -2.0f);
  eng::print_line("HEROI_MORREU causa=" + causa);
  if (vizinhos.mostrar_morte) vizinhos.mostrar_morte();
  if (!_saindo) salvar();
}

void VeskMain::_renascer() {
  if (!_morto) return;
  _morto = false;
  if (vizinhos.esconder_morte) vizinhos.esconder_morte();
  estado->hp = estado->max_hp;
  estado->mana = estado->max_mana;
  estado->mudou.emit();
  _morte_animada = false;
  player_node->reviver();
  player_node->show();
  player_node->set_level(estado->level);
  teleport_player(mapa->spawn_temple);
  if (cam_ctrl) cam_ctrl->cortar();
  _toast("Voce renasceu no templo.");
  salvar();
}

void VeskMain::_posicionar_ouvido(eng::Vec3 alvo) {
  if (!ouvido || !_cam) return;
  const eng::Transform3D cam = _cam->global_transform();
  // The ear sits on the line from the head, 1.4 above the target, to the camera, at most
  // OUVIDO_DIST out: 10 away with a limit of 3 puts it 3 from the head. It takes the camera's
  // basis, so left and right match the picture. Under 0.01 there is no usable direction and the
  // head is used.
  const eng::Vec3 cabeca = alvo + eng::Vec3(0.0f, 1.4f, 0.0f);
  const eng::Vec3 para_cam = cam.origin - cabeca;
  const float d = glm::length(para_cam);
  const eng::Vec3 pos = d < 0.01f ? cabeca : cabeca + para_cam / d * std::min(d, OUVIDO_DIST);
  ouvido->set_global_transform(eng::Transform3D(cam.basis, pos));
}

void VeskMain::_notification(eng::Notification what) {
  switch (what) {
    case eng::Notification::CloseRequest:
      _sair(0);
      break;
    case eng::Notification::ApplicationPaused:
    case eng::Notification::FocusLost:
      // A paused app may be ended without further notice, so progress is saved now. Bot runs skip
      // this unless _teste_m13 is set.
      if (estado && !_saindo && (!_bot_mode || _teste_m13)) salvar();
      break;
    case eng::Notification::BackRequest: {
      const bool salvo = estado && salvar();
      _perguntar_sair(salvo);
      break;
    }
    default:
      break;
  }
}

void VeskMain::_perguntar_sair(bool salvo) {
  // Built on first use and kept, so confirmed is connected once.
  if (!_dlg_sair) {
    _dlg_sair = make_child<eng::ConfirmationDialog>("DialogoSair");
    _dlg_sair->set_title("Sair do jogo?");
    _dlg_sair->ok_button()->set_text("Sair");
    _dlg_sair->cancel_button()->set_text("Continuar");
    _dlg_sair->confirmed.connect(this, [this] { _sair(0); });
  }
  // The player is told the game was saved only when it was.
  _dlg_sair->set_text(salvo ? "Seu progresso ja foi salvo. Sair do jogo?"
                            : "Nao foi possivel salvar o progresso. Sair do jogo?");
  _dlg_sair->popup_centered();
}

void VeskMain::_sair(int codigo) {
  if (_saindo) return;
  _saindo = true;
  if (!_bot_mode || _teste_m13) salvar();
  // In this mode the method saves and then lets the game run on.
  if (_teste_m13) {
    _saindo = false;
    return;
  }
  if (_bot_mode) _limpar_save_de_teste();
  if (tree()) tree()->kill_all_tweens();
  _soltar_sons();
  _saida_codigo = codigo;
  _saida_inicio_ms = double(eng::ticks_msec());
}

void VeskMain::_soltar_sons() {
  if (!tree()) return;
  tree()->kill_all_tweens();
  tree()->for_each_node([](eng::Node* n) {
    // The two player kinds are tried in turn and handled through their shared AudioVoice base.
    // Clearing the stream drops the voice's hold on it.
    eng::AudioVoice* voz = dynamic_cast<eng::AudioStreamPlayer*>(n);
    if (!voz) voz = dynamic_cast<eng::AudioStreamPlayer3D*>(n);
    if (!voz) return;
    voz->stop();
    voz->set_stream(nullptr);
  });
}

// Covers a removal from the tree that did not go through _sair.
void VeskMain::_exit_tree() { _soltar_sons(); }
