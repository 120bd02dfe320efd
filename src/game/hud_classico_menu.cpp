// The classic HUD's input filter: the context menu (held right button or Ctrl with it), the look
// on Shift with the left button, Esc, the actions for what lies under the pointer, the walk to
// an NPC, the follow and the battle list's choices.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/render/camera3d.h"
#include "engine/scene/input_event.h"
#include "engine/ui/popup_menu.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/game/camera_vesk.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/editor_admin.h"
#include "src/hud/escala_ui.h"
#include "src/hud/janela_npc.h"
#include "src/quests/mundo_interativo.h"
#include "src/world/mapa_vesk.h"

using eng::InputEvent;
using eng::MouseButton;

// The menu's item ids are the action numbers themselves. A choice runs against the target and
// position saved when the menu opened, not against what the pointer covers when the item is
// pressed. The battle list must already exist, as its signal is connected here.
void HudClassico::_montar_menu() {
  menu = make_child<eng::PopupMenu>("MenuContexto");
  menu->set_font_size(EscalaUi::fonte(13));
  // On the phone each item must reach the touch minimum: the gap makes up what the font's real
  // line height lacks (1.4 times the size undershoots this engine's fonts).
  if (EscalaUi::ativo()) {
    const float linha = menu->get_theme_font().height(EscalaUi::fonte(13));
    const float falta = std::ceil(float(EscalaUi::min_toque()) - linha);
    menu->add_theme_constant_override("v_separation", std::max(4.0f, falta));
  }
  menu->id_pressed.connect(this, [this](int id) { executar(id, _menu_alvo, _menu_pos); });
  battle->escolheu.connect(this, [this](const std::string& tipo, int idx) { _escolheu_na_lista(tipo, idx); });
}

// True while the admin editor is active, the camera is in director mode or the hero is dead. Mouse
// buttons and battle list choices are then ignored; Esc is handled before this test.
bool HudClassico::_bloqueado() const {
  return (m->admin && m->admin->active) || (m->cam_ctrl && m->cam_ctrl->director_mode) || _heroi->heroi_morto();
}

// Returns true when the event is used up and must go no further. A right press starts a timer in
// _dir_t, movement cancels it, _tick_segurar opens the menu when it runs out, and the release is
// then swallowed so that it does not also count as a click.
bool HudClassico::entrada(const InputEvent& ev) {
  if (ev.type == InputEvent::Type::Key) {
    if (ev.pressed && !ev.echo && ev.keycode == eng::Key::Escape) {
      parar_seguir(false);
      _janela_outfit->hide();
      if (m->mundo) m->mundo->fechar_leitura();
    }
    return false;  // the root's key table sees Esc too
  }
  if (ev.type == InputEvent::Type::MouseMotion) {
    // A negative _dir_t means no hold is being timed. Once the pointer strays more than PARADO_PX
    // from the press, the gesture is a camera drag and cannot become a menu.
    if (_dir_t >= 0.0 && glm::distance(ev.position, _dir_pos) > PARADO_PX) _dir_t = -1.0;
    return false;
  }
  if (ev.type != InputEvent::Type::MouseButton) return false;
  if (_bloqueado()) {
    _dir_t = -1.0;
    return false;
  }
  if (ev.button == MouseButton::Left && ev.pressed) {
    if (ev.shift) {
      look_em(ev.position);
      return true;
    }
    // A plain left click ends the follow silently and still passes on to whoever handles it next.
    parar_seguir(false);
    return false;
  }
  if (ev.button != MouseButton::Right) return false;
  if (ev.pressed) {
    if (ev.ctrl) {
      // The menu opens on the press, so the release that follows must be marked for swallowing as
      // well.
      _engolir_soltar = true;
      abrir_menu(ev.position);
      return true;
    }
    _dir_t = 0.0;
    _dir_pos = ev.position;
    return false;  // the camera starts its drag
  }
  _dir_t = -1.0;
  if (!_engolir_soltar) return false;
  _engolir_soltar = false;
  if (m->cam_ctrl) m->cam_ctrl->handle_input(ev);  // its drag must end
  return true;  // no quick-click use after a menu
}

// Advances the hold that entrada started, using the polled button state, so a release that entrada
// did not see also ends it.
void HudClassico::_tick_segurar(double delta) {
  const bool direito = eng::Input::get().is_mouse_button_pressed(MouseButton::Right);
  if (_dir_t >= 0.0) {
    if (!direito) {
      _dir_t = -1.0;
    } else {
      _dir_t += delta;
      if (_dir_t >= SEGURAR_S) {
        // The timer is disarmed before the menu opens, so one hold opens it only once.
        _dir_t = -1.0;
        _engolir_soltar = true;
        abrir_menu(_dir_pos);
      }
    }
  }
  // A release that arrives while _bloqueado() holds leaves entrada before the flag is cleared.
  // Without this the next ordinary right click would lose its release.
  if (_engolir_soltar && !direito) _engolir_soltar = false;
}

// Picks the figure whose projected point is closest to the pointer and strictly nearer than
// PLAYER_PX; on a tie the earlier one stays. Returns an index into bot_players, or -1.
int HudClassico::_player_na_tela(eng::Vec2 pos) const {
  if (!m->bots) return -1;
  int melhor = -1;
  float melhor_d = PLAYER_PX;
  for (size_t i = 0; i < m->bots->bot_players.size(); ++i) {
    const auto& fig = m->bots->bot_players[i].node;
    if (!fig || !fig->existe() || !fig->visivel_na_arvore()) continue;
    // Measured 0.9 units above the figure's position rather than at its base. A point with no
    // place on the screen is skipped.
    const auto na_tela = _heroi->ponto_na_tela(fig->posicao() + eng::Vec3(0.0f, 0.9f, 0.0f));
    if (!na_tela) continue;
    const float d = glm::distance(*na_tela, pos);
    if (d < melhor_d) {
      melhor_d = d;
      melhor = int(i);
    }
  }
  return melhor;
}

// The order is the priority where things overlap: creature, NPC, simulated player, corpse,
// readable object, bare ground. The index means something different for each type: a place in
// world_mobs or bot_players, or a corpse id.
HudClassico::Alvo HudClassico::alvo_na_tela(eng::Vec2 pos) {
  if (m->alvo)
    if (const int i = m->alvo->escolher_na_tela(pos); i >= 0) return {"mob", i};
  if (const int i = _heroi->npc_na_tela(pos); i >= 0) return {"npc", i};
  if (const int i = _player_na_tela(pos); i >= 0) return {"player", i};
  if (const int id = _heroi->corpo_na_tela(pos); id >= 0) return {"corpo", id};
  if (m->mundo)
    if (const eng::Vec3i t = m->mundo->legivel_clicado(pos); t != MundoInterativo::NENHUM) return {"tile", -1, t};
  // A ground point carries only x and y, so the tile is taken on the hero's own floor.
  if (const auto g = _heroi->chao_na_tela(pos)) return {"tile", -1, {g->x, g->y, _heroi->heroi_grid().z}};
  return {};
}

// The order of the list is the order of the menu. An empty list means there is nothing to open.
std::vector<int> HudClassico::acoes_para(const Alvo& alvo, eng::Vec2 pos) {
  if (alvo.tipo == "mob") return {ATTACK, FOLLOW, LOOK};
  if (alvo.tipo == "npc") {
    const bool loja = m->bots && valido(alvo.idx, m->bots->world_mobs.size()) && m->janela_npc &&
                      m->janela_npc->lojas.has(std::to_string(m->bots->world_mobs[size_t(alvo.idx)].type_id));
    if (loja) return {USE, TRADE, LOOK, FOLLOW};
    return {USE, LOOK, FOLLOW};
  }
  if (alvo.tipo == "player") return {FOLLOW, LOOK};
  if (alvo.tipo == "corpo") return {USE, LOOK};
  if (alvo.tipo == "tile") {
    // Reading replaces Use on a readable tile. Otherwise Use is offered by screen position,
    // because executar also uses by position and not by tile.
    if (m->mundo && m->mundo->legivel_em(alvo.tile) != 0) return {READ, LOOK};
    if (_heroi->usavel_na_tela(pos)) return {USE, LOOK};
    return {LOOK};
  }
  return {};
}

// A tile or a target that has vanished gives an empty title, and abrir_menu then adds no heading.
std::string HudClassico::titulo(const Alvo& alvo) {
  if ((alvo.tipo == "mob" || alvo.tipo == "npc") && m->bots && valido(alvo.idx, m->bots->world_mobs.size()))
    return m->bots->world_mobs[size_t(alvo.idx)].name;
  if (alvo.tipo == "player" && m->bots && valido(alvo.idx, m->bots->bot_players.size())) {
    const auto& fig = m->bots->bot_players[size_t(alvo.idx)].node;
    return fig ? fig->nome() : "";
  }
  if (alvo.tipo == "corpo" && m->corpos)
    if (const Corpo* c = m->corpos->corpo(alvo.idx))
      return eng::format("Corpo de %s", c->nome.empty() ? "?" : c->nome.c_str());
  return "";
}

bool HudClassico::abrir_menu(eng::Vec2 pos) {
  if (m->cam_ctrl) m->cam_ctrl->soltar_arrasto();  // moving over the menu must not turn the camera
  const Alvo alvo = alvo_na_tela(pos);
  std::vector<int> acoes = acoes_para(alvo, pos);
  // Nothing is stored before this point, so a failed attempt keeps the previous target and
  // actions.
  if (acoes.empty()) return false;
  _menu_alvo = alvo;
  _menu_pos = pos;
  menu_acoes = std::move(acoes);
  menu->clear();
  if (const std::string t = titulo(alvo); !t.empty()) menu->add_separator(t);
  // The action number is the item's id and also the index into both text tables, so reordering the
  // actions means reordering NOMES_ACAO and DICAS_ACAO with them.
  for (int a : menu_acoes) menu->add_item(eng::format("%s   (%s)", NOMES_ACAO[size_t(a)], DICAS_ACAO[size_t(a)]), a);
  const eng::Vec2 tam = menu->get_combined_minimum_size();
  menu->set_size(tam);
  const eng::Vec2 tela = size();
  // Placed 10 pixels from the pointer but held 4 inside the right and lower edges: on a screen 800
  // wide, a menu 150 wide opened at x 700 goes to 646 instead of 710.
  const eng::Vec2 canto{std::min(pos.x + 10.0f, tela.x - 4.0f - tam.x), std::min(pos.y + 10.0f, tela.y - 4.0f - tam.y)};
  menu->popup(canto);
  return true;
}

// Use acts on an NPC by its index but on everything else by screen position, so pos must be the
// point the target was picked at.
void HudClassico::executar(int acao, const Alvo& alvo, eng::Vec2 pos) {
  switch (acao) {
    case USE:
      if (alvo.tipo == "npc")
        conversar(alvo.idx);
      else
        _heroi->usar_na_tela(pos);
      break;
    case LOOK:
      look(alvo);
      break;
    case ATTACK:
      if (alvo.tipo != "mob" || !m->alvo) break;
      parar_seguir(false);
      _heroi->atacar(alvo.idx);
      break;
    case FOLLOW:
      seguir(alvo.tipo, alvo.idx);
      break;
    case TRADE:
      if (alvo.tipo != "npc") break;
      // Only noted here, since the window may not be open yet. _tick_trade speaks the word once it
      // is.
      _trade_pendente = alvo.idx;
      conversar(alvo.idx);
      break;
    case READ:
      if (alvo.tipo == "tile" && m->mundo) m->mundo->ler(alvo.tile);
      break;
    default:
      break;
  }
}

void HudClassico::conversar(int ni) { _heroi->falar_com_npc(ni); }

// These choices do not pass through entrada, so the block is tested again here. Picking a player
// only looks at it.
void HudClassico::_escolheu_na_lista(const std::string& tipo, int idx) {
  if (_bloqueado()) return;
  if (tipo == "mob") {
    parar_seguir(false);
    _heroi->parar_caca_auto();
    _heroi->atacar(idx);
  } else if (tipo == "npc") {
    conversar(idx);
  } else if (tipo == "player") {
    look({"player", idx});
  }
}

// --- Following ---

void HudClassico::seguir(const std::string& tipo, int idx) {
  if ((tipo != "mob" && tipo != "npc" && tipo != "player") || idx < 0) return;
  // Following and attacking exclude each other: this drops the attack target, and the attack paths
  // stop the follow before they strike.
  if (m->alvo) m->alvo->limpar();
  seguindo = Seguido{tipo, idx};
  // Zero makes the next _tick_seguir plan a route at once instead of waiting a full interval.
  _seguir_t = 0.0;
  console->escrever(eng::format("Voce esta seguindo %s.", titulo({tipo, idx}).c_str()), ConsoleAbas::COR_AVISO);
}

void HudClassico::parar_seguir(bool avisar) {
  if (!seguindo) return;
  if (avisar)
    console->escrever(eng::format("Voce parou de seguir %s.", titulo({seguindo->tipo, seguindo->idx}).c_str()),
                      ConsoleAbas::COR_AVISO);
  // Cleared last, because the message above still reads the followed type and index.
  seguindo.reset();
}

// The caller must have checked that seguindo is set, as it is dereferenced directly. No tile comes
// back for an index out of range or a dead creature, and that ends the follow.
std::optional<eng::Vec3i> HudClassico::_tile_seguido() const {
  if (!m->bots) return std::nullopt;
  if (seguindo->tipo == "player") {
    if (!valido(seguindo->idx, m->bots->bot_players.size())) return std::nullopt;
    return m->bots->bot_players[size_t(seguindo->idx)].grid;
  }
  if (!valido(seguindo->idx, m->bots->world_mobs.size())) return std::nullopt;
  const Criatura& c = m->bots->world_mobs[size_t(seguindo->idx)];
  if (c.dead) return std::nullopt;
  return c.grid;
}

// Plans a new route every SEGUIR_S rather than every frame. The follow ends when the target is
// gone, has changed floor or is more than SEGUIR_MAX away.
void HudClassico::_tick_seguir(double delta) {
  if (!seguindo) return;
  _seguir_t -= delta;
  if (_seguir_t > 0.0) return;
  _seguir_t = SEGUIR_S;
  const eng::Vec3i h = _heroi->heroi_grid();
  const auto t = _tile_seguido();
  if (!t || t->z != h.z || VeskMain::alcance(h, *t) > SEGUIR_MAX) {
    parar_seguir();
    return;
  }
  if (VeskMain::alcance(h, *t) <= 1) return;
  auto rota = m->mapa->find_path({h.x, h.y}, {t->x, t->y}, h.z);
  // With fewer than two tiles nothing would remain once the last is dropped. A route of five
  // leaves four to walk, ending just before the target.
  if (rota.size() < 2) return;
  rota.pop_back();  // the followed actor's own tile
  _heroi->andar_por(std::move(rota));
}

// Runs until the window opens and then consumes the request, whether or not it matches. Comparing
// names keeps "trade" from being said to a different NPC whose window opened instead.
void HudClassico::_tick_trade() {
  if (_trade_pendente < 0 || !m->janela_npc || !m->janela_npc->aberta()) return;
  const int ni = _trade_pendente;
  _trade_pendente = -1;
  if (m->bots && valido(ni, m->bots->world_mobs.size()) &&
      m->janela_npc->npc_nome == m->bots->world_mobs[size_t(ni)].name)
    m->janela_npc->dizer("trade");
}
