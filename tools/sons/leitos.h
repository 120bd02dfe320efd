#pragma once
// The place beds of the recorded set: one loop per ambient place, layered from a steady drone,
// moving noise (wind, water, fire, crowd) and scattered events (birds, drips, bells, hammers),
// each layer made to run from the loop's end into its start.
#include <string>
#include <vector>

#include "src/audio/sintese_som.h"

class Leitos {
 public:
  using Amostras = SinteseSom::Amostras;

  static constexpr double DURACAO_S = 10.0;

  // The thirteen ambient places, in the order of the soundscape's place rule.
  static const std::vector<std::string>& lugares();
  static int amostras() { return SinteseSom::amostras_de(float(DURACAO_S)); }
  // The raw bed of a place, already looping; empty for an unknown place.
  static Amostras gerar(const std::string& lugar);
};
