#include "tools/sons/catalogo_sons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "tools/sons/acabamento.h"
#include "tools/sons/codec_ogg.h"
#include "tools/sons/leitos.h"
#include "tools/sons/sequenciador.h"
#include "tools/sons/vozes_bichos.h"

namespace {

using Amostras = SinteseSom::Amostras;
using Arquivo = CatalogoSons::Arquivo;
using Faixa = Sequenciador::Faixa;
using Melodia = Sequenciador::Melodia;

constexpr float QUALIDADE_VOZ = 0.0f;
constexpr float QUALIDADE_LONGA = -0.1f;  // music tracks: long files, kept small
constexpr float QUALIDADE_LACO = 0.3f;    // loops: the seam shows the codec's error, so less of it
constexpr float TETO_INICIAL_DB = -1.5f;  // leaves the codec room under the file's ceiling
constexpr int PASSADAS = 6;
constexpr float CORTE_HZ = 7500;
constexpr int ENTRADA_FILTRO = 4096;  // samples the low-pass runs before a loop's start
constexpr float ACEITE_DB = 0.2f;     // a reading this near the target ends the passes

const std::vector<int> MAIOR = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> MIXOLIDIO = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> DORICO = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> MENOR = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> FRIGIO = {0, 1, 3, 5, 7, 8, 10};

// Area loops first, then the recorded tracks of each area.
const std::vector<Faixa>& faixas() {
  static const std::vector<Faixa> f = {
      {"musica_vila", 901, 92, 60, MAIOR, {0, 5, 3, 4}, 8, true, 0.8f, Melodia::Flauta},
      {"musica_campo", 902, 100, 62, DORICO, {0, 3, 0, 4}, 8, true, 0.7f, Melodia::Flauta},
      {"musica_caverna", 903, 66, 57, MENOR, {0, 5, 3, 4}, 8, true, 0.1f, Melodia::Sino},
      {"vila_1", 911, 96, 65, MAIOR, {0, 3, 4, 0, 5, 3, 1, 4}, 12, false, 0.8f, Melodia::Flauta},
      {"vila_2", 912, 84, 67, MIXOLIDIO, {0, 6, 3, 0}, 12, false, 0.6f, Melodia::Flauta},
      {"campo_1", 913, 104, 62, DORICO, {0, 3, 6, 4}, 12, false, 0.7f, Melodia::Flauta},
      {"campo_2", 914, 90, 64, MENOR, {0, 5, 2, 6}, 12, false, 0.6f, Melodia::Sino},
      {"floresta_1", 915, 80, 69, DORICO, {0, 4, 3, 0}, 12, false, 0.5f, Melodia::Sino},
      {"caverna_1", 916, 60, 50, FRIGIO, {0, 1, 0, 6}, 8, false, 0.1f, Melodia::Sino},
      {"caverna_2", 917, 70, 52, MENOR, {0, 5, 4, 0}, 10, false, 0.2f, Melodia::Sino},
  };
  return f;
}

struct Vendedor {
  const char* caminho;
  VozFormante::Perfil perfil;
  int semente;
};

// A closed-mouth "hm-hm" of a shop keeper, low for him and higher for her.
std::vector<Vendedor> vendedores() {
  const VozFormante::Perfil m{.dur = 0.8f,
                              .f0_ini = 115,
                              .f0_meio = 128,
                              .f0_fim = 104,
                              .de = {280, 900, 2300},
                              .para = {260, 1000, 2400},
                              .q = 8,
                              .ruido = 0.04f,
                              .aspereza = 0.1f,
                              .ataque = 0.04f,
                              .soltura = 0.2f,
                              .silabas = 2};
  VozFormante::Perfil f = m;
  f.f0_ini = 215;
  f.f0_meio = 240;
  f.f0_fim = 198;
  f.de = {320, 1100, 2700};
  f.para = {300, 1250, 2800};
  f.aspereza = 0.05f;
  return {{"assets/sons/vendedor_m_voz_1.ogg", m, 701}, {"assets/sons/vendedor_f_voz_1.ogg", f, 702}};
}

Arquivo voz(std::string caminho, const VozFormante::Perfil& p, int semente, float alvo) {
  return {std::move(caminho), VozFormante::amostras(p), alvo, false, false, QUALIDADE_VOZ, [p, semente] {
            eng::Pcg32 rng{uint64_t(semente)};
            return VozFormante::gerar(p, rng);
          }};
}

// What lies above the codec's own low-pass would only come back as ringing over the peaks. A
// loop is filtered as the circle it is: the filter runs in over the loop's own end first, so its
// start carries on from its end.
Amostras passa_baixa(const Amostras& a, bool laco) {
  const auto co = SinteseSom::_coef_passa_baixa(CORTE_HZ, 0.707f);
  if (!laco) return SinteseSom::_biquad(a, co);
  const size_t entrada = std::min(a.size(), size_t(ENTRADA_FILTRO));
  Amostras circulo(a.end() - std::ptrdiff_t(entrada), a.end());
  circulo.insert(circulo.end(), a.begin(), a.end());
  const Amostras f = SinteseSom::_biquad(circulo, co);
  return Amostras(f.begin() + std::ptrdiff_t(entrada), f.end());
}

}  // namespace

std::vector<CatalogoSons::Arquivo> CatalogoSons::arquivos() {
  std::vector<Arquivo> v;
  for (const std::string& l : Leitos::lugares())
    v.push_back({"assets/sons/eleven/amb_" + l + ".ogg", Leitos::amostras(), ALVO_LEITO, true, true, QUALIDADE_LACO,
                 [l] { return Leitos::gerar(l); }});
  for (const auto& b : VozesBichos::tabela())
    for (const auto& e : VozesBichos::eventos()) {
      if (b.manso && std::string(e.nome) == "ataque") continue;
      for (int n = 1; n <= VozesBichos::VARIACOES; ++n)
        v.push_back(voz(eng::format("assets/sons/eleven/bicho_%d_%s_%d.ogg", b.tipo, e.nome, n),
                        VozesBichos::perfil(b, e, n), VozesBichos::semente(b, e, n), e.alvo_lufs));
    }
  for (const Vendedor& s : vendedores()) v.push_back(voz(s.caminho, s.perfil, s.semente, ALVO_VENDEDOR));
  for (const Faixa& f : faixas()) {
    const int n = Sequenciador::amostras(f);
    if (f.laco) {
      v.push_back({eng::format("assets/sons/%s.ogg", f.nome), n, ALVO_MUSICA, true, true, QUALIDADE_LACO,
                   [&f] { return Sequenciador::calma(f); }});
      continue;
    }
    v.push_back({eng::format("assets/sons/musica_eleven/%s_calma.ogg", f.nome), n, ALVO_MUSICA, true, false,
                 QUALIDADE_LONGA, [&f] { return Sequenciador::calma(f); }});
    v.push_back({eng::format("assets/sons/musica_eleven/%s_luta.ogg", f.nome), n, ALVO_LUTA, true, false,
                 QUALIDADE_LONGA, [&f] { return Sequenciador::luta(f); }});
  }
  return v;
}

std::string CatalogoSons::codificar(const Arquivo& a) {
  const Amostras bruto = passa_baixa(a.gerar(), a.laco);
  const int serie = int(eng::string_hash(a.caminho) & 0x7fffffff);
  float alvo = a.alvo_lufs, teto = TETO_INICIAL_DB;
  // The codec moves loudness and peaks a little, differently for every gain: the best reading
  // under the ceiling is kept.
  std::string melhor;
  float melhor_erro = 1e9f;
  for (int passada = 0; passada < PASSADAS && melhor_erro > ACEITE_DB; ++passada) {
    std::string bytes =
        CodecOgg::codificar(Acabamento::nivelar(bruto, alvo, a.integrado, teto), TAXA, a.qualidade, serie);
    const Amostras lido = CodecOgg::decodificar(bytes);
    if (lido.empty()) return {};
    const float erro = a.alvo_lufs - SinteseSom::medir_lufs(lido, a.integrado);
    const float excesso = Acabamento::pico_db(lido) - (PICO_MAX_DB - 0.1f);
    if (excesso <= 0 && std::fabs(erro) < melhor_erro) {
      melhor_erro = std::fabs(erro);
      melhor = std::move(bytes);
    }
    alvo += 0.8f * erro;
    if (excesso > 0) teto -= 1.5f * excesso + 0.2f;
  }
  return melhor;
}
