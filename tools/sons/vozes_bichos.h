#pragma once
// The creature voices of the recorded set: one throat per creature type of the definition table
// and four events, each event a shape of that throat (a calm call, a rising attack cry, a short
// high yelp of pain, a long falling death cry). Passive fauna has no attack cry.
#include <array>
#include <string>
#include <vector>

#include "tools/sons/voz_formante.h"

class VozesBichos {
 public:
  struct Bicho {
    int tipo;
    float f0;  // Hz of the calm call
    VozFormante::Vogal de, para;
    float ruido, aspereza, estalos, tremolo_hz, vibrato_hz, vibrato_st;
    float dur;  // s of the calm call
    bool manso;
  };
  struct Evento {
    const char* nome;
    float dur;                      // times the creature's calm length
    float f0_ini, f0_meio, f0_fim;  // times the creature's pitch
    float ataque;                   // s
    float soltura;                  // share of the length
    float mais_aspereza, mais_ruido;
    float alvo_lufs;  // loudest 0.4 s window
  };

  static const std::vector<Bicho>& tabela();
  static const std::array<Evento, 4>& eventos();
  static constexpr int VARIACOES = 2;

  // The voice of variation n (1, 2 ...) of an event; the same arguments always give the same.
  static VozFormante::Perfil perfil(const Bicho& b, const Evento& e, int n);
  static int semente(const Bicho& b, const Evento& e, int n);
};
