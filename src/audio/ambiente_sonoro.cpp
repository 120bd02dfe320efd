/*
 * Keeps the sounds around the hero current from a few countdown timers. Once a second a scan of
 * the tiles near the hero hands the best spots to a fixed pool of looping emitters, and on its own
 * timer the hero's place picks which of two players fades in while the other fades out. Creature
 * sounds share one helper for their random waits. setup must come first: it stores the map, sound
 * and hero callbacks that the rest calls, and only then turns processing on.
 */
#include "src/audio/ambiente_sonoro.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/audio/sfx.h"
#include "src/world/distancia_grade.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr float CAMA_DB_S = 60.0f / float(AmbienteSonoro::AMB_FADE);  // 20 dB per second
constexpr float ALTURA_VOZ = 0.5f;
constexpr int RAIO_VOZ = 9;
constexpr int RAIO_ROSNADO = 10;
constexpr int RAIO_CONTAGEM = 4;  // the 9 x 9 tiles counted for the open-country places


// Starts a loop at a random point of its first seconds, wrapped into loops shorter than that.
void tocar_de_algum_ponto(eng::AudioVoice& p, double ate) {
  // Without a stream or a known length the loop starts at 0. A draw of 1.7 s in a 0.5 s loop
  // starts at 0.2 s.
  const double len = p.stream() ? p.stream()->length() : 0.0;
  const double t = eng::global_rng().randf_range(0.0, ate);
  p.play(len > 0.0 ? std::fmod(t, len) : 0.0);
}

// d2 is the squared tile distance from the hero; it serves only for ordering, so no root is
// needed.
struct Candidato {
  eng::Vec3i g;
  int d2;
};

}  // namespace

AmbienteSonoro::AmbienteSonoro() : eng::Node("AmbienteSonoro") {}

void AmbienteSonoro::setup(MapaSom mapa, Sfx& sfx, BichosSom bots, std::function<eng::Vec3i()> heroi_grid) {
  _mapa = std::move(mapa);
  _sfx = &sfx;
  _bots = std::move(bots);
  _heroi_grid = std::move(heroi_grid);
  set_name("AmbienteSonoro");
  for (const TipoEmissor& t : POR_TIPO) {
    for (int i = 0; i < t.emissores; ++i) {
      auto* p = make_child<eng::AudioStreamPlayer3D>(eng::format("%s_%d", t.tipo, i));
      p->set_bus("Ambiente");
      p->set_stream(sfx.loops.at(t.tipo));
      p->set_volume_db(t.db);
      p->set_unit_size(t.tamanho_unidade);
      p->set_max_distance(t.distancia_max);
      // Keeps the address of the table row, which _varrer compares to find the emitters of a type.
      _emissores.push_back({&t, p});
    }
  }
  set_process(true);
}

// The order of the tests decides: named places win over the village around them, and underground
// and mountain floors are settled before any tile is counted.
std::string AmbienteSonoro::lugar_de(const eng::Vec3i& g) const {
  for (const Lugar& l : LUGARES)
    if (g.z == l.centro.z && distancia_grade(g, l.centro) <= l.raio) return l.nome;
  const bool na_vila = MapaVesk::na_vila(g, _mapa.spawn_temple());
  if (MapaVesk::subterraneo(g.z)) {
    if (g.z >= 9 && distancia_grade(g, MINA) <= MINA_RAIO) return "mina";
    return (g.z == 8 && na_vila) ? "esgoto" : "caverna";
  }
  if (g.z <= 5) return "montanha";
  if (na_vila) return "vila";
  int agua = 0, areia = 0, arvores = 0;
  for (int ox = -RAIO_CONTAGEM; ox <= RAIO_CONTAGEM; ++ox) {
    for (int oy = -RAIO_CONTAGEM; oy <= RAIO_CONTAGEM; ++oy) {
      const std::string chao = _mapa.ground_material(g.x + ox, g.y + oy, g.z);
      agua += chao == "water";
      areia += chao == "sand";
      arvores += _mapa.scenery_material(g.x + ox, g.y + oy, g.z) == "tree";
    }
  }
  // Of the 81 tiles, 10 water with 2 sand is "rio", 10 water with 4 sand is "praia", and 30 water
  // is "praia" even without sand.
  if (agua >= 6) return (areia >= 4 || agua >= 30) ? "praia" : "rio";
  if (arvores >= 8) return "floresta";
  return "campo";
}

void AmbienteSonoro::_process(double delta) {
  // The timer starts at 0, so the first tick scans at once.
  _scan_t -= delta;
  if (_scan_t <= 0.0) {
    _scan_t = 1.0;
    _varrer();
  }
  if (Sfx::eleven && !_sfx->amb_eleven.empty()) _passo_cama(delta);
  if (Sfx::eleven)
    _vozes(delta);
  else if (MapaVesk::subterraneo(_heroi_grid().z))
    _rosnar(delta);
}

// Looks at 33 x 33 = 1089 tiles on the hero's floor, then places the emitters type by type.
void AmbienteSonoro::_varrer() {
  const eng::Vec3i h = _heroi_grid();
  std::map<std::string, std::vector<Candidato>> cand;
  for (int ox = -RAIO; ox <= RAIO; ++ox) {
    for (int oy = -RAIO; oy <= RAIO; ++oy) {
      const eng::Vec3i g{h.x + ox, h.y + oy, h.z};
      const Candidato c{g, ox * ox + oy * oy};
      const std::string sc = _mapa.scenery_material(g.x, g.y, g.z);
      // Water is looked at only above ground and at even offsets from the hero, 17 x 17 = 289
      // tiles, which saves most of the ground and shore lookups.
      if (sc == "torch" || sc == "braseiro" || sc == "tocha_parede")
        cand["tocha"].push_back(c);
      else if (sc == "workbench")
        cand["forja"].push_back(c);
      else if (!MapaVesk::subterraneo(h.z) && ox % 2 == 0 && oy % 2 == 0 && _mapa.ground_material(g.x, g.y, g.z) == "water" &&
               _mapa.costa(g.x, g.y, g.z))
        cand["mar"].push_back(c);
    }
  }
  for (const TipoEmissor& t : POR_TIPO) {
    auto& lista = cand[t.tipo];
    // Nearest first; ties keep the scan order, so a hero standing still gets the same choice each
    // time.
    std::stable_sort(lista.begin(), lista.end(), [](const Candidato& a, const Candidato& b) { return a.d2 < b.d2; });
    std::vector<eng::Vec3i> escolhidos;
    for (const Candidato& c : lista) {
      if (int(escolhidos.size()) >= t.emissores) break;
      // A spot must keep its distance from each one already taken. For "mar", with 6, a spot at
      // (0, 0) rules out (2, 2), at 4, but allows (4, 2).
      const bool longe = std::all_of(escolhidos.begin(), escolhidos.end(), [&](const eng::Vec3i& e) {
        return std::abs(e.x - c.g.x) + std::abs(e.y - c.g.y) >= t.espacamento;
      });
      if (longe) escolhidos.push_back(c.g);
    }
    size_t i = 0;
    for (Emissor& e : _emissores) {
      if (e.tipo != &t) continue;
      if (i < escolhidos.size()) {
        const eng::Vec3i& g = escolhidos[i];
        e.tocador->set_global_position(_mapa.grid_to_world(g.x, g.y, g.z) + eng::Vec3(0, t.altura, 0));
        // An emitter that is already playing is only moved, so its loop does not restart every
        // second.
        if (!e.tocador->is_playing()) tocar_de_algum_ponto(*e.tocador, 2.0);
      } else {
        // Emitters left without a spot fall silent until a later scan finds one for them.
        e.tocador->stop();
      }
      ++i;
    }
    ativos[t.tipo] = int(escolhidos.size());
  }
}

void AmbienteSonoro::_passo_cama(double delta) {
  if (!_cama_a) {
    for (auto* p : {&_cama_a, &_cama_b}) {
      *p = make_child<eng::AudioStreamPlayer>();
      (*p)->set_bus("Ambiente");
      (*p)->set_volume_db(AMB_SILENCIO_DB);
    }
    // The first change of place swaps the active player, so it starts on _cama_a.
    _cama_ativa = _cama_b;
    _lugar_t = 0.0;
  }
  _lugar_t -= delta;
  if (_lugar_t <= 0.0) {
    _lugar_t = 1.0;
    const std::string l = lugar_de(_heroi_grid());
    auto cama = _sfx->amb_eleven.find(l);
    // A place with no recording keeps the current bed and leaves lugar unchanged.
    if (l != lugar && cama != _sfx->amb_eleven.end()) {
      lugar = l;
      ++trocas_lugar;
      _cama_ativa = _cama_ativa == _cama_a ? _cama_b : _cama_a;
      _cama_ativa->set_stream(cama->second);
      // The player taking over may still be fading out the bed before last, so it is set back to
      // silence under its new stream.
      _cama_ativa->set_volume_db(AMB_SILENCIO_DB);
      tocar_de_algum_ponto(*_cama_ativa, 5.0);
    }
  }
  // Both fades run at the same rate in decibels: from -60 to -11 takes 49 / 20 = 2.45 s.
  const float passo = CAMA_DB_S * float(delta);
  for (eng::AudioStreamPlayer* p : {_cama_a, _cama_b}) {
    if (p == _cama_ativa) {
      p->set_volume_db(std::min(AMB_DB, p->volume_db() + passo));
    } else if (p->is_playing()) {
      const float v = p->volume_db() - passo;
      p->set_volume_db(v);
      if (v <= AMB_SILENCIO_DB) p->stop();
    }
  }
}

int AmbienteSonoro::_bicho_da_vez(double& timer, double delta, double min_s, double max_s, int raio) {
  timer -= delta;
  if (timer > 0.0) return -1;
  // Restarted before the lookup, so a try that finds no creature also waits a full interval.
  timer = eng::global_rng().randf_range(min_s, max_s);
  // Until the creature system fills its values there is no creature to hear.
  if (!_bots.find_nearest_mob || !_bots.bicho) return -1;
  return _bots.find_nearest_mob(_heroi_grid(), raio);
}

void AmbienteSonoro::_vozes(double delta) {
  const int i = _bicho_da_vez(_voz_t, delta, 4.0, 9.0, RAIO_VOZ);
  if (i < 0) return;
  const BichosSom::Bicho b = _bots.bicho(i);
  if (!b.visivel) return;
  // Counts only the voices that the sound catalogue reports as played.
  if (_sfx->bicho(b.type_id, "parado", b.posicao + eng::Vec3(0, ALTURA_VOZ, 0), -3.0f)) ++vozes_bicho;
}

// Called only while the hero is underground, so _rosnado_t stands still on the surface. The random
// pitch, 0.8 to 1.15, varies one and the same growl.
void AmbienteSonoro::_rosnar(double delta) {
  const int i = _bicho_da_vez(_rosnado_t, delta, 3.0, 7.0, RAIO_ROSNADO);
  if (i < 0) return;
  const BichosSom::Bicho b = _bots.bicho(i);
  _sfx->play_3d("rosnado", b.posicao + eng::Vec3(0, ALTURA_VOZ, 0), -6.0f, eng::global_rng().randf_range_f(0.8, 1.15));
  ++rosnados;
}
