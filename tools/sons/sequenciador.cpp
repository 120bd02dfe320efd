/*
 * Renders a Faixa to samples: calma lays pad, bass, plucked string and a melody or sparse bells on
 * the bar grid, and luta lays drums and saws on the same grid. An instrument function makes each
 * note as its own buffer, which is mixed into the canvas from tela at a position counted in
 * eighths, and fechar then ends the track. One generator seeded from semente runs through a whole
 * render, so the number and order of draws shape the result: one extra draw changes everything
 * drawn after it.
 */
#include "tools/sons/sequenciador.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"
#include "tools/sons/acabamento.h"
#include "tools/sons/oscilador.h"

namespace {

using Amostras = SinteseSom::Amostras;
using Faixa = Sequenciador::Faixa;
constexpr double PI = std::numbers::pi;
constexpr int TAXA = SinteseSom::TAXA;
constexpr int CAUDA_LACO = 3 * TAXA;  // what rings past a loop's end, folded to its start

int em(double s) { return int(s * TAXA); }
double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
// Rounded once here, while bars and the body are whole multiples of it, so notes placed by eighths
// cannot drift away from the bar starts. At 120 bpm it is a quarter of TAXA. The tempo must be
// above zero.
int oitavo(const Faixa& f) { return int(std::lround(TAXA * 30.0 / f.bpm)); }  // samples per eighth
int compasso(const Faixa& f) { return 8 * oitavo(f); }
int corpo(const Faixa& f) { return f.compassos * compasso(f); }

// MIDI note of scale step k (any integer) above the root.
int nota(const Faixa& f, int k) {
  // Floor, not integer division, keeps steps below the root right: k = -1 gives octave -1 and
  // index 6, while k = 9 gives octave 1 and index 2. The scale must hold seven entries.
  const int oit = int(std::floor(k / 7.0));
  return f.raiz + 12 * oit + f.escala[size_t(k - 7 * oit)];
}
// The degrees wrap: with four of them, bar 5 takes index 1. The list must not be empty, since its
// size is the divisor.
int grau(const Faixa& f, int bar) { return f.graus[size_t(bar) % f.graus.size()]; }

// Instruments: each returns one note, from its onset.
Amostras pad(double f, double dur) {
  Amostras a(static_cast<size_t>(em(dur + 0.8)));
  const double parciais[][2] = {{1.0, 1.0}, {2.0, 0.15}, {3.0, 0.08}};
  const double soltura = std::exp(-6.0 / TAXA);
  // Three voices a fraction of a percent apart beat slowly against each other; the division by 3
  // below keeps their sum near the level of one.
  for (double d : {0.997, 1.0, 1.004})
    for (const auto& p : parciais) {
      Oscilador o(f * d * p[0]);
      double e_solta = 1.0;
      for (size_t i = 0; i < a.size(); ++i) {
        const double t = double(i) / TAXA;
        if (t >= dur) e_solta *= soltura;
        a[i] += float(o.proximo() * p[1] / 3.0 * std::min(1.0, t / 0.35) * e_solta);
      }
    }
  return a;
}

// Karplus-Strong: a noise burst circulating in a delay line that loses its highs.
Amostras corda(double f, double dur, eng::Pcg32& rng) {
  // At least 2, because the loop below also reads the sample after the delayed one; with a delay
  // of 1 that would be a[i] itself, not yet computed.
  const int atraso = std::max(2, int(std::lround(TAXA / f)));
  Amostras a(size_t(em(dur + 0.6)), 0.0f);
  for (int i = 0; i < atraso && i < int(a.size()); ++i) a[size_t(i)] = float(rng.randf_range(-1.0, 1.0));
  // The mean of two neighbours wears the highs down on each round, and twice 0.497 leaves a gain
  // of 0.994, so the string dies away by itself.
  for (size_t i = size_t(atraso); i < a.size(); ++i)
    a[i] = 0.497f * (a[i - size_t(atraso)] + a[i - size_t(atraso) + 1]);
  SinteseSom::_env(a, 0.001f, 2.5f);
  const int fim = em(dur);
  for (size_t i = size_t(fim); i < a.size(); ++i) a[i] *= float(std::exp(-double(i - size_t(fim)) / TAXA * 12.0));
  // The cutoff follows the pitch, 1320 Hz for a 220 Hz note, until the 4500 Hz cap takes over at
  // 750 Hz.
  return SinteseSom::_biquad(a, SinteseSom::_coef_passa_baixa(float(std::min(4500.0, f * 6)), 0.707f));
}

Amostras flauta(double f, double dur, eng::Pcg32& rng) {
  Amostras a(static_cast<size_t>(em(dur + 0.25)));
  Oscilador um(f), dois(2 * f), vibrato(5.2);
  const double soltura = std::exp(-18.0 / TAXA);
  double e_solta = 1.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double t = double(i) / TAXA;
    if (t >= dur) e_solta *= soltura;
    // The vibrato sways loudness, not pitch. Its oscillator first moves after 0.15 s and starts at
    // zero, so it joins without a jump in level.
    const double vib = t > 0.15 ? 1.0 + 0.15 * vibrato.proximo() : 1.0;
    const double v = um.proximo() + 0.2 * dois.proximo() + 0.03 * rng.randf_range(-1.0, 1.0);
    a[i] = float(v * vib * std::min(1.0, t / 0.06) * e_solta);
  }
  return a;
}

// Struck metal: inharmonic partials, the higher ones dying sooner.
Amostras sino(double f, double dur) {
  Amostras a(static_cast<size_t>(em(dur + 1.5)), 0.0f);
  const double parciais[][2] = {{1.0, 1.0}, {2.76, 0.4}, {5.4, 0.2}, {8.9, 0.08}};
  for (const auto& p : parciais) {
    Oscilador o(f * p[0]);
    // The decay rate grows with the partial's ratio: the lowest falls as exp(-2.2 t), the one at
    // 2.76 as about exp(-6.1 t). The note length sets only the buffer size, as there is no
    // release.
    const double queda = std::exp(-2.2 * p[0] / TAXA);
    double e = p[1];
    for (size_t i = 0; i < a.size(); ++i) {
      a[i] += float(o.proximo() * e * std::min(1.0, double(i) / TAXA * 400));
      e *= queda;
    }
  }
  return a;
}

Amostras baixo(double f, double dur) {
  Amostras a(static_cast<size_t>(em(dur + 0.15)));
  Oscilador um(f), dois(2 * f);
  const double queda = std::exp(-1.5 / TAXA), soltura = std::exp(-30.0 / TAXA);
  double e = 1.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double t = double(i) / TAXA;
    e *= t < dur ? queda : soltura;
    // Saturating before the envelope keeps the tone colour the same while the note fades.
    a[i] = float(std::tanh(1.5 * (um.proximo() + 0.4 * dois.proximo())) * std::min(1.0, t / 0.01) * e);
  }
  return a;
}

Amostras serra(double f, double dur) {
  Amostras a(static_cast<size_t>(em(dur + 0.08)));
  for (size_t i = 0; i < a.size(); ++i) {
    const double t = double(i) / TAXA, fr = f * t - std::floor(f * t);
    const double e = std::min(1.0, t / 0.005) * std::exp(-t * 5.0) * (t < dur ? 1.0 : std::exp(-(t - dur) * 40.0));
    a[i] = float((2 * fr - 1) * e);
  }
  return SinteseSom::_biquad(a, SinteseSom::_coef_passa_baixa(1200, 0.9f));
}

Amostras bumbo() {
  Amostras a = SinteseSom::_seno(0.3f, 120, 45, 11);
  SinteseSom::_env(a, 0.001f, 0);
  return a;
}

Amostras caixa(eng::Pcg32& rng) {
  Amostras a = SinteseSom::_ruido_lp(0.18f, 6000, 3000, rng);
  a = SinteseSom::_biquad(a, SinteseSom::_coef_passa_alta(1500, 0.7f));
  SinteseSom::_env(a, 0.001f, 22);
  SinteseSom::_somar(a, SinteseSom::_seno(0.1f, 200, 170, 30), 0.5f);
  return a;
}

Amostras chimbal(eng::Pcg32& rng, float queda) {
  Amostras a = SinteseSom::_ruido_lp(0.06f, 9000, 9000, rng);
  a = SinteseSom::_biquad(a, SinteseSom::_coef_passa_alta(6500, 0.7f));
  SinteseSom::_env(a, 0.0005f, queda);
  return a;
}

// Rhythms of a melody bar, in eighths.
const std::vector<std::vector<int>> RITMOS = {{4, 2, 2}, {2, 2, 2, 2}, {6, 2}, {3, 1, 4}, {2, 2, 4}, {8}, {3, 3, 2}};

// Two lists of equal length, one entry per note; the durations add up to eight, a full bar.
struct Frase {
  std::vector<int> duracoes;  // eighths
  std::vector<int> passos;    // scale steps from the bar's chord root
};

// Four bars of melody: a random walk over the scale that lands on chord tones on downbeats.
std::vector<Frase> frase(const Faixa& f, eng::Pcg32& rng) {
  std::vector<Frase> bars(4);
  int passo = 4;
  for (Frase& b : bars) {
    // Quiet tracks keep to the slower rhythms at the end of the list.
    b.duracoes = RITMOS[f.brilho > 0.5f ? rng.bounded(uint32_t(RITMOS.size())) : 4 + rng.bounded(3)];
    for (size_t k = 0; k < b.duracoes.size(); ++k) {
      // The first note of a bar is drawn from 0, 2, 4, 7, 9 and 11, the triad in two octaves;
      // later notes move at most two steps from the one before.
      if (k == 0)
        passo = 2 * int(rng.randi_range(0, 2)) + 7 * int(rng.randi_range(0, 1));
      else
        passo += int(rng.randi_range(-2, 2));
      // Only the walk can leave the range: 11 plus 2 gives 13 and is held at 11.
      passo = std::clamp(passo, 0, 11);
      b.passos.push_back(passo);
    }
  }
  return bars;
}

// The grid of a track: its length with the ring-out or the folded tail.
Amostras tela(const Faixa& f) { return Amostras(size_t(Sequenciador::amostras(f) + (f.laco ? CAUDA_LACO : 0)), 0.0f); }

// Loops fold what rings past the end to the start; a track fades its last 50 ms to silence.
Amostras fechar(const Faixa& f, Amostras a) {
  const int n = Sequenciador::amostras(f);
  if (f.laco) {
    Acabamento::dobrar_cauda(a, n);
    return a;
  }
  const int m = em(0.05);
  // Runs backwards from the end: i = 0 is the last sample and gets exactly zero. The ring-out in n
  // leaves ample room for the 50 ms.
  for (int i = 0; i < m; ++i) a[size_t(n - 1 - i)] *= float(i) / float(m);
  return a;
}

void melodia(const Faixa& f, Amostras& a, eng::Pcg32& rng) {
  const std::vector<Frase> A = frase(f, rng), B = frase(f, rng);
  const int e = oitavo(f);
  for (int bar = 0; bar < f.compassos; ++bar) {
    // A A B A, the last bar of the second A left to rest.
    const int parte = (bar / 4) % 4;
    if (parte == 1 && bar % 4 == 3) continue;
    // The form repeats every 16 bars: bar 7 is the rest above, bar 9 plays the second bar of B,
    // and bar 12 starts A again.
    const Frase& fr = (parte == 2 ? B : A)[size_t(bar % 4)];
    int pos = bar * compasso(f);
    for (size_t k = 0; k < fr.duracoes.size(); ++k) {
      // Steps count from the chord of the current bar, so a repeated phrase moves with the
      // harmony. The 12 semitones lift the melody an octave.
      const double hz_nota = hz(nota(f, grau(f, bar) + fr.passos[k]) + 12);
      const double dur = fr.duracoes[k] * e / double(TAXA) * 0.9;
      if (f.melodia == Sequenciador::Melodia::Flauta)
        SinteseSom::_somar(a, flauta(hz_nota, dur, rng), 0.16f, pos);
      else
        SinteseSom::_somar(a, sino(hz_nota, dur), 0.12f, pos);
      pos += fr.duracoes[k] * e;
    }
  }
}

// Takes every other scale step from g, so the track's scale decides whether the triad is major or
// minor.
void acorde(const Faixa& f, Amostras& a, int g, int pos, double dur, float ganho) {
  for (int k : {0, 2, 4}) SinteseSom::_somar(a, pad(hz(nota(f, g + k)), dur), ganho, pos);
}

}  // namespace

// Depends on the track alone, which is what gives calma and luta equal length. The extra tail of a
// loop's canvas is not counted.
int Sequenciador::amostras(const Faixa& f) { return corpo(f) + (f.laco ? 0 : em(FIM_S)); }

Sequenciador::Amostras Sequenciador::calma(const Faixa& f) {
  eng::Pcg32 rng{uint64_t(f.semente)};
  Amostras a = tela(f);
  const int e = oitavo(f), c = compasso(f);
  const double s_compasso = c / double(TAXA);
  // An arpeggio pattern over the chord tones (0..5: two octaves of a triad).
  int arpejo[8];
  // Drawn once, so every bar repeats the same figure over its own chord.
  for (int& p : arpejo) p = int(rng.randi_range(0, 5));
  for (int bar = 0; bar < f.compassos; ++bar) {
    const int g = grau(f, bar), pos = bar * c;
    acorde(f, a, g, pos, s_compasso, 0.07f);
    for (int meia = 0; meia < 2; ++meia)
      SinteseSom::_somar(a, baixo(hz(nota(f, g) - 12), s_compasso / 2 * 0.9), 0.3f, pos + meia * 4 * e);
    if (f.brilho < 0.3f) continue;
    for (int k = 0; k < 8; ++k) {
      // Below 0.3 there are no plucks, from 0.3 to 0.6 only the even eighths, four a bar, and from
      // 0.6 all eight.
      if (f.brilho < 0.6f && k % 2 == 1) continue;
      // Maps a draw to a chord tone: 4 gives 1 * 2 + 7 = 9, the third an octave up.
      const int tom = (arpejo[k] % 3) * 2 + 7 * (arpejo[k] / 3);
      SinteseSom::_somar(a, corda(hz(nota(f, g + tom)), e / double(TAXA), rng), 0.16f, pos + k * e);
    }
  }
  if (f.brilho < 0.3f)
    for (int bar = 0; bar < f.compassos; bar += 2)
      SinteseSom::_somar(a, sino(hz(nota(f, grau(f, bar) + 7 + 2 * int(rng.randi_range(0, 2)))), 1.5), 0.1f,
                         bar * c + int(rng.randi_range(0, 7)) * e);
  else
    melodia(f, a, rng);
  // The closing chord sits on the root. Its longest part, the pad, takes 1.25 s plus 0.8 s of
  // release, which fits in the 2.5 s ring-out.
  if (!f.laco) {
    const int fim = corpo(f);
    acorde(f, a, 0, fim, FIM_S * 0.5, 0.07f);
    SinteseSom::_somar(a, baixo(hz(nota(f, 0) - 12), FIM_S * 0.6), 0.3f, fim);
    SinteseSom::_somar(a, sino(hz(nota(f, 7)), 0.5), 0.1f, fim);
  }
  return fechar(f, std::move(a));
}

Sequenciador::Amostras Sequenciador::luta(const Faixa& f) {
  // A seed of its own, one above that of calma, so changes to the calm part's draws leave the
  // fight stem as it was.
  eng::Pcg32 rng{uint64_t(f.semente + 1)};
  Amostras a = tela(f);
  const int e = oitavo(f), c = compasso(f);
  // Kick and snare patterns over the eight eighths of a bar.
  static const int BUMBOS[][8] = {{1, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 1, 0, 0, 0}, {1, 0, 1, 0, 1, 0, 0, 1}};
  static const int CAIXAS[][8] = {{0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 0, 1, 1}};
  // One kick and one snare pattern are picked per track and kept for all its bars.
  const int* bumbos = BUMBOS[rng.bounded(3)];
  const int* caixas = CAIXAS[rng.bounded(2)];
  static const int OSTINATO[8] = {0, 0, 7, 0, 4, 0, 7, 4};  // scale steps: root, octave, fifth
  for (int bar = 0; bar < f.compassos; ++bar) {
    const int g = grau(f, bar), pos = bar * c;
    for (int k = 0; k < 8; ++k) {
      const int t = pos + k * e;
      if (bumbos[k]) SinteseSom::_somar(a, bumbo(), 0.55f, t);
      if (caixas[k]) SinteseSom::_somar(a, caixa(rng), 0.3f, t);
      SinteseSom::_somar(a, chimbal(rng, k % 2 ? 60.0f : 35.0f), k % 2 ? 0.08f : 0.12f, t);
      SinteseSom::_somar(a, serra(hz(nota(f, g + OSTINATO[k]) - 12), e / double(TAXA) * 0.7), 0.18f, t);
    }
    // Short chord stabs on the off-beats, between the stronger hats on the even eighths.
    for (int k : {1, 3, 5, 7})
      for (int tom : {0, 2, 4})
        SinteseSom::_somar(a, serra(hz(nota(f, g + tom)), e / double(TAXA) * 0.4), 0.05f, pos + k * e);
  }
  if (!f.laco) {
    const int fim = corpo(f);
    SinteseSom::_somar(a, bumbo(), 0.55f, fim);
    SinteseSom::_somar(a, chimbal(rng, 6.0f), 0.2f, fim);
  }
  return fechar(f, std::move(a));
}
