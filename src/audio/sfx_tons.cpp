// The small interface tones of the catalogue. Their noise comes from the unseeded generator,
// so it differs from run to run.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/random.h"
#include "src/audio/sfx.h"
#include "src/audio/sintese_som.h"

namespace {

constexpr double PI = std::numbers::pi;

double ruido() { return eng::global_rng().randf_range(-1.0, 1.0); }

// Fills n samples from a function of the sample index; the value is clamped and truncated.
std::shared_ptr<eng::AudioStreamPCM> gerar(int taxa, int n, const std::function<double(int)>& amostra) {
  // A negative count gives an empty clip: the size is held at 0 and the loop below does not run.
  std::vector<int16_t> pcm(size_t(std::max(0, n)));
  // The function is called once per sample in rising index order. Callers that add up a phase
  // inside their lambda depend on this, so the loop must not be reordered or split.
  for (int i = 0; i < n; ++i) pcm[size_t(i)] = int16_t(std::clamp(amostra(i), -1.0, 1.0) * 32767.0);
  return eng::AudioStreamPCM::from_mono16(pcm, taxa);
}

// Linear blend: fator 0 returns s unchanged and 1 returns pure noise. The generator is drawn from
// in both cases, so even a noiseless tone moves the global sequence on.
double misturar(double s, double fator) { return s + (ruido() - s) * fator; }

}  // namespace

std::shared_ptr<eng::AudioStreamPCM> Sfx::_tone(float f0, float f1, float dur, float noise) {
  constexpr int taxa = 22050;
  const int n = SinteseSom::amostras_de(dur, taxa);
  double fase = 0.0;
  return gerar(taxa, n, [&](int i) {
    const double t = double(i) / n;
    // The phase is summed step by step because the frequency changes with t; computing it as
    // frequency times time would bend the sweep.
    fase += 2.0 * PI * (f0 + (f1 - f0) * t) / taxa;
    const double sn = std::sin(fase);
    // The sign of the sine is a square wave, so this is 40% square and 60% sine, peaking at 1.
    const double s = misturar(0.4 * ((sn > 0) - (sn < 0)) + 0.6 * sn, noise);
    const double env = (1.0 - t) * (1.0 - t) * std::min(1.0, i / 80.0);
    return s * env * 0.32;
  });
}

std::shared_ptr<eng::AudioStreamPCM> Sfx::_pop(float f0, float f1, float dur, float noise, float vol) {
  constexpr int taxa = 22050;
  const int n = SinteseSom::amostras_de(dur, taxa);
  double fase = 0.0;
  return gerar(taxa, n, [&](int i) {
    const double t = double(i) / n;
    // The glide is exponential in pitch and front-loaded by the square root. From 400 to 100 Hz, t
    // = 0.25 gives exponent 0.5 and already 200 Hz. f0 must not be zero and both ends need the
    // same sign.
    fase += 2.0 * PI * f0 * std::pow(double(f1) / f0, std::sqrt(t)) / taxa;
    const double s = misturar(std::sin(fase), noise * (1.0 - t));
    const double env = std::exp(-5.0 * t) * std::min(1.0, i / 30.0);
    return s * env * 0.5 * vol;
  });
}

std::shared_ptr<eng::AudioStreamPCM> Sfx::_bell(const std::vector<float>& freqs, float dur, float vol) {
  constexpr int taxa = 22050;
  const int n = SinteseSom::amostras_de(dur, taxa);
  // Dividing by the root of the note count keeps chords near the level of one note: four notes are
  // divided by 2. The floor of 1 avoids 0/0 for an empty list, which yields silence.
  const double norma = std::sqrt(double(std::max<size_t>(1, freqs.size())));
  return gerar(taxa, n, [&](int i) {
    const double t = double(i) / taxa;
    double s = 0.0;
    for (size_t k = 0; k < freqs.size(); ++k) {
      // Notes enter 30 ms apart, so the third starts at 0.06 s. One whose start lies beyond dur is
      // never heard.
      const double tt = t - 0.03 * double(k);
      if (tt < 0) continue;
      const double f = freqs[k];
      s += (std::sin(2.0 * PI * f * tt) + 0.3 * std::sin(2.0 * PI * 2.0 * f * tt)) * std::exp(-7.0 * tt);
    }
    return s / norma * std::min(1.0, i / 20.0) * 0.5 * vol;
  });
}

std::shared_ptr<eng::AudioStreamPCM> Sfx::_bling(float f) {
  constexpr int taxa = 44100;
  struct Nota {
    double fr, inicio, ganho;
  };
  const Nota notas[] = {{f, 0.0, 0.7}, {1.3348 * f, 0.055, 1.0}};
  return gerar(taxa, SinteseSom::amostras_de(0.28f, taxa), [&](int i) {
    const double t = double(i) / taxa;
    double s = 0.0;
    for (const Nota& nt : notas) {
      const double tt = t - nt.inicio;
      if (tt < 0) continue;
      const double w = 2.0 * PI * nt.fr * tt;
      // Each partial decays faster than the one below it, so the note starts bright and ends
      // nearly as a sine. The 3 ms rise removes the click at each note's entry.
      s += nt.ganho * std::min(1.0, tt / 0.003) *
           (std::sin(w) * std::exp(-9 * tt) + 0.45 * std::sin(2 * w) * std::exp(-14 * tt) +
            0.25 * std::sin(3 * w) * std::exp(-20 * tt) + 0.15 * std::sin(4.2 * w) * std::exp(-30 * tt));
    }
    return s * 0.42;
  });
}

std::shared_ptr<eng::AudioStreamPCM> Sfx::_zumbido(float f0, float f1, float dur) {
  constexpr int taxa = 22050;
  const int n = SinteseSom::amostras_de(dur, taxa);
  double fase = 0.0;  // in cycles
  return gerar(taxa, n, [&](int i) {
    const double t = double(i) / n;
    double freq = (f0 + (f1 - f0) * t * t) * (1.0 + 0.06 * std::sin(2.0 * PI * 28.0 * i / taxa));
    // Extra rise over the last 30%. The factor is 1 at t = 0.7, so the pitch does not jump, and it
    // nears 2.8 at the end.
    if (t > 0.7) freq *= 1.0 + 6.0 * (t - 0.7);
    fase += freq / taxa;
    // The phase counts cycles here, so its fractional part gives the sawtooth directly and only
    // the sine needs the 2 pi.
    const double s = 0.6 * (2.0 * (fase - std::floor(fase)) - 1.0) + 0.4 * std::sin(2.0 * PI * fase);
    return s * std::min(1.0, i / 200.0) * (1.0 - t) * 0.35;
  });
}
