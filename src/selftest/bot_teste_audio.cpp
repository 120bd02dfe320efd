// Phases 70 to 72: the mixer layout, the anti-repeat bag and the three layers of blow sounds;
// then the torches near the temple and the sea on the beach sound where they should.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_effect_compressor.h"
#include "engine/audio/audio_effect_hard_limiter.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "src/audio/ambiente_sonoro.h"
#include "src/audio/sfx.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"

namespace {

// The ceiling is compared as a float, so a limiter set anywhere from -1.01 to -0.99 dB passes.
constexpr float TETO_MASTER_DB = -1.0f, TOLERANCIA_DB = 0.01f;
// Sixty draws are taken from ten variants, and each one is compared with the three before it.
constexpr int SORTEIOS = 60, VARIANTES = 10, SEM_REPETIR = 3;
constexpr eng::Vec3i PRAIA{32055, 32299, 7};
constexpr double ESPERA_SOM_S = 1.5;

// Looks the id up with find, so an id that has not been played counts as 0 and the const map gains
// no entry.
int conta(const std::map<std::string, int>& c, const std::string& k) {
  const auto it = c.find(k);
  return it == c.end() ? 0 : it->second;
}

// Sounds started of each id `prefixo` + material.
template <size_t N>
int soma(const std::map<std::string, int>& c, const std::string& prefixo, const std::array<const char*, N>& materiais) {
  int n = 0;
  for (const char* mat : materiais) n += conta(c, prefixo + mat);
  return n;
}

}  // namespace

// Checks the mixer first, then the bag, then the sound counters. The whoosh and blow counts are
// read before this phase calls golpe, so its own critical blow cannot satisfy them; they have to
// come from what was played earlier.
void BotTeste::_fase_70() {
  _fase_70_mixer();
  _ok(m.sfx != nullptr, "Shuffle bag repetiu uma das 3 ultimas");
  if (!m.sfx) return;
  Sfx& sfx = *m.sfx;
  std::deque<int> ultimos;
  bool repetiu = false;
  for (int i = 0; i < SORTEIOS; ++i) {
    const int s = sfx._sortear("teste_bag", VARIANTES);
    repetiu = repetiu || std::find(ultimos.begin(), ultimos.end(), s) != ultimos.end();
    ultimos.push_back(s);
    // Trimming after the push keeps the window at three: the fifth draw is compared with draws
    // two, three and four, and may equal the first.
    if (ultimos.size() > SEM_REPETIR) ultimos.pop_front();
  }
  _ok(!repetiu, "Shuffle bag repetiu uma das 3 ultimas");
  const int whoosh = conta(sfx.tocados, "whoosh");
  const int choques = conta(sfx.tocados, "crunch_") + soma(sfx.tocados, "crunch_", Sfx::MATERIAIS_GOLPE);
  _ok(whoosh > 0, "Camada 1 (whoosh) nunca tocou");
  _ok(choques > 0, "Camada 2 (choque por material) nunca tocou");
  const eng::Vec3 pe = m.player_node ? m.player_node->global_position() : eng::Vec3(0.0f);
  sfx._passo_heroi_t = -9.0;
  sfx.passo_pe("grass", pe, false);
  const int passos = conta(sfx.tocados, "passo_") + soma(sfx.tocados, "passo_", Sfx::MATERIAIS_PASSO);
  _ok(passos > 0, "Passos por material nunca tocaram");
  sfx.golpe("carne", pe, true);
  _ok(conta(sfx.tocados, "sub") > 0, "Camada 3 (sub) nao toca no critico");
  // Phase 71 listens for torches near the temple, so the hero has to be there before it starts.
  m.teleport_player(TEMPLO);
  if (_falhou) return;
  eng::print_line(
      eng::format("BOT_STEP_12 audio_buses_bag_camadas_ok whoosh=%d choques=%d passos=%d", whoosh, choques, passos));
  _seguir(71);
}

// Bus 0 is the master, whose limiter is read below, so a named bus must have an index above 0.
void BotTeste::_fase_70_mixer() {
  const eng::AudioServer& a = eng::AudioServer::get();
  for (const char* bus : {"Musica", "Sfx", "Voz", "Ambiente"})
    _ok(a.bus_index(bus) > 0, eng::format("Falta o bus %s", bus));
  // The effect count is tested before slot 0 is read, and the cast gives null for any other kind
  // of effect. The limiter therefore has to be the first effect on the master, not just present
  // somewhere on it.
  const auto* teto = a.bus_effect_count(0) > 0
                         ? dynamic_cast<const eng::AudioEffectHardLimiter*>(a.bus_effect(0, 0).get())
                         : nullptr;
  _ok(teto && std::abs(teto->ceiling_db - TETO_MASTER_DB) <= TOLERANCIA_DB, "Master sem limitador -1 dB");
  const int musica = a.bus_index("Musica");
  const auto* duck = musica > 0 && a.bus_effect_count(musica) > 0
                         ? dynamic_cast<const eng::AudioEffectCompressor*>(a.bus_effect(musica, 0).get())
                         : nullptr;
  _ok(duck && duck->sidechain == "Voz", "Musica sem ducking pela Voz");
}

// Returns without a verdict until 1.5 s have passed, which gives the ambience time to start sounds
// around the new position.
void BotTeste::_fase_71() {
  if (_timer < ESPERA_SOM_S) return;
  // A missing ambience becomes an empty map, so the check below fails with its message instead of
  // dereferencing null.
  const std::map<std::string, int> ativos = m.ambiente_som ? m.ambiente_som->ativos : std::map<std::string, int>{};
  _ok(conta(ativos, "tocha") > 0,
      eng::format("Nenhuma tocha soando perto do templo: %s", texto_contagens(ativos).c_str()));
  // The move happens here so that the wait at the start of phase 72 is spent on the beach.
  m.teleport_player(PRAIA);
  if (_falhou) return;
  _seguir(72);
}

// Same wait and null handling as phase 71, now for the sea. The hero goes back to the temple
// before the jump to phase 80.
void BotTeste::_fase_72() {
  if (_timer < ESPERA_SOM_S) return;
  const std::map<std::string, int> ativos = m.ambiente_som ? m.ambiente_som->ativos : std::map<std::string, int>{};
  _ok(conta(ativos, "mar") > 0, eng::format("Mar nao soa na praia: %s", texto_contagens(ativos).c_str()));
  m.teleport_player(TEMPLO);
  if (_falhou) return;
  eng::print_line("BOT_STEP_13 audio_3d_ok tochas e mar posicionais");
  _seguir(80);
}
