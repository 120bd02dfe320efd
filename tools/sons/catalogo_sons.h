#pragma once
// Every file the sound builder writes, with the length, level and loop that the game's audio
// expects of it, and how one entry becomes its OGG bytes.
#include <functional>
#include <string>
#include <vector>

#include "src/audio/sintese_som.h"

class CatalogoSons {
 public:
  using Amostras = SinteseSom::Amostras;

  struct Arquivo {
    std::string caminho;  // in the data tree, e.g. "assets/sons/eleven/amb_templo.ogg"
    int amostras;         // frames of the file
    float alvo_lufs;
    bool integrado;   // integrated loudness; otherwise the loudest 0.4 s window
    bool laco;        // its end runs into its start
    float qualidade;  // libvorbis VBR quality
    std::function<Amostras()> gerar;
  };

  static constexpr int TAXA = SinteseSom::TAXA;
  static constexpr int CANAIS = 1;
  static constexpr float PICO_MAX_DB = -1.0f;
  // Loudness table; the creature voices take theirs from their event.
  static constexpr float ALVO_VENDEDOR = -16.0f;
  static constexpr float ALVO_LEITO = -20.0f;
  static constexpr float ALVO_MUSICA = -16.0f;
  static constexpr float ALVO_LUTA = -20.0f;
  static constexpr float TOLERANCIA_DB = 0.5f;  // how near a written file comes to its target

  static std::vector<Arquivo> arquivos();
  // Levelled, encoded, read back and levelled again until the decoded file meets its target
  // and stays under the peak ceiling. Empty on an encoder failure or when no pass kept under
  // the ceiling.
  static std::string codificar(const Arquivo& a);
};
