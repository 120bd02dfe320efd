/*
 * Checks SinteseSom's sounds as raw float samples, as measured and normalised loudness, and as the
 * 16-bit stream that para_wav builds. receitas() feeds the first two tests, so an entry added
 * there is covered by both. The later tests pin single behaviours with sine tones, silence or
 * chosen materials. amostras and de_pcm turn a stream's bytes back into numbers that can be
 * compared with the float path.
 */
#include "src/audio/sintese_som.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "tests/game/audio/acesso_teste.h"

namespace {

using Amostras = SinteseSom::Amostras;

struct Receita {
  const char* nome;
  std::function<Amostras(int)> gerar;
  float alvo;
  // Also picks how loudness is averaged: true measures over the whole length of the sound, false
  // with the 0.4 s window.
  bool loop;
};

// Every synthesised layer of the catalogue with its loudness target.
std::vector<Receita> receitas() {
  std::vector<Receita> r = {
      {"whoosh", SinteseSom::whoosh, -16, false},
      {"sub", SinteseSom::sub, -14, false},
      {"puff", SinteseSom::puff, -18, false},
  };
  // The lambdas keep just the pointer m, which stays valid because it points at a string literal.
  // Going through std::string compares the text; == on two const char* would compare addresses.
  for (const char* m : {"metal", "madeira", "osso", "carne"})
    r.push_back({m, [m](int s) { return SinteseSom::crunch(m, s); },
                 std::string(m) == "osso" ? -13.0f : -12.0f, false});
  for (const char* m : {"grass", "stone", "marble", "wood", "cave", "water"}) {
    r.push_back({m, [m](int s) { return SinteseSom::passo(m, s); }, -21, false});
    r.push_back({m, [m](int s) { return SinteseSom::raspado(m, s); }, -27, false});
  }
  for (const char* t : {"tocha", "mar", "forja", "rosnado"})
    r.push_back({t, [t](int s) { return SinteseSom::loop_ambiente(t, s); }, -18, true});
  return r;
}

std::vector<int16_t> amostras(const eng::AudioStreamPCM& f) {
  std::vector<int16_t> v(f.data.size() / 2);
  std::memcpy(v.data(), f.data.data(), v.size() * 2);
  return v;
}

// Reads the first n samples, so a looped stream's padding is left out. n must not exceed the
// stream's sample count, as v is indexed unchecked.
Amostras de_pcm(const eng::AudioStreamPCM& f, size_t n) {
  const auto v = amostras(f);
  Amostras a(n);
  for (size_t i = 0; i < n; ++i) a[i] = v[i] / 32767.0f;
  return a;
}

bool em_loop(const eng::AudioStreamPCM& f) { return f.loop_mode == eng::AudioStreamPCM::LoopMode::Forward; }

Amostras seno(float freq, float amp, float dur) {
  Amostras a(size_t(dur * SinteseSom::TAXA));
  for (size_t i = 0; i < a.size(); ++i)
    a[i] = amp * float(std::sin(2.0 * std::numbers::pi * freq * double(i) / SinteseSom::TAXA));
  return a;
}

TEST(SinteseSom, EveryRecipeIsTheSameForOneSeedAndVariesAcrossSeeds) {
  for (const auto& r : receitas()) {
    SCOPED_TRACE(r.nome);
    // Random state carried over between calls would make a and b differ; seed 502 catches a recipe
    // that ignores its seed.
    const Amostras a = r.gerar(501), b = r.gerar(501), c = r.gerar(502);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    ASSERT_FALSE(a.empty());
  }
}

TEST(SinteseSom, EveryLayerMeetsItsLoudnessTarget) {
  for (const auto& r : receitas()) {
    for (int semente : {100, 207, 650}) {
      SCOPED_TRACE(std::string(r.nome) + " " + std::to_string(semente));
      const Amostras bruto = r.gerar(semente);
      int passadas = 0;
      const Amostras out = AcessoTeste::normalizar(bruto, r.alvo, r.loop, &passadas);
      const float medido = SinteseSom::medir_lufs(out, r.loop);
      // The stream is that output truncated to 16 bits.
      const auto f = SinteseSom::para_wav(bruto, r.alvo, r.loop);
      const Amostras pcm = de_pcm(*f, bruto.size());
      for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(pcm[i], out[i], 1.0f / 32767);
      // Fewer than 3 passes means normalizar stopped early, close enough to the target, so the
      // tight tolerance applies to this branch alone.
      if (passadas < 3) {
        EXPECT_NEAR(medido, r.alvo, 0.3);
      } else {
        // The hardest-hit layers lean on the soft clip, which gives back less than each gain
        // step asks; after the last pass they sit just under the target, never over it.
        EXPECT_LT(medido, r.alvo + 0.3f);
        EXPECT_GT(medido, r.alvo - 1.5f);
      }
    }
  }
}

TEST(SinteseSom, SoftClipPassesQuietValuesAndStaysBelowTheCeiling) {
  EXPECT_FLOAT_EQ(AcessoTeste::teto(0.55f), 0.55f);
  EXPECT_FLOAT_EQ(AcessoTeste::teto(-0.3f), -0.3f);
  EXPECT_NEAR(AcessoTeste::teto(1.0f), 0.718f, 0.001f);
  EXPECT_NEAR(AcessoTeste::teto(-1.0f), -0.718f, 0.001f);
  // The values start just past 0.55, where clipping begins. The strict comparison also fails a
  // curve that rounds up to 0.72 at the far end.
  for (float v : {0.56f, 0.8f, 2.0f, 50.0f, 1e6f}) {
    EXPECT_LT(AcessoTeste::teto(v), 0.72f);
    EXPECT_GT(AcessoTeste::teto(v), 0.55f);
    EXPECT_FLOAT_EQ(AcessoTeste::teto(-v), -AcessoTeste::teto(v));
  }
}

TEST(SinteseSom, SilenceMeasuresTheFloorTakesThreePassesAndStaysZero) {
  const Amostras silencio = AcessoTeste::vazio(0.5f);
  EXPECT_NEAR(SinteseSom::medir_lufs(silencio), -120.691f, 1e-3);
  EXPECT_NEAR(SinteseSom::medir_lufs(silencio, true), -120.691f, 1e-3);
  int passadas = 0;
  AcessoTeste::normalizar(silencio, -12, false, &passadas);
  // No gain makes zeros louder, so the error never shrinks and the passes run out.
  EXPECT_EQ(passadas, 3);
  const auto f = SinteseSom::para_wav(silencio, -12);
  const auto pcm = amostras(*f);
  ASSERT_EQ(pcm.size(), silencio.size());
  for (int16_t s : pcm) ASSERT_EQ(s, 0);
}

TEST(SinteseSom, PassCountFollowsTheErrorAfterEachPass) {
  int passadas = 0;
  // A quiet tone is scaled linearly: the first pass lands on the target.
  AcessoTeste::normalizar(seno(440, 0.01f, 0.5f), -30, false, &passadas);
  EXPECT_EQ(passadas, 1);
  // A target far above what the clip lets through keeps missing and uses every pass.
  AcessoTeste::normalizar(seno(440, 0.01f, 0.5f), 0, false, &passadas);
  EXPECT_EQ(passadas, 3);
}

TEST(SinteseSom, LoudnessWindowDividesByTheFullWindow) {
  // A 0.1 s burst fills a quarter of the 0.4 s window: 6 dB under its own mean power.
  const Amostras burst = seno(1000, 0.3f, 0.1f);
  const float janela = SinteseSom::medir_lufs(burst);
  const float integrado = SinteseSom::medir_lufs(burst, true);
  // Both measures hold the same energy, divided by 0.4 s or by 0.1 s, so the gap is about 6.02 dB.
  EXPECT_NEAR(integrado - janela, 10 * std::log10(0.4 / 0.1), 0.05);
  // A long steady tone measures the same either way.
  const Amostras longo = seno(1000, 0.3f, 3.0f);
  EXPECT_NEAR(SinteseSom::medir_lufs(longo), SinteseSom::medir_lufs(longo, true), 0.05);
}

TEST(SinteseSom, LoopedStreamCarriesSixtyFourRepeatedSamples) {
  const Amostras mar = SinteseSom::loop_ambiente("mar", 603);
  const int n = int(mar.size());
  EXPECT_EQ(n, 6 * SinteseSom::TAXA);
  const auto f = SinteseSom::para_wav(mar, -18, true);
  const auto pcm = amostras(*f);
  // loop_end stays at n, before the padding: a reader that runs past it finds the same samples it
  // would meet after wrapping.
  ASSERT_EQ(int(pcm.size()), n + SinteseSom::PAD_LOOP);
  EXPECT_TRUE(em_loop(*f));
  EXPECT_EQ(f->loop_begin, 0);
  EXPECT_EQ(f->loop_end, n);
  EXPECT_EQ(f->rate, 22050);
  EXPECT_FALSE(f->is_stereo);
  EXPECT_EQ(f->format, eng::AudioStreamPCM::Format::Bits16);
  for (int j = 0; j < 64; ++j) ASSERT_EQ(pcm[n + j], pcm[j]);
  const auto um = SinteseSom::para_wav(SinteseSom::puff(400), -18);
  EXPECT_FALSE(em_loop(*um));
  EXPECT_EQ(amostras(*um).size(), SinteseSom::puff(400).size());
}

TEST(SinteseSom, LoopLengthsAndEdgeRamps) {
  const struct {
    const char* tipo;
    float segundos;
  } casos[] = {{"tocha", 4}, {"mar", 6}, {"forja", 3}, {"rosnado", 2}, {"vento", 4}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    const Amostras a = SinteseSom::loop_ambiente(c.tipo, 605);
    ASSERT_EQ(a.size(), size_t(c.segundos * SinteseSom::TAXA));
    // Zero at both ends lets the last sample run into the first without a jump.
    EXPECT_EQ(a.front(), 0.0f);
    EXPECT_EQ(a.back(), 0.0f);
  }
}

TEST(SinteseSom, CaveStepIsLongerAndEchoesAFifthOfItself) {
  const Amostras cave = SinteseSom::passo("cave", 509);
  ASSERT_EQ(cave.size(), size_t(0.34 * SinteseSom::TAXA));
  const int passo = int(0.16 * SinteseSom::TAXA), eco = 2425;
  // At 22050 Hz the dry step covers samples 0 to 3527 and its echo starts at 2425. From 3528 to
  // 4849 the echo sounds alone, and its source lies before 2425, still free of echo. From 4850 on
  // the source itself contains echo, so the plain ratio no longer applies.
  for (int i = passo; i < 2 * eco; ++i) ASSERT_NEAR(cave[i], 0.2f * cave[i - eco], 1e-6f) << i;
  // The echo lasts as long as the step, so it ends at 3528 + 2425 = 5953, ahead of the buffer's
  // 7497 samples.
  for (size_t i = size_t(passo + eco); i < cave.size(); ++i) ASSERT_EQ(cave[i], 0.0f);
  EXPECT_NE(cave[passo + 10], 0.0f);
  EXPECT_EQ(SinteseSom::passo("stone", 509).size(), size_t(passo));
}

TEST(SinteseSom, MaterialsShapeTheRecipes) {
  // "rock" steps like "stone" and an unknown ground like the default row.
  EXPECT_EQ(SinteseSom::passo("rock", 9), SinteseSom::passo("stone", 9));
  EXPECT_EQ(SinteseSom::passo("lava", 9), SinteseSom::passo("", 9));
  // Guards the equalities above, which would also hold if the ground had no effect at all.
  EXPECT_NE(SinteseSom::passo("lava", 9), SinteseSom::passo("stone", 9));
  EXPECT_EQ(SinteseSom::crunch("carne", 9), SinteseSom::crunch("pedra", 9));
  EXPECT_EQ(SinteseSom::passo("water", 9).size(), size_t(0.16 * SinteseSom::TAXA));
  EXPECT_EQ(SinteseSom::raspado("dirt", 9), SinteseSom::raspado("grass", 9));
}

}  // namespace
