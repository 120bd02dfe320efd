/*
 * Turns a creature, an event and a variation number into the Perfil that VozFormante renders. The
 * two tables hold the throats and the event shapes; perfil multiplies or adds one to the other and
 * spreads the result a little with random factors. Those come from a generator seeded by semente,
 * so a voice depends on its three arguments and the tables, not on the order in which voices are
 * built.
 */
#include "tools/sons/vozes_bichos.h"

#include <algorithm>
#include <cstring>

#include "engine/core/random.h"

// Rows fill the fields of Bicho by position, so a new field in the struct must be matched here in
// the same order. The type number also feeds the seed: renumbering a creature changes its voices.
const std::vector<VozesBichos::Bicho>& VozesBichos::tabela() {
  // type, pitch, vowel from, vowel to, noise, roughness, clicks/s, tremolo, vibrato Hz, st,
  // length, passive
  static const std::vector<Bicho> t = {
      {301, 2400, {3000, 5200, 7000}, {2600, 4800, 6500}, 0.15f, 0.1f, 0, 18, 0, 0, 0.45f, false},  // bat
      {302, 70, {450, 900, 2200}, {350, 750, 2000}, 0.3f, 0.8f, 0, 0, 0, 0, 1.0f, false},           // troll
      {303, 320, {600, 1000, 2500}, {400, 800, 2400}, 0.1f, 0.3f, 0, 0, 4, 0.3f, 1.1f, false},      // wolf
      {304, 230, {800, 1300, 2600}, {700, 1200, 2500}, 0.08f, 0.2f, 0, 7, 0, 0, 0.8f, true},        // sheep
      {305, 95, {400, 1000, 2300}, {350, 800, 2100}, 0.35f, 0.9f, 0, 9, 0, 0, 0.6f, false},         // boar
      {306, 600, {2200, 4000, 6000}, {2000, 3600, 5600}, 0.7f, 0.2f, 35, 0, 0, 0, 0.55f, false},    // spider
      {307, 300, {3500, 5500, 7500}, {3000, 5000, 7000}, 0.95f, 0, 0, 0, 0, 0, 0.9f, false},        // snake
      {308, 85, {500, 900, 2300}, {400, 700, 2100}, 0.3f, 0.85f, 0, 0, 0, 0, 1.1f, false},          // bear
      {309, 1600, {2500, 4200, 6000}, {2200, 3900, 5800}, 0.1f, 0.15f, 0, 14, 0, 0, 0.35f, false},  // rat
      {310, 330, {800, 1800, 2800}, {400, 2200, 3000}, 0.15f, 0.35f, 0, 6, 0, 0, 0.6f, false},      // goblin
      {311, 420, {700, 1400, 2800}, {500, 1100, 2600}, 0.25f, 0.3f, 0, 0, 0, 0, 0.5f, true},        // deer
      {312, 110, {500, 1100, 2500}, {400, 900, 2300}, 0.5f, 0.4f, 40, 0, 0, 0, 0.7f, false},        // skeleton
      {313, 180, {2800, 4600, 6800}, {2400, 4200, 6400}, 0.85f, 0.3f, 0, 3, 0, 0, 1.0f, false},     // marsh serpent
      {314, 105, {650, 1100, 2400}, {450, 800, 2300}, 0.2f, 0.7f, 0, 0, 0, 0, 0.7f, false},         // orc
      {315, 900, {3000, 5000, 7000}, {2800, 4800, 6800}, 0.6f, 0.2f, 28, 0, 0, 0, 0.5f, false},     // scorpion
      {316, 60, {420, 850, 2100}, {320, 700, 1900}, 0.35f, 0.9f, 0, 0, 0, 0, 1.2f, false},          // ursmoor
      {317, 90, {700, 1150, 2500}, {500, 850, 2300}, 0.25f, 0.75f, 0, 0, 0, 0, 1.1f, false},        // minotaur
      {318, 55, {300, 700, 1800}, {250, 600, 1600}, 0.5f, 0.6f, 6, 4, 0, 0, 1.0f, false},           // rock worm
      {319, 170, {1800, 3600, 5500}, {1600, 3300, 5200}, 0.3f, 0.3f, 0, 0, 0, 0, 0.6f, false},      // beetle
      {320, 950, {1800, 3200, 5000}, {1500, 2900, 4800}, 0.15f, 0.3f, 0, 10, 0, 0, 0.45f, false},   // giant rat
      {321, 850, {1200, 2600, 3800}, {900, 2200, 3400}, 0.2f, 0.4f, 0, 0, 0, 0, 0.7f, false},       // harpy
      {322, 125, {600, 1000, 2500}, {300, 870, 2250}, 0.15f, 0.1f, 0, 0, 5, 0.2f, 0.9f, false},     // cultist
      {323, 95, {700, 1100, 2400}, {400, 800, 2200}, 0.3f, 0.55f, 0, 0, 0, 0, 1.2f, false},         // zombie
      {324, 45, {300, 650, 1700}, {250, 550, 1500}, 0.6f, 0.9f, 12, 0, 0, 0, 1.1f, false},          // stone golem
      {325, 75, {550, 1000, 2400}, {400, 750, 2100}, 0.45f, 0.95f, 0, 0, 0, 0, 1.3f, false},        // young dragon
      {326, 380, {400, 900, 2500}, {650, 1100, 2700}, 0.35f, 0, 0, 0, 5, 0.6f, 1.4f, false},        // ghost
      {327, 1900, {2800, 4500, 6500}, {2600, 4300, 6300}, 0.3f, 0.1f, 0, 20, 0, 0, 0.25f, true},    // rabbit
      {328, 700, {900, 1800, 3000}, {700, 1500, 2800}, 0.2f, 0.4f, 0, 0, 0, 0, 0.4f, true},         // fox
      {329, 1300, {2200, 3800, 5600}, {2000, 3500, 5400}, 0.2f, 0.1f, 0, 12, 0, 0, 0.3f, true},     // small fauna
      {350, 140, {700, 1200, 2600}, {500, 1700, 2500}, 0.1f, 0.15f, 0, 0, 5, 0.2f, 0.8f, false},    // apprentice
  };
  return t;
}

// The row index goes into the seed, so moving or inserting a row changes the voices of the events
// after it. Names must differ, as semente finds the row by name.
const std::array<VozesBichos::Evento, 4>& VozesBichos::eventos() {
  // name, length, pitch from/middle/to, attack, release share, roughness and noise added, target
  static const std::array<Evento, 4> e = {{
      {"parado", 1.0f, 1.0f, 1.06f, 0.94f, 0.06f, 0.3f, 0.0f, 0.0f, -20.0f},
      {"ataque", 0.7f, 0.95f, 1.3f, 1.1f, 0.015f, 0.25f, 0.15f, 0.1f, -15.0f},
      {"dor", 0.45f, 1.6f, 1.9f, 1.3f, 0.005f, 0.5f, 0.1f, 0.05f, -15.0f},
      {"morte", 1.6f, 1.15f, 0.95f, 0.55f, 0.02f, 0.6f, 0.1f, 0.05f, -16.0f},
  }};
  return e;
}

int VozesBichos::semente(const Bicho& b, const Evento& e, int n) {
  const auto& ev = eventos();
  int k = 0;
  while (k < int(ev.size()) && std::strcmp(ev[size_t(k)].nome, e.nome) != 0) ++k;
  // Type 301 with "dor" (row 2) and variation 2 gives 30100 + 20 + 2 = 30122. Variations must stay
  // below 10, or they run into the seeds of the next event. A name not in the table counts as row
  // 4.
  return b.tipo * 100 + k * 10 + n;
}

VozFormante::Perfil VozesBichos::perfil(const Bicho& b, const Evento& e, int n) {
  eng::Pcg32 rng{uint64_t(semente(b, e, n))};
  // One factor for all three contour points, so a variation shifts the pitch by up to 7% and keeps
  // the shape of the cry. The order of the draws here, pitch, mouth, length, is part of each
  // voice.
  const float altura = b.f0 * float(rng.randf_range(0.93, 1.07));
  // Scales all formants together, as a slightly smaller or larger mouth would, leaving the vowel
  // recognisable.
  const float boca = float(rng.randf_range(0.95, 1.05));
  VozFormante::Perfil p;
  // The floor catches the shortest cries: the rabbit's "dor" is 0.25 * 0.45 = 0.11 s, at most 0.12
  // s after the spread, and so becomes 0.15 s.
  p.dur = std::max(0.15f, b.dur * e.dur * float(rng.randf_range(0.9, 1.1)));
  p.f0_ini = altura * e.f0_ini;
  p.f0_meio = altura * e.f0_meio;
  p.f0_fim = altura * e.f0_fim;
  for (size_t k = 0; k < 3; ++k) {
    p.de[k] = b.de[k] * boca;
    p.para[k] = b.para[k] * boca;
  }
  // Capped because gerar weighs the saw by 1 - ruido, which would turn negative: the snake's
  // attack adds up to 0.95 + 0.1 = 1.05 and is held at 1.
  p.ruido = std::min(1.0f, b.ruido + e.mais_ruido);
  p.aspereza = std::min(1.0f, b.aspereza + e.mais_aspereza);
  p.estalos = b.estalos;
  p.tremolo_hz = b.tremolo_hz;
  p.vibrato_hz = b.vibrato_hz;
  p.vibrato_st = b.vibrato_st;
  p.ataque = e.ataque;
  // Must follow the final length, as the release is a share of it: 0.15 s at 0.5 gives 0.075 s.
  // The attack stays in seconds, whatever the size of the creature.
  p.soltura = p.dur * e.soltura;
  return p;
}
