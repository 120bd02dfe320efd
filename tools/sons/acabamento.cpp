/*
 * Sets the level of sample buffers and closes loops, with no state kept between calls. Levelling
 * measures its own limited output and corrects the gain by the error, while the loop helpers carry
 * what lies past the loop's end onto its start.
 */
#include "tools/sons/acabamento.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

float db_para_ganho(double db) { return float(std::pow(10.0, db / 20.0)); }

// Linear up to 70 % of the ceiling, then a tanh knee that never reaches it.
float limitar(float v, float teto) {
  const float joelho = 0.7f * teto, m = std::fabs(v);
  if (m <= joelho) return v;
  const float r = joelho + (teto - joelho) * std::tanh((m - joelho) / (teto - joelho));
  // In float tanh can round to 1, which would give the ceiling itself; nextafter keeps the result
  // below it.
  return std::copysign(std::min(r, std::nextafter(teto, 0.0f)), v);
}

}  // namespace

Acabamento::Amostras Acabamento::nivelar(const Amostras& a, float alvo_lufs, bool integrado, float teto_db) {
  const float teto = db_para_ganho(teto_db);
  double ganho_db = alvo_lufs - SinteseSom::medir_lufs(a, integrado);
  Amostras out(a.size());
  for (int passada = 0; passada < 8; ++passada) {
    const float g = db_para_ganho(ganho_db);
    // Each pass starts again from the input, so the limiter is not applied on top of itself.
    for (size_t i = 0; i < a.size(); ++i) out[i] = limitar(a[i] * g, teto);
    const double erro = alvo_lufs - SinteseSom::medir_lufs(out, integrado);
    if (std::fabs(erro) < 0.05) break;
    ganho_db += erro;
  }
  return out;
}

float Acabamento::pico_db(const Amostras& a) {
  float m = 0.0f;
  for (float v : a) m = std::max(m, std::fabs(v));
  return float(20.0 * std::log10(std::max(m, 1e-9f)));
}

// Needs n + cruzar samples and cruzar <= n. The first output sample is nearly a[n], the natural
// follower of a[n - 1].
Acabamento::Amostras Acabamento::cruzar_laco(const Amostras& a, int n, int cruzar) {
  Amostras out(a.begin(), a.begin() + n);
  for (int i = 0; i < cruzar; ++i) {
    const double t = 0.5 * std::numbers::pi * (i + 0.5) / cruzar;
    out[size_t(i)] = float(a[size_t(i)] * std::sin(t) + a[size_t(n + i)] * std::cos(t));
  }
  return out;
}

void Acabamento::dobrar_cauda(Amostras& a, int n) {
  // The modulo also folds tails longer than the loop: with n = 10, sample 23 lands on 3.
  for (size_t i = size_t(n); i < a.size(); ++i) a[(i - size_t(n)) % size_t(n)] += a[i];
  a.resize(size_t(n));
}
