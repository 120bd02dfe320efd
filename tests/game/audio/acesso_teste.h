#pragma once
// What the sound tests read and set inside the sound catalogue, the music, the ambient sound
// and the synthesis.
#include <string>

#include "src/audio/ambiente_sonoro.h"
#include "src/audio/musica.h"
#include "src/audio/sfx.h"
#include "src/audio/sintese_som.h"

struct AcessoTeste {
  // The ambient sound: its emitters, beds and voice timer.
  using Emissor = AmbienteSonoro::Emissor;
  static auto& cama_a(AmbienteSonoro& a) { return a._cama_a; }
  static auto& cama_ativa(AmbienteSonoro& a) { return a._cama_ativa; }
  static auto& emissores(AmbienteSonoro& a) { return a._emissores; }
  static auto& voz_t(AmbienteSonoro& a) { return a._voz_t; }

  // The sound catalogue and its voices.
  static auto& ordem(Sfx& s) { return s._ordem; }
  static auto& passo_heroi_t(Sfx& s) { return s._passo_heroi_t; }
  static auto& players(Sfx& s) { return s._players; }
  static auto& players_3d(Sfx& s) { return s._players_3d; }
  static auto& recentes(Sfx& s) { return s._recentes; }
  static auto& som_quadro(Sfx& s) { return s._som_quadro; }
  static auto& streams(Sfx& s) { return s._streams; }
  static std::string grupo_do(const eng::AudioStreamPlayer3D& p) { return Sfx::_grupo_do(p); }
  static int sortear(Sfx& s, const std::string& id, int total) { return s._sortear(id, total); }

  // The music: its players and timers.
  static auto& a(Musica& mu) { return mu._a; }
  static auto& ativo(Musica& mu) { return mu._ativo; }
  static auto& b(Musica& mu) { return mu._b; }
  static auto& luta_a(Musica& mu) { return mu._luta_a; }
  static auto& luta_ativo(Musica& mu) { return mu._luta_ativo; }
  static auto& luta_b(Musica& mu) { return mu._luta_b; }
  static auto& pausa_t(Musica& mu) { return mu._pausa_t; }
  static auto& ultimo_golpe(Musica& mu) { return mu._ultimo_golpe; }

  // The synthesis: loudness passes, the soft ceiling and silence.
  static SinteseSom::Amostras normalizar(const SinteseSom::Amostras& amostras, float alvo_lufs,
                                         bool loop, int* passadas) {
    return SinteseSom::_normalizar(amostras, alvo_lufs, loop, passadas);
  }
  static float teto(float v) { return SinteseSom::_teto(v); }
  static SinteseSom::Amostras vazio(float dur) { return SinteseSom::_vazio(dur); }
};
