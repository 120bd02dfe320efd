// Playing sounds: 2D voices, positional voices under the sound groups, footsteps, blows and
// creature voices.
#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_tree.h"
#include "src/audio/sfx.h"

namespace {


// A negative pitch asks for a random one within ten percent of normal, so repeated sounds differ
// slightly.
float tom_ou_sorteio(float pitch) { return pitch < 0 ? eng::global_rng().randf_range_f(0.9f, 1.1f) : pitch; }

}  // namespace

const Sfx::Grupo* Sfx::grupo(std::string_view nome) {
  for (const Grupo& g : GRUPOS)
    if (nome == g.nome) return &g;
  return nullptr;
}

// The caller supplies the value for ids outside the table: play() passes -3 dB, play_3d() passes
// 0.
float Sfx::mix_db(std::string_view id, float ausente) {
  for (const Mix& m : MIX)
    if (id == m.id) return m.db;
  return ausente;
}

std::string Sfx::grupo_de(std::string_view id) {
  if (id.starts_with("crunch_") || id == "sub" || id == "puff" || id == "whoosh") return "golpe";
  if (id == "rosnado") return "monstro";
  if (id.starts_with("passo_")) return "heroi";
  return "golpe";
}

// Draws a variation while avoiding the latest picks for this id. It remembers up to three, but
// never more than total - 1, so at least one stays free: 8 variations avoid the last 3, 2 simply
// alternate, and 1 keeps no memory. If the memory still blocks all of them, the draw is over the
// full range.
int Sfx::_sortear(const std::string& id, int total) {
  std::vector<int>& memoria = _recentes[id];
  std::vector<int> livres;
  for (int i = 0; i < total; ++i)
    if (std::find(memoria.begin(), memoria.end(), i) == memoria.end()) livres.push_back(i);
  int pick;
  if (livres.empty())
    pick = int(eng::global_rng().bounded(uint32_t(std::max(1, total))));
  else
    pick = livres[eng::global_rng().bounded(uint32_t(livres.size()))];
  memoria.push_back(pick);
  const size_t manter = size_t(std::max(0, std::min(3, total - 1)));
  if (memoria.size() > manter) memoria.erase(memoria.begin(), memoria.end() - long(manter));
  return pick;
}

std::string Sfx::_grupo_do(const eng::AudioStreamPlayer3D& p) { return p.get_meta("grupo").to_string(); }

bool Sfx::_tem_stream(const std::string& id) const {
  auto it = _streams.find(id);
  return it != _streams.end() && !it->second.fluxos.empty();
}

// Each call on a list id records a draw in _recentes, so callers should ask once per sound.
// _tem_stream answers whether there is a sound without using up a draw.
std::shared_ptr<eng::AudioStream> Sfx::_escolher_stream(const std::string& id) {
  auto it = _streams.find(id);
  if (it == _streams.end() || it->second.fluxos.empty()) return nullptr;
  const Entrada& e = it->second;
  if (!e.lista) return e.fluxos.front();
  return e.fluxos[size_t(_sortear(id, int(e.fluxos.size())))];
}

// Falls back from the listener node to the active camera and then to the world origin, so
// distances can still be computed with neither.
eng::Vec3 Sfx::_pos_ouvido() const {
  if (ouvido) return ouvido->global_position();
  if (posicao_camera)
    if (auto c = posicao_camera()) return *c;
  return eng::Vec3(0.0f);
}

uint64_t Sfx::_quadro() const { return tree() ? tree()->frame_count() : 0; }

// Counts the refusal under its group and returns false, so play_3d can refuse in one statement.
bool Sfx::_negar(const std::string& g) {
  ++negados[g];
  return false;
}

void Sfx::play(const std::string& id, float pitch, float volume_db) {
  // Voices are loaded on first request, trying names such as ola_voz for "voz_ola" before voz_ola
  // itself. An empty result is stored too, so missing files are not searched for again. This comes
  // before the mute check, so a muted request still loads the voice.
  if (id.starts_with("voz_") && !_streams.contains(id)) {
    auto v = _variacoes(id.substr(4) + "_voz");
    if (v.empty()) v = _variacoes(id);
    _por(id, Entrada{std::move(v), true});
  }
  if (mudo) return;
  const float ganho = volume_db + mix_db(id, MIX_VOZ);
  auto fluxo = _escolher_stream(id);
  if (!fluxo) return;
  ++tocados[id];
  // Takes the first idle player. When all 16 are busy the new sound is dropped, as 2D sounds do
  // not steal voices.
  for (auto* p : _players) {
    if (p->is_playing()) continue;
    p->set_stream(std::move(fluxo));
    p->set_pitch_scale(tom_ou_sorteio(pitch));
    p->set_volume_db(ganho);
    p->set_bus(id.starts_with("voz_") ? "Voz" : "Sfx");
    p->play();
    return;
  }
}

// Checks run from cheap to costly: mute, distance, repeats within a frame, then the voice limit
// and a free or stealable player. Refusals by these rules, mute aside, are counted in negados;
// mute and an id without a sound return false uncounted.
bool Sfx::play_3d(const std::string& id, const eng::Vec3& pos, float volume_db, float pitch,
                  const std::string& grupo_pedido) {
  if (mudo) return false;
  std::string g = grupo_pedido.empty() ? grupo_de(id) : grupo_pedido;
  const eng::Vec3 ouvinte = _pos_ouvido();
  const float d = glm::distance(pos, ouvinte);
  // Nearness overrides the requested group, so a blow 2 units from the listener gets the hero's
  // priority and limits. It must come before the rule lookup below.
  if (d < HEROI_PERTO) g = "heroi";
  const Grupo* regra = grupo(g);
  if (!regra || d > regra->distancia) return _negar(g);
  const bool heroi = g == "heroi";
  const uint64_t quadro = _quadro();
  // Outside the hero group an id starts at most once per frame, so several creatures hit together
  // do not stack the same sound.
  if (!heroi) {
    auto it = _som_quadro.find(id);
    if (it != _som_quadro.end() && it->second == quadro) return _negar(g);
  }
  const int max = (g == "passo" && perfil.celular) ? 2 : regra->max;

  eng::AudioStreamPlayer3D* livre = nullptr;
  eng::AudioStreamPlayer3D* candidato = nullptr;
  int prio_cand = 0;
  float dist_cand = 0.0f;
  int soando = 0;
  for (auto* p : _players_3d) {
    if (!p->is_playing()) {
      if (!livre) livre = p;
      continue;
    }
    const std::string gp_nome = _grupo_do(*p);
    if (gp_nome == g) ++soando;
    // Hero voices count towards their group's limit but are never candidates for stealing.
    if (gp_nome == "heroi") continue;
    const Grupo* gp = grupo(gp_nome);
    const int prio = gp ? gp->prioridade : 0;
    const float dp = glm::distance(p->global_position(), ouvinte);
    // Keeps the voice of lowest priority and, among equals, the farthest from the listener.
    if (!candidato || prio < prio_cand || (prio == prio_cand && dp > dist_cand)) {
      candidato = p;
      prio_cand = prio;
      dist_cand = dp;
    }
  }
  if (soando >= max) return _negar(g);
  // An id without a sound must not cost a playing voice.
  if (!_tem_stream(id)) return false;
  eng::AudioStreamPlayer3D* alvo = livre;
  if (!alvo) {
    // A voice is stolen only from a lower priority, or from an equal one that is farther away than
    // the new sound. A "golpe" at 10 units can replace another at 15, but not one at 8.
    if (!candidato || prio_cand > regra->prioridade || (prio_cand == regra->prioridade && dist_cand <= d))
      return _negar(g);
    candidato->stop();
    alvo = candidato;
    ++roubos;
  }
  alvo->set_stream(_escolher_stream(id));
  alvo->set_global_position(pos);
  // The player's range ends 2 units beyond the group's cut-off, so a sound accepted right at the
  // limit is still inside it.
  alvo->set_max_distance(regra->distancia + 2.0f);
  alvo->set_pitch_scale(tom_ou_sorteio(pitch));
  alvo->set_volume_db(volume_db + mix_db(id, 0.0f));
  // This tag is what _grupo_do reads in later calls, so it must be renewed on each reuse or the
  // voice would count under its former group.
  alvo->set_meta("grupo", g);
  alvo->play();
  _som_quadro[id] = quadro;
  ++tocados[id];
  if (g == "passo") {
    const int n = int(std::count_if(_players_3d.begin(), _players_3d.end(),
                                    [](const auto* p) { return p->is_playing() && _grupo_do(*p) == "passo"; }));
    passos_outros_max = std::max(passos_outros_max, n);
  }
  return true;
}

// Maps any ground to a material that has synthesised steps: dirt and sand sound like grass, and
// other unknown names like stone.
std::string Sfx::_material_passo(const std::string& material) {
  for (const char* m : MATERIAIS_PASSO)
    if (material == m) return material;
  if (material == "dirt" || material == "sand") return "grass";
  return "stone";
}

// Shared by passo and passo_pe, so together they give at most one step every 0.3 s. The time is
// stored before playback is tried, so a step that play_3d refuses still uses up its slot.
bool Sfx::_passo_liberado() {
  // The game clock, so that a fixed-step run faster than real time keeps its steps.
  const double agora = tree() ? tree()->time() : double(eng::ticks_msec()) / 1000.0;
  if (agora - _passo_heroi_t < PASSO_MIN_S) return false;
  _passo_heroi_t = agora;
  return true;
}

void Sfx::passo_pe(const std::string& material, const eng::Vec3& pos, bool correndo) {
  (void)correndo;  // a running step sounds the same
  if (!_passo_liberado()) return;
  if (play_3d("passo_" + _material_passo(material), pos, eng::global_rng().randf_range_f(-2, 2), eng::global_rng().randf_range_f(0.95f, 1.05f), "heroi"))
    ++passos_pe;
}

void Sfx::passo(const std::string& material, const eng::Vec3& pos) {
  if (!_passo_liberado()) return;
  play_3d("passo_" + _material_passo(material), pos, eng::global_rng().randf_range_f(-2, 2), eng::global_rng().randf_range_f(0.95f, 1.05f));
}

// Steps of others skip the hero's time limit and rely on the "passo" group instead, with 4 voices,
// or 2 on mobile, within 10 units. The base level is -2 - 9 = -11 dB.
bool Sfx::passo_outro(const std::string& material, const eng::Vec3& pos) {
  const bool ok =
      play_3d("passo_" + _material_passo(material), pos, -2.0f + PASSO_OUTRO_DB, eng::global_rng().randf_range_f(0.95f, 1.05f), "passo");
  if (ok) ++passos_outros;
  return ok;
}

// A critical blow adds the "sub" layer 2 dB up. The two have different ids, so the once-per-frame
// rule does not block the second.
void Sfx::golpe(const std::string& material, const eng::Vec3& pos, bool critico) {
  play_3d("crunch_" + material, pos, 0.0f);
  if (critico) play_3d("sub", pos, 2.0f);
}

// Returns false without the recorded set or without a voice for this event, so the caller can tell
// that nothing played. Idle sounds go to "monstro", with priority 3 and 3 voices; other events go
// to "golpe", with priority 4 and 6 voices.
bool Sfx::bicho(int tipo, const std::string& evento, const eng::Vec3& pos, float volume_db) {
  if (!eleven) return false;
  const std::string id = eng::format("bicho_%d_%s", tipo, evento.c_str());
  if (!_streams.contains(id)) return false;
  return play_3d(id, pos, volume_db, eng::global_rng().randf_range_f(0.94f, 1.06f), evento == "parado" ? "monstro" : "golpe");
}
