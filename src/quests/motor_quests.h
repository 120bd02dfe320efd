#pragma once
// The rules that the quest data keeps: what NPCs answer to a word, trades with a pending offer,
// the bank, quests with stages and objectives, chests, levers that unlock doors, portals, the
// floor riddle and the level-gated bridge. No window and no per-frame work; all progress lives
// in the hero state's quest dictionary.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"

class EstadoJogador;
class MapaVesk;

class MotorQuests {
 public:
  static constexpr std::string_view CAMINHO = "res://data/quests.json";
  static constexpr int NAO_COMECOU = 0;
  static constexpr int ANDAMENTO = 1;
  static constexpr int CONCLUIDA = 2;
  // Typed bank amounts saturate here, so no arithmetic on them can wrap.
  static constexpr int64_t QUANTIA_MAX = 1'000'000'000;

  // Reads the data file at once; estado must outlive this object.
  explicit MotorQuests(EstadoJogador& estado, std::string_view caminho = CAMINHO);

  // {"texto": answer, "acao": "" | "trade" | "heal" | "bye" | "vocacao:<class>"}.
  eng::Dict responder(int tipo, const std::string& nome, const std::string& palavra, bool tem_loja);
  std::string falar_missao(int tipo);
  std::string trocar(const std::string& id);
  std::string banco(const std::string& frase);

  int64_t estagio(const std::string& id) const;
  eng::Dict falas(int tipo) const;
  eng::Dict quest_do_npc(int tipo) const;
  eng::Dict quest_por_id(const std::string& id) const;
  eng::Dict troca_por_id(const std::string& id) const;

  void registrar_morte(const std::string& criatura);

  eng::Dict bau_em(eng::Vec3i tile) const;
  eng::Dict alavanca_em(eng::Vec3i tile) const;
  eng::Dict portal_em(eng::Vec3i tile) const;
  std::string abrir_bau(eng::Vec3i tile);
  std::string puxar_alavanca(eng::Vec3i tile, MapaVesk& mapa);
  bool porta_travada_por_alavanca(eng::Vec3i tile) const;
  std::string pisar_enigma(eng::Vec3i tile);
  bool ponte_barra(eng::Vec3i tile) const;
  std::vector<std::string> diario() const;

  // Whole phrase trimmed and in lower case.
  static std::string normalizar(std::string_view frase);
  // Digits of a word: other characters skipped, stops at the first ".", a minus before the
  // digits makes it negative, no digits give 0; saturates at QUANTIA_MAX.
  static int64_t ler_quantia(std::string_view palavra);

  EstadoJogador& estado;
  eng::Array quests, trocas, baus, alavancas, portais;
  eng::Dict npcs;
  std::vector<eng::Vec3i> enigma_pisos;
  std::vector<eng::Vec3i> ponte_tiles;
  int ponte_level = 2;
  std::string ponte_aviso = "A ponte esta fechada.";
  int ponte_guarda = -1;
  eng::Dict buracos_pa;
  // NPC type to pending trade id; shared by every NPC of a type, never saved.
  std::map<int, std::string> troca_pendente;

 private:
  void _ler(std::string_view caminho);
  int64_t _progresso(const std::string& chave) const;
  void _definir(const std::string& chave, int64_t valor);

  std::string _responder_troca(int tipo, const std::string& frase);
  std::string _curar(const eng::Dict& fala);
  std::string _oraculo(const std::string& frase) const;
  std::string _texto_progresso(const eng::Dict& quest) const;
  bool _cumprida(const eng::Dict& quest) const;
  bool _concluir(const eng::Dict& quest);

  std::string _depositar(const std::string& arg, bool tem_arg);
  std::string _sacar(const std::string& arg, bool tem_arg);
  std::string _cambiar(const std::vector<std::string>& palavras);
  // After a payment: gives n of id, or, when they do not all fit, hands the payment back as
  // n_pago of pago.
  std::string _receber_troco(int id, int64_t n, int pago, int64_t n_pago, const std::string& feito);
  // Pays from coins 201 first, then 2148.
  // Adds all or nothing: on a shortfall every piece added is taken back; false then.
  bool _dar_tudo(int id, int64_t n);

  bool _esvaziar_bau(const eng::Array& itens);
  // The first list with room for entrada that a save can still hold it in: the given one, then
  // its containers depth first.
  std::optional<eng::Array> _lugar_livre(const eng::Array& lista, int cap,
                                         const eng::Dict& entrada) const;

  static eng::Dict _primeiro_em(const eng::Array& lista, eng::Vec3i tile, std::string_view chave);
};
