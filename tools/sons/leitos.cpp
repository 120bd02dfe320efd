/*
 * Synthesises the looping ambience of a named place. A recipe seeds the random generator and fills
 * three layers: periodic tones, noise and single events. Each layer is closed into a loop of N
 * samples in its own way, and the three are then summed. The random draws of a place come from one
 * generator in sequence, so adding or moving a draw changes everything after it in that place, but
 * nothing in the others.
 */
#include "tools/sons/leitos.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/random.h"
#include "tools/sons/acabamento.h"
#include "tools/sons/filtro.h"
#include "tools/sons/oscilador.h"
#include "tools/sons/voz_formante.h"

namespace {

using Amostras = SinteseSom::Amostras;
constexpr double PI = std::numbers::pi;
constexpr int TAXA = SinteseSom::TAXA;
// The loop's period. Slow modulation divides by N, not by the length of the buffer it works on, so
// it also lines up in buffers that run past the loop's end.
const int N = Leitos::amostras();
const int CRUZAR = TAXA;     // 1 s of crossfade for the noise
// Long enough for the 3 s bell of templo, even when it starts just before the loop ends.
const int CAUDA = 3 * TAXA;  // events may ring 3 s past the end

// The three kinds of layer, each closed into a loop its own way.
struct Camadas {
  Amostras periodico = Amostras(size_t(N), 0.0f);        // whole cycles of the loop
  Amostras ruido = Amostras(size_t(N + CRUZAR), 0.0f);   // crossfaded
  Amostras eventos = Amostras(size_t(N + CAUDA), 0.0f);  // tails folded to the start
  eng::Pcg32 rng;
  explicit Camadas(int semente) : rng(uint64_t(semente)) {}
};

// Seconds to samples, with the fraction cut off.
int em(double s) { return int(s * TAXA); }

// White noise through a high-pass at baixa and then a low-pass at alta; a Q of 0.707 gives neither
// filter a resonant peak at its corner.
Amostras ruido_banda(int n, float baixa, float alta, eng::Pcg32& rng) {
  Amostras a(static_cast<size_t>(n));
  for (float& v : a) v = float(rng.randf_range(-1.0, 1.0));
  a = SinteseSom::_biquad(a, SinteseSom::_coef_passa_alta(baixa, 0.707f));
  return SinteseSom::_biquad(a, SinteseSom::_coef_passa_baixa(alta, 0.707f));
}

// Noise through one narrow moving band: wind whistling at an edge.
Amostras assobio(int n, float centro, float q, int ciclos, eng::Pcg32& rng) {
  Amostras a(static_cast<size_t>(n));
  Filtro f(Filtro::passa_banda(centro, q));
  for (int i = 0; i < n; ++i) {
    // The centre swings 15 % either way, so 900 Hz moves between 765 and 1035. A new band every 64
    // samples saves work, and the filter keeps its state across the change. Since the phase
    // divides by N, sample N + k has the same phase as sample k, and the crossfade blends noise of
    // nearly equal pitch.
    if (i % 64 == 0) f.ajustar(Filtro::passa_banda(centro * float(1.0 + 0.15 * std::sin(2 * PI * ciclos * i / N)), q));
    a[size_t(i)] = f.passar(float(rng.randf_range(-1.0, 1.0)));
  }
  return a;
}

// Slow swells in whole cycles of the loop, so the modulation itself loops.
void ondular(Amostras& a, int ciclos, float prof, double fase, double agudeza = 1.0) {
  // The gain runs from 1 - prof to 1. With fase 0 the loop starts at the quietest point. An
  // agudeza above 1 narrows the swells: at 3, the halfway value 0.5 drops to 0.125, so the sound
  // stays low for longer between peaks.
  for (size_t i = 0; i < a.size(); ++i) {
    const double s = 0.5 - 0.5 * std::cos(2 * PI * ciclos * double(i) / N + fase);
    a[i] *= float(1.0 - prof + prof * std::pow(s, agudeza));
  }
}

// Gusts: three swells of different speeds at random phases.
void rajadas(Amostras& a, float prof, eng::Pcg32& rng) {
  // The gains multiply. With prof 0.8 the slow swell can go down to 0.2 and the other two to 0.6
  // each, so the deepest lull is 0.2 * 0.6 * 0.6 = 0.072.
  for (int ciclos : {1, 3, 7}) ondular(a, ciclos, prof / (ciclos == 1 ? 1.0f : 2.0f), rng.randf_range(0, 2 * PI));
}

// A sine on whole cycles of the loop.
void drone(Amostras& a, double f, float g) {
  // f * N / TAXA is the number of cycles in the loop. Rounding it to a whole number makes the sine
  // end where it began, and shifts the pitch by no more than half a cycle per loop.
  Oscilador o(std::round(f * N / TAXA) * TAXA / N);
  for (int i = 0; i < N; ++i) a[size_t(i)] += float(g * o.proximo());
}

// Adds four partials, two of them off the harmonic series, which gives the metallic ring. Their
// weights sum to 2, so the peak can pass 1 and callers scale it down.
Amostras sino(double f, double dur, double queda) {
  Amostras a(static_cast<size_t>(em(dur)), 0.0f);
  const double parciais[][2] = {{1.0, 1.0}, {2.0, 0.5}, {2.76, 0.35}, {5.4, 0.15}};
  for (const auto& p : parciais) {
    Oscilador o(f * p[0]);
    // The decay rate grows with the partial's ratio, so the 5.4 partial dies 5.4 times as fast as
    // the fundamental and the tone darkens as it rings. Multiplying by a fixed factor per sample
    // replaces an exp call in the loop.
    const double fator = std::exp(-queda * p[0] / TAXA);
    double e = p[1];
    for (size_t i = 0; i < a.size(); ++i) {
      // The ramp reaches 1 after 2 ms, which avoids a click at the start.
      a[i] += float(o.proximo() * e * std::min(1.0, double(i) / TAXA * 500.0));
      e *= fator;
    }
  }
  return a;
}

// The ring of a struck bar, with filtered noise laid over its start for the blow itself.
Amostras martelo(double f, eng::Pcg32& rng) {
  Amostras a = sino(f, 0.7, 7.0);
  Amostras r = SinteseSom::_ruido_lp(0.03f, 5000, 2000, rng);
  SinteseSom::_env(r, 0.0005f, 120);
  SinteseSom::_somar(a, r, 1.5f);
  return a;
}

// Notes start every 0.12 s and last at most 0.09 s, so they don't overlap. The glide sobe is drawn
// once per call, so the notes of one chirp all rise or all fall by the same ratio.
Amostras chilro(eng::Pcg32& rng) {
  const int notas = int(rng.randi_range(2, 5));
  const double base = rng.randf_range(2600, 4600), sobe = rng.randf_range(-0.35, 0.45);
  Amostras a(size_t(em(notas * 0.12 + 0.1)), 0.0f);
  for (int k = 0; k < notas; ++k) {
    const double d = rng.randf_range(0.04, 0.09);
    const double f0 = base * rng.randf_range(0.9, 1.1), f1 = f0 * (1.0 + sobe);
    Amostras nota = SinteseSom::_seno(float(d), float(f0), float(f1), 0);
    for (size_t i = 0; i < nota.size(); ++i) {
      // The squared sine starts and ends each note at zero level.
      const double s = std::sin(PI * double(i) / double(nota.size()));
      nota[i] *= float(s * s);
    }
    SinteseSom::_somar(a, nota, 1.0f, em(k * 0.12));
  }
  return a;
}

// A short tone gliding up to 1.7 times its pitch, repeated at gains 1, 0.4 and 0.16, spaced eco
// seconds apart. The buffer has room for three gaps, though the last repeat starts after two.
Amostras gota(eng::Pcg32& rng, double eco) {
  const double f = rng.randf_range(900, 2200);
  Amostras a = SinteseSom::_seno(0.06f, float(f), float(f * 1.7), 70);
  SinteseSom::_env(a, 0.001f, 0);
  Amostras com_eco(a.size() + size_t(em(3 * eco)), 0.0f);
  for (int k = 0; k < 3; ++k) SinteseSom::_somar(com_eco, a, float(std::pow(0.4, k)), em(k * eco));
  return com_eco;
}

Amostras grilo(eng::Pcg32& rng) {
  const double f = rng.randf_range(4000, 4800), pulsos = rng.randf_range(25, 35), dur = rng.randf_range(0.25, 0.6);
  Amostras a(static_cast<size_t>(em(dur)));
  for (size_t i = 0; i < a.size(); ++i) {
    // g is squared below, so its sign drops out and pulsos is the number of pulses per second. The
    // outer sine fades the whole chirp in and out over dur.
    const double t = double(i) / TAXA, g = std::sin(PI * t * pulsos);
    a[i] = float(std::sin(2 * PI * f * t) * g * g * std::sin(PI * t / dur));
  }
  return a;
}

Amostras crepitar(eng::Pcg32& rng) {
  Amostras a = SinteseSom::_ruido_lp(0.012f, 6000, 3000, rng);
  SinteseSom::_env(a, 0.0002f, 250);
  return a;
}

Amostras voz(const VozFormante::Perfil& p, eng::Pcg32& rng) { return VozFormante::gerar(p, rng); }

// One syllable of far-off talk.
Amostras silaba(eng::Pcg32& rng) {
  static const VozFormante::Vogal vogais[] = {
      {730, 1090, 2440}, {530, 1840, 2480}, {270, 2290, 3010}, {570, 840, 2410}, {300, 870, 2240}};
  VozFormante::Perfil p;
  p.dur = rng.randf_range_f(0.12, 0.3);
  p.f0_ini = rng.randf_range_f(100, 230);
  p.f0_meio = p.f0_ini * rng.randf_range_f(0.95, 1.15);
  p.f0_fim = p.f0_ini * rng.randf_range_f(0.85, 1.0);
  // Start and end vowels are drawn separately, so a syllable may glide between two or stay on one.
  // The bound of 5 must match the rows of vogais.
  p.de = vogais[rng.bounded(5)];
  p.para = vogais[rng.bounded(5)];
  p.ruido = 0.1f;
  p.ataque = 0.03f;
  p.soltura = 0.06f;
  return voz(p, rng);
}

// The pitch arches: a start of 1000 Hz climbs to 1300 and falls to 700.
Amostras gaivota(eng::Pcg32& rng) {
  const float f0 = rng.randf_range_f(950, 1150);
  const VozFormante::Perfil p{.dur = rng.randf_range_f(0.35, 0.6),
                              .f0_ini = f0,
                              .f0_meio = f0 * 1.3f,
                              .f0_fim = f0 * 0.7f,
                              .de = {900, 1800, 3000},
                              .para = {700, 1300, 2800},
                              .aspereza = 0.3f,
                              .ataque = 0.02f,
                              .soltura = 0.2f};
  return voz(p, rng);
}

// A slow, rough pulse through wooden formants: a beam or a door giving under wind.
Amostras rangido(eng::Pcg32& rng) {
  // At 20 to 36 Hz the ear hears separate pulses more than a pitch, which makes the creak.
  const VozFormante::Perfil p{.dur = rng.randf_range_f(0.6, 1.0),
                              .f0_ini = 24,
                              .f0_meio = 36,
                              .f0_fim = 20,
                              .de = {500, 1300, 2500},
                              .para = {650, 1500, 2700},
                              .q = 10,
                              .aspereza = 0.9f,
                              .ataque = 0.1f,
                              .soltura = 0.3f};
  return voz(p, rng);
}

// `quantos` events spread over the loop, each at a random time of an even share of it.
void espalhar(Camadas& c, int quantos, float g, const std::function<Amostras(eng::Pcg32&)>& fazer) {
  for (int k = 0; k < quantos; ++k) {
    // With 4 events in a 20 s loop each share is 5 s: the first starts between 0.25 and 4.5 s, the
    // second between 5.25 and 9.5 s. Starts are thus at least 0.15 of a share apart, and the last
    // one falls before N. Longer events overlap and add up.
    const int inicio = int((k + c.rng.randf_range(0.05, 0.9)) * N / quantos);
    SinteseSom::_somar(c.eventos, fazer(c.rng), g * c.rng.randf_range_f(0.6, 1.0), inicio);
  }
}

// Makes CRUZAR samples more than the loop, the surplus the crossfade uses up. A prof_rajada of 0
// skips the gusts and also their random draws.
void ruido(Camadas& c, float baixa, float alta, float g, float prof_rajada) {
  Amostras a = ruido_banda(N + CRUZAR, baixa, alta, c.rng);
  if (prof_rajada > 0) rajadas(a, prof_rajada, c.rng);
  SinteseSom::_somar(c.ruido, a, g);
}

// 37 and 53 share no divisor, so the two swells together repeat only once per loop, and the
// bubbling has no short, audible pattern.
void borbulhar(Camadas& c, float baixa, float alta, float g) {
  Amostras a = ruido_banda(N + CRUZAR, baixa, alta, c.rng);
  ondular(a, 37, 0.5f, 0.0);
  ondular(a, 53, 0.4f, 1.0);
  SinteseSom::_somar(c.ruido, a, g);
}

// The drones form a major chord: root, fifth, octave and the third above it.
void templo(Camadas& c) {
  for (auto [f, g] : {std::pair{110.0, 0.25f}, {165.0, 0.15f}, {220.0, 0.12f}, {277.2, 0.07f}})
    drone(c.periodico, f, g);
  ruido(c, 200, 3000, 0.12f, 0.3f);
  espalhar(c, 2, 0.35f, [](eng::Pcg32& r) { return sino(r.randf_range(380, 520), 3.0, 1.2); });
}

void taverna(Camadas& c) {
  ruido(c, 100, 1500, 0.12f, 0.2f);
  espalhar(c, 45, 0.35f, silaba);
  espalhar(c, 6, 0.25f, [](eng::Pcg32& r) { return sino(r.randf_range(2400, 3400), 0.3, 14.0); });
  espalhar(c, 40, 0.25f, crepitar);
}

void forja(Camadas& c) {
  Amostras fogo = ruido_banda(N + CRUZAR, 80, 900, c.rng);
  ondular(fogo, 3, 0.3f, 0.0);
  SinteseSom::_somar(c.ruido, fogo, 0.45f);
  Amostras fole = ruido_banda(N + CRUZAR, 200, 2000, c.rng);
  // Two breaths per loop; the sharpness of 3 holds the bellows near a tenth of full level between
  // them.
  ondular(fole, 2, 0.9f, 0.0, 3.0);
  SinteseSom::_somar(c.ruido, fole, 0.35f);
  // Two bouts of three blows, at 1.0, 1.45 and 1.9 s and again at 6.0, 6.45 and 6.9 s. The times
  // are fixed to keep a working rhythm; only the pitch varies, by up to 2 %.
  for (double bout : {1.0, 6.0})
    for (int k = 0; k < 3; ++k)
      SinteseSom::_somar(c.eventos, martelo(1150 * c.rng.randf_range(0.98, 1.02), c.rng), 0.5f, em(bout + 0.45 * k));
  espalhar(c, 30, 0.3f, crepitar);
}

void torre(Camadas& c) {
  ruido(c, 300, 2500, 0.3f, 0.8f);
  SinteseSom::_somar(c.ruido, assobio(N + CRUZAR, 900, 14, 2, c.rng), 0.25f);
  espalhar(c, 2, 0.5f, rangido);
}

void mina(Camadas& c) {
  drone(c.periodico, 40, 0.2f);
  drone(c.periodico, 55, 0.12f);
  ruido(c, 40, 300, 0.4f, 0.4f);
  espalhar(c, 4, 0.35f, [](eng::Pcg32& r) { return gota(r, 0.11); });
  espalhar(c, 3, 0.2f, [](eng::Pcg32& r) {
    Amostras a = martelo(r.randf_range(1700, 2100), r);
    // The last repeat starts at 0.34 s, so the extra 0.5 s holds all three, at gains 1, 0.35 and
    // about 0.12.
    Amostras eco(a.size() + size_t(em(0.5)), 0.0f);
    for (int k = 0; k < 3; ++k) SinteseSom::_somar(eco, a, float(std::pow(0.35, k)), em(0.17 * k));
    return eco;
  });
}

void esgoto(Camadas& c) {
  borbulhar(c, 300, 1800, 0.35f);
  drone(c.periodico, 60, 0.08f);
  espalhar(c, 6, 0.35f, [](eng::Pcg32& r) { return gota(r, 0.09); });
}

void caverna(Camadas& c) {
  drone(c.periodico, 50, 0.15f);
  drone(c.periodico, 75, 0.08f);
  ruido(c, 60, 500, 0.3f, 0.5f);
  // Echoes 0.23 s apart, against 0.11 in mina and 0.09 in esgoto, suggest a larger space.
  espalhar(c, 5, 0.35f, [](eng::Pcg32& r) { return gota(r, 0.23); });
}

void montanha(Camadas& c) {
  ruido(c, 150, 4000, 0.4f, 0.9f);
  SinteseSom::_somar(c.ruido, assobio(N + CRUZAR, 1400, 18, 3, c.rng), 0.2f);
  espalhar(c, 1, 0.2f, gaivota);
}

void vila(Camadas& c) {
  ruido(c, 200, 3000, 0.1f, 0.5f);
  espalhar(c, 6, 0.3f, chilro);
  espalhar(c, 12, 0.15f, silaba);
}

void praia(Camadas& c) {
  Amostras ondas = ruido_banda(N + CRUZAR, 150, 5000, c.rng);
  // Two waves per loop, starting from the trough, so the loop closes in the quiet. Halfway up a
  // swell the gain is only about 0.3, which leaves a sharp crest.
  ondular(ondas, 2, 0.85f, 0.0, 2.5);
  SinteseSom::_somar(c.ruido, ondas, 0.5f);
  espalhar(c, 2, 0.3f, gaivota);
}

void rio(Camadas& c) {
  borbulhar(c, 500, 4000, 0.3f);
  ruido(c, 150, 700, 0.2f, 0.2f);
  espalhar(c, 3, 0.25f, chilro);
}

void floresta(Camadas& c) {
  ruido(c, 1500, 7000, 0.15f, 0.6f);
  espalhar(c, 12, 0.3f, chilro);
  espalhar(c, 2, 0.12f, grilo);
}

void campo(Camadas& c) {
  ruido(c, 200, 2500, 0.15f, 0.5f);
  espalhar(c, 8, 0.12f, grilo);
  espalhar(c, 2, 0.25f, chilro);
}

// Ties a place name to its seed and to the function that fills its layers.
struct Receita {
  const char* lugar;
  int semente;
  void (*fazer)(Camadas&);
};

// The order here is the order of lugares(). Each entry has its own seed, so a new place leaves the
// sound of the others unchanged.
constexpr Receita RECEITAS[] = {
    {"templo", 801, templo}, {"taverna", 802, taverna}, {"forja", 803, forja},     {"torre", 804, torre},
    {"mina", 805, mina},     {"esgoto", 806, esgoto},   {"caverna", 807, caverna}, {"montanha", 808, montanha},
    {"vila", 809, vila},     {"praia", 810, praia},     {"rio", 811, rio},         {"floresta", 812, floresta},
    {"campo", 813, campo},
};

}  // namespace

const std::vector<std::string>& Leitos::lugares() {
  static const std::vector<std::string> l = [] {
    std::vector<std::string> v;
    for (const Receita& r : RECEITAS) v.emplace_back(r.lugar);
    return v;
  }();
  return l;
}

// The same name gives the same samples each time; an unknown name gives an empty buffer. The sum
// is not limited here, so its level depends on the recipe's gains.
Leitos::Amostras Leitos::gerar(const std::string& lugar) {
  for (const Receita& r : RECEITAS) {
    if (lugar != r.lugar) continue;
    Camadas c(r.semente);
    r.fazer(c);
    Amostras out = Acabamento::cruzar_laco(c.ruido, N, CRUZAR);
    // Must come before the sum: it adds the tails to the start and cuts the layer to N samples.
    Acabamento::dobrar_cauda(c.eventos, N);
    SinteseSom::_somar(out, c.eventos, 1.0f);
    SinteseSom::_somar(out, c.periodico, 1.0f);
    return out;
  }
  return {};
}
