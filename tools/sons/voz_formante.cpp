/*
 * Renders a Perfil in one pass over its samples: pitch drives a saw, noise and clicks are mixed
 * in, three band-passes colour the sum and the envelope shapes it. Noise is drawn from the
 * caller's generator for each sample, so the same profile needs the same generator state to sound
 * the same.
 */
#include "tools/sons/voz_formante.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sons/filtro.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr int BLOCO_FORMANTE = 64;  // samples between two updates of the moving formants
constexpr float GANHO_FORMANTE[3] = {1.0f, 0.55f, 0.3f};

float ruido(eng::Pcg32& rng) { return float(rng.randf_range(-1.0, 1.0)); }

// Pitch at t in 0..1 along the three-point contour, a smooth curve through its middle.
double altura(const VozFormante::Perfil& p, double t) {
  // The middle value pulls the curve without being reached: 200, 220, 180 gives 50 + 110 + 45 =
  // 205 at t = 0.5.
  const double a = p.f0_ini, b = p.f0_meio, c = p.f0_fim;
  return (1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c;
}

double envelope(const VozFormante::Perfil& p, int i, int n) {
  const double s = double(i) / SinteseSom::TAXA, resto = double(n - 1 - i) / SinteseSom::TAXA;
  // The smaller ramp wins, and the last sample is zero. The 1e-4 floor allows an attack or release
  // of zero.
  double e = std::min({1.0, s / std::max(1e-4, double(p.ataque)), resto / std::max(1e-4, double(p.soltura))});
  if (p.silabas > 1) {
    const double f = std::sin(PI * p.silabas * double(i) / n);
    e *= 0.25 + 0.75 * f * f;
  }
  if (p.tremolo_hz > 0) e *= 0.55 + 0.45 * std::cos(2 * PI * p.tremolo_hz * s);
  return std::max(0.0, e);
}

}  // namespace

VozFormante::Amostras VozFormante::gerar(const Perfil& p, eng::Pcg32& rng) {
  const int n = amostras(p);
  Amostras out(size_t(n), 0.0f);
  std::array<Filtro, 3> formantes{Filtro(Filtro::passa_banda(p.de[0], p.q)), Filtro(Filtro::passa_banda(p.de[1], p.q)),
                                  Filtro(Filtro::passa_banda(p.de[2], p.q))};
  double fase = 0.0, tremor = 0.0;
  // Without clicks the next one is set to n, never reached, so the division by estalos below is
  // not run.
  int proximo_estalo = p.estalos > 0 ? int(rng.randi_range(0, int(SinteseSom::TAXA / p.estalos))) : n;
  int estalo_resta = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / std::max(1, n - 1);
    if (i % BLOCO_FORMANTE == 0)
      for (int k = 0; k < 3; ++k)
        formantes[size_t(k)].ajustar(
            Filtro::passa_banda(p.de[size_t(k)] + float(t) * (p.para[size_t(k)] - p.de[size_t(k)]), p.q));
    tremor += (ruido(rng) - tremor) * 0.02;
    const double vib = p.vibrato_st * std::sin(2 * PI * p.vibrato_hz * i / SinteseSom::TAXA);
    const double f0 = altura(p, t) * std::pow(2.0, vib / 12.0) * (1.0 + 0.06 * p.aspereza * tremor);
    // Adding up phase keeps the wave unbroken while the pitch moves.
    fase += f0 / SinteseSom::TAXA;
    // A saw for the folds, darkened at every other period by the growl.
    const double frac = fase - std::floor(fase);
    const double meio = std::fmod(fase, 2.0) < 1.0 ? 1.0 : 1.0 - 0.6 * p.aspereza;
    double fonte = (1.0 - p.ruido) * (2.0 * frac - 1.0) * meio + p.ruido * 1.6 * ruido(rng);
    if (i >= proximo_estalo) {
      estalo_resta = int(0.004 * SinteseSom::TAXA);
      // At 35 clicks per second the gaps vary from about 11 to 46 ms.
      proximo_estalo = i + int(SinteseSom::TAXA / p.estalos * rng.randf_range(0.4, 1.6));
    }
    if (estalo_resta > 0) {
      fonte += 2.5 * ruido(rng) * estalo_resta / (0.004 * SinteseSom::TAXA);
      --estalo_resta;
    }
    double v = 0.0;
    for (int k = 0; k < 3; ++k) v += GANHO_FORMANTE[k] * formantes[size_t(k)].passar(float(fonte));
    out[size_t(i)] = float(v * envelope(p, i, n));
  }
  return out;
}
