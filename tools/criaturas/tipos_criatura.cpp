/*
 * Holds the fixed table of creature types and answers two questions about it: which row has a
 * given id, and which kind of body a row is modelled with. The table is built on the first call to
 * TIPOS() and lives until the program ends, so the pointers that tipo() hands out point straight
 * into it. corpo() needs nothing but the row it is given and decides from the shape text first,
 * then from the flying flag.
 */
#include "tools/criaturas/tipos_criatura.h"

#include <algorithm>
#include <array>

#include "src/world/ids_mapa.h"

namespace criaturas {

// Values follow the field order of TipoCriatura, and a row that stops before the last one leaves
// voa false. The list is a function-local static, built once and handed out as const, so its rows
// do not move.
const std::vector<TipoCriatura>& TIPOS() {
  static const std::vector<TipoCriatura> t = {
      {301, "Morcego", "insect", 2, 30, 12, "#3A3040", "#806070", "", true},
      {ids_mapa::TROLL, "Troll", "brute", 6, 180, 90, "#5A7040", "#3A4A2A", "magic"},
      {ids_mapa::LOBO, "Lobo", "quadruped", 3, 70, 30, "#7A7A80", "#404048", ""},
      {304, "Ovelha", "woolly", 1, 25, 5, "#F0F0E8", "#404040", ""},
      {ids_mapa::JAVALI, "Javali", "quadruped", 3, 80, 35, "#6A4A30", "#3A2A1A", "ranged"},
      {ids_mapa::ARANHA, "Aranha", "spider", 4, 90, 45, "#2A2A2A", "#8A2020", "magic"},
      {307, "Cobra", "serpent", 3, 60, 30, "#5A7A30", "#C0C040", ""},
      {ids_mapa::URSO, "Urso Pardo", "quadruped", 7, 220, 110, "#5A3A20", "#2A1A10", "ranged"},
      {ids_mapa::RATO, "Rat", "rodent", 1, 20, 8, "#7A6A5A", "#C09080", "melee"},
      {ids_mapa::RATO_CRIPTA, "Rato de Cripta", "rodent", 4, 80, 40, "#6A6458", "#B09080", "melee"},
      {311, "Cervo", "antlered", 2, 60, 20, "#A07040", "#E0D0B0", ""},
      {ids_mapa::ESQUELETO, "Esqueleto", "skeleton", 5, 110, 55, "#E0D8C0", "#5A5040", "magic"},
      {313, "Serpente do Brejo", "serpent", 5, 120, 60, "#3A5A4A", "#A0C080", ""},
      {ids_mapa::ORC, "Orc", "humanoid", 5, 130, 65, "#4A6A3A", "#5A3A2A", "magic"},
      {315, "Escorpiao", "insect", 4, 95, 45, "#8A5A20", "#3A2A10", "melee"},
      {316, "Ursmoor", "brute", 14, 1400, 900, "#4A3A5A", "#C04030", "magic"},
      {317, "Touro Bravo", "quadruped", 8, 260, 140, "#6A3A2A", "#D0C0A0", "ranged"},
      {318, "Verme da Rocha", "worm", 4, 100, 45, "#8A7A6A", "#4A3A30", "melee"},
      {319, "Besouro", "insect", 2, 45, 18, "#2A4A3A", "#60A080", "melee"},
      {320, "Rato Gigante", "rodent", 2, 40, 15, "#5A4A3A", "#A08070", "melee"},
      {321, "Harpia", "biped", 5, 110, 55, "#8A7A5A", "#D0B070", "ranged", true},
      {322, "Cultista", "humanoid", 7, 170, 95, "#3A1A3A", "#A03050", "melee"},
      {323, "Zumbi", "skeleton", 6, 150, 75, "#6A7A5A", "#3A3A2A", "magic"},
      {324, "Golem de Pedra", "brute", 9, 320, 170, "#8A8A88", "#5A5A58", "magic"},
      {325, "Dragao Jovem", "horned", 12, 600, 400, "#A02A1A", "#F0A030", "magic"},
      {326, "Fantasma", "biped", 7, 140, 90, "#C0D0E0", "#6080A0", "magic"},
      {327, "Coelho", "rodent", 1, 15, 3, "#C0A080", "#F0E8E0", ""},
      {328, "Raposa", "quadruped", 1, 30, 6, "#C06020", "#F0F0F0", ""},
      {329, "Fauna da Ilha", "rodent", 1, 15, 3, "#8A7050", "#D0C0A0", ""},
      {350, "Apprentice Vorr", "biped", 8, 95, 150, "#5C407A", "#D8B040", "magic"},
  };
  return t;
}

const TipoCriatura* tipo(int id) {
  // A linear scan in table order, so if two rows shared an id the earlier one would be returned.
  for (const TipoCriatura& t : TIPOS())
    if (t.tipo == id) return &t;
  return nullptr;
}

Corpo corpo(const TipoCriatura& t) {
  // The shapes the figures stand upright; "biped" has no procedural body of its own but lies
  // as a biped when it dies.
  static constexpr std::array<std::string_view, 5> BIPEDES = {"humanoid", "brute", "horned", "skeleton", "biped"};
  // Wrapped in a string_view so that the comparisons below go by text; comparing the const char
  // pointers would compare addresses.
  const std::string_view s = t.shape;
  if (std::find(BIPEDES.begin(), BIPEDES.end(), s) != BIPEDES.end()) return Corpo::Bipede;
  if (s == "serpent") return Corpo::Serpente;
  // The flag is reached only by shapes not matched above: 301, an "insect" with voa set, becomes
  // Voador, while 319, an "insect" without it, becomes Quadrupede, as do the spider and the worm.
  return t.voa ? Corpo::Voador : Corpo::Quadrupede;
}

}  // namespace criaturas
