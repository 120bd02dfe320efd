/*
 * Answers what the hero says to NPCs and does to chests, levers, riddle floors and a barred
 * bridge, by matching tables read from JSON against counters in the hero state. Talk enters
 * through responder, which tries fixed words first, then trades, the bank and the NPC's own
 * topics, and returns text plus an action word for the caller. Gifts that do not fit are undone,
 * and progress is written after the goods have landed. Progress shares one dictionary: a bare
 * quest id holds its stage, while prefixes such as "mortes:" and "bau:" hold counters and flags.
 */
#include "src/quests/motor_quests.h"

#include <algorithm>
#include <cctype>

#include "engine/core/args.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

using eng::Array;
using eng::Dict;
using eng::Variant;
using eng::Vec3i;

namespace {

// Both sentences in _oraculo spell out this 8 in their text, so the number and the sentences have
// to change together.
constexpr int LEVEL_ORACULO = 8;
// Absolute hit points, not a share of max_hp: at 64 the healer restores the hero to max_hp, at 65
// he declines.
constexpr int HP_CURA = 65;
constexpr int XP_ENIGMA = 300;
// Handed to definir_porta when a lever entry has no "porta_aberta" of its own.
constexpr int PORTA_ABERTA_PADRAO = 5109;

const char* const CHEIA = "Sua mochila esta cheia.";

// Compares the whole phrase: "oi" matches, "oi amigo" does not. The word lists are in lower case,
// so callers pass text that has been through normalizar.
bool uma_de(const std::string& frase, std::initializer_list<const char*> palavras) {
  for (const char* p : palavras)
    if (frase == p) return true;
  return false;
}

Dict resposta(std::string texto, std::string acao = "") {
  return Dict{{"texto", std::move(texto)}, {"acao", std::move(acao)}};
}

// Keeps one output per entry, in data order, even for an entry that yields the fallback position.
// pisar_enigma builds its progress keys from these indices, so reordering the riddle tiles in the
// data would attach stored progress to other tiles.
std::vector<Vec3i> posicoes(const Array& lista) {
  std::vector<Vec3i> out;
  for (const Variant& v : lista) out.push_back(v.to_vec3i({0, 0, -99}));
  return out;
}

std::string tipo_objetivo(const Dict& quest) {
  return quest.get_dict("objetivo").get_string("tipo");
}

// Undoes an all-or-nothing change exactly, layout included: taking pieces back by count could
// take the hero's own pieces while the ones just added stay inside a new container.
void voltar(EstadoJogador& estado, const EstadoJogador::Foto& antes) {
  EstadoJogador::restaurar(antes);
  // Emitted after the restore, so that listeners read the state that was put back and not the
  // half-made change.
  estado.mudou.emit();
}

}  // namespace

MotorQuests::MotorQuests(EstadoJogador& e, std::string_view caminho) : estado(e) { _ler(caminho); }

// Fills the tables once, from the constructor. If the file cannot be read, the tables stay empty
// and the bridge fields keep their header defaults, so lookups find nothing and the methods fall
// back to their default answers.
void MotorQuests::_ler(std::string_view caminho) {
  std::string onde(caminho);
  if (onde.find("://") == std::string::npos && !onde.starts_with("/")) onde = "res://" + onde;
  const std::optional<Dict> lido = eng::json::read_object_file(onde);
  if (!lido) {
    eng::print_error(eng::format("[MotorQuests] falha ao ler %s", std::string(caminho).c_str()));
    return;
  }
  const Dict& d = *lido;
  npcs = d.get_dict("npcs");
  quests = d.get_array("quests");
  trocas = d.get_array("trocas");
  baus = d.get_array("baus");
  alavancas = d.get_array("alavancas");
  portais = d.get_array("portais");
  enigma_pisos = posicoes(d.get_dict("enigma_spike_sword").get_array("pisos"));
  Dict ponte = d.get_dict("ponte_norte");
  ponte_tiles = posicoes(ponte.get_array("tiles"));
  ponte_level = int(ponte.get_int("level_min", 2));
  // The current value serves as the default, so the warning from the header survives when the data
  // gives none.
  ponte_aviso = ponte.get_string("aviso", ponte_aviso);
  ponte_guarda = int(ponte.get_int("guarda", -1));
  buracos_pa = d.get_dict("buracos_pa");
}

// ---------------------------------------------------------------- words

std::string MotorQuests::normalizar(std::string_view frase) {
  return eng::to_lower(eng::trim(frase));
}

// "12a3" gives 123, "1.500" gives 1 and "-20" gives -20. The clamp runs after each digit, so valor
// * 10 stays near ten billion at the most and cannot overflow 64 bits however long the word is.
int64_t MotorQuests::ler_quantia(std::string_view palavra) {
  int64_t valor = 0;
  bool negativo = false, digitos = false;
  for (char c : palavra) {
    if (c == '.') break;
    if (c >= '0' && c <= '9') {
      digitos = true;
      valor = std::min<int64_t>(QUANTIA_MAX, valor * 10 + (c - '0'));
    } else if (c == '-' && !digitos) {
      negativo = true;
    }
  }
  return negativo ? -valor : valor;
}

// The order of the checks decides who gets a word. A fixed word such as "job" returns before
// _responder_troca is reached, so a pending offer survives it, and a later "yes" still closes the
// trade. A word that gets as far as the trades and matches none cancels the offer.
Dict MotorQuests::responder(int tipo, const std::string& nome, const std::string& palavra,
                            bool tem_loja) {
  const std::string frase = normalizar(palavra);
  const Dict fala = falas(tipo);

  // The oracle comes before the common greetings and takes "yes" and "sim" too, so for such an NPC
  // these words do not reach a pending trade.
  if (fala.get_bool("oraculo") &&
      uma_de(frase, {"hi", "hello", "ola", "oi", "yes", "sim", "knight", "paladin", "druid", "sorcerer"})) {
    // At level 8 "knight" yields the action "vocacao:knight"; the class itself is not changed
    // here. Below that level the same word falls through to _oraculo and gets its refusal.
    if (estado.level >= LEVEL_ORACULO && uma_de(frase, {"knight", "paladin", "druid", "sorcerer"})) {
      std::string nome_voc = frase;
      nome_voc[0] = char(std::toupper(static_cast<unsigned char>(nome_voc[0])));
      return resposta(eng::format("QUE ASSIM SEJA! Voce abracou o destino de %s!", nome_voc.c_str()),
                      "vocacao:" + frase);
    }
    return resposta(_oraculo(frase));
  }

  if (uma_de(frase, {"hi", "hello", "ola", "oi"})) {
    std::string saudacao = fala.get_string("saudacao", "Ola, {nome}.");
    const std::string quem = estado.nick.empty() ? "aventureiro" : estado.nick;
    // Searching on after each name: a name that itself reads "{nome}" must not loop forever.
    for (size_t p = 0; (p = saudacao.find("{nome}", p)) != std::string::npos; p += quem.size())
      saudacao.replace(p, 6, quem);
    return resposta(saudacao);
  }
  if (uma_de(frase, {"job", "trabalho", "profissao"}))
    return resposta(fala.get_string("job", eng::format("Sou %s.", nome.c_str())));
  if (uma_de(frase, {"trade", "loja", "comprar", "vender"}))
    return tem_loja ? resposta("Veja minhas ofertas.", "trade") : resposta("Nao tenho nada para vender.");
  // Success is recognised by the opening words of the text from _curar. Rewording that sentence
  // without changing this test would drop the "heal" action.
  if (uma_de(frase, {"heal", "curar"})) {
    std::string texto = _curar(fala);
    return resposta(texto, texto.starts_with("Que a luz") ? "heal" : "");
  }
  if (uma_de(frase, {"mission", "missao", "quest", "tarefa"})) return resposta(falar_missao(tipo));
  if (uma_de(frase, {"bye", "tchau", "adeus"})) return resposta("Ate mais, aventureiro.", "bye");

  // An empty string means the phrase was not meant for this handler, so the next one gets its
  // turn: trades, then the bank if this NPC keeps one, then topics.
  if (std::string t = _responder_troca(tipo, frase); !t.empty()) return resposta(t);
  if (fala.get_bool("banco"))
    if (std::string t = banco(frase); !t.empty()) return resposta(t);
  // Topics come last, so a topic named like one of the words handled above cannot be reached.
  if (const Variant* topico = fala.get_dict("topicos").find(frase)) return resposta(topico->to_string());
  return resposta("Hm? Fale 'job', 'trade', 'mission' ou 'bye'.");
}

std::string MotorQuests::_oraculo(const std::string& frase) const {
  (void)frase;
  // The word spoken has no influence here; the level alone selects between the refusal and the
  // question.
  if (estado.level < LEVEL_ORACULO)
    return eng::format("CRIANCA! VOLTE QUANDO TIVER ALCANCADO O NIVEL 8. (Seu nivel: %d)", estado.level);
  return "Voce alcancou o nivel 8! Qual vocacao deseja seguir: 'knight', 'paladin', 'druid' ou "
         "'sorcerer'?";
}

// Refuses in two steps, for an NPC without "cura" and for a hero at 65 hit points or more, before
// it touches the state. Healing also removes the "poison" conditions and leaves the others in
// place.
std::string MotorQuests::_curar(const Dict& fala) {
  if (!fala.get_bool("cura")) return "Nao sei curar. Procure o templo.";
  if (estado.hp >= HP_CURA) return "Voce nao parece tao ferido. Volte quando precisar.";
  estado.hp = estado.max_hp;
  auto& st = estado.status;
  st.erase(std::remove_if(st.begin(), st.end(), [](const auto& c) { return c.first == "poison"; }),
           st.end());
  estado.mudou.emit();
  return "Que a luz te cure. Voce esta melhor agora.";
}

// ---------------------------------------------------------------- trades

std::string MotorQuests::_responder_troca(int tipo, const std::string& frase) {
  // Settles an open offer first, so that "yes" and "no" are read as its answer. Other phrases are
  // then compared with the trade words of this NPC type, and a match replaces the earlier offer.
  auto pendente = troca_pendente.find(tipo);
  if (pendente != troca_pendente.end()) {
    if (uma_de(frase, {"yes", "sim", "y"})) {
      // The id is copied out before the erase, because erasing the map entry destroys the string
      // that the iterator points to.
      std::string id = pendente->second;
      troca_pendente.erase(pendente);
      return trocar(id);
    }
    if (uma_de(frase, {"no", "nao", "n"})) {
      troca_pendente.erase(pendente);
      return "Que pena. Se mudar de ideia, me procure.";
    }
  }
  for (const Variant& v : trocas) {
    Dict t = v.to_dict();
    if (t.get_int("npc", -1) != tipo || !t.get_array("palavras").has(frase)) continue;
    // The offer is made only while the hero holds the item. trocar checks again on "yes", since
    // the item may have gone in between.
    if (estado.contar(int(t.get_int("item"))) < 1) {
      troca_pendente.erase(tipo);
      return t.get_string("sem", "Voce nao tem o que eu procuro.");
    }
    troca_pendente[tipo] = t.get_string("id");
    return t.get_string("pergunta", "Quer trocar?") + " (diga 'yes')";
  }
  // Reached when no trade matched: the offer lapses, so a "yes" said much later does not give an
  // item away by surprise.
  troca_pendente.erase(tipo);
  return "";
}

// Swaps one piece of the item for the whole "da" list, or changes nothing. The piece is removed
// before the gifts go in, so the room it frees can be used by them, and the snapshot from before
// the removal brings it back if one gift does not fit.
std::string MotorQuests::trocar(const std::string& id) {
  Dict t = troca_por_id(id);
  if (t.empty()) return "";
  const int item = int(t.get_int("item"));
  if (estado.contar(item) < 1) return t.get_string("sem", "Voce nao tem o que eu procuro.");
  const EstadoJogador::Foto antes = estado.fotografar();
  estado.remover(item, 1);
  for (const Variant& par : t.get_array("da")) {
    Array p = par.to_array();
    if (!_dar_tudo(int(p.get_int(0)), p.get_int(1, 1))) {
      voltar(estado, antes);
      return CHEIA;
    }
  }
  // The stage is set directly, without _concluir, so the quest's "recompensa" is not paid on this
  // path.
  if (t.has("quest") && estagio(t.get_string("quest")) != CONCLUIDA)
    _definir(t.get_string("quest"), CONCLUIDA);
  // Counts completed trades; _cumprida asks for at least 1 under this same key.
  _definir("troca:" + id, _progresso("troca:" + id) + 1);
  estado.mudou.emit();
  return t.get_string("fim", "Obrigado!");
}

bool MotorQuests::_dar_tudo(int id, int64_t n) {
  // Nothing to give counts as success, which lets callers pass a reward of 0 gold without a test
  // of their own.
  if (n <= 0) return true;
  const int pedido = int(std::min<int64_t>(n, QUANTIA_MAX));
  const int sobra = estado.adicionar(id, pedido);
  if (sobra <= 0) return true;
  // With 10 asked and 4 left over, 6 went in and 6 are taken out again. This works by count, so
  // callers that need the exact layout back also restore a snapshot.
  if (pedido > sobra) estado.remover(id, pedido - sobra);
  return false;
}

// ---------------------------------------------------------------- bank

std::string MotorQuests::banco(const std::string& frase) {
  // Empty pieces are dropped, so "deposit   100" reads the same as "deposit 100". An unknown
  // command returns an empty string, which lets responder go on to the topics.
  std::vector<std::string> palavras;
  for (const std::string& p : eng::split(normalizar(frase), ' '))
    if (!p.empty()) palavras.push_back(p);
  if (palavras.empty()) return "";
  const std::string& cmd = palavras[0];
  const bool tem_arg = palavras.size() > 1;
  const std::string arg = tem_arg ? palavras[1] : "";
  if (uma_de(cmd, {"balance", "saldo"})) return eng::format("Seu saldo e de %d gold.", estado.banco);
  if (uma_de(cmd, {"deposit", "depositar"})) return _depositar(arg, tem_arg);
  if (uma_de(cmd, {"withdraw", "sacar"})) return _sacar(arg, tem_arg);
  if (uma_de(cmd, {"change", "trocar"})) return _cambiar(palavras);
  return "";
}

std::string MotorQuests::_depositar(const std::string& arg, bool tem_arg) {
  const int64_t carregado = estado.ouro();
  // A command without an amount means everything, as "all" or "tudo" does.
  const bool tudo = !tem_arg || arg == "all" || arg == "tudo";
  int64_t qtd = tudo ? carregado : ler_quantia(arg);
  // Catches "0", negative amounts and words without digits, for which ler_quantia gives 0 or less,
  // as well as a hero with no gold.
  if (qtd <= 0 || carregado <= 0) return "Voce nao tem ouro para depositar.";
  if (qtd > carregado) return eng::format("Voce so tem %lld gold com voce.", (long long)carregado);
  // A balance at its ceiling takes only what fits; the rest stays with the hero.
  qtd = std::min<int64_t>(qtd, QUANTIA_MAX - estado.banco);
  // With a balance of 999,999,900 and 500 asked, qtd is 100 by now, so 100 is paid and the balance
  // ends at 1,000,000,000, which still fits an int.
  estado.pagar_ouro(qtd);
  estado.banco += int(qtd);
  estado.mudou.emit();
  return eng::format("Depositei %lld gold. Seu saldo agora e de %d gold.", (long long)qtd, estado.banco);
}

std::string MotorQuests::_sacar(const std::string& arg, bool tem_arg) {
  const bool tudo = !tem_arg || arg == "all" || arg == "tudo";
  const int64_t qtd = tudo ? estado.banco : ler_quantia(arg);
  if (qtd <= 0) return eng::format("Quanto quer sacar? Seu saldo e de %d gold.", estado.banco);
  if (qtd > estado.banco) return eng::format("Seu saldo e de so %d gold.", estado.banco);
  // The full amount leaves the balance first and what the backpack refuses goes back. Withdrawing
  // 500 from 500 with room for 300 leaves sobra at 200: the balance goes 500, 0, 200 and the text
  // reports 300.
  estado.banco -= int(qtd);
  const int sobra = estado.adicionar(ids_itens::OURO, int(qtd));
  estado.banco += sobra;
  estado.mudou.emit();
  if (sobra > 0)
    return eng::format("Sua mochila so coube %lld gold. Saldo: %d gold.", (long long)(qtd - sobra),
                       estado.banco);
  return eng::format("Aqui estao %lld gold. Seu saldo agora e de %d gold.", (long long)qtd, estado.banco);
}

std::string MotorQuests::_cambiar(const std::vector<std::string>& palavras) {
  const std::string tipo = palavras.size() > 1 ? palavras[1] : "";
  int64_t n = palavras.size() > 2 ? ler_quantia(palavras[2]) : 1;
  // The upper bound of 10,000,000 keeps valor at 1,000,000,000 or below, so the later casts to int
  // hold. A missing amount counts as 1, and 0 or a negative one is raised to 1.
  n = std::clamp<int64_t>(n, 1, QUANTIA_MAX / 100);
  const int64_t valor = 100 * n;
  if (tipo == "gold" || tipo == "ouro") {
    if (estado.ouro() < valor)
      return eng::format("Para trocar por %lld Platinum Coin preciso de %lld gold.", (long long)n,
                         (long long)valor);
    // Payment comes before the coins are handed over, so the space it frees can take them;
    // _receber_troco returns it if they do not fit.
    estado.pagar_ouro(valor);
    return _receber_troco(ids_itens::PLATINA, n, ids_itens::OURO, valor,
                          eng::format("Aqui esta: %lld Platinum Coin por %lld gold.", (long long)n,
                                      (long long)valor));
  }
  if (tipo == "platinum" || tipo == "platina") {
    if (estado.contar(ids_itens::PLATINA) < n) return eng::format("Voce nao tem %lld Platinum Coin.", (long long)n);
    estado.remover(ids_itens::PLATINA, int(n));
    return _receber_troco(ids_itens::OURO, valor, ids_itens::PLATINA, n,
                          eng::format("Aqui esta: %lld gold por %lld Platinum Coin.", (long long)valor,
                                      (long long)n));
  }
  return "Diga 'change gold' (100 gold -> 1 Platinum Coin) ou 'change platinum' (1 Platinum Coin -> "
         "100 gold).";
}

std::string MotorQuests::_receber_troco(int id, int64_t n, int pago, int64_t n_pago,
                                        const std::string& feito) {
  const bool coube = _dar_tudo(id, n);
  if (!coube) estado.adicionar(pago, int(n_pago));
  estado.mudou.emit();
  return coube ? feito : CHEIA;
}

// ---------------------------------------------------------------- quests

int64_t MotorQuests::_progresso(const std::string& chave) const { return estado.quests.get_int(chave, 0); }

// Does not emit mudou. A method that makes several changes can therefore signal once, after its
// last one.
void MotorQuests::_definir(const std::string& chave, int64_t valor) { estado.quests.set(chave, valor); }

int64_t MotorQuests::estagio(const std::string& id) const { return _progresso(id); }

// A type without an entry gives an empty Dict, and responder then answers from the defaults in its
// calls.
Dict MotorQuests::falas(int tipo) const { return npcs.get_dict(std::to_string(tipo)); }

// The first match in data order wins, so falar_missao deals with one quest per NPC type.
Dict MotorQuests::quest_do_npc(int tipo) const {
  for (const Variant& v : quests)
    if (v.to_dict().get_int("npc", -1) == tipo) return v.to_dict();
  return Dict();
}

Dict MotorQuests::quest_por_id(const std::string& id) const {
  for (const Variant& v : quests)
    if (v.to_dict().get_string("id") == id) return v.to_dict();
  return Dict();
}

Dict MotorQuests::troca_por_id(const std::string& id) const {
  for (const Variant& v : trocas)
    if (v.to_dict().get_string("id") == id) return v.to_dict();
  return Dict();
}

// Moves a quest one step per talk: the first talk starts it, even if the goods are already
// carried, and a later one checks and pays. If the reward does not fit, the stage stays at
// ANDAMENTO and the hero can come back with more room.
std::string MotorQuests::falar_missao(int tipo) {
  Dict q = quest_do_npc(tipo);
  if (q.empty()) return "Nao tenho tarefas para voce agora.";
  const std::string id = q.get_string("id");
  switch (estagio(id)) {
    case NAO_COMECOU:
      _definir(id, ANDAMENTO);
      // The count starts at acceptance. registrar_morte skips quests that are not under way, so
      // earlier kills do not help.
      if (tipo_objetivo(q) == "matar") _definir("mortes:" + id, 0);
      estado.mudou.emit();
      return q.get_string("pedido");
    case ANDAMENTO:
      if (!_cumprida(q))
        return eng::format("%s (%s)", q.get_string("andamento").c_str(), _texto_progresso(q).c_str());
      if (!_concluir(q)) return CHEIA;
      return q.get_string("fim");
    default: return "Voce ja me ajudou. Obrigado de novo!";
  }
}

// Reads progress without changing it. Delivery looks at what the hero carries now, the other kinds
// at stored counters; an unknown kind is never fulfilled.
bool MotorQuests::_cumprida(const Dict& q) const {
  const Dict obj = q.get_dict("objetivo");
  const std::string tipo = obj.get_string("tipo");
  const std::string id = q.get_string("id");
  if (tipo == "entregar") return estado.contar(int(obj.get_int("item"))) >= obj.get_int("qtd", 1);
  if (tipo == "matar") return _progresso("mortes:" + id) >= obj.get_int("qtd", 1);
  if (tipo == "bau") return _progresso("bau:" + obj.get_string("bau")) == 1;
  if (tipo == "troca") return _progresso("troca:" + obj.get_string("troca")) >= 1;
  return false;
}

std::string MotorQuests::_texto_progresso(const Dict& q) const {
  const Dict obj = q.get_dict("objetivo");
  const std::string tipo = obj.get_string("tipo");
  const int64_t qtd = obj.get_int("qtd", 1);
  if (tipo == "entregar") {
    const int item = int(obj.get_int("item"));
    // Capped at the goal for display: carrying 7 of 5 shows "5/5". The kill count below is shown
    // as stored and may exceed its goal.
    return eng::format("%lld/%lld %s", (long long)std::min(estado.contar(item), qtd), (long long)qtd,
                       estado.nome_item(item).c_str());
  }
  if (tipo == "matar")
    return eng::format("%lld/%lld %s", (long long)_progresso("mortes:" + q.get_string("id")),
                       (long long)qtd, obj.get_string("criatura").c_str());
  if (tipo == "bau") return "procure o tesouro";
  return obj.get_string("dica", "faca a troca");
}

// Rewards are given all or nothing: when they do not fit, the delivered items go back and the
// quest stays open, so nothing is lost.
bool MotorQuests::_concluir(const Dict& q) {
  const Dict obj = q.get_dict("objetivo");
  const Dict recompensa = q.get_dict("recompensa");
  const bool entrega = obj.get_string("tipo") == "entregar";
  const EstadoJogador::Foto antes = estado.fotografar();
  // Taken away before the rewards are added, so the delivered goods make room for them.
  if (entrega) estado.remover(int(obj.get_int("item")), int(obj.get_int("qtd", 1)));
  std::vector<std::pair<int, int64_t>> premios;
  for (const Variant& par : recompensa.get_array("itens"))
    premios.emplace_back(int(par.to_array().get_int(0)), par.to_array().get_int(1, 1));
  // Gold goes through the same check as the items, so a purse that does not fit also undoes the
  // delivery.
  premios.emplace_back(ids_itens::OURO, recompensa.get_int("ouro", 0));
  for (auto [id, n] : premios) {
    if (!_dar_tudo(id, n)) {
      voltar(estado, antes);
      return false;
    }
  }
  // From here on nothing can fail. Stage and experience come after the last possible rollback, so
  // an undone attempt grants neither.
  _definir(q.get_string("id"), CONCLUIDA);
  if (const int64_t xp = recompensa.get_int("xp", 0); xp > 0) estado.ganhar_xp(xp);
  estado.mudou.emit();
  return true;
}

// One kill advances each quest under way that names this exact creature, so two hunts for the same
// one progress together.
void MotorQuests::registrar_morte(const std::string& criatura) {
  for (const Variant& v : quests) {
    Dict q = v.to_dict();
    const std::string id = q.get_string("id");
    const Dict obj = q.get_dict("objetivo");
    if (estagio(id) == ANDAMENTO && obj.get_string("tipo") == "matar" &&
        obj.get_string("criatura") == criatura)
      _definir("mortes:" + id, _progresso("mortes:" + id) + 1);
  }
}

// Follows the order of the data and leaves out quests not yet started. A hunt under way appears as
// its name, " - " and, for instance, "3/10" with the creature.
std::vector<std::string> MotorQuests::diario() const {
  std::vector<std::string> linhas;
  for (const Variant& v : quests) {
    Dict q = v.to_dict();
    const int64_t e = estagio(q.get_string("id"));
    if (e == NAO_COMECOU) continue;
    linhas.push_back(eng::format("%s - %s", q.get_string("nome").c_str(),
                                 e == CONCLUIDA ? "concluida" : _texto_progresso(q).c_str()));
  }
  return linhas;
}

// ---------------------------------------------------------------- world objects

Dict MotorQuests::_primeiro_em(const Array& lista, Vec3i tile, std::string_view chave) {
  for (const Variant& v : lista)
    if (v.to_dict().get(chave).to_vec3i({0, 0, -99}) == tile) return v.to_dict();
  return Dict();
}

Dict MotorQuests::bau_em(Vec3i tile) const { return _primeiro_em(baus, tile, "pos"); }
Dict MotorQuests::alavanca_em(Vec3i tile) const { return _primeiro_em(alavancas, tile, "pos"); }
Dict MotorQuests::portal_em(Vec3i tile) const { return _primeiro_em(portais, tile, "pos"); }

// The checks run from cheapest to final: already opened, locked, too little room. The chest is
// marked as opened after _esvaziar_bau succeeds, so a refused chest can be tried again in full.
std::string MotorQuests::abrir_bau(Vec3i tile) {
  Dict bau = bau_em(tile);
  if (bau.empty()) return "O bau esta vazio.";
  const std::string id = bau.get_string("id");
  if (_progresso("bau:" + id) == 1) return "Voce ja pegou o que havia aqui.";
  // The key has to be carried but is not used up.
  if (bau.has("requer") && estado.contar(int(bau.get_int("requer"))) < 1)
    return eng::format("Esta trancado. Precisa de %s.",
                       estado.nome_item(int(bau.get_int("requer"))).c_str());
  const Array itens = bau.get_array("itens");
  // Asks for one free place per entry: three entries need three, even if some could join existing
  // stacks.
  if (estado.vagas() < int(itens.size())) return CHEIA;
  if (!_esvaziar_bau(itens)) return CHEIA;
  _definir("bau:" + id, 1);
  if (bau.has("quest")) {
    const std::string qid = bau.get_string("quest");
    Dict q = quest_por_id(qid);
    // A trade quest is merely started by its chest, because the trade is what finishes it. For
    // other kinds, opening the chest concludes the quest at once, without the "recompensa" that
    // _concluir would pay.
    if (!q.empty() && tipo_objetivo(q) == "troca") {
      if (estagio(qid) == NAO_COMECOU) _definir(qid, ANDAMENTO);
    } else {
      _definir(qid, CONCLUIDA);
    }
  }
  if (const int64_t xp = bau.get_int("xp", 0); xp > 0) estado.ganhar_xp(xp);
  estado.mudou.emit();
  return bau.get_string("texto", "Voce abriu o bau.");
}

// Everything in the chest or nothing: an entry larger than the free stacks can hold would
// otherwise be lost once the chest counts as opened.
bool MotorQuests::_esvaziar_bau(const Array& itens) {
  const EstadoJogador::Foto antes = estado.fotografar();
  auto desfazer = [&] {
    voltar(estado, antes);
    return false;
  };
  for (const Variant& v : itens) {
    Array e = v.to_array();
    const int id = int(e.get_int(0));
    // An entry is [id, count] or [id, count, contents]. In the longer form the count is not read:
    // one container is made.
    if (e.size() < 3) {
      if (!_dar_tudo(id, e.get_int(1, 1))) return desfazer();
      continue;
    }
    Dict container = estado.entrada_nova(id, 1);
    // The contents go in before a place is sought, so that cabe_aninhado judges the container with
    // its full nesting.
    Array dentro = container.get_array("itens");
    for (const Variant& par : e.get(2).to_array())
      dentro.push_back(estado.entrada_nova(int(par.to_array().get_int(0)), int(par.to_array().get_int(1, 1))));
    if (auto lista = _lugar_livre(estado.mochila, EstadoJogador::MOCHILA_SLOTS, container)) {
      lista->push_back(container);
      continue;
    }
    // No place takes the container whole: it and its contents go in loose.
    if (!_dar_tudo(id, 1)) return desfazer();
    for (const Variant& par : e.get(2).to_array()) {
      Array p = par.to_array();
      if (!_dar_tudo(int(p.get_int(0)), p.get_int(1, 1))) return desfazer();
    }
  }
  return true;
}

std::optional<Array> MotorQuests::_lugar_livre(const Array& lista, int cap,
                                               const Dict& entrada) const {
  // Every list further down lies deeper still.
  if (int(lista.size()) < cap) {
    // A list with room but too deep ends this branch at once; the caller's loop then moves on to
    // the next container beside it.
    return estado.cabe_aninhado(lista, entrada) ? std::optional(lista) : std::nullopt;
  }
  for (const Variant& v : lista) {
    Dict e = v.to_dict();
    if (!e.has("itens")) continue;
    const int cap_e = estado.capacidade_container(int(e.get_int("id")));
    if (auto r = _lugar_livre(e.get_array("itens"), cap_e, entrada)) return r;
  }
  return std::nullopt;
}

// Works once: the flag is set to 1 and nothing here clears it, so the door is not closed again by
// a second pull.
std::string MotorQuests::puxar_alavanca(Vec3i tile, MapaVesk& mapa) {
  Dict alavanca = alavanca_em(tile);
  if (alavanca.empty()) return "";
  const std::string chave = "alavanca:" + alavanca.get_string("id");
  if (_progresso(chave) == 1) return "A alavanca ja foi puxada.";
  _definir(chave, 1);
  mapa.definir_porta(alavanca.get("porta").to_vec3i({0, 0, -99}),
                     alavanca.get_int("porta_aberta", PORTA_ABERTA_PADRAO));
  estado.mudou.emit();
  return alavanca.get_string("texto", "Voce puxou a alavanca.");
}

// A door that no lever names is not held by this rule. Otherwise it stays locked while the flag
// reads 0.
bool MotorQuests::porta_travada_por_alavanca(Vec3i tile) const {
  Dict alavanca = _primeiro_em(alavancas, tile, "porta");
  return !alavanca.empty() && _progresso("alavanca:" + alavanca.get_string("id")) == 0;
}

// Tiles may be pressed in any order. With four tiles the first three give the click text, and the
// fourth finds all flags at 1, stores 2 and pays the experience. The tiles must differ: find
// returns the first index, so a repeated one would leave its second flag unset.
std::string MotorQuests::pisar_enigma(Vec3i tile) {
  if (_progresso("enigma_spike_sword") == 2) return "";
  auto it = std::find(enigma_pisos.begin(), enigma_pisos.end(), tile);
  if (it == enigma_pisos.end()) return "";
  const std::string chave = "enigma_piso:" + std::to_string(it - enigma_pisos.begin());
  if (_progresso(chave) == 1) return "";
  _definir(chave, 1);
  for (size_t i = 0; i < enigma_pisos.size(); ++i) {
    if (_progresso("enigma_piso:" + std::to_string(i)) != 1) {
      estado.mudou.emit();
      return "Voce sente um clique antigo sob seus pes...";
    }
  }
  _definir("enigma_spike_sword", 2);
  estado.ganhar_xp(XP_ENIGMA);
  return "Um tremor distante ecoa da Ilha dos Fogos... A Spike Sword desapareceu!";
}

// Bars just the listed tiles, and a hero exactly at ponte_level may pass: with the default of 2,
// level 1 is stopped.
bool MotorQuests::ponte_barra(Vec3i tile) const {
  return estado.level < ponte_level &&
         std::find(ponte_tiles.begin(), ponte_tiles.end(), tile) != ponte_tiles.end();
}
