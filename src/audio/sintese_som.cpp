/*
 * Builds sound effects as float sample buffers and turns them into PCM streams of even loudness.
 * The recipes layer swept sines and low-passed noise, shape them with envelopes and mix them into
 * a first buffer whose length fixes the length of the result. Each recipe creates its own
 * generator from the seed, so equal arguments give equal samples, and the order of the random
 * draws is part of the sound. para_wav then filters the buffer, adjusts its gain against a
 * loudness measurement and converts it to 16 bits. No state is kept between calls.
 */
#include "src/audio/sintese_som.h"

#include <algorithm>
#include <cmath>
#include <numbers>


namespace {

constexpr double PI = std::numbers::pi;


// Rows of the footstep table: body, click and noise of one material.
struct PassoMaterial {
  const char* material;
  float corpo_ini, corpo_fim, corpo_queda;
  float clique_ini, clique_fim, clique_ganho;
  float ruido_corte, ruido_ganho;
};

// Used for any material that has no row in the table below.
constexpr PassoMaterial PASSO_PADRAO{"", 270, 170, 34, 560, 300, 0.9f, 900, 0.25f};
constexpr PassoMaterial PASSOS[] = {
    {"grass", 240, 150, 32, 500, 280, 0.85f, 750, 0.3f},
    {"dirt", 240, 150, 32, 500, 280, 0.85f, 750, 0.3f},
    {"stone", 300, 190, 38, 640, 330, 0.9f, 1100, 0.25f},
    {"rock", 300, 190, 38, 640, 330, 0.9f, 1100, 0.25f},
    {"marble", 330, 210, 40, 720, 360, 0.9f, 1300, 0.2f},
    {"wood", 250, 170, 26, 460, 360, 1.0f, 800, 0.2f},
    {"cave", 270, 170, 34, 560, 290, 0.9f, 900, 0.2f},
    {"water", 230, 140, 26, 440, 260, 0.7f, 1000, 0.7f},
};

// The returned reference points into static tables, so callers may keep it.
const PassoMaterial& passo_material(const std::string& m) {
  for (const auto& p : PASSOS)
    if (m == p.material) return p;
  return PASSO_PADRAO;
}

struct CorteRaspado {
  const char* material;
  float corte;
};
constexpr CorteRaspado RASPADOS[] = {
    {"grass", 3200}, {"dirt", 3200}, {"stone", 5200}, {"rock", 5200}, {"marble", 5200},
    {"wood", 2400},  {"cave", 3800}, {"water", 1800},
};
constexpr float RASPADO_PADRAO = 2600;

void multiplicar(SinteseSom::Amostras& a, float g) {
  for (float& s : a) s *= g;
}

// Fade in and out over the loop's edges so the seam does not click.
void rampas(SinteseSom::Amostras& a) {
  const int n = int(a.size());
  // Limiting the ramp to a quarter of the buffer keeps the two fades from overlapping. Below four
  // samples m is 0 and the buffer stays as it is, with no division by zero.
  const int m = std::min(400, n / 4);
  for (int j = 0; j < m; ++j) {
    const float g = float(j) / float(m);
    a[j] *= g;
    a[n - 1 - j] *= g;
  }
}

}  // namespace

SinteseSom::Amostras SinteseSom::_vazio(float dur) { return Amostras(size_t(amostras_de(dur)), 0.0f); }

// White noise through a one-pole low-pass whose cutoff moves linearly from f0 to f1. It draws one
// random number per sample, so a change of dur also shifts whatever the caller draws afterwards
// from the same rng.
SinteseSom::Amostras SinteseSom::_ruido_lp(float dur, float f0, float f1, eng::Pcg32& rng) {
  const int n = amostras_de(dur);
  Amostras a(static_cast<size_t>(n));
  float y = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(std::max(1, n - 1));
    const float fc = f0 + (f1 - f0) * t;
    // Converts the cutoff to the filter's step per sample: 500 Hz gives 1 - exp(-0.142), about
    // 0.13. A lower cutoff also makes the noise quieter.
    const float k = 1.0f - std::exp(float(-2.0 * PI * fc / TAXA));
    y += (rng.randf_range_f(-1, 1) - y) * k;
    a[i] = y;
  }
  return a;
}

// Decaying sine with a swept pitch. queda is a rate per second: at 34 the amplitude falls to about
// 37% after 1/34 s.
SinteseSom::Amostras SinteseSom::_seno(float dur, float f0, float f1, float queda) {
  const int n = amostras_de(dur);
  Amostras a(static_cast<size_t>(n));
  double fase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / double(std::max(1, n - 1));
    // The square root puts most of the sweep at the start: half of the pitch change is done after
    // a quarter of the time.
    fase += 2.0 * PI * (f0 + (f1 - f0) * std::sqrt(t)) / TAXA;
    a[i] = float(std::sin(fase) * std::exp(-double(queda) * i / TAXA));
  }
  return a;
}

// Linear attack multiplied by an exponential decay that runs from sample 0, not from the end of
// the attack. The first sample always becomes zero, and a queda of 0 leaves just the attack.
void SinteseSom::_env(Amostras& a, float ataque, float queda) {
  const int na = std::max(1, amostras_de(ataque));
  for (size_t i = 0; i < a.size(); ++i)
    a[i] *= float(std::min(1.0, double(i) / na) * std::exp(-double(queda) * double(i) / TAXA));
}

// Mixes b into a from sample inicio on. The target never grows: whatever falls before its start or
// past its end is dropped, so the caller must make a long enough first.
void SinteseSom::_somar(Amostras& a, const Amostras& b, float g, int inicio) {
  for (size_t i = 0; i < b.size(); ++i) {
    const int64_t j = int64_t(i) + inicio;
    if (j < 0) continue;
    if (j >= int64_t(a.size())) break;
    a[size_t(j)] += b[i] * g;
  }
}

// Second-order filter starting from silence. The history is kept in double because rounding errors
// would feed back through y1 and y2. The output has the length of the input, so a ringing tail is
// cut.
SinteseSom::Amostras SinteseSom::_biquad(const Amostras& x, const Coef& co) {
  Amostras y(x.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double v = co[0] * x[i] + co[1] * x1 + co[2] * x2 - co[3] * y1 - co[4] * y2;
    x2 = x1;
    x1 = x[i];
    y2 = y1;
    y1 = v;
    y[i] = float(v);
  }
  return y;
}

// The coefficients come out already divided by a0, as _biquad expects. q must not be zero. A
// constant signal passes with gain 1, while in the high-pass below the b terms sum to zero and
// remove it.
SinteseSom::Coef SinteseSom::_coef_passa_baixa(float f0, float q) {
  const double w0 = 2.0 * PI * f0 / TAXA, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  return {float((1.0 - c) / 2.0 / a0), float((1.0 - c) / a0), float((1.0 - c) / 2.0 / a0),
          float(-2.0 * c / a0), float((1.0 - alpha) / a0)};
}

SinteseSom::Coef SinteseSom::_coef_passa_alta(float f0, float q) {
  const double w0 = 2.0 * PI * f0 / TAXA, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  return {float((1.0 + c) / 2.0 / a0), float(-(1.0 + c) / a0), float((1.0 + c) / 2.0 / a0),
          float(-2.0 * c / a0), float((1.0 - alpha) / a0)};
}

SinteseSom::Coef SinteseSom::_coef_shelf(float f0, float ganho_db) {
  // The divisor is 40 because A enters the shelf twice: high frequencies end up with gain A
  // squared. For 4 dB, A is about 1.26 and the top is raised by about 1.58.
  const double A = std::pow(10.0, ganho_db / 40.0);
  const double w0 = 2.0 * PI * f0 / TAXA, c = std::cos(w0);
  const double alpha = std::sin(w0) / 2.0 * std::sqrt(2.0);
  const double ra = 2.0 * std::sqrt(A) * alpha;
  const double b0 = A * ((A + 1) + (A - 1) * c + ra);
  const double b1 = -2.0 * A * ((A - 1) + (A + 1) * c);
  const double b2 = A * ((A + 1) + (A - 1) * c - ra);
  const double a0 = (A + 1) - (A - 1) * c + ra;
  const double a1 = 2.0 * ((A - 1) - (A + 1) * c);
  const double a2 = (A + 1) - (A - 1) * c - ra;
  return {float(b0 / a0), float(b1 / a0), float(b2 / a0), float(a1 / a0), float(a2 / a0)};
}

// Soft limiter: values up to 0.55 pass unchanged and larger ones bend towards the ceiling without
// a kink. For example 0.72 becomes 0.55 + 0.17 * tanh(1), about 0.68, and -0.72 gives the same
// with its sign kept.
float SinteseSom::_teto(float v) {
  const float m = std::fabs(v);
  if (m <= 0.55f) return v;
  // tanh rounds to 1 for large inputs; keep the result strictly under the 0.72 ceiling.
  const float r = std::min(0.55f + 0.17f * std::tanh((m - 0.55f) / 0.17f), std::nextafter(0.72f, 0.0f));
  return std::copysign(r, v);
}

float SinteseSom::medir_lufs(const Amostras& amostras, bool integrado) {
  // The high shelf and the high-pass weight the signal roughly as the ear does before its power is
  // averaged.
  const Amostras k = _biquad(_biquad(amostras, _coef_shelf(1681, 4)), _coef_passa_alta(38, 0.5f));
  const size_t n = k.size();
  double ms = 0.0;
  if (integrado) {
    double soma = 0.0;
    for (float v : k) soma += double(v) * v;
    ms = soma / double(std::max<size_t>(1, n));
  } else {
    // Loudest 0.4 s window over the signal padded with silence on both sides.
    const size_t w = size_t(0.4 * TAXA);
    double soma = 0.0;
    // A running sum adds the sample that enters and removes the one that leaves, so the cost stays
    // linear. The power is always divided by the full window: a steady 0.1 s sound therefore reads
    // about 6 dB lower than its own average.
    for (size_t i = 0; i < n + w; ++i) {
      if (i < n) soma += double(k[i]) * k[i];
      if (i >= w && i - w < n) soma -= double(k[i - w]) * k[i - w];
      ms = std::max(ms, soma / double(w));
    }
  }
  // The floor keeps the logarithm finite for silent or empty input, which reads about -120.7.
  return float(-0.691 + 10.0 * std::log10(std::max(ms, 1e-12)));
}

SinteseSom::Amostras SinteseSom::_normalizar(const Amostras& amostras, float alvo_lufs, bool loop,
                                             int* passadas) {
  const Amostras x = _biquad(amostras, _coef_passa_baixa(6500, 0.707f));
  double ganho = std::pow(10.0, (alvo_lufs - medir_lufs(x, loop)) / 20.0);
  const Coef suave = _coef_passa_baixa(7000, 0.6f);
  Amostras out;
  int feitas = 0;
  // Each pass starts again from x with a corrected gain, so limiting and filtering never pile up.
  // An error of 6 dB roughly doubles the gain. After three passes the last result is returned even
  // if it is off target, as can happen when the limiter holds the level down.
  while (feitas < 3) {
    ++feitas;
    out.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = _teto(float(x[i] * ganho));
    // Smooths the harmonics the limiter adds. The measurement follows it, so the loss of level is
    // included in the correction.
    out = _biquad(out, suave);
    const float erro = alvo_lufs - medir_lufs(out, loop);
    if (std::fabs(erro) < 0.3f) break;
    ganho *= std::pow(10.0, erro / 20.0);
  }
  if (passadas) *passadas = feitas;
  return out;
}

// There is no clamp here: samples must already lie within -1 to 1, which the limiter in
// _normalizar provides for.
std::shared_ptr<eng::AudioStreamPCM> SinteseSom::_para_pcm(const Amostras& out, bool loop) {
  const size_t n = out.size();
  // A loop gets extra samples copied from its start, so a reader looking slightly past loop_end
  // finds the continuation. loop_end stays at n, which keeps the copies out of the loop itself. An
  // empty buffer gets none, as there is nothing to copy.
  const size_t pad = (loop && n > 0) ? PAD_LOOP : 0;
  std::vector<int16_t> pcm(n + pad);
  for (size_t j = 0; j < n + pad; ++j) pcm[j] = int16_t(out[j % n] * 32767.0f);
  auto f = eng::AudioStreamPCM::from_mono16(pcm, TAXA);
  if (loop) {
    f->loop_mode = eng::AudioStreamPCM::LoopMode::Forward;
    f->loop_begin = 0;
    f->loop_end = int64_t(n);
  }
  return f;
}

std::shared_ptr<eng::AudioStreamPCM> SinteseSom::para_wav(const Amostras& amostras, float alvo_lufs, bool loop) {
  return _para_pcm(_normalizar(amostras, alvo_lufs, loop, nullptr), loop);
}

SinteseSom::Amostras SinteseSom::whoosh(int semente) {
  eng::Pcg32 rng{uint64_t(int64_t{semente})};
  const float d = rng.randf_range_f(0.16, 0.24);
  const float f0 = rng.randf_range_f(400, 700);
  const float f1 = rng.randf_range_f(2500, 4200);
  Amostras a = _ruido_lp(d, f0, f1, rng);
  const size_t n = a.size();
  for (size_t i = 0; i < n; ++i) {
    // The squared sine rises from zero, peaks in the middle and falls back, so the sound has no
    // hard edge.
    const double s = std::sin(PI * double(i) / double(n));
    a[i] *= float(s * s);
  }
  return a;
}

// Unknown materials fall through to the last recipe, a low thud with dull noise.
SinteseSom::Amostras SinteseSom::crunch(const std::string& material, int semente) {
  eng::Pcg32 rng{uint64_t(int64_t{semente})};
  if (material == "metal") {
    Amostras a = _seno(0.16f, rng.randf_range_f(130, 160), 85, 28);
    const float f = rng.randf_range_f(260, 340);
    // The ratios are not whole numbers, which gives the ring its metallic colour. Higher partials
    // are quieter and shorter: 2.31 gets gain 0.078 and decay rate about 62.
    for (float p : {1.0f, 2.31f, 3.87f}) _somar(a, _seno(0.12f, f * p, 0.97f * f * p, 34 + 12 * p), 0.18f / p);
    Amostras r = _ruido_lp(0.06f, 3200, 900, rng);
    _env(r, 0.0006f, 38);
    _somar(a, r, 1.0f);
    return a;
  }
  if (material == "madeira") {
    Amostras a = _seno(0.18f, rng.randf_range_f(170, 230), 120, 26);
    Amostras r = _ruido_lp(0.08f, 1800, 600, rng);
    _env(r, 0.0005f, 40);
    _somar(a, r, 0.9f);
    return a;
  }
  if (material == "osso") {
    Amostras a = _ruido_lp(0.1f, 4500, 2000, rng);
    _env(a, 0.002f, 30);
    _somar(a, _seno(0.09f, rng.randf_range_f(380, 460), 260, 40), 0.6f);
    return a;
  }
  Amostras a = _seno(0.2f, rng.randf_range_f(110, 150), 70, 18);
  Amostras r = _ruido_lp(0.12f, 1200, 300, rng);
  _env(r, 0.002f, 22);
  _somar(a, r, 0.7f);
  return a;
}

SinteseSom::Amostras SinteseSom::sub(int semente) {
  eng::Pcg32 rng{uint64_t(int64_t{semente})};
  Amostras a = _seno(0.32f, rng.randf_range_f(70, 82), 34, 9);
  // The sine already carries its decay, so this call adds only the short attack.
  _env(a, 0.004f, 0);
  return a;
}

SinteseSom::Amostras SinteseSom::puff(int semente) {
  eng::Pcg32 rng{uint64_t(int64_t{semente})};
  Amostras a = _ruido_lp(0.18f, 900, 300, rng);
  _env(a, 0.01f, 14);
  return a;
}

SinteseSom::Amostras SinteseSom::raspado(const std::string& material, int semente) {
  eng::Pcg32 rng{uint64_t(int64_t{semente})};
  float c = RASPADO_PADRAO;
  for (const auto& r : RASPADOS)
    if (material == r.material) c = r.corte;
  // The cutoff falls to 40% during the sound: for wood from 2400 to 960 Hz.
  Amostras a = _ruido_lp(0.09f, c, 0.4f * c, rng);
  _env(a, 0.006f, 32);
  return a;
}

SinteseSom::Amostras SinteseSom::passo(const std::string& material, int semente) {
  eng::Pcg32 rng{uint64_t(int64_t{semente})};
  // One factor shifts body and click together by up to 8%, so steps vary while the interval
  // between the two stays the same. The noise cutoff is not scaled.
  const float f = rng.randf_range_f(0.92, 1.08);
  const PassoMaterial& p = passo_material(material);
  const bool agua = material == "water";
  Amostras a = _seno(0.16f, p.corpo_ini * f, p.corpo_fim * f, p.corpo_queda);
  _somar(a, _seno(0.07f, p.clique_ini * f, p.clique_fim * f, 55), p.clique_ganho);
  Amostras r = _ruido_lp(agua ? 0.16f : 0.08f, p.ruido_corte, p.ruido_corte / 2, rng);
  _env(r, 0.004f, agua ? 16 : 40);
  _somar(a, r, p.ruido_ganho);
  if (material != "cave") return a;
  // Underground a step comes back once, quieter, off the walls.
  Amostras eco = _vazio(0.34f);
  _somar(eco, a, 1.0f);
  _somar(eco, a, 0.2f, amostras_de(0.11f));
  return eco;
}

SinteseSom::Amostras SinteseSom::loop_ambiente(const std::string& tipo, int semente) {
  eng::Pcg32 rng{uint64_t(int64_t{semente})};
  Amostras a;
  if (tipo == "tocha") {
    a = _ruido_lp(4.0f, 500, 500, rng);
    multiplicar(a, 0.25f);
    const int n = int(a.size());
    for (int k = 0; k < 60; ++k) {
      // A crackle is 264 samples long, so starting at least 400 before the end keeps it whole.
      const int inicio = int(rng.randi_range(0, n - 400));
      Amostras estalo = _ruido_lp(0.012f, 6000, 3000, rng);
      _env(estalo, 0.0002f, 250);
      _somar(a, estalo, rng.randf_range_f(0.4, 1.0), inicio);
    }
  } else if (tipo == "mar") {
    a = _ruido_lp(6.0f, 700, 700, rng);
    const size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
      // Squaring gives two swells per loop, between 0.35 and 1. A whole number of swells lets the
      // end meet the start at the same level.
      const double s = std::sin(2.0 * PI * double(i) / double(n));
      a[i] *= float(0.35 + 0.65 * s * s);
    }
  } else if (tipo == "forja") {
    a = _ruido_lp(3.0f, 300, 300, rng);
    multiplicar(a, 0.2f);
    // The two strikes are 1.5 s apart in a 3 s loop, so the beat stays even across the seam.
    // crunch seeds its own generator; the next seed makes the second strike differ.
    _somar(a, crunch("metal", semente), 1.2f, amostras_de(0.4f));
    _somar(a, crunch("metal", semente + 1), 1.2f, amostras_de(1.9f));
  } else if (tipo == "rosnado") {
    a = _vazio(2.0f);
    double fase = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
      const double t = double(i) / TAXA;
      fase += (70.0 + 12.0 * std::sin(9.0 * t)) / TAXA;
      const double serra = 2.0 * (fase - std::floor(fase)) - 1.0;
      // The swell completes one cycle in the 2 s buffer: loudest at 0.5 s, silent at 1.5 s.
      a[i] = float(serra * (0.5 + 0.5 * std::sin(2.0 * PI * t / 2.0)) * (0.7 + 0.3 * rng.randf()));
    }
  } else {
    a = _ruido_lp(4.0f, 400, 400, rng);
  }
  // Runs after every layer is mixed, so late additions are faded at the seam as well.
  rampas(a);
  return a;
}
