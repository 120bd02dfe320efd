#pragma once
// Procedural sound effects: sample-level primitives, the seeded recipes of the combat, footstep
// and ambient layers, a loudness measure and the conversion into normalised 16-bit PCM. Static
// members only; the sound catalogue calls it once while it is built.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/audio/audio_stream_pcm.h"

class SinteseSom {
 public:
  using Amostras = std::vector<float>;
  using Coef = std::array<float, 5>;  // b0, b1, b2, a1, a2 divided by a0

  static constexpr int TAXA = 22050;
  static constexpr int PAD_LOOP = 64;

  SinteseSom() = delete;

  static std::shared_ptr<eng::AudioStreamPCM> para_wav(const Amostras& amostras, float alvo_lufs,
                                                       bool loop = false);
  static float medir_lufs(const Amostras& amostras, bool integrado = false);

  static Amostras whoosh(int semente);
  static Amostras crunch(const std::string& material, int semente);
  static Amostras sub(int semente);
  static Amostras puff(int semente);
  static Amostras raspado(const std::string& material, int semente);
  static Amostras passo(const std::string& material, int semente);
  static Amostras loop_ambiente(const std::string& tipo, int semente);

  // Primitives, public because the sound tool builds its music and beds from them too.
  // int(dur x rate), truncated; the small bias keeps 0.16 s from landing one sample short
  // because 0.16 has no exact binary form.
  static int amostras_de(float dur, int taxa = TAXA) { return int(double(dur) * taxa + 1e-3); }
  static Amostras _ruido_lp(float dur, float f0, float f1, eng::Pcg32& rng);
  static Amostras _seno(float dur, float f0, float f1, float queda);
  static void _env(Amostras& a, float ataque, float queda);
  static void _somar(Amostras& a, const Amostras& b, float g, int inicio = 0);
  static Amostras _biquad(const Amostras& x, const Coef& co);
  static Coef _coef_passa_baixa(float f0, float q);
  static Coef _coef_passa_alta(float f0, float q);

 private:
  friend struct AcessoTeste;

  static Amostras _vazio(float dur);
  static Coef _coef_shelf(float f0, float ganho_db);
  static float _teto(float v);

  // The loudness passes of para_wav; passadas receives how many were made.
  static Amostras _normalizar(const Amostras& amostras, float alvo_lufs, bool loop, int* passadas);
  static std::shared_ptr<eng::AudioStreamPCM> _para_pcm(const Amostras& out, bool loop);
};
