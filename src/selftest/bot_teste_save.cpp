// Phase 280: crash-safe hero and world saves with throw-away files in the user folder, then the
// saves of pause, focus loss, close and back, and the touch layer letting go of its fingers.
#include <array>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/confirmation_dialog.h"
#include "src/game/toque.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr const char* PASTA = "user://";
constexpr const char* SAVE_ANTIGO = "res://data/testes/m13_save_antigo.json";
// Number of bytes kept when a save is cut short to imitate an interrupted write.
constexpr size_t CORTE = 900;

// Records of wrong types and out-of-range numbers that the tolerant loader must survive.
constexpr std::array<std::string_view, 4> REGISTROS_RUINS = {
    R"({"inventario": 5})",
    R"({"mochila": 5, "level": "x", "skills": 3, "equip": [1], "quests": 7, "pos": 9, "magias": "a"})",
    R"({"level": -4, "max_hp": 0, "max_mana": -9, "hp": [], "mochila": [5, "a", {"id": [], "n": {}}]})",
    R"({"level": [1], "xp": {}, "kit_dado": [5, [1]], "skills": {"sword": 4}, "idle_zona": "z"})",
};

std::string no_usuario(const std::string& nome) { return PASTA + nome; }

// A missing file and an empty one both give "", so callers that care must check for existence
// separately.
std::string texto(const std::string& caminho) { return eng::files::read_text(caminho).value_or(""); }

// Reads the JSON directly instead of through carregar, so the .bak fallback cannot hide what this
// very file holds. Gives -1 if the file cannot be read or has no level.
int64_t level_em(const std::string& caminho) {
  const auto d = eng::json::read_object_file(caminho);
  return d ? d->get_int("level", -1) : -1;
}

}  // namespace

// Writes the raw text without going through salvar, which is how the phase plants damaged files
// without disturbing the .bak beside them.
void BotTeste::_m13_escrever(const std::string& caminho, const std::string& conteudo) {
  _ok(eng::files::write_text(caminho, conteudo), "M13.1: nao consegui escrever " + caminho);
}

// Matching by prefix also catches the companions: "m13_t1_" removes m13_t1_a.json along with its
// .bak, .tmp and .corrompido files.
void BotTeste::_m13_limpar(const std::string& prefixo) {
  for (const std::string& nome : eng::files::list(PASTA, true, false))
    if (nome.starts_with(prefixo)) eng::files::remove(no_usuario(nome));
}

// Matches names such as m13_t1_b.json.corrompido_1.json and returns them without the folder.
std::vector<std::string> BotTeste::_m13_corrompidos(const std::string& base) {
  std::vector<std::string> r;
  for (const std::string& nome : eng::files::list(PASTA, true, false))
    if (nome.starts_with(base + ".json.corrompido_") && nome.ends_with(".json")) r.push_back(nome);
  return r;
}

// A fresh hero for each load, so a value found afterwards cannot be left over from the one that
// saved.
std::unique_ptr<EstadoJogador> BotTeste::_m13_estado() const {
  return std::make_unique<EstadoJogador>(m.mapa->_item_defs);
}

// Cleans before as well as after, because a .corrompido file left by an earlier run would upset
// the checks that expect exactly one. On success it goes straight on to the pause checks in the
// same call.
void BotTeste::_fase_m13_save() {
  _m13_limpar("m13_t1_");
  _m13_truncado();
  _m13_vazio();
  _m13_registros_ruins();
  _m13_antigo();
  _m13_mundo();
  _m13_limpar("m13_t1_");
  if (_falhou) return;
  eng::print_line("BOT_STEP_M13_1 save_seguro ok");
  _fase_m13_pausa();
}

void BotTeste::_m13_truncado() {
  const std::string save = no_usuario("m13_t1_a.json");
  auto a = _m13_estado();
  a->vocacao = "paladin";
  a->level = 6;
  _ok(a->salvar(save), "M13.1: salvar 1");
  a->level = 7;
  _ok(a->salvar(save), "M13.1: salvar 2");
  _ok(eng::files::exists(save + ".bak"), "M13.1: sem .bak depois de salvar duas vezes");
  _ok(!eng::files::exists(save + ".tmp"), "M13.1: sobrou .tmp");
  // Read from the file rather than assumed to be 6 or 7, so the checks below hold whichever of the
  // two saves the .bak keeps.
  const int64_t level_bak = level_em(save + ".bak");

  const std::string inteiro = texto(save);
  // Above 900 bytes the first 900 stay; a shorter save is halved, so 600 bytes become 300. Either
  // way the JSON loses its end.
  _m13_escrever(save, inteiro.substr(0, inteiro.size() > CORTE ? CORTE : inteiro.size() / 2));
  auto b = _m13_estado();
  _ok(b->carregar(save), "M13.1: truncado com .bak nao carregou");
  _ok(b->level == level_bak && b->vocacao == "paladin",
      eng::format("M13.1: truncado devia cair no .bak (level %d, esperado %d)", b->level, int(level_bak)));
  b->level = 8;
  _ok(b->salvar(save), "M13.1: salvar depois do truncado");
  // The main file is still the truncated one when this save starts. Had it been rotated into .bak
  // as usual, the last good copy would be lost.
  _ok(level_em(save + ".bak") == level_bak, "M13.1: o autosave pisou no .bak bom com o principal estragado");
}

// With no .bak to fall back on, loading must refuse, leave a level 1 hero and move the empty file
// aside. The save that follows must neither remove that evidence nor add to it.
void BotTeste::_m13_vazio() {
  const std::string save = no_usuario("m13_t1_b.json");
  _m13_escrever(save, "");
  auto c = _m13_estado();
  _ok(!c->carregar(save), "M13.1: save vazio devia devolver false");
  _ok(c->level == 1, "M13.1: save vazio devia ficar novato");
  const size_t n = _m13_corrompidos("m13_t1_b").size();
  _ok(n == 1, eng::format("M13.1: faltou o arquivo .corrompido (achei %d)", int(n)));
  _ok(!eng::files::exists(save), "M13.1: o save vazio continuou no lugar");
  _ok(c->salvar(save), "M13.1: autosave do novato");
  _ok(_m13_corrompidos("m13_t1_b").size() == 1, "M13.1: o autosave apagou o .corrompido");
  _ok(!c->aviso_save.empty(), "M13.1: sem aviso para o toast");
}

// One hero takes all four records in turn, so the minimums must hold over whatever the previous
// record left. A refused record is checked too; an accepted one must also leave hp at 1 or more.
void BotTeste::_m13_registros_ruins() {
  auto d = _m13_estado();
  for (std::string_view registro : REGISTROS_RUINS) {
    const auto valor = eng::json::parse_value(registro);
    const eng::Dict dict = valor && valor->is_dict() ? *valor->as_dict() : eng::Dict();
    const std::string nome(registro);
    if (d->de_dict(dict))
      _ok(d->level >= 1 && d->max_hp >= 1 && d->max_mana >= 0 && d->hp >= 1,
          "M13.1: de_dict deixou valor invalido (" + nome + ")");
    _ok(d->level >= 1 && d->max_hp >= 1 && d->max_mana >= 0, "M13.1: valores minimos quebrados (" + nome + ")");
  }
  _ok(!d->de_dict(eng::Dict()), "M13.1: de_dict({}) devia devolver false");
}

void BotTeste::_m13_antigo() {
  const std::string referencia = texto(SAVE_ANTIGO);
  _ok(!referencia.empty(), std::string("M13.1: falta ") + SAVE_ANTIGO + " (referencia do formato antigo)");
  if (referencia.empty()) return;
  const std::string copia = no_usuario("m13_t1_antigo.json");
  // Works on a copy so that loading cannot move or rewrite the reference itself.
  _m13_escrever(copia, referencia);
  const std::string lido = texto(copia);
  _ok(!lido.empty(), "M13.1: copia do save antigo vazia");
  const auto valor = eng::json::parse_value(lido);
  const eng::Dict antigo = valor && valor->is_dict() ? *valor->as_dict() : eng::Dict();

  auto e = _m13_estado();
  _ok(e->carregar(copia), "M13.1: save antigo nao carregou");
  eng::files::remove(copia);
  const int itens = int(e->mochila.size());
  _ok(e->level == antigo.get_int("level", -1) && e->vocacao == antigo.get_string("vocacao") &&
          itens == int(antigo.get_array("mochila").size()),
      eng::format("M13.1: save antigo mudou (level %d voc %s itens %d)", e->level, e->vocacao.c_str(), itens));
  // The check above compares the loader with the file; this one compares the file's known content,
  // so a changed reference is noticed even when both still agree.
  _ok(e->level == 6 && e->vocacao == "paladin" && itens == 1,
      "M13.1: save antigo difere do registrado (paladin 6, 1 item)");
}

void BotTeste::_m13_mundo() {
  const std::string antes = m._save_path;
  // The world's path is derived from _save_path, so swapping it sends both saves to throw-away
  // files. It must be put back at the end, or the game would go on saving there.
  m._save_path = no_usuario("m13_t1_w.json");
  const std::string mundo = m._caminho_mundo();
  const bool salvou = m.salvar_mundo();
  _ok(salvou && m.salvar_mundo(), "M13.1: salvar_mundo");
  _ok(eng::files::exists(mundo + ".bak"), "M13.1: mundo sem .bak");
  const std::string inteiro = texto(mundo);
  // Takes the smaller of 900 and half the text: 2000 bytes are cut to 900, 1000 to 500.
  _m13_escrever(mundo, inteiro.substr(0, std::min(CORTE, inteiro.size() / 2)));
  _ok(m.carregar_mundo(), "M13.1: mundo truncado nao caiu no .bak");
  m._save_path = antes;
}

void BotTeste::_fase_m13_pausa() {
  _m13_limpar("m13_t2_");
  _m13_notificacoes();
  _m13_dedos();
  _m13_vazio_com_bak();
  _m13_limpar("m13_t2_");
  if (_falhou) return;
  eng::print_line("BOT_STEP_M13_2 pausa_fechar_dedos ok");
  eng::print_line("BOT_OK fase 280 (M13.1, M13.2)");
  _concluir(280);
}

// Uses the live hero, so its level, the save path and the _teste_m13 flag are borrowed here and
// restored at the end.
void BotTeste::_m13_notificacoes() {
  EstadoJogador& heroi = *m.estado;
  const std::string antes = m._save_path;
  const int level = heroi.level;
  m._save_path = no_usuario("m13_t2_p.json");
  m._teste_m13 = true;
  // Each notification must have written the hero's level of that moment.
  const auto gravou = [&](int mais, eng::Notification aviso) {
    heroi.level = level + mais;
    m._notification(aviso);
    return level_em(m._save_path) == heroi.level;
  };

  heroi.level = level + 3;
  m._notification(eng::Notification::ApplicationPaused);
  _ok(eng::files::exists(m._save_path), "M13.2: pausar nao gravou o save");
  const auto lido = EstadoJogador::ler_json_seguro(m._save_path).dados;
  _ok(lido && lido->get_int("level", -1) == heroi.level, "M13.2: level gravado ao pausar difere do atual");
  _ok(eng::files::exists(no_usuario("m13_t2_p_mundo.json")), "M13.2: pausar nao gravou o mundo");
  _ok(gravou(4, eng::Notification::FocusLost), "M13.2: perder o foco nao gravou");
  _ok(gravou(5, eng::Notification::CloseRequest), "M13.2: fechar a janela nao gravou");
  _ok(!m._saindo, "M13.2: o teste devia deixar _saindo limpo");
  _ok(gravou(6, eng::Notification::BackRequest), "M13.2: voltar do Android nao gravou");
  _ok(m._dlg_sair && m._dlg_sair->visible(), "M13.2: voltar do Android devia abrir a pergunta Sair do jogo?");
  // Closes the question so it does not stay open over the phases that follow.
  if (m._dlg_sair) m._dlg_sair->hide();
  _ok(m.tree() && !m.tree()->auto_accept_quit(), "M13.2: auto_accept_quit devia estar desligado");

  m._teste_m13 = false;
  m._save_path = antes;
  heroi.level = level;
}

void BotTeste::_m13_dedos() {
  _ok(m.toque != nullptr, "M13.2: nao ficou com dois dedos antes do teste");
  if (!m.toque) return;
  Toque& t = *m.toque;
  const auto dois = [&t] {
    t.tocar(eng::InputEvent::touch(0, true, {300.0f, 400.0f}));
    t.tocar(eng::InputEvent::touch(1, true, {380.0f, 400.0f}));
  };
  // Both parts matter: a dois_dedos flag left on with no fingers would still leave the layer in
  // its two-finger state.
  const auto solto = [&t] { return t.dedos.empty() && !t.dois_dedos; };

  dois();
  _ok(t.dois_dedos && t.dedos.size() == 2, "M13.2: nao ficou com dois dedos antes do teste");
  t._notification(eng::Notification::FocusLost);
  _ok(solto(), "M13.2: perder o foco devia soltar os dedos");
  dois();
  // Raised by hand so the pause has something to clear; the focus check above does not look at it.
  t.engolir_clique = true;
  t._notification(eng::Notification::ApplicationPaused);
  _ok(solto() && !t.engolir_clique, "M13.2: pausar devia soltar tudo");
  dois();
  // Just finger 0 is cancelled and finger 1 gets no release of its own, yet both must be dropped.
  t.tocar(eng::InputEvent::touch(0, false, {300.0f, 400.0f}, true));
  _ok(solto(), "M13.2: toque cancelado devia soltar os dedos");
}

// Covers "{}", which parses as JSON but holds no hero, so it must be treated as damaged: load the
// .bak, set the file aside and keep it out of the .bak on the next save.
void BotTeste::_m13_vazio_com_bak() {
  const std::string save_a = no_usuario("m13_t2_a.json");
  auto a = _m13_estado();
  a->vocacao = "knight";
  a->level = 9;
  _ok(a->salvar(save_a), "M13.2: salvar a");
  // Saved twice at the same level, so the .bak holds level 9 whichever save it came from.
  _ok(a->salvar(save_a), "M13.2: salvar a (2)");
  _m13_escrever(save_a, "{}");
  auto a2 = _m13_estado();
  _ok(a2->carregar(save_a), "M13.2: principal {} com .bak bom devia carregar o .bak");
  _ok(a2->level == 9 && a2->vocacao == "knight", eng::format("M13.2: o .bak carregado difere (level %d)", a2->level));
  _ok(!a2->aviso_save.empty(), "M13.2: sem aviso ao voltar para o .bak");
  _ok(_m13_corrompidos("m13_t2_a").size() == 1, "M13.2: o {} devia ir para .corrompido");

  const std::string save_b = no_usuario("m13_t2_b.json");
  auto bb = _m13_estado();
  bb->level = 4;
  const bool salvou = bb->salvar(save_b);
  _ok(salvou && bb->salvar(save_b), "M13.2: salvar b");
  const std::string bak = texto(save_b + ".bak");
  _m13_escrever(save_b, "{}");
  bb->level = 5;
  _ok(bb->salvar(save_b), "M13.2: salvar b depois do {}");
  // Compared as whole text, so even a rewrite with the same level would show if anything else
  // changed.
  _ok(texto(save_b + ".bak") == bak, "M13.2: o {} pisou no .bak bom");

  const std::string save_c = no_usuario("m13_t2_c.json");
  // The opposite case to "{}": a level without a version is a valid old save, so saving level 8
  // over it must keep level 7 in the .bak.
  _m13_escrever(save_c, R"({"level": 7, "vocacao": "druid"})");
  auto cc = _m13_estado();
  cc->level = 8;
  _ok(cc->salvar(save_c), "M13.2: salvar c");
  _ok(level_em(save_c + ".bak") == 7, "M13.2: save antigo (level sem versao) nao foi para o .bak");
}
