#include "src/game/hud_classico.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/core/log.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/panel_container.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/game/vesk_main.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

HudClassico::HudClassico() : eng::Control("HudClassico") {
  set_anchors_preset(eng::LayoutPreset::FullRect);
  mouse_filter = eng::MouseFilter::Ignore;
}

void HudClassico::setup(VeskMain& raiz) {
  m = &raiz;
  _heroi = &raiz;
  const bool celular = _heroi->perfil_celular();
  console = make_child<ConsoleAbas>();
  console->setup(celular);
  console->set_anchors_preset(eng::LayoutPreset::BottomLeft);
  console->grow_vertical = eng::GrowDirection::Begin;

  battle = make_child<BattleList>();
  battle->setup(m->bots, [this] { return _heroi->heroi_grid(); },
                [this] { return m->alvo && m->alvo->tem_alvo() ? m->alvo->alvo_idx : -1; }, celular);
  battle->set_anchors_preset(eng::LayoutPreset::TopRight);
  battle->set_offset(eng::Side::Left, -8);
  battle->set_offset(eng::Side::Right, -8);
  battle->set_offset(eng::Side::Top, celular ? 108 : 56);
  battle->grow_horizontal = eng::GrowDirection::Begin;

  _montar_menu();
  _montar_outfit();
  _ler_outfit();
  _ligar_feed();
  _hp_ref = m->estado ? m->estado->hp : -1;
  _embrulhar_golpes();
  console->escrever(BOAS_VINDAS, ConsoleAbas::COR_AVISO, ConsoleAbas::A_DEFAULT);
  set_process(true);
}

std::string HudClassico::maiuscula(std::string s) {
  if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

bool HudClassico::em_combate() const { return _combate_t < COMBATE_S || (m && m->alvo && m->alvo->tem_alvo()); }

void HudClassico::_process(double delta) {
  _combate_t += delta;
  _posicionar_console();
  _posicionar_alvo();
  _posicionar_skills();
  _posicionar_diario();
  _posicionar_loot();
  _erguer_janelas();
  // The NPC window keeps 6 px above the shortcut bar, which the phone's touch size makes taller,
  // and 6 px below the top bar.
  if (m->janela_npc && m->magias)
    if (const auto barra = m->magias->topo_barra()) m->janela_npc->apoiar_em(*barra - 6.0f, _chao(), size().y);
  // The list ends 6 px above the minimap in the same corner.
  if (m->minimapa && m->minimapa->visible())
    battle->caber_em(m->minimapa->global_position().y - 6.0f - battle->global_position().y);
  _tick_segurar(delta);
  _alimentar_icones(delta);
  _tick_seguir(delta);
  _tick_trade();
}

void HudClassico::_posicionar_console() {
  float base = size().y - 150.0f;
  if (const auto vida = m->hud ? m->hud->area_vida() : std::nullopt) base = vida->position.y;
  float largura = console->recolhido ? LARGURA_RECOLHIDO : LARGURA_ABERTO;
  if (EscalaUi::ativo()) largura = console->recolhido ? 0.0f : LARGURA_ABERTO_CELULAR;
  console->set_custom_minimum_size({largura, 0});
  console->reset_size();
  console->set_position({8, base - 6.0f - console->size().y});
}

void HudClassico::_posicionar_skills() {
  const auto altura = m->hud ? m->hud->altura_skills() : std::nullopt;
  if (!altura) return;
  const float h = *altura;
  const float chao = _chao();
  const float limite = console->position().y - 6.0f;
  eng::Vec2 pos{8, 210};
  if (pos.y + h > limite) pos.y = std::max(chao, limite - h);
  if (pos.y + h > limite) {
    float direita = console->position().x + console->size().x;
    if (const auto vida = m->hud->area_vida()) direita = std::max(direita, vida->end().x);
    // Beside the console it reaches the top centre, so it keeps below the target panel.
    pos = {direita + 8.0f, m->alvo ? std::max(chao, m->alvo->fim_painel() + 6.0f) : chao};
  }
  m->hud->mover_skills(pos);
}

// The target panel goes under the toast line below the top bar, where a toast never covers its
// name; the inventory and its container window keep below it and left of the minimap.
void HudClassico::_posicionar_alvo() {
  if (!m->alvo) return;
  const auto topo = _heroi->fim_topo();
  m->alvo->colocar_painel(topo ? *topo + 6.0f : 56.0f);
  if (!m->inv) return;
  m->inv->descer_para(m->alvo->fim_painel() + 6.0f);
  // On the phone the minimap is wider than the room the inventory leaves it.
  if (m->minimapa && m->minimapa->visible()) m->inv->recuar_ate(m->minimapa->global_position().x - 8.0f);
}

float HudClassico::_chao() const {
  const auto barra = _heroi->fim_barra_topo();
  return barra ? *barra + 6.0f : 56.0f;
}

// The diary keeps its place below the middle of the left edge while that leaves it whole
// above the console; else it rises, never over the skills panel, and when the column is full
// it stands beside the console, bottom edges level.
void HudClassico::_posicionar_diario() {
  const auto tam = m->hud ? m->hud->tamanho_diario() : std::nullopt;
  if (!tam) return;
  const float limite = console->position().y - 6.0f;
  float topo = _chao();
  float direita = std::max(console->position().x + console->size().x,
                           m->hud->area_vida() ? m->hud->area_vida()->end().x : 0.0f);
  if (const auto sk = m->hud->area_skills()) {
    if (sk->position.x < direita)
      topo = std::max(topo, sk->end().y + 6.0f);
    else
      direita = std::max(direita, sk->end().x);
  }
  eng::Vec2 pos{8.0f, std::max(topo, size().y / 2.0f + 40.0f)};
  if (pos.y + tam->y > limite) pos.y = std::max(topo, limite - tam->y);
  if (pos.y + tam->y > limite) pos = {direita + 8.0f, console->position().y + console->size().y - tam->y};
  m->hud->mover_diario(pos);
}

// The window opened last is drawn above the panels and the other windows it may reach (on a
// phone's screen most of them), so every slot and button of it takes its click.
// The loot window comes on top as it opens (`CorposLoot::abrir`).
void HudClassico::_erguer_janelas() {
  struct Janela {
    bool aberta;
    std::function<void()> erguer;
  };
  // In the order of `_abertas`.
  const std::array<Janela, JANELAS_ERGUIDAS> janelas = {{
      {m->inv && m->inv->visible(), [this] { m->inv->erguer(); }},
      {m->inv && m->inv->janela_container_visivel(), [this] { m->inv->erguer(); }},
      {m->janela_npc && m->janela_npc->visible(), [this] { m->janela_npc->move_to_front(); }},
      {_janela_outfit && _janela_outfit->visible(), [this] { _janela_outfit->move_to_front(); }},
  }};
  for (size_t i = 0; i < janelas.size(); ++i) {
    if (janelas[i].aberta && !_abertas[i]) janelas[i].erguer();
    _abertas[i] = janelas[i].aberta;
  }
}

// The loot window keeps left of the battle list and minimap column and of the open inventory, at
// mid height, never above the top bar's floor nor down over the shortcut bar or the life panel.
// Opened on purpose, it comes on top (`CorposLoot::abrir`) of the panels it may still reach.
void HudClassico::_posicionar_loot() {
  eng::Control* loot = m->corpos ? m->corpos->janela() : nullptr;
  if (!loot || !loot->visible()) return;
  float direita = battle->global_position().x;
  if (m->minimapa && m->minimapa->visible()) direita = std::min(direita, m->minimapa->global_position().x);
  if (m->inv && m->inv->visible()) direita = std::min(direita, m->inv->global_position().x);
  loot->reset_size();
  const eng::Vec2 tam = loot->size();
  const float esquerda = direita - 8.0f - tam.x;
  float fundo = size().y;
  if (const auto barra = m->magias ? m->magias->topo_barra() : std::nullopt) fundo = *barra;
  if (const auto vida = m->hud ? m->hud->area_vida() : std::nullopt)
    if (vida->end().x > esquerda) fundo = std::min(fundo, vida->position.y);
  const float y = std::max(_chao(), std::min(size().y / 2.0f - 120.0f, fundo - 6.0f - tam.y));
  loot->set_global_position({esquerda, y});
}

void HudClassico::_alimentar_icones(double delta) {
  _cond_t -= delta;
  if (_cond_t > 0.0 || !m->hud) return;
  _cond_t = ICONES_S;
  const eng::Vec3i g = _heroi->heroi_grid();
  m->hud->mostrar_condicoes(em_combate(), m->mapa && m->mapa->is_protected_zone(g.x, g.y, g.z));
}
