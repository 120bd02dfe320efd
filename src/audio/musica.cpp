/*
 * Plays area music by polling the hero's grid cell and swapping between two calm players, one
 * rising while the other fades out. setup must run before the first frame, since _process uses the
 * players and the callback it stores. Without the recorded set, an area change starts that area's
 * looped file. With it, _passo_luta runs the cycle of tracks and pauses and drives a second pair
 * of players for the fight stems, and _fade then moves the calm volumes. An empty faixa marks a
 * pause, and both steps read it.
 */
#include "src/audio/musica.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/audio/sfx.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr const char* PASTA_ELEVEN = "res://assets/sons/musica_eleven/";
constexpr float FADE_DB_S = float((0.0 - Musica::SILENCIO_DB) / Musica::FADE_S);  // 16 dB/s
// The fight layer climbs the 33 dB from -40 to -7 in 1.5 s, which is 22 dB/s; the fall below takes
// 4 s, about 8.25 dB/s.
constexpr float LUTA_SOBE_DB_S = float((Musica::MUSICA_DB - Musica::SILENCIO_DB) / Musica::LUTA_SOBE_S);
constexpr float LUTA_DESCE_DB_S = float((Musica::MUSICA_DB - Musica::SILENCIO_DB) / Musica::LUTA_DESCE_S);

// Clamps at the target from either side, so a long frame cannot overshoot it.
float aproximar(float v, float alvo, float passo) {
  return v < alvo ? std::min(alvo, v + passo) : std::max(alvo, v - passo);
}

// Lowers a playing player and stops it once it is silent.
void baixar(eng::AudioStreamPlayer& p, float passo) {
  if (!p.is_playing()) return;
  const float v = p.volume_db() - passo;
  p.set_volume_db(v);
  if (v <= Musica::SILENCIO_DB) p.stop();
}

}  // namespace

const std::map<std::string, std::vector<std::string>> Musica::FAIXAS_AREA = {
    {"vila", {"vila_1", "vila_2"}},
    {"campo", {"campo_1", "campo_2", "floresta_1"}},
    {"caverna", {"caverna_1", "caverna_2"}},
};

Musica::Musica() : eng::Node("Musica") {}

// Sfx::eleven is read once here, so the sound set must be chosen before this call; a set loaded
// later leaves this node on the looped files.
void Musica::setup(MapaSom mapa, std::function<eng::Vec3i()> get_grid) {
  _mapa = std::move(mapa);
  _get_grid = std::move(get_grid);
  set_name("Musica");
  for (auto* p : {&_a, &_b, &_luta_a, &_luta_b}) {
    *p = make_child<eng::AudioStreamPlayer>();
    (*p)->set_bus("Musica");
    (*p)->set_volume_db(SILENCIO_DB);
  }
  // Each start swaps players first, so beginning on the second of each pair makes _a and _luta_a
  // the first to play.
  _ativo = _b;
  _luta_ativo = _luta_b;
  eleven = Sfx::eleven && eng::files::exists(std::string(PASTA_ELEVEN) + "caverna_1_calma.ogg");
  set_process(true);
}

std::string Musica::area_de(const eng::Vec3i& g) const {
  if (MapaVesk::subterraneo(g.z)) return "caverna";
  if (MapaVesk::na_vila(g, _mapa.spawn_temple())) return "vila";
  return "campo";
}

// Stamps the blow with this node's own clock, which keeps em_luta true for the next 7 s.
void Musica::marcar_luta() { _ultimo_golpe = _relogio; }

std::shared_ptr<eng::AudioStreamOggVorbis> Musica::_gravada(const std::string& arquivo) {
  return _ler(PASTA_ELEVEN + arquivo);
}

// A file that is there is read once: one that is refused is named once and then stays silent.
// A missing one is looked for again next time, as it may still arrive.
std::shared_ptr<eng::AudioStreamOggVorbis> Musica::_ler(const std::string& caminho) {
  auto it = _cache.find(caminho);
  if (it != _cache.end()) return it->second;
  if (!eng::files::exists(caminho)) return nullptr;
  return _cache[caminho] = eng::AudioStreamOggVorbis::load_from_file(caminho);
}

// Draws only among tracks whose calm file loads, and drops the last one played when there is a
// choice: in "campo" after campo_1, the draw is between campo_2 and floresta_1. An unknown area or
// one with no loadable track gives an empty name.
std::string Musica::sortear(const std::string& a) {
  auto it = FAIXAS_AREA.find(a);
  if (it == FAIXAS_AREA.end()) return "";
  std::vector<std::string> cand;
  for (const std::string& f : it->second)
    if (_gravada(f + "_calma.ogg")) cand.push_back(f);
  if (cand.empty()) return "";
  if (cand.size() > 1 && !historico.empty()) std::erase(cand, historico.back());
  return cand[eng::global_rng().bounded(uint32_t(cand.size()))];
}

void Musica::_process(double delta) {
  _relogio += delta;
  _checar_t -= delta;
  if (_checar_t <= 0.0) {
    _checar_t = CHECAR_S;
    const std::string nova = area_de(_get_grid());
    if (nova != area) {
      if (eleven)
        _trocar_area_eleven(nova);
      else
        _trocar_area(nova);
    }
  }
  if (eleven) _passo_luta(delta);
  _fade(delta);
}

// The area is recorded only once its file has loaded. On failure the old music goes on and the
// next check, half a second later, tries again.
void Musica::_trocar_area(const std::string& nova) {
  const std::string caminho = eng::format("res://assets/sons/musica_%s.ogg", nova.c_str());
  auto f = _ler(caminho);
  if (!f) return;
  area = nova;
  ++trocas;
  f->loop = true;
  _ativo = _ativo == _a ? _b : _a;
  _ativo->set_stream(std::move(f));
  _ativo->set_volume_db(SILENCIO_DB);
  _ativo->play(0.0);
}

// Entering or leaving the cave, or the very first area, changes track at once. Between village and
// field a playing track runs on, and a pause is only shortened, so 60 s left becomes 5 s while 3 s
// stays 3 s.
void Musica::_trocar_area_eleven(const std::string& nova) {
  const std::string antiga = area;
  area = nova;
  if (antiga.empty() || antiga == "caverna" || nova == "caverna")
    _iniciar_faixa(sortear(nova));
  else if (faixa.empty())
    _pausa_t = std::min(_pausa_t, PAUSA_CORTE_S);
}

// An empty name only clears faixa, after which _fade lowers both calm players to silence.
void Musica::_iniciar_faixa(const std::string& f) {
  faixa = f;
  if (f.empty()) return;
  historico.push_back(f);
  ++trocas;
  _ativo = _ativo == _a ? _b : _a;
  _ativo->set_stream(_gravada(f + "_calma.ogg"));
  _ativo->set_volume_db(SILENCIO_DB);
  _ativo->play(0.0);
  // Without a stem the player stays silent rather than carry an older track's stem.
  _luta_ativo = _luta_ativo == _luta_a ? _luta_b : _luta_a;
  // Calm file and stem both start at position zero in the same call, so they run side by side and
  // the fight layer only needs a volume change.
  _luta_ativo->set_stream(_gravada(f + "_luta.ogg"));
  _luta_ativo->set_volume_db(SILENCIO_DB);
  _luta_ativo->play(0.0);
}

void Musica::_passo_luta(double delta) {
  if (tem_alvo && tem_alvo()) _ultimo_golpe = _relogio;
  if (hp_heroi) {
    const int hp = hp_heroi();
    // A stored value of -1 means no reading yet, so the first health value cannot count as a blow.
    if (_hp_ant >= 0 && hp < _hp_ant) _ultimo_golpe = _relogio;
    _hp_ant = hp;
  }
  em_luta = (_relogio - _ultimo_golpe) < LUTA_SEM_GOLPE;
  luta_db = em_luta ? aproximar(luta_db, MUSICA_DB, LUTA_SOBE_DB_S * float(delta))
                    : aproximar(luta_db, SILENCIO_DB, LUTA_DESCE_DB_S * float(delta));
  // The stem never sounds louder than its calm file, so it follows the calm fades too.
  if (!faixa.empty()) _luta_ativo->set_volume_db(std::min(luta_db, _ativo->volume_db()));
  for (eng::AudioStreamPlayer* p : {_luta_a, _luta_b})
    if (p != _luta_ativo || faixa.empty()) baixar(*p, FADE_DB_S * float(delta));

  // _fade does not stop the active player while faixa is set, so finding it stopped means the
  // track reached its end.
  if (!faixa.empty() && !_ativo->is_playing()) {
    faixa.clear();
    _pausa_t = eng::global_rng().randf_range(PAUSA_MIN, PAUSA_MAX);
  } else if (faixa.empty() && !area.empty()) {
    _pausa_t -= delta;
    if (_pausa_t <= 0.0) {
      _pausa_t = 0.0;
      // If nothing can be drawn, faixa stays empty and the wait stays at zero, so the draw is
      // repeated on the next frame.
      _iniciar_faixa(sortear(area));
    }
  }
}

// Volume ceiling for the active player. Over a track's last 4 s it slides down to silence: with 2
// s left it is -40 + 33 * 0.5 = -23.5 dB.
float Musica::_teto() const {
  if (eleven && !faixa.empty() && _ativo->is_playing()) {
    const double resta = _ativo->stream()->length() - _ativo->playback_position();
    if (resta < FIM_FADE_S) return SILENCIO_DB + (MUSICA_DB - SILENCIO_DB) * float(resta / FIM_FADE_S);
  }
  return MUSICA_DB;
}

void Musica::_fade(double delta) {
  const float passo = FADE_DB_S * float(delta);
  const float teto = _teto();
  const bool sobe = !eleven || !faixa.empty();
  for (eng::AudioStreamPlayer* p : {_a, _b}) {
    if (p == _ativo && sobe) {
      const float v = p->volume_db();
      // Climbs at the fade rate but drops straight onto a falling ceiling, so the end of a track
      // follows _teto exactly.
      p->set_volume_db(v >= teto ? teto : std::min(teto, v + passo));
    } else {
      baixar(*p, passo);
    }
  }
}
