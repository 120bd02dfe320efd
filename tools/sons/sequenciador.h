#pragma once
// A small seeded sequencer for the music: a bar grid in the track's tempo, a chord per bar from
// the track's scale, and instruments (pad, plucked string, flute or bell melody, bass, drums)
// rendered sample by sample. A track's calm part and its fight stem share grid and length, so
// the stem can play under the calm file.
#include <vector>

#include "src/audio/sintese_som.h"

class Sequenciador {
 public:
  using Amostras = SinteseSom::Amostras;
  enum class Melodia { Flauta, Sino };

  struct Faixa {
    const char* nome;
    int semente;
    float bpm;
    int raiz;                 // MIDI note of the key
    std::vector<int> escala;  // seven semitone steps from the root
    std::vector<int> graus;   // chord of each bar, as a scale degree; repeated over the bars
    int compassos;
    bool laco;     // loops; otherwise a closing chord rings out after the last bar
    float brilho;  // 0..1: how busy the plucked string and the melody are
    Melodia melodia;
  };

  static constexpr double FIM_S = 2.5;  // ring-out of a track that does not loop

  Sequenciador() = delete;

  static int amostras(const Faixa& f);
  static Amostras calma(const Faixa& f);
  static Amostras luta(const Faixa& f);
};
