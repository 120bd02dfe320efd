#include "src/audio/sintese_som.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>

#include "engine/core/files.h"

namespace {

using Amostras = SinteseSom::Amostras;

struct Receita {
  const char* nome;
  std::function<Amostras(int)> gerar;
  float alvo;
  bool loop;
};

// Every synthesised layer of the catalogue with its loudness target.
std::vector<Receita> receitas() {
  std::vector<Receita> r = {
      {"whoosh", SinteseSom::whoosh, -16, false},
      {"sub", SinteseSom::sub, -14, false},
      {"puff", SinteseSom::puff, -18, false},
  };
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

Amostras de_pcm(const FluxoPcm& f, size_t n) {
  Amostras a(n);
  for (size_t i = 0; i < n; ++i) a[i] = f.amostras[i] / 32767.0f;
  return a;
}

Amostras seno(float freq, float amp, float dur) {
  Amostras a(size_t(dur * SinteseSom::TAXA));
  for (size_t i = 0; i < a.size(); ++i)
    a[i] = amp * float(std::sin(2.0 * std::numbers::pi * freq * double(i) / SinteseSom::TAXA));
  return a;
}

TEST(SinteseSom, EveryRecipeIsTheSameForOneSeedAndVariesAcrossSeeds) {
  for (const auto& r : receitas()) {
    SCOPED_TRACE(r.nome);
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
      const Amostras out = SinteseSom::_normalizar(bruto, r.alvo, r.loop, &passadas);
      const float medido = SinteseSom::medir_lufs(out, r.loop);
      // The stream is that output truncated to 16 bits.
      const auto f = SinteseSom::para_wav(bruto, r.alvo, r.loop);
      const Amostras pcm = de_pcm(*f, bruto.size());
      for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(pcm[i], out[i], 1.0f / 32767);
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
  EXPECT_FLOAT_EQ(SinteseSom::_teto(0.55f), 0.55f);
  EXPECT_FLOAT_EQ(SinteseSom::_teto(-0.3f), -0.3f);
  EXPECT_NEAR(SinteseSom::_teto(1.0f), 0.718f, 0.001f);
  EXPECT_NEAR(SinteseSom::_teto(-1.0f), -0.718f, 0.001f);
  for (float v : {0.56f, 0.8f, 2.0f, 50.0f, 1e6f}) {
    EXPECT_LT(SinteseSom::_teto(v), 0.72f);
    EXPECT_GT(SinteseSom::_teto(v), 0.55f);
    EXPECT_FLOAT_EQ(SinteseSom::_teto(-v), -SinteseSom::_teto(v));
  }
}

TEST(SinteseSom, SilenceMeasuresTheFloorTakesThreePassesAndStaysZero) {
  const Amostras silencio = SinteseSom::_vazio(0.5f);
  EXPECT_NEAR(SinteseSom::medir_lufs(silencio), -120.691f, 1e-3);
  EXPECT_NEAR(SinteseSom::medir_lufs(silencio, true), -120.691f, 1e-3);
  int passadas = 0;
  SinteseSom::_normalizar(silencio, -12, false, &passadas);
  EXPECT_EQ(passadas, 3);
  const auto f = SinteseSom::para_wav(silencio, -12);
  ASSERT_EQ(f->amostras.size(), silencio.size());
  for (int16_t s : f->amostras) ASSERT_EQ(s, 0);
}

TEST(SinteseSom, PassCountFollowsTheErrorAfterEachPass) {
  int passadas = 0;
  // A quiet tone is scaled linearly: the first pass lands on the target.
  SinteseSom::_normalizar(seno(440, 0.01f, 0.5f), -30, false, &passadas);
  EXPECT_EQ(passadas, 1);
  // A target far above what the clip lets through keeps missing and uses every pass.
  SinteseSom::_normalizar(seno(440, 0.01f, 0.5f), 0, false, &passadas);
  EXPECT_EQ(passadas, 3);
}

TEST(SinteseSom, LoudnessWindowDividesByTheFullWindow) {
  // A 0.1 s burst fills a quarter of the 0.4 s window: 6 dB under its own mean power.
  const Amostras burst = seno(1000, 0.3f, 0.1f);
  const float janela = SinteseSom::medir_lufs(burst);
  const float integrado = SinteseSom::medir_lufs(burst, true);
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
  ASSERT_EQ(int(f->amostras.size()), n + SinteseSom::PAD_LOOP);
  EXPECT_TRUE(f->loop);
  EXPECT_EQ(f->loop_inicio, 0);
  EXPECT_EQ(f->loop_fim, n);
  EXPECT_EQ(f->taxa, 22050);
  for (int j = 0; j < 64; ++j) ASSERT_EQ(f->amostras[n + j], f->amostras[j]);
  const auto um = SinteseSom::para_wav(SinteseSom::puff(400), -18);
  EXPECT_FALSE(um->loop);
  EXPECT_EQ(um->amostras.size(), SinteseSom::puff(400).size());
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
    EXPECT_EQ(a.front(), 0.0f);
    EXPECT_EQ(a.back(), 0.0f);
  }
}

TEST(SinteseSom, CaveStepIsLongerAndEchoesAFifthOfItself) {
  const Amostras cave = SinteseSom::passo("cave", 509);
  ASSERT_EQ(cave.size(), size_t(0.34 * SinteseSom::TAXA));
  const int passo = int(0.16 * SinteseSom::TAXA), eco = 2425;
  for (int i = passo; i < 2 * eco; ++i) ASSERT_NEAR(cave[i], 0.2f * cave[i - eco], 1e-6f) << i;
  for (size_t i = size_t(passo + eco); i < cave.size(); ++i) ASSERT_EQ(cave[i], 0.0f);
  EXPECT_NE(cave[passo + 10], 0.0f);
  EXPECT_EQ(SinteseSom::passo("stone", 509).size(), size_t(passo));
}

TEST(SinteseSom, MaterialsShapeTheRecipes) {
  // "rock" steps like "stone" and an unknown ground like the default row.
  EXPECT_EQ(SinteseSom::passo("rock", 9), SinteseSom::passo("stone", 9));
  EXPECT_EQ(SinteseSom::passo("lava", 9), SinteseSom::passo("", 9));
  EXPECT_NE(SinteseSom::passo("lava", 9), SinteseSom::passo("stone", 9));
  EXPECT_EQ(SinteseSom::crunch("carne", 9), SinteseSom::crunch("pedra", 9));
  EXPECT_EQ(SinteseSom::passo("water", 9).size(), size_t(0.16 * SinteseSom::TAXA));
  EXPECT_EQ(SinteseSom::raspado("dirt", 9), SinteseSom::raspado("grass", 9));
}

TEST(SinteseSom, WavFileHoldsTheStreamSamples) {
  const auto f = SinteseSom::para_wav(SinteseSom::loop_ambiente("tocha", 605), -18, true);
  const auto dir = std::filesystem::temp_directory_path() / "vesk_sintese_wav";
  std::filesystem::remove_all(dir);
  const std::string caminho = (dir / "x.wav").string();
  ASSERT_TRUE(SinteseSom::gravar_wav(caminho, *f));
  const auto txt = eng::files::read_text(caminho);
  ASSERT_TRUE(txt);
  const std::string& b = *txt;
  ASSERT_EQ(b.size(), 44 + f->amostras.size() * 2);
  auto u32 = [&](size_t o) { uint32_t v; std::memcpy(&v, b.data() + o, 4); return v; };
  auto u16 = [&](size_t o) { uint16_t v; std::memcpy(&v, b.data() + o, 2); return v; };
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(u32(4), b.size() - 8);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1);
  EXPECT_EQ(u16(22), 1);
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(28), 44100u);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(b.substr(36, 4), "data");
  EXPECT_EQ(u32(40), f->amostras.size() * 2);
  for (size_t i = 0; i < f->amostras.size(); ++i) ASSERT_EQ(int16_t(u16(44 + 2 * i)), f->amostras[i]);
  EXPECT_FALSE(SinteseSom::gravar_wav((dir / "x.wav" / "y.wav").string(), *f));
  std::filesystem::remove_all(dir);
}

}  // namespace
