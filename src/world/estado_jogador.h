#pragma once
// The hero's persistent state and the numeric rules that act on it: experience and levels,
// weapon skills, mana and magic level, combat numbers, weight, ammunition, conditions, the
// backpack with nested containers, the equipment slots and the crash-safe save files.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/math_types.h"
#include "engine/core/random.h"
#include "engine/core/variant.h"
#include "engine/scene/signal.h"

class EstadoJogador {
 public:
  // Keyed like the map store's item table, which the root hands over.
  using TabelaItens = std::unordered_map<int64_t, eng::Dict>;
  using Toast = std::function<void(const std::string&)>;

  struct Skill {
    int lvl = 10;
    int64_t tries = 0;
  };
  // A timed status; "int" of the record is `intervalo` here.
  struct Condicao {
    double t = 0.0;
    double tick = 0.0;
    int dano = 0;
    double intervalo = 2.0;
    int total = 0;
  };
  struct Absorcao {
    int dano = 0;
    std::string tipo;  // "hit" or "block"
  };
  struct Offline {
    int64_t min = 0;
    int64_t xp = 0;
    int64_t ouro = 0;
  };

  static constexpr std::array<std::string_view, 10> SLOTS = {
      "head", "amulet", "backpack", "armor", "right_hand", "left_hand", "legs", "feet", "ring", "ammo"};
  static constexpr std::array<std::string_view, 10> SLOT_LABELS = {
      "Helmet", "Amulet", "Backpack", "Armor", "Right Hand", "Left Hand", "Legs", "Boots", "Ring", "Ammo"};
  static constexpr std::array<std::string_view, 6> SKILLS = {"fist",     "club",    "sword",
                                                            "axe",      "distance", "shielding"};
  static constexpr int MOCHILA_SLOTS = 20;
  static constexpr int PILHA_MAX = 100;
  static constexpr int OFFLINE_MAX_MIN = 480;
  // Ceilings that keep trained, gained or loaded numbers inside integer range and every
  // raising loop finite.
  static constexpr int LEVEL_MAX = 1000;
  static constexpr int SKILL_MAX = 200;
  static constexpr int MAGIC_LEVEL_MAX = 100;
  static constexpr int VALOR_MAX = 1'000'000'000;
  // Deepest backpack level a save can hold: the save's object and its backpack list take two
  // levels of the JSON reader's nesting limit, each level of entries two more (the entry and
  // its contents list). Top-level entries are level 1.
  static constexpr int NIVEIS_MAX = (eng::json::MAX_DEPTH - 2) / 2;

  std::string vocacao = "novato";
  std::string nick;
  int level = 1;
  int64_t xp = 0;
  int hp = 150, max_hp = 150;
  int mana = 35, max_mana = 35;
  int magic_level = 0;
  int64_t ml_gasto = 0;
  std::map<std::string, Skill> skills;
  std::map<std::string, int> equip;
  eng::Array mochila;
  eng::Vec3i pos{0, 0, -99};
  std::map<int, int> kit_dado;
  int municao_n = 0;
  std::vector<std::string> magias{"cura_leve"};
  // Kept in the order the names were first stored; never saved.
  std::vector<std::pair<std::string, Condicao>> status;
  int mortes = 0;
  // Quest progress: whole numbers, or texts the quest rules keep (the oracle's class id).
  eng::Dict quests;
  int banco = 0;
  bool tocha_acesa = false;
  bool idle_ativo = false;
  eng::Vec3i idle_zona{0, 0, -99};
  int idle_raio = 15;
  int64_t saida_unix = 0;

  // Synchronous; listeners run inside the changing operation.
  eng::Signal<> mudou;
  eng::Signal<int> subiu_level;
  eng::Signal<const std::string&, int> subiu_skill;

  // Blow and armour rolls.
  eng::Pcg32 rng;

  // The warning of the last `carregar`; empty when the save read cleanly or was missing.
  std::string aviso_save;

  // itens is the map store's table, shared: it must outlive this object. toast shows the
  // warning of a damaged hero save.
  explicit EstadoJogador(const TabelaItens& itens = _sem_itens(), Toast toast = {});

  eng::Dict def_item(int id) const;
  std::string nome_item(int id) const;

  // Experience and skills.
  static int64_t xp_para_level(int lv);
  int ganhar_xp(int64_t qtd);
  double progresso_level() const;
  static int64_t tries_para(int skill_lvl, std::string_view skill);
  int skill(std::string_view s) const;
  void treinar(std::string_view s, int qtd = 1);
  bool gastar_mana(int qtd);
  int64_t mana_para_ml(int ml) const;

  // Combat numbers.
  std::string skill_da_arma() const;
  int ataque() const;
  int defesa() const;
  int armadura() const;
  int rolar_dano(double mult_postura = 1.0);
  Absorcao absorver(int dano, double mult_postura = 1.0);
  bool receber_dano(int dano);
  void curar(int qtd);

  // Weight.
  int capacidade() const;
  // The weight in oz of n pieces of the item.
  double peso_de(int id, int64_t n = 1) const { return _peso(id) * double(n); }
  double peso_lista(const eng::Array& lista) const;
  double peso_total() const;
  bool sobrecarregado() const;
  int cabe_peso(int id, int n) const;

  // Ammunition.
  std::string municao_exigida() const;
  bool gastar_municao();

  // Conditions.
  void aplicar_status(const std::string& nome, double duracao, int dano_tick = 0,
                      double intervalo = 2.0, int total = 0);
  bool tem_status(std::string_view nome) const;
  std::vector<std::pair<std::string, int>> tick_status(double delta);

  int64_t ouro() const;
  // Takes `qtd` gold, shop coins first; the caller has checked ouro() covers it.
  void pagar_ouro(int64_t qtd);
  Offline progresso_offline(int64_t agora_unix) const;

  // Backpack and equipment.
  int max_pilha(int id) const;
  int adicionar(int id, int n = 1);
  int64_t contar(int id) const;
  bool remover(int id, int n = 1);
  int capacidade_container(int id) const;
  eng::Dict entrada_nova(int id, int n) const;
  int vagas() const;
  bool mover(eng::Array origem, int idx, eng::Array destino, int cap);
  // Whether entrada with all its contents, put into destino, stays within NIVEIS_MAX.
  bool cabe_aninhado(const eng::Array& destino, const eng::Dict& entrada) const;
  std::vector<eng::Dict> todas_entradas() const;
  bool equipar(int id);
  bool desequipar(std::string_view sl);

  // Save files.
  eng::Dict para_dict() const;
  bool de_dict(const eng::Dict& d);
  static bool gravar_seguro(const std::string& caminho, const std::string& texto);
  // Whether gravar_seguro can write `caminho` at all: its longest working name is made and
  // removed again.
  static bool pode_gravar(const std::string& caminho);
  // What a safe read gives: the object (none when nothing usable was read) and the warning of a
  // fallback or a file set aside ("" when none).
  struct LeituraSave {
    std::optional<eng::Dict> dados;
    std::string aviso;
  };
  static LeituraSave ler_json_seguro(const std::string& caminho);
  bool salvar(const std::string& caminho) const;
  bool carregar(const std::string& caminho);

  // Every backpack list and entry count, to undo a change that finds no room; restoring keeps
  // the identity of every list, so open container windows stay valid.
  struct Foto {
    std::vector<std::pair<eng::Array, std::vector<eng::Variant>>> listas;
    std::vector<std::pair<eng::Dict, eng::Variant>> contagens;
  };
  Foto fotografar() const;
  static void restaurar(const Foto& foto);

 private:
  friend class BotTeste;

  // The unit weight of an item: its "weight", else by kind and slot.
  double _peso(int id) const;
  static const TabelaItens& _sem_itens();
  static bool _eh_slot(std::string_view sl);
  int _slot(std::string_view sl) const;

  // nivel is the level of lista's entries.
  int _colocar(eng::Array lista, int cap, int id, int n, int nivel = 1);
  void _tirar(eng::Array lista, int id, int& falta);
  int _vagas_em(const eng::Array& lista, int cap, int nivel) const;

  eng::Dict _entrada_salva(const eng::Dict& salvo) const;
  static bool _parece_save(const std::string& texto_velho, const eng::Dict& novo);
  static std::string _separar(const std::string& caminho);

  const TabelaItens* _itens;
  Toast _toast;
};
