// Phase 220, second half: with every HUD window open the skills panel keeps clear of the
// console and on screen; on the phone profile every button and text reaches the touch and
// reading minimums; a double tap on a HUD button is no world gesture while one on the ground
// is; the HUD root follows the safe area; and the run leaves no test save behind.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"
#include "engine/ui/ui_root.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/escala_hud.h"
#include "src/game/hud_classico.h"
#include "src/game/toque.h"
#include "src/game/vesk_main.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/painel_inventario.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Picks up _h5_etapa at 4 and carries it up to 11, acting in one step and judging in a later one,
// because layout and queued touches need time between calls to take effect. It opens the windows
// and measures them, folds them away, double taps a magic button and then the ground, and on the
// phone profile applies a made-up safe area before cleaning up. A double tap is spread over two
// steps that share _h14_alvo, the point, and _h14_duplos0, the gesture count before it. Other
// profiles end after the ground tap.
constexpr double ESPERA_LAYOUT_S = 0.6, ESPERA_RECOLHIDO_S = 0.3, ENTRE_TOQUES_S = 0.1, ESPERA_JULGAR_S = 0.25,
                 ESPERA_AREA_S = 0.3;
constexpr size_t NOTAS_MAX = 12;
// The test safe area's margins in window pixels: left, top, right, bottom.
constexpr std::array<int, 4> MARGENS_TESTE = {60, 20, 40, 20};

const char* sim_nao(bool v) { return v ? "true" : "false"; }

// Interiors share a point; touching edges do not count.
bool sobrepoe(const eng::Rect2& a, const eng::Rect2& b) {
  return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y && b.position.y < a.end().y;
}

bool dentro(const eng::Rect2& r, const eng::Rect2& tela) {
  return r.position.x >= tela.position.x && r.position.y >= tela.position.y && r.end().x <= tela.end().x &&
         r.end().y <= tela.end().y;
}

// Null when the node is outside a tree or no UiRoot is in the group; callers then use the base
// size or leave the point unconverted.
const eng::UiRoot* ui_de(const eng::Node& no) {
  return no.tree() ? dynamic_cast<const eng::UiRoot*>(no.tree()->first_node_in_group(eng::UiRoot::GROUP)) : nullptr;
}

eng::Rect2 tela_de(const eng::Node& no) {
  const eng::UiRoot* ui = ui_de(no);
  return {{0.0f, 0.0f}, ui ? ui->visible_size() : eng::UiRoot::base_size()};
}

int fonte_de(const eng::Control& c) {
  return c.get_theme_font_size(dynamic_cast<const eng::RichTextLabel*>(&c) ? "normal_font_size" : "font_size");
}

std::string caminho_de(const eng::Node* no) {
  std::string r;
  for (; no; no = no->parent()) r = "/" + no->name() + r;
  return r;
}

eng::Control* filho_controle(eng::Node* no, size_t i) { return no ? dynamic_cast<eng::Control*>(no->child(i)) : nullptr; }

std::string texto_margens(const std::array<double, 4>& mg) {
  return eng::format("(%g, %g, %g, %g)", mg[0], mg[1], mg[2], mg[3]);
}

}  // namespace

// Depth-first search that returns the first button whose text matches exactly, or null. A child is
// tested before its own descendants, raiz itself is not tested, and a null raiz is accepted so
// that callers can pass optional windows.
eng::Button* BotTeste::_achar_botao(eng::Node* raiz, const std::string& texto) {
  if (!raiz) return nullptr;
  for (const auto& filho : raiz->children()) {
    if (auto* b = dynamic_cast<eng::Button*>(filho.get()); b && b->text() == texto) return b;
    if (eng::Button* b = _achar_botao(filho.get(), texto)) return b;
  }
  return nullptr;
}

void BotTeste::_h14_toque(eng::Vec2 pos, bool pressionado) {
  const eng::UiRoot* ui = ui_de(m);
  // Test points are in canvas units while the event is given window pixels, hence the conversion.
  eng::Input::get().push_event(eng::InputEvent::touch(0, pressionado, ui ? ui->canvas_to_window(pos) : pos));
}

// Sends one tap, press and release. The second tap of a double comes from the following step 0.1 s
// later, so a caller has to pair two steps.
void BotTeste::_h14_tocar_duas(eng::Vec2 pos) {
  _h14_toque(pos, true);
  _h14_toque(pos, false);
}

void BotTeste::_fase_m13_hud(HudClassico& hc, MapaVesk& mapa, BonecoVesk&) {
  // Waits indexed by step minus 4: step 7 reads index 3 and waits 0.1 s. The range test below must
  // come before the lookup.
  const double esperas[] = {0.0, ESPERA_LAYOUT_S, ESPERA_RECOLHIDO_S, ENTRE_TOQUES_S, ESPERA_JULGAR_S,
                            ENTRE_TOQUES_S, ESPERA_JULGAR_S, ESPERA_AREA_S};
  if (_h5_etapa < 4 || _h5_etapa > 11 || _timer < esperas[_h5_etapa - 4]) return;
  switch (_h5_etapa) {
    case 4:
      _h14_abrir_tudo(hc);
      return _h5_ir(5);
    case 5:
      _h14_layout(hc, true);
      _h14_medidas(hc);
      _h14_tamanhos();
      _salvar_prova("M13_14", "fase220_tudo_aberto" + _sufixo_perfil() + ".png");
      // Folded after the measuring and the picture, and judged at least 0.3 s later in step 6,
      // once the layout has had time to settle.
      hc.console->recolher(true);
      return _h5_ir(6);
    case 6:
      _h14_layout(hc, false);
      _h14_toque_no_hud();
      return _h5_ir(7);
    case 7:
      _h14_tocar_duas(_h14_alvo);
      return _h5_ir(8);
    case 8:
      // Also picks the ground point and sends its first tap, which step 9 completes.
      _h14_julgar_hud(mapa);
      return _h5_ir(9);
    case 9:
      _h14_tocar_duas(_h14_alvo);
      return _h5_ir(10);
    case 10:
      _h14_julgar_chao();
      return;
    default:
      _h14_area_segura();
      return _h14_fim();
  }
}

void BotTeste::_h14_abrir_tudo(HudClassico& hc) {
  // The toggles flip the state, so they are called just for panels that are closed.
  if (m.hud && m.hud->_painel_skills && !m.hud->_painel_skills->visible()) m.hud->alternar_skills();
  hc.console->recolher(false);
  hc.battle->recolher(false);
  hc.battle->atualizar();
  if (m.inv && !m.inv->visible()) m.inv->alternar();
  if (hc._janela_outfit) hc._janela_outfit->show();
}

void BotTeste::_h14_layout(HudClassico& hc, bool aberto) {
  const eng::Rect2 skills = m.hud && m.hud->_painel_skills ? m.hud->_painel_skills->global_rect() : eng::Rect2{};
  const eng::Rect2 console = hc.console->global_rect();
  _ok(!sobrepoe(skills, console), eng::format(aberto ? "Skills %s e Console aberto %s sobrepostos"
                                                     : "Skills %s e Console recolhido %s sobrepostos",
                                              texto_rect(skills).c_str(), texto_rect(console).c_str()));
  if (!aberto) return;
  const eng::Rect2 tela = tela_de(m);
  _ok(dentro(skills, tela),
      eng::format("Skills %s fora da tela %s", texto_rect(skills).c_str(), texto_rect(tela).c_str()));
  _ok(dentro(console, tela),
      eng::format("Console %s fora da tela %s", texto_rect(console).c_str(), texto_rect(tela).c_str()));
}

void BotTeste::_h14_medidas(HudClassico& hc) {
  const eng::Vec2i janela = m.tam_janela ? m.tam_janela() : eng::Vec2i{0, 0};
  // With EscalaHud inactive the factor is computed for this window instead, so the printed sizes
  // still read in dp: at 0.8, a 60 px button is 48 dp.
  const double dp = EscalaHud::ativo ? EscalaHud::escala_dp : EscalaHud::calcular_escala_dp(janela, true);
  const BattleList& bl = *hc.battle;
  const std::pair<const char*, const eng::Control*> amostras[] = {
      {"slot_de_item (paperdoll)", m.inv ? filho_controle(m.inv->_doll, 3) : nullptr},
      {"slot_de_item (mochila)", m.inv ? filho_controle(m.inv->_bolsa, 0) : nullptr},
      {"botao Outfit", _achar_botao(m.hud, "Outfit")},
      {"botao Console", hc.console->_btn},
      {"abas do Console", hc.console->_abas},
      {"botao Battle", bl._btn},
      {"linha da Battle List", !bl.entradas.empty() && !bl._linhas.empty() ? bl._linhas[0].raiz : nullptr},
      {"botao Atalhos [H]", m._btn_atalhos},
      {"botao da barra de magias", m.magias && !m.magias->_botoes.empty() ? m.magias->_botoes[0] : nullptr},
      {"botao Ok (outfit)", _achar_botao(hc._janela_outfit, "Ok")},
  };
  for (const auto& [nome, c] : amostras) {
    if (!c) continue;
    const eng::Vec2 s = c->size();
    const int f = fonte_de(*c);
    eng::print_line(eng::format("MEDIDA_HUD %s: %.0fx%.0f px = %.0fx%.0f dp, fonte %d px = %.1f sp", nome, s.x, s.y,
                                s.x * dp, s.y * dp, f, f * dp));
  }
  const std::pair<const char*, const eng::Label*> textos[] = {{"_lbl_hp", m.hud ? m.hud->_lbl_hp : nullptr},
                                                              {"_lbl_skills", m.hud ? m.hud->_lbl_skills : nullptr}};
  for (const auto& [nome, l] : textos) {
    if (!l) continue;
    const int f = fonte_de(*l);
    eng::print_line(eng::format("MEDIDA_HUD texto %s: fonte %d px = %.1f sp", nome, f, f * dp));
  }
  if (hc.console->_texto) {
    const int f = fonte_de(*hc.console->_texto);
    eng::print_line(eng::format("MEDIDA_HUD texto console: fonte %d px = %.1f sp", f, f * dp));
  }
}

void BotTeste::_h14_tamanhos() {
  if (!EscalaHud::ativo || !m._ui) return;
  const double dp = EscalaHud::escala_dp;
  int botoes = 0, textos = 0;
  std::vector<std::string> notas;
  // An explicit stack visits the whole UI tree. Children are pushed before the parent is judged,
  // so a plain container or a parent of zero size does not hide what lies beneath it.
  std::vector<const eng::Node*> pilha{m._ui};
  while (!pilha.empty()) {
    const eng::Node* no = pilha.back();
    pilha.pop_back();
    for (const auto& filho : no->children()) pilha.push_back(filho.get());
    const auto* c = dynamic_cast<const eng::Control*>(no);
    if (!c || !c->is_visible_in_tree() || c->size().x < 1.0f || c->size().y < 1.0f) continue;
    // A button counts as text as well, so it faces both the touch and the font minimum.
    const bool botao = dynamic_cast<const eng::Button*>(c) || dynamic_cast<const eng::TabBar*>(c);
    const bool texto = botao || dynamic_cast<const eng::Label*>(c) || dynamic_cast<const eng::RichTextLabel*>(c) ||
                       dynamic_cast<const eng::LineEdit*>(c);
    if (botao) {
      ++botoes;
      // The shorter side decides: 120 x 40 px at a scale of 1 is 40 dp and fails a 48 dp minimum,
      // while 47.6 dp passes through the 0.5 allowance.
      const double menor = std::min(c->size().x, c->size().y) * dp;
      if (menor < EscalaHud::DP_TOQUE - 0.5)
        notas.push_back(eng::format("%s %.0fx%.0f px = %.0f dp", caminho_de(c).c_str(), c->size().x, c->size().y, menor));
    }
    if (texto) {
      ++textos;
      const int f = fonte_de(*c);
      if (f * dp < EscalaHud::SP_MIN - 0.1)
        notas.push_back(eng::format("%s fonte %d px = %.1f sp", caminho_de(c).c_str(), f, f * dp));
    }
  }
  // The offenders are collected before the check, so one failure can name several of them at once.
  _ok(notas.empty(), eng::format("M13.14: %d controles fora de 48 dp / 12 sp: %s", int(notas.size()),
                                 juntar_primeiros(notas, NOTAS_MAX).c_str()));
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M13_14_tamanhos botoes=%d textos=%d escala_dp=%.3f toque_min=%.0fpx fonte_min=%dpx",
                              botoes, textos, dp, EscalaHud::min_toque(), EscalaHud::min_fonte()));
}

void BotTeste::_h14_toque_no_hud() {
  HudClassico& hc = *m.hud_classico;
  if (hc._janela_outfit) hc._janela_outfit->hide();
  // This toggle and the next one flip, so the step relies on step 4 having left both panels open.
  if (m.inv) m.inv->alternar();
  if (m.hud) m.hud->alternar_skills();
  hc.console->recolher(true);
  hc.battle->recolher(true);
  if (m.toque) {
    m.toque->soltar_todos();
    m.toque->gestos["duplo"] = 0;
  }
  // Emptied so that a path found after the taps can be put down to them.
  m._walk_path.clear();
  const eng::Button* b = m.magias && !m.magias->_botoes.empty() ? m.magias->_botoes[0] : nullptr;
  const eng::Rect2 r = b ? b->global_rect() : eng::Rect2{};
  // Centre of the button: position (100, 500) and size 60 x 60 give (130, 530).
  _h14_alvo = r.position + r.size * 0.5f;
  _h14_duplos0 = m.toque ? m.toque->gestos["duplo"] : 0;
  _h14_tocar_duas(_h14_alvo);
}

void BotTeste::_h14_julgar_hud(MapaVesk& mapa) {
  const eng::UiRoot* ui = ui_de(m);
  const auto na_janela = [ui](eng::Vec2 p) { return ui ? ui->canvas_to_window(p) : p; };
  Toque* t = m.toque;
  const int duplos = t ? t->gestos["duplo"] : -1;
  _ok(t && t->sobre_hud(na_janela(_h14_alvo)),
      eng::format("Toque nao reconheceu o botao 1 da barra como HUD ((%g, %g))", _h14_alvo.x, _h14_alvo.y));
  // The world must not have taken the double tap: the gesture count stays where it was and
  // engolir_clique is not set.
  _ok(t && duplos == _h14_duplos0 && !t->engolir_clique,
      eng::format("Toque duplo no botao do HUD virou 'usar' no mundo (duplo=%d, engolir=%s)", duplos,
                  sim_nao(t && t->engolir_clique)));
  _ok(m._walk_path.empty(), "Toque duplo no botao do HUD mandou o heroi andar");
  const eng::Vec3i h = m.player_grid;
  // The walkable tile nearest to two tiles beside the hero is projected to the screen; its first
  // tap goes out at the end of this method, after checking that no HUD control covers it.
  const eng::Vec3i chao = mapa.find_nearest_walkable({h.x + 2, h.y, h.z}, 3);
  _h14_alvo = m._cam->unproject_position(MapaVesk::grid_to_world(chao.x, chao.y, chao.z));
  _ok(t && !t->sobre_hud(na_janela(_h14_alvo)),
      eng::format("Ponto do chao (%g, %g) caiu em controle do HUD", _h14_alvo.x, _h14_alvo.y));
  // The baseline is read again right before the ground tap, so that exactly one more gesture is
  // expected later.
  _h14_duplos0 = t ? t->gestos["duplo"] : 0;
  _h14_tocar_duas(_h14_alvo);
}

void BotTeste::_h14_julgar_chao() {
  Toque* t = m.toque;
  const int duplos = t ? t->gestos["duplo"] : -1;
  _ok(duplos == _h14_duplos0 + 1, eng::format("Toque duplo no chao deixou de contar como gesto (duplo=%d)", duplos));
  // Releases the fingers and, with the next line, drops the path, so the ground tap leaves no walk
  // behind for the steps that follow.
  if (t) t->soltar_todos();
  m._walk_path.clear();
  if (!EscalaHud::ativo || !m._area_segura) return _h14_fim();
  _ok(m._area_segura_n >= 1, "Area segura nao foi relida depois dos primeiros quadros");
  const eng::Vec2i j = EscalaHud::tam_janela(m.tam_janela ? m.tam_janela() : eng::Vec2i{0, 0});
  const auto& [esq, cima, dir, baixo] = MARGENS_TESTE;
  // The margins are cut from both sides: a 1280 x 720 window gives position (60, 20) and size 1180
  // x 680.
  EscalaHud::area_segura_teste = eng::ScreenRect{{esq, cima}, {j.x - esq - dir, j.y - cima - baixo}};
  m._aplicar_area_segura();
  _h5_ir(11);
}

void BotTeste::_h14_area_segura() {
  const eng::Vec2i j = m.tam_janela ? m.tam_janela() : eng::Vec2i{0, 0};
  const double esc = EscalaHud::escala_canvas(j);
  const auto mg = EscalaHud::margens;
  bool certas = true;
  // Window pixels divided by the canvas scale: at scale 2 the margins 60, 20, 40, 20 must come out
  // as 30, 10, 20, 10, within half a unit.
  for (size_t i = 0; i < mg.size(); ++i) certas = certas && std::abs(mg[i] - MARGENS_TESTE[i] / esc) <= 0.5;
  _ok(certas, "Margens da area segura erradas: " + texto_margens(mg));
  const eng::Control& area = *m._area_segura;
  // The bottom offset is negative, counted up from the lower edge, so adding the margin should
  // give zero.
  _ok(std::abs(area.offset(eng::Side::Left) - mg[0]) <= 0.01 && std::abs(area.offset(eng::Side::Bottom) + mg[3]) <= 0.01,
      "AreaSegura nao recebeu as margens");
  const eng::Rect2 barra = m._hud_bar ? m._hud_bar->global_rect() : eng::Rect2{};
  _ok(barra.position.x >= mg[0] - 0.5 && barra.position.y >= mg[1] - 0.5,
      eng::format("Barra de status dentro do entalhe: %s (margens %s)", texto_rect(barra).c_str(),
                  texto_margens(mg).c_str()));
  const eng::Rect2 vida = m.hud && m.hud->_painel_vida ? m.hud->_painel_vida->global_rect() : eng::Rect2{};
  _ok(vida.position.x >= mg[0] - 0.5, "Painel de vida dentro do entalhe: " + texto_rect(vida));
  _ok(vida.end().y <= tela_de(m).size.y - mg[3] + 0.5, "Painel de vida abaixo da area segura: " + texto_rect(vida));
  _salvar_prova("M13_14", "area_segura_celular.png");
  // Clears the override after the picture and applies the area again, so the layout no longer uses
  // the test margins.
  EscalaHud::area_segura_teste = eng::ScreenRect{};
  m._aplicar_area_segura();
}

void BotTeste::_h14_fim() {
  if (_falhou) return;
  // Cleaning runs before the listing, so whatever is listed was missed by it.
  m._limpar_save_de_teste();
  const std::vector<std::string> sobras = m.sobras_de_teste_desta_rodada();
  _ok(sobras.empty(), "M13.14: sobras de teste desta rodada em " + m._pasta_saves() + "/: " + texto_lista(sobras));
  if (_falhou) return;
  const char* celular = sim_nao(EscalaHud::ativo);
  // Both fields show the phone flag, since the safe area is tested just on that profile.
  eng::print_line(eng::format("BOT_STEP_M13_14_hud skills_x_console=ok toque_duplo_no_hud=ok celular=%s area_segura_ok=%s",
                              celular, celular));
  _concluir(220);
}
