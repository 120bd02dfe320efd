/*
 * Holds the class records and works out how a class changes damage, attacks and healing. The
 * passives share two static stores: dano_recebido raises firmeza and a basic knight attack in
 * mult_ataque spends it, while brasas counts a sorcerer's hits per creature until the third hit or
 * esquecer_mob clears them. A class name without a rule gets a neutral result.
 */
#include "src/world/classes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"

// Rows are positional, so they must follow the member order of Registro. The transparent
// std::less<> lets a string_view be looked up without building a string.
const std::map<std::string, Classes::Registro, std::less<>> Classes::DADOS = {
    {"knight",
     {"Guardiao", "Corpo a corpo", "Fica na frente, aguenta a horda e devolve tudo de uma vez.",
      "Firmeza", "Cada golpe que voce leva reduz o proximo dano e carrega um revide mais forte.",
      "A mais facil: muita vida, nao precisa mirar.", eng::Color(0.85f, 0.55f, 0.25f), 200, 30,
      {{"right_hand", 2385}, {"left_hand", 2511}, {"armor", 2484}, {"head", 2482},
       {"legs", 2468}, {"feet", 2643}},
      {{8704, 20}, {203, 4}},
      {},
      {"golpe_giratorio", "cura_leve"}}},
    {"paladin",
     {"Rastreador", "Arco", "Ninguem encosta. Mata antes de chegar.", "Olho Frio",
      "Quanto mais longe o alvo, mais forte a flecha. Bicho colado em voce leva menos.",
      "Ataca de longe e foge andando.", eng::Color(0.45f, 0.75f, 0.35f), 165, 60,
      {{"right_hand", 2456}, {"left_hand", 0}, {"armor", 2467}, {"head", 2461}, {"legs", 2649},
       {"feet", 2643}, {"ammo", 2544}},
      {{8704, 15}, {203, 8}},
      {{2544, 200}},
      {"flecha_eterea", "lentidao", "cura_leve"}}},
    {"sorcerer",
     {"Piromante", "Fogo", "Queima tudo, mas e de vidro.", "Brasa",
      "Acertar o mesmo alvo 3 vezes faz ele explodir com dano dobrado.",
      "O maior dano. Pouca vida: use as pocoes.", eng::Color(0.95f, 0.4f, 0.2f), 135, 120,
      {{"right_hand", 0}, {"left_hand", 0}, {"armor", 2651}, {"head", 0}, {"legs", 2649},
       {"feet", 2642}},
      {{8704, 12}, {203, 20}},
      {{252, 10}},
      {"lanca_chamas", "onda_choque", "cura_leve"}}},
    {"druid",
     {"Vidente", "Cura e natureza", "Vive do que morre perto dela.", "Eco",
      "Cada criatura que morre perto de voce devolve vida e mana. Suas curas rendem mais.",
      "Quase nunca morre: se cura sozinha.", eng::Color(0.55f, 0.45f, 0.95f), 150, 110,
      {{"right_hand", 0}, {"left_hand", 0}, {"armor", 2650}, {"head", 0}, {"legs", 2649},
       {"feet", 2642}},
      {{8704, 10}, {203, 15}},
      {{250, 8}},
      {"espinhos", "cura_forte", "cura_leve"}}},
};

const Classes::Registro& Classes::dados(std::string_view voc) {
  // Shared by all unknown names, so the returned reference stays valid after the call.
  static const Registro vazio;
  auto it = DADOS.find(voc);
  return it == DADOS.end() ? vazio : it->second;
}

std::string Classes::nome(std::string_view voc) {
  auto it = DADOS.find(voc);
  if (it != DADOS.end()) return it->second.nome;
  std::string s(voc);
  if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

bool Classes::valida(std::string_view voc) {
  // Judged by ORDEM, not DADOS, so a new class has to be entered in both.
  return std::find(ORDEM.begin(), ORDEM.end(), voc) != ORDEM.end();
}

int Classes::dano_recebido(std::string_view voc, int dano) {
  // The general factor is rounded before the knight's reduction, and a hit that comes to 0 earns
  // no stack.
  int d = std::max(0, int(std::lround(dano * DANO_RECEBIDO)));
  if (voc != "knight" || d == 0) return d;
  // In whole percent, so that 15 x 70 % is exactly 10.5 and rounds up.
  d = std::max(0, int(std::lround(d * (100 - 6 * firmeza) / 100.0)));
  // Raised after use, so a hit is reduced only by earlier ones: from 0 stacks, two hits of 20 cost
  // 15 and then 15 x 94 % = 14.1, so 14.
  firmeza = std::min(5, firmeza + 1);
  return d;
}

Classes::Ataque Classes::mult_ataque(std::string_view voc, int dist, int mob, bool basico) {
  if (voc == "knight") {
    // Attacks that are not basic leave the stacks for a later one.
    if (!basico || firmeza <= 0) return {};
    Ataque a{1.0 + 0.2 * firmeza, eng::format("REVIDE x%d", firmeza)};
    firmeza = 0;
    return a;
  }
  if (voc == "paladin") {
    if (dist <= 1) return {0.7, ""};
    // The bonus stops growing at 4 tiles: 2 tiles give 1.24, 4 or more give 1.48.
    return {1.0 + 0.12 * std::min(dist, 4), dist >= 4 ? "OLHO FRIO" : ""};
  }
  if (voc == "sorcerer") {
    auto it = brasas.find(mob);
    int n = (it == brasas.end() ? 0 : it->second) + 1;
    if (n < 3) {
      brasas[mob] = n;
      return {};
    }
    // Erasing on the third hit makes the next one count as the first again.
    brasas.erase(mob);
    return {2.0, "EXPLOSAO!"};
  }
  return {};
}

Classes::Eco Classes::eco(std::string_view voc, int dist, int max_hp, int max_mana) {
  if (voc != "druid" || dist > 5) return {};
  // Rounded up, so a small maximum still returns something: 110 mana gives 13.2, so 14.
  return {int(std::ceil(max_hp * 0.08)), int(std::ceil(max_mana * 0.12))};
}

double Classes::mult_cura(std::string_view voc) { return voc == "druid" ? 1.3 : 1.0; }

// Otherwise a creature that later took the same index would inherit these hits.
void Classes::esquecer_mob(int mob) { brasas.erase(mob); }
