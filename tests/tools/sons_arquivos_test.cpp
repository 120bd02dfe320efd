// The committed sounds as the game reads them: every file of the builder's table decodes with
// its length, rate and channels, sits at its loudness under the peak ceiling, loops without a
// step, and the recorded set holds what the audio asks of it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/audio/audio_stream_ogg.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/audio/musica.h"
#include "tools/sons/acabamento.h"
#include "tools/sons/catalogo_sons.h"
#include "tools/sons/codec_ogg.h"
#include "tools/sons/leitos.h"
#include "tools/sons/vozes_bichos.h"

namespace {

using Amostras = SinteseSom::Amostras;

std::string no_repositorio(const std::string& rel) { return std::string(VESK_SOURCE_DIR) + "/" + rel; }

std::shared_ptr<eng::AudioStreamOggVorbis> abrir(const std::string& rel) {
  return eng::AudioStreamOggVorbis::load_from_file(no_repositorio(rel));
}

// Plays a stream through the engine's own playback, looped, for `frames` frames (first channel).
Amostras tocar_em_laco(const std::string& rel, int frames) {
  auto f = abrir(rel);
  if (!f) return {};
  f->loop = true;
  std::vector<float> estereo(size_t(frames) * 2, 0.0f);
  const int n = f->instantiate()->mix(estereo.data(), frames, 1.0);
  Amostras a(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) a[size_t(i)] = estereo[size_t(2 * i)];
  return a;
}

// Size of the step from sample n - 1 to n against the steps around it: a click stands out of
// the ordinary sample-to-sample movement of the 20 ms on either side.
double degrau_relativo(const Amostras& a, size_t n) {
  const size_t janela = 441;
  double soma = 0.0;
  int conta = 0;
  for (size_t i = n - janela; i < n + janela; ++i) {
    if (i == n) continue;
    const double d = a[i] - a[i - 1];
    soma += d * d;
    ++conta;
  }
  const double rms = std::sqrt(soma / conta);
  return std::fabs(a[n] - a[n - 1]) / std::max(rms, 1e-6);
}

constexpr double DEGRAU_MAX = 4.0;

TEST(SonsGravados, EveryFileDecodesWithTheLengthRateChannelsAndLevelOfItsTable) {
  const auto arquivos = CatalogoSons::arquivos();
  EXPECT_EQ(arquivos.size(), 13u + 230u + 2u + 3u + 14u);
  for (const auto& a : arquivos) {
    SCOPED_TRACE(a.caminho);
    auto bytes = eng::files::read_text(no_repositorio(a.caminho));
    ASSERT_TRUE(bytes.has_value());
    auto f = eng::AudioStreamOggVorbis::load_from_buffer(*bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mix_rate(), CatalogoSons::TAXA);
    EXPECT_EQ(f->channels(), CatalogoSons::CANAIS);
    EXPECT_EQ(int(f->frame_count()), a.amostras);
    const Amostras lido = CodecOgg::decodificar(*bytes);
    ASSERT_EQ(int(lido.size()), a.amostras);
    EXPECT_NEAR(SinteseSom::medir_lufs(lido, a.integrado), a.alvo_lufs, CatalogoSons::TOLERANCIA_DB);
    EXPECT_LE(Acabamento::pico_db(lido), CatalogoSons::PICO_MAX_DB);
  }
}

TEST(SonsGravados, LoopsRunFromTheirEndIntoTheirStartWithoutAStep) {
  int lacos = 0;
  for (const auto& a : CatalogoSons::arquivos()) {
    if (!a.laco) continue;
    SCOPED_TRACE(a.caminho);
    ++lacos;
    const Amostras tocado = tocar_em_laco(a.caminho, a.amostras + 2000);
    ASSERT_EQ(int(tocado.size()), a.amostras + 2000);
    EXPECT_LT(degrau_relativo(tocado, size_t(a.amostras)), DEGRAU_MAX);
  }
  EXPECT_EQ(lacos, 13 + 3);
}

// The seam measure itself: a tone whose cycles do not fit the loop steps at the seam, one whose
// cycles fit does not, and a bed that was merely cut (not closed) steps too.
TEST(SonsGravados, SeamMeasureTellsAClosedLoopFromACutOne) {
  const int n = 22050;
  Amostras cabe(size_t(n) + 2000), nao_cabe(size_t(n) + 2000);
  for (size_t i = 0; i < cabe.size(); ++i) {
    cabe[i] = float(0.5 * std::sin(2 * M_PI * 440.0 * double(i % size_t(n)) / n));
    nao_cabe[i] = float(0.5 * std::sin(2 * M_PI * 443.7 * double(i % size_t(n)) / 22050.0));
  }
  EXPECT_LT(degrau_relativo(cabe, size_t(n)), DEGRAU_MAX);
  EXPECT_GT(degrau_relativo(nao_cabe, size_t(n)), DEGRAU_MAX);
  // The same bed, raw and cut at a point where it was not closed.
  const Amostras leito = Leitos::gerar("caverna");
  const int corte = Leitos::amostras() / 3;
  Amostras cortado(leito.begin(), leito.begin() + corte);
  Amostras repetido = cortado;
  repetido.insert(repetido.end(), cortado.begin(), cortado.begin() + 2000);
  Amostras fechado = leito;
  fechado.insert(fechado.end(), leito.begin(), leito.begin() + 2000);
  EXPECT_LT(degrau_relativo(fechado, leito.size()), DEGRAU_MAX);
  EXPECT_GT(degrau_relativo(repetido, size_t(corte)), DEGRAU_MAX);
}

TEST(SonsGravados, EveryTrackHasACalmFileAndAFightStemOfTheSameLength) {
  for (const auto& [area, faixas] : Musica::FAIXAS_AREA)
    for (const std::string& f : faixas) {
      SCOPED_TRACE(f);
      auto calma = abrir("assets/sons/musica_eleven/" + f + "_calma.ogg");
      auto luta = abrir("assets/sons/musica_eleven/" + f + "_luta.ogg");
      ASSERT_TRUE(calma && luta);
      EXPECT_EQ(luta->frame_count(), calma->frame_count());
      EXPECT_GT(calma->length(), 20.0);
    }
  for (const char* area : {"vila", "campo", "caverna"})
    EXPECT_TRUE(abrir(std::string("assets/sons/musica_") + area + ".ogg")) << area;
}

// Every creature of the shipped definition table speaks; passive fauna never attacks.
TEST(SonsGravados, EveryCreatureTypeOfTheDefinitionTableHasItsVoices) {
  auto texto = eng::files::read_text(no_repositorio("assets/data/item_mapping.json"));
  ASSERT_TRUE(texto.has_value());
  std::set<int> tipos;
  const auto lido = eng::json::parse(*texto);
  ASSERT_TRUE(lido.ok);
  for (const std::string& id : lido.value.to_dict().get_dict("creatures").keys())
    if (std::stoi(id) >= 300) tipos.insert(std::stoi(id));
  std::set<int> na_tabela;
  for (const auto& b : VozesBichos::tabela()) na_tabela.insert(b.tipo);
  EXPECT_EQ(na_tabela, tipos);
  const std::set<int> mansos = {304, 311, 327, 328, 329};
  int ids = 0;
  for (int t : tipos)
    for (const auto& e : VozesBichos::eventos()) {
      const bool deve = !(mansos.contains(t) && std::string(e.nome) == "ataque");
      for (int n = 1; n <= VozesBichos::VARIACOES; ++n) {
        const std::string rel = eng::format("assets/sons/eleven/bicho_%d_%s_%d.ogg", t, e.nome, n);
        EXPECT_EQ(eng::files::exists(no_repositorio(rel)), deve) << rel;
      }
      ids += deve;
    }
  EXPECT_EQ(ids, 115);
}

}  // namespace
