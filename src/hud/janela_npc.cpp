/*
 * Runs a conversation with one NPC at a time. setup builds the controls once, abrir binds the
 * window to an NPC and says "hi", and buttons and the text field then all go through dizer. dizer
 * logs the word, gets a reply from the quest rules or the spell callbacks, and acts on the "acao"
 * it carries: open the shop, announce a vocation or start the delayed close. One grid serves both
 * shop and spells, with _modo_magias choosing which, and it is rebuilt when the player's state
 * changes. setup has to come before any call that touches the controls.
 */
#include "src/hud/janela_npc.h"

#include <algorithm>
#include <cmath>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_container.h"
#include "src/audio/sfx.h"
#include "src/figures/boneco_vesk.h"
#include "src/hud/console_abas.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/ui_itens.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"

namespace {


// Escapes the text before wrapping it, so brackets in a typed word do not act as markup. The
// result is already markup and must not be escaped again.
std::string colorir(const char* hex, const std::string& texto) {
  return eng::format("[color=#%s]%s[/color]", hex, ConsoleAbas::escapar(texto).c_str());
}

}  // namespace

JanelaNpc::JanelaNpc() : eng::PanelContainer("JanelaNpc") {}

// Keeps pointers to the state and the quest rules, so both have to outlive the window, while the
// shops go into its own Dict. Call it once: each call would add another set of controls and
// another connection.
void JanelaNpc::setup(EstadoJogador& e, MotorQuests& q, const eng::Dict& l) {
  estado = &e;
  quests = &q;
  lojas = l;
  add_theme_style_override("panel", HudJogador::estilo_janela(COR_BORDA));
  set_anchors_preset(eng::LayoutPreset::CenterBottom);
  set_offset(eng::Side::Left, -LARGURA / 2);
  set_offset(eng::Side::Right, LARGURA / 2);
  set_offset(eng::Side::Top, -ACIMA_DO_FUNDO);
  set_offset(eng::Side::Bottom, -ACIMA_DO_FUNDO);
  grow_horizontal = eng::GrowDirection::Both;
  grow_vertical = eng::GrowDirection::Begin;
  // The column must stay the first child, because the three _montar methods reach it through
  // child(0). Their order is the order of the rows from top to bottom.
  auto* coluna = make_child<eng::VBoxContainer>("Coluna");
  (void)coluna;
  _montar_topo();
  _montar_palavras();
  _montar_trade();
  hide();
  // Connected only after _trade exists. A hidden grid is skipped, since _mostrar_trade rebuilds it
  // anyway when it opens.
  estado->mudou.connect(this, [this] {
    if (visible() && _trade->visible()) _reconstruir();
  });
  set_process(true);
}

void JanelaNpc::_montar_topo() {
  auto* coluna = static_cast<eng::VBoxContainer*>(child(0));
  auto* topo = coluna->make_child<eng::HBoxContainer>("Topo");
  _titulo = topo->add_child(HudJogador::rotulo(14, COR_TITULO));
  _titulo->set_name("Titulo");
  _titulo->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  // The shop's gold shares the title row, which the close button makes tall on the phone.
  _lbl_ouro = topo->add_child(HudJogador::rotulo(13, COR_OURO));
  _lbl_ouro->set_name("Ouro");
  auto* x = topo->make_child<eng::Button>("X", "Fechar");
  x->focus_mode = eng::FocusMode::None;
  x->pressed.connect(this, [this] { fechar(); });
  _log = coluna->make_child<eng::RichTextLabel>("Log");
  _log->set_custom_minimum_size({LARGURA_LOG, ALTURA_LOG});
  _log->set_font_size(EscalaUi::fonte(13));
  _log->scroll_following = true;
}

void JanelaNpc::_montar_palavras() {
  auto* linha = static_cast<eng::VBoxContainer*>(child(0))->make_child<eng::HBoxContainer>("Palavras");
  for (std::string_view p : PALAVRAS) {
    auto* b = linha->make_child<eng::Button>(std::string(p), std::string(p));
    b->focus_mode = eng::FocusMode::None;
    b->set_font_size(EscalaUi::fonte(12));
    if (EscalaUi::ativo()) b->set_custom_minimum_size({0, float(EscalaUi::min_toque())});
    // p is captured as a view, which is fine because it points into the static PALAVRAS literals.
    b->pressed.connect(this, [this, p] { dizer(std::string(p)); });
  }
  // The seven buttons leave too little of their row for the hint, so the field has its own row.
  _campo = static_cast<eng::Node*>(child(0))->make_child<eng::HBoxContainer>("LinhaCampo")->make_child<eng::LineEdit>("Campo");
  _campo->placeholder_text = "Digite e Enter (ex.: hi, job, trade, mission)";
  _campo->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  _campo->text_submitted.connect(this, [this](const std::string& t) {
    // The word is copied before the field is cleared, as t may refer to the field's own text.
    const std::string palavra = t;
    _campo->clear();
    dizer(palavra);
  });
}

void JanelaNpc::_montar_trade() {
  _trade = static_cast<eng::VBoxContainer*>(child(0))->make_child<eng::VBoxContainer>("Trade");
  auto* rolagem = _trade->make_child<eng::ScrollContainer>("Rolagem");
  // At least three shop rows show, whatever the phone makes of a slot's size.
  rolagem->set_custom_minimum_size({580, std::max(150.0f, 3.0f * (UiItens::tam() + 4.0f))});
  // Four columns match the four controls that _linha adds; a row with more or fewer would shift
  // all rows after it.
  _grade = rolagem->make_child<eng::GridContainer>(4, "Grade");
  _esconder_trade();
}

bool JanelaNpc::aberta() const { return visible(); }

void JanelaNpc::apoiar_em(float y, float teto, float altura) {
  // Offsets count from the screen's bottom, so they are negative. On a screen 720 high, y = 600
  // gives -120 and lifts the window, while y = 700 gives -20 and the usual -68 stands.
  const float fundo = std::min(-ACIMA_DO_FUNDO, y - altura);
  set_offset(eng::Side::Top, fundo);
  set_offset(eng::Side::Bottom, fundo);
  // On a short screen the talk log gives up what the rest lacks, down to two lines.
  _log->set_custom_minimum_size({LARGURA_LOG, ALTURA_LOG});
  // What the content needs minus the room between teto and the window's bottom edge. The log is
  // back at full height before this is measured, so an earlier shrink does not carry over.
  const float falta = get_combined_minimum_size().y - (altura + fundo - teto);
  if (falta <= 0.0f) return;
  // Whole lines, so the oldest one shown is never cut across.
  const float entre = _log->get_theme_constant("line_separation");
  const float linha = _log->get_theme_font().height(_log->font_size()) + entre;
  // n lines need n * linha - entre, as the last has no gap below it. With linha 18 and entre 2, a
  // room of 100 gives 102 / 18, so 5 lines and a height of 88.
  const float linhas = std::max(2.0f, std::floor((ALTURA_LOG - falta + entre) / linha));
  _log->set_custom_minimum_size({LARGURA_LOG, linhas * linha - entre});
}

bool JanelaNpc::digitando() const { return visible() && _campo && _campo->has_focus(); }

// Clears a pending goodbye first, or the countdown from the last NPC would close this new talk.
// The NPC's fields have to be set before dizer("hi"), whose reply uses its type, name and figure.
void JanelaNpc::abrir(int tipo, const std::string& nome, BonecoVesk* figura) {
  _fechar_em = -1.0;
  npc_type = tipo;
  npc_nome = nome;
  npc_no = figura;
  _titulo->set_text(nome);
  _log->clear();
  _esconder_trade();
  show();
  dizer("hi");
}

void JanelaNpc::fechar() {
  _fechar_em = -1.0;
  // A call on a hidden window stops here, so fechou fires once per opening.
  if (!visible()) return;
  hide();
  _esconder_trade();
  _campo->release_focus();
  fechou.emit();
}

// Counts down the delay that "bye" set. fechar() puts the counter back to -1, so the close happens
// once.
void JanelaNpc::_process(double delta) {
  if (_fechar_em < 0.0) return;
  _fechar_em -= delta;
  if (_fechar_em <= 0.0) fechar();
}

// Shops are keyed by the NPC type written as a decimal string.
bool JanelaNpc::tem_loja() const { return lojas.has(std::to_string(npc_type)); }

// Each line starts its own break, so the log keeps no empty last line below the newest.
void JanelaNpc::_registrar(const std::string& markup) {
  _log->append_text((_log->get_parsed_text().empty() ? "" : "\n") + markup);
}

void JanelaNpc::_erro(const std::string& texto) { _registrar(colorir(HEX_ERRO, texto)); }

// The log and falou get the full reply, the figure's bubble only its first BALAO_MAX bytes. The
// figure may be absent, in which case there is just no bubble.
void JanelaNpc::_resposta_npc(const std::string& texto) {
  _registrar(colorir(HEX_NPC, npc_nome + ": " + texto));
  falou.emit(npc_nome, texto, false);
  if (BonecoVesk* f = npc_no.get()) f->say(texto.substr(0, BALAO_MAX), float(BALAO_S));
}

// Handles one word from the player and returns the reply's record. Blank input returns an empty
// Dict, with nothing logged or emitted. The lower-case copy serves only the comparisons here and
// the voice; the quest rules get the word as typed, without outer spaces.
eng::Dict JanelaNpc::dizer(const std::string& bruta) {
  const std::string palavra = eng::trim(bruta);
  if (palavra.empty()) return {};
  _registrar(colorir(HEX_HEROI, "Voce: " + palavra));
  falou.emit("Voce", palavra, true);
  const std::string baixa = eng::to_lower(palavra);
  // Without a spell system these words fall through to the quest rules like any other.
  if ((baixa == "spells" || baixa == "magias") && magias.npc_ensina) return _responder_magias();

  eng::Dict r = quests->responder(npc_type, npc_nome, palavra, tem_loja());
  _resposta_npc(r.get_string("texto"));
  _tocar_voz(baixa, r);
  const std::string acao = r.get_string("acao");
  // The prefix is 8 characters long, so "vocacao:abc" emits "abc".
  if (acao.starts_with("vocacao:")) vocacao_escolhida.emit(acao.substr(8));
  if (acao == "trade") _mostrar_trade(false);
  // The window stays up for 0.6 seconds so the farewell can be seen. Further words do not cancel
  // the close; abrir or fechar does.
  if (acao == "bye") _fechar_em = ESPERA_TCHAU;
  return r;
}

// Runs only when npc_ensina is set, but calls ensinaveis and def unchecked, so the Ensino
// callbacks have to be supplied together. If nothing is left to teach, the grid still opens,
// without rows. An NPC that does not teach leaves the grid as it was.
eng::Dict JanelaNpc::_responder_magias() {
  std::string texto;
  if (magias.npc_ensina(npc_type)) {
    std::vector<std::string> nomes;
    for (const std::string& id : magias.ensinaveis()) nomes.push_back(magias.def(id).get_string("nome", id));
    std::string lista;
    for (const std::string& n : nomes) lista += (lista.empty() ? "" : ", ") + n;
    texto = nomes.empty() ? "Ja te ensinei tudo o que serve para a sua vocacao."
                          : eng::format("Posso te ensinar: %s.", lista.c_str());
    _mostrar_trade(true);
  } else {
    texto = "Nao ensino magias. Procure Ostrevin no templo ou Ysmera na torre.";
  }
  _resposta_npc(texto);
  return eng::Dict{{"texto", texto}, {"acao", "spells"}};
}

// Speaks only for a greeting or when the reply opens the shop. The voice depends on the NPC type:
// 204 is listed in NPC_FEMININO and gets "voz_vendedor_f", 205 is not and gets "voz_vendedor_m".
void JanelaNpc::_tocar_voz(const std::string& baixa, const eng::Dict& resposta) {
  if (!sfx) return;
  const bool saudacao = baixa == "hi" || baixa == "hello" || baixa == "ola" || baixa == "oi";
  if (!saudacao && resposta.get_string("acao") != "trade") return;
  const bool feminina = std::find(NPC_FEMININO.begin(), NPC_FEMININO.end(), npc_type) != NPC_FEMININO.end();
  const std::string id = std::string("voz_vendedor_") + (feminina ? "f" : "m");
  const int antes = sfx->tocados[id];
  sfx->play(id, 1.0f, 0.0f);
  // Counts a voice only if play raised the tally for that id.
  if (sfx->tocados[id] > antes) ++vozes_tocadas;
}

void JanelaNpc::_mostrar_trade(bool modo_magias) {
  // The mode has to be set before _reconstruir, which reads it. It also stays for later rebuilds
  // on mudou.
  _modo_magias = modo_magias;
  _trade->show();
  _lbl_ouro->show();
  _reconstruir();
}

void JanelaNpc::_esconder_trade() {
  _trade->hide();
  // The gold label sits in the title row, outside _trade, so it has to be hidden separately.
  _lbl_ouro->hide();
}

void JanelaNpc::_reconstruir() {
  HudJogador::esvaziar(_grade);
  // These are plain pointers to buttons the grid owns, so the list is emptied together with the
  // grid.
  _botoes.clear();
  if (_modo_magias) _grade_magias();
  else _grade_loja();
}

std::vector<std::pair<int, int>> JanelaNpc::itens_loja(std::string_view lado) const {
  std::vector<std::pair<int, int>> r;
  const eng::Dict loja = lojas.get_dict(std::to_string(npc_type));
  for (const eng::Variant& v : loja.get_array(lado)) {
    const eng::Dict e = v.to_dict();
    r.emplace_back(UiItens::unificar(int(e.get_int("item_id"))), int(e.get_int("price")));
  }
  return r;
}

void JanelaNpc::_linha(std::unique_ptr<eng::Control> slot, const std::string& nome, float largura, int preco,
                       const std::string& rotulo, bool ativo, std::function<void()> acao) {
  _grade->add_child(std::move(slot));
  auto* n = _grade->add_child(HudJogador::rotulo(12));
  n->set_text(nome);
  n->set_custom_minimum_size({largura, 0});
  auto* p = _grade->add_child(HudJogador::rotulo(12, COR_OURO));
  p->set_text(eng::format("%d GP", preco));
  auto* b = _grade->make_child<eng::Button>(rotulo);
  b->focus_mode = eng::FocusMode::None;
  b->set_font_size(EscalaUi::fonte(12));
  b->disabled = !ativo;
  b->pressed.connect(b, std::move(acao));
  _botoes.push_back(b);
}

void JanelaNpc::_grade_loja() {
  const int64_t ouro = estado->ouro();
  _lbl_ouro->set_text(eng::format("Seu ouro: %lld GP", (long long)ouro));
  // The sides are named from the NPC's view: what it "sells" the player buys, and what it "buys"
  // the player sells.
  for (auto [id, preco] : itens_loja("sells"))
    _linha(UiItens::botao(estado->def_item(id), 1), estado->nome_item(id), 220, preco, "Comprar", ouro >= preco,
           [this, id, preco] { comprar(id, preco); });
  for (auto [id, preco] : itens_loja("buys")) {
    const int64_t n = estado->contar(id);
    _linha(UiItens::botao(estado->def_item(id), 1), estado->nome_item(id), 220, preco,
           eng::format("Vender (%lld)", (long long)n), n > 0, [this, id, preco] { vender(id, preco); });
  }
}

void JanelaNpc::_grade_magias() {
  const int64_t ouro = estado->ouro();
  _lbl_ouro->set_text(eng::format("Seu ouro: %lld GP  |  Level %d", (long long)ouro, estado->level));
  for (const std::string& id : magias.ensinaveis()) {
    const eng::Dict d = magias.def(id);
    const std::string nome = d.get_string("nome", id);
    const int lvl = int(d.get_int("level", 1));
    const int preco = int(d.get_int("preco", 0));
    auto estrela = HudJogador::rotulo(12);
    estrela->set_text("*");
    const std::string texto = eng::format("%s (lvl %d, %d mana)", nome.c_str(), lvl, int(d.get_int("mana", 0)));
    // Both conditions must hold: a level 8 spell priced 100 is enabled at level 8 with 100 gold,
    // but not at level 7 with 500. id and nome are captured by value because the press comes long
    // after this loop.
    _linha(std::move(estrela), texto, 260, preco, "Aprender", estado->level >= lvl && ouro >= preco,
           [this, id, nome] {
             const std::string erro = magias.aprender(id);
             // aprender returns an empty string on success and otherwise the message to show.
             if (erro.empty())
               _registrar(ConsoleAbas::escapar(
                   eng::format("Voce aprendeu %s! Use pela barra de atalhos (1-9).", nome.c_str())));
             else
               _erro(erro);
           });
  }
}

bool JanelaNpc::comprar(int item, int preco) {
  if (estado->ouro() < preco) {
    _erro("Voce nao tem ouro suficiente.");
    return false;
  }
  // A full backpack is refused only if it holds none of this item; an owned one may still have
  // room in its stack, which adicionar decides below.
  if (estado->vagas() <= 0 && estado->contar(item) <= 0) {
    _erro(MOCHILA_CHEIA);
    return false;
  }
  // The gold goes only with the piece: a piece that finds no room gives the gold back.
  const EstadoJogador::Foto foto = estado->fotografar();
  estado->pagar_ouro(preco);
  // adicionar returns how many did not fit. With 120 gold and a price of 50, a failure here goes
  // from 70 back to 120, and mudou is emitted by hand so that listeners see the restored state.
  if (estado->adicionar(item, 1) > 0) {
    EstadoJogador::restaurar(foto);
    estado->mudou.emit();
    _erro(MOCHILA_CHEIA);
    return false;
  }
  _registrar(ConsoleAbas::escapar(eng::format("Comprou %s por %d GP.", estado->nome_item(item).c_str(), preco)));
  return true;
}

bool JanelaNpc::vender(int item, int preco) {
  const EstadoJogador::Foto foto = estado->fotografar();
  // Nothing was taken if remover fails, so there is nothing to restore.
  if (!estado->remover(item, 1)) return false;
  // The piece goes only with the coins: coins that find no room give the piece back.
  if (estado->adicionar(ids_itens::OURO, preco) > 0) {
    // A partial payment counts as a failure: if 20 of 30 coins fit, adicionar returns 10 and both
    // the coins and the item go back.
    EstadoJogador::restaurar(foto);
    estado->mudou.emit();
    _erro(MOCHILA_CHEIA);
    return false;
  }
  _registrar(ConsoleAbas::escapar(eng::format("Vendeu %s por %d GP.", estado->nome_item(item).c_str(), preco)));
  return true;
}
