#pragma once
// The playable classes: their records (cards, kits, potions, spells) and the rules of their
// passives. Class-level only; the stacks and counts it keeps last for the whole run.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/color.h"

class Classes {
 public:
  Classes() = delete;

  struct Registro {
    std::string nome, papel, lema, passiva, passiva_txt, facil;
    eng::Color cor;
    int hp = 0, mana = 0;
    std::vector<std::pair<std::string, int>> kit;  // slot name to item id, 0 = nothing
    std::vector<std::pair<int, int>> pocoes;       // item id to count
    std::vector<std::pair<int, int>> extras;
    std::vector<std::string> magias;               // in bar order
  };
  struct Ataque {
    double mult = 1.0;
    std::string texto;
  };
  struct Eco {
    int hp = 0, mana = 0;
  };

  static constexpr std::array<std::string_view, 4> ORDEM = {"knight", "paladin", "sorcerer", "druid"};
  static constexpr double XP_MULT = 2.0;
  static constexpr double DANO_RECEBIDO = 0.75;
  static constexpr double PERDA_MORTE = 0.1;
  static const std::map<std::string, Registro, std::less<>> DADOS;

  // The knight's stacks (0..5) and the sorcerer's hits per creature index.
  static inline int firmeza = 0;
  static inline std::unordered_map<int, int> brasas;

  static const Registro& dados(std::string_view voc);
  static std::string nome(std::string_view voc);
  static bool valida(std::string_view voc);
  static int dano_recebido(std::string_view voc, int dano);
  static Ataque mult_ataque(std::string_view voc, int dist, int mob, bool basico);
  static Eco eco(std::string_view voc, int dist, int max_hp, int max_mana);
  static double mult_cura(std::string_view voc);
  static void esquecer_mob(int mob);
};
