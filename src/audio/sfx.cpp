// Building the catalogue, choosing and loading the recorded set, and the sound export.
#include "src/audio/sfx.h"

#include <functional>

#include "engine/audio/audio_effect_compressor.h"
#include "engine/audio/audio_effect_hard_limiter.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/wav_file.h"
#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "src/audio/sintese_som.h"

namespace {

using Amostras = SinteseSom::Amostras;

// Pairs a catalogue id with the base name of its files, which _variacoes expands into numbered or
// single .ogg paths.
struct Arquivo {
  const char* id;
  const char* base;
};

// Recorded files that replace a tone, or give a file-only id its sound.
constexpr Arquivo arquivos[] = {
    {"jump", "pulo"},
    {"note", "nota"},
    {"crate", "caixa"},
    {"spin", "giro"},
    {"swish", "troca"},
    {"spring", "mola"},
    {"stomp", "pisao"},
    {"die", "morte"},
    {"check", "checkpoint"},
    {"win", "vitoria"},
    {"land", "aterrissa"},
    {"bonk", "tropeco"},
    {"candy", "doce"},
    {"coin", "compra"},
    {"inim_abelha", "pisao_abelha"},
    {"inim_formiga", "pisao_formiga"},
    {"inim_slime", "pisao_slime"},
    {"party", "festa"},
    {"turbo", "turbo"},
    {"turbo_fim", "turbo_fim"},
    {"lingua_sogra", "lingua_sogra"},
    {"abertura", "abertura"},
    {"passo", "passo"},
};

constexpr const char* LOOPS[] = {"tocha", "mar", "forja", "rosnado"};
constexpr const char* PASTA_ELEVEN = "res://assets/sons/eleven";

// Length of a material or loop name, added to the seeds in _gerar_sintese. Names of equal length
// get equal seeds, such as "metal" and "carne"; the recipe also receives the name itself.
int letras(std::string_view s) { return int(s.size()); }

// Chooses which catalogue ids are exported. The "passo_" prefix takes in the synthesised steps but
// not the plain "passo" id, and the "raspa_" layers stay out.
bool exportavel(const std::string& id) {
  return id == "whoosh" || id == "sub" || id == "puff" || id == "rosnado" || id.starts_with("crunch_") ||
         id.starts_with("passo_");
}

}  // namespace

Sfx::Sfx() : eng::Node("Sfx") {}

// A tone is kept as a function rather than a stream, so the table costs no synthesis until
// _montar_catalogo calls gerar.
struct Sfx::Tom {
  const char* id;
  std::function<std::shared_ptr<eng::AudioStreamPCM>()> gerar;
};

// Built on the first call and shared afterwards. The order of the rows matters, because
// _montar_catalogo registers them in turn and _por keeps that order.
const std::vector<Sfx::Tom>& Sfx::_tons() {
  static const std::vector<Tom> t = {
      {"jump", [] { return Sfx::_tone(320, 700, 0.13f, 0); }},
      {"note", [] { return Sfx::_tone(1320, 1980, 0.09f, 0); }},
      {"crate", [] { return Sfx::_tone(200, 60, 0.16f, 0.75f); }},
      {"spin", [] { return Sfx::_tone(500, 1000, 0.28f, 0.45f); }},
      {"swish", [] { return Sfx::_tone(700, 400, 0.08f, 0.6f); }},
      {"spring", [] { return Sfx::_tone(220, 1100, 0.3f, 0); }},
      {"stomp", [] { return Sfx::_tone(420, 140, 0.12f, 0.25f); }},
      {"die", [] { return Sfx::_tone(620, 70, 0.7f, 0.1f); }},
      {"check", [] { return Sfx::_tone(880, 1760, 0.35f, 0); }},
      {"win", [] { return Sfx::_tone(523, 1046, 0.8f, 0); }},
      {"ploc", [] { return Sfx::_pop(380, 1150, 0.075f, 0, 0.9f); }},
      {"land", [] { return Sfx::_pop(210, 85, 0.09f, 0.18f, 1.0f); }},
      {"bonk", [] { return Sfx::_pop(520, 150, 0.18f, 0.12f, 1.0f); }},
      {"candy", [] { return Sfx::_pop(620, 1700, 0.12f, 0, 0.85f); }},
      {"chime", [] { return Sfx::_bell({1046.5f}, 0.35f, 0.55f); }},
      {"coin", [] { return Sfx::_bell({1975.5f, 2637.0f}, 0.28f, 0.55f); }},
      {"sparkle", [] { return Sfx::_bell({1046.5f, 1318.5f, 1568.0f, 2093.0f}, 0.5f, 0.4f); }},
      {"bling", [] { return Sfx::_bling(1318.5f); }},
      {"inim_abelha", [] { return Sfx::_zumbido(260, 520, 0.32f); }},
      {"inim_formiga", [] { return Sfx::_pop(900, 2200, 0.06f, 0, 0.8f); }},
      {"inim_slime", [] { return Sfx::_pop(140, 520, 0.22f, 0.05f, 1.0f); }},
  };
  return t;
}

void Sfx::_ready() { _montar_catalogo(); }

// Later steps override earlier ones through _por: tones go in first, then recorded files replace
// those that share an id, then the synthesised layers and the optional recorded set are added. A
// tone whose files are absent or do not load therefore keeps its generated sound.
void Sfx::_montar_catalogo() {
  for (const Tom& t : _tons()) _por(t.id, Entrada{{t.gerar()}, false});
  for (const Arquivo& a : arquivos) {
    auto v = _variacoes(a.base);
    if (!v.empty()) _por(a.id, Entrada{std::move(v), true});
  }
  // These players get no bus here, as play() picks "Voz" or "Sfx" for each sound. The positional
  // ones below stay on "Sfx".
  for (int i = 0; i < N_PLAYERS; ++i) _players.push_back(make_child<eng::AudioStreamPlayer>());
  _gerar_sintese();
  if (escolher_sons(eng::Args::user())) carregar_eleven();
  for (int i = 0; i < N_PLAYERS_3D; ++i) {
    auto* p = make_child<eng::AudioStreamPlayer3D>();
    p->set_bus("Sfx");
    p->set_unit_size(TAMANHO_UNIDADE_3D);
    p->set_max_distance(30.0f);
    _players_3d.push_back(p);
  }
}

// Replacing an id keeps its first place in _ordem, so the list holds each id once and matches the
// keys of _streams. exportar relies on this when it looks ids up with at().
void Sfx::_por(const std::string& id, Entrada e) {
  auto [it, novo] = _streams.insert_or_assign(id, std::move(e));
  if (novo) _ordem.push_back(id);
}

// Reads base_1.ogg, base_2.ogg and so on up to the first missing number, so with _1, _2 and _4
// present the fourth is not reached. A file that exists but does not load is skipped without
// ending the count. Only when no numbered file gave a stream is the plain base.ogg tried.
std::vector<std::shared_ptr<eng::AudioStream>> Sfx::_variacoes(const std::string& base) {
  std::vector<std::shared_ptr<eng::AudioStream>> v;
  for (int k = 1;; ++k) {
    const std::string caminho = eng::format("res://assets/sons/%s_%d.ogg", base.c_str(), k);
    if (!eng::files::exists(caminho)) break;
    if (auto f = eng::AudioStreamOggVorbis::load_from_file(caminho)) v.push_back(std::move(f));
  }
  if (v.empty()) {
    const std::string caminho = eng::format("res://assets/sons/%s.ogg", base.c_str());
    if (eng::files::exists(caminho))
      if (auto f = eng::AudioStreamOggVorbis::load_from_file(caminho)) v.push_back(std::move(f));
  }
  return v;
}

void Sfx::_gerar_sintese() {
  // One list of variations per id, each normalised to its loudness target.
  auto camada = [this](const std::string& id, int n, const std::function<int(int)>& semente,
                       const std::function<Amostras(int)>& receita, float alvo) {
    // Marked as a list even for a single variation, so _escolher_stream always goes through
    // _sortear for these ids.
    Entrada e{{}, true};
    for (int k = 0; k < n; ++k) e.fluxos.push_back(SinteseSom::para_wav(receita(semente(k)), alvo));
    _por(id, std::move(e));
  };
  camada("whoosh", 10, [](int k) { return 100 + k; }, SinteseSom::whoosh, ALVO_SFX - 4);
  for (const char* m : MATERIAIS_GOLPE) {
    const std::string mat = m;
    // Seeds are fixed, so each run builds the same variations: "metal" with k = 1 uses 200 + 7 + 5
    // = 212. The lambdas hold mat by reference, which works because camada calls them before it
    // returns.
    camada("crunch_" + mat, N_VARIACOES, [&](int k) { return 200 + 7 * k + letras(mat); },
           [&](int s) { return SinteseSom::crunch(mat, s); }, mat == "osso" ? ALVO_SFX - 1 : ALVO_SFX);
  }
  camada("sub", 6, [](int k) { return 300 + k; }, SinteseSom::sub, ALVO_SFX - 2);
  camada("puff", N_VARIACOES, [](int k) { return 400 + k; }, SinteseSom::puff, ALVO_SFX - 6);
  for (const char* m : MATERIAIS_PASSO) {
    const std::string mat = m;
    camada("passo_" + mat, N_VARIACOES, [&](int k) { return 500 + 3 * k + letras(mat); },
           [&](int s) { return SinteseSom::passo(mat, s); }, ALVO_SFX - 9);
    camada("raspa_" + mat, N_VARIACOES, [&](int k) { return 700 + 5 * k + letras(mat); },
           [&](int s) { return SinteseSom::raspado(mat, s); }, ALVO_SFX - 15);
  }
  // Ambient loops go into their own map at the ambient target of -18 dB, outside the catalogue, so
  // play() and play_3d() do not find them there.
  for (const char* t : LOOPS)
    loops[t] = SinteseSom::para_wav(SinteseSom::loop_ambiente(t, 600 + letras(t)), ALVO_AMBIENTE, true);
  // The growl is also registered as a catalogue effect, at -15 dB with its own seed, so that it
  // can be played by id at a creature's position.
  camada("rosnado", 1, [](int) { return 650; }, [](int s) { return SinteseSom::loop_ambiente("rosnado", s); },
         ALVO_SFX - 3);
}

// The layout is reset first, so calling this again does not pile up buses or effects. The buses
// must exist before the compressor is added, since it is attached by looking up the index of
// "Musica".
void Sfx::configurar_barramentos() {
  eng::AudioServer& a = eng::AudioServer::get();
  a.reset_layout();
  auto limitador = std::make_shared<eng::AudioEffectHardLimiter>();
  limitador->ceiling_db = -1.0f;
  a.add_bus_effect(0, limitador);
  for (const char* bus : {"Musica", "Sfx", "Voz", "Ambiente"}) a.add_bus(bus);
  auto ducking = std::make_shared<eng::AudioEffectCompressor>();
  ducking->threshold_db = -24.0f;
  ducking->ratio = 4.0f;
  ducking->release_ms = 400.0f;
  ducking->sidechain = "Voz";
  a.add_bus_effect(a.bus_index("Musica"), ducking);
}

// The first source that decides wins: the synthesis flag, the recorded flag, the bot flag, the
// environment variable, then the project setting. With both --bot and --sons_eleven the recorded
// set is chosen. An environment value other than the two known words falls through to the setting.
bool Sfx::escolher_sons(const std::vector<std::string>& args) {
  if (eng::Args::has_flag(args, "--sons_sintese")) return false;
  if (eng::Args::has_flag(args, "--sons_eleven")) return true;
  if (eng::Args::has_flag(args, "--bot")) return false;
  if (auto v = eng::env("VESK_SONS")) {
    const std::string s = eng::to_lower(eng::trim(*v));
    if (s == "sintese") return false;
    if (s == "eleven") return true;
  }
  return eng::Settings::get("vesk/sons_eleven", false).to_bool(false);
}

// Sorts the folder by file name prefix: "amb_" files become looped ambient beds, "bicho_" files
// become creature voices, and the rest is ignored. Returns the number of creature ids plus beds,
// not the number of files.
int Sfx::carregar_eleven() {
  std::map<std::string, std::vector<std::shared_ptr<eng::AudioStream>>> vozes;
  std::vector<std::string> ordem_vozes;
  for (const std::string& nome : eng::files::list(PASTA_ELEVEN, true, false)) {
    if (!nome.ends_with(".ogg")) continue;
    const std::string base = nome.substr(0, nome.size() - 4);
    const bool cama = base.starts_with("amb_");
    const size_t corte = base.rfind('_');
    if (!cama && !base.starts_with("bicho_")) continue;
    auto f = eng::AudioStreamOggVorbis::load_from_file(std::string(PASTA_ELEVEN) + "/" + nome);
    if (!f) continue;
    if (cama) {
      f->loop = true;
      // The key drops the four characters of "amb_", so amb_mar.ogg is stored as "mar".
      amb_eleven[base.substr(4)] = std::move(f);
      continue;
    }
    // Cuts the last underscore and what follows, so bicho_3_parado_1 and bicho_3_parado_2 both
    // become variations of "bicho_3_parado", the form of id that bicho() builds.
    const std::string id = base.substr(0, corte);
    auto& lista = vozes[id];
    // An empty list means the id is new, so it enters the order once however many variations
    // follow.
    if (lista.empty()) ordem_vozes.push_back(id);
    lista.push_back(std::move(f));
  }
  for (const std::string& id : ordem_vozes) _por(id, Entrada{std::move(vozes[id]), true});
  bichos_eleven = int(ordem_vozes.size());
  const int total = bichos_eleven + int(amb_eleven.size());
  // A folder with nothing usable keeps the synthesised set, so creatures still growl.
  if (total > 0) eleven = true;
  return total;
}

// Writes the first variation of each exportable effect and then every ambient loop. The failure
// count is reset here, so it describes this export alone.
int Sfx::exportar(const std::string& pasta) {
  eng::files::make_dirs(pasta);
  int gravados = 0;
  exportar_falhas = 0;
  auto gravar = [&](const std::string& nome, const eng::AudioStreamPCM& f) {
    if (eng::wav::save(f, pasta + "/" + nome)) {
      ++gravados;
    } else {
      ++exportar_falhas;
      eng::print_error("[Sfx] Falha ao gravar " + pasta + "/" + nome);
    }
  };
  for (const std::string& id : _ordem) {
    if (!exportavel(id)) continue;
    const Entrada& e = _streams.at(id);
    if (e.fluxos.empty()) continue;
    // Only PCM streams can be saved as WAV, so an id whose first stream is a recorded Ogg file is
    // passed over without counting as a failure.
    if (auto pcm = std::dynamic_pointer_cast<eng::AudioStreamPCM>(e.fluxos.front()))
      gravar(eng::format("efeito_%s.wav", id.c_str()), *pcm);
  }
  for (const auto& [tipo, f] : loops) gravar(eng::format("ambiente_%s.wav", tipo.c_str()), *f);
  return gravados;
}

// One failed file is enough for exit status 1, although the others stay written. With 38 saved and
// 2 failed, the message reads 38 of 40.
int Sfx::exportar_sons(const std::string& pasta) {
  const std::string destino = eng::files::absolute(pasta);
  if (destino.empty()) {
    eng::print_error("SONS_EXPORTADOS falhou: pasta invalida " + pasta);
    return 1;
  }
  const int n = exportar(destino);
  if (exportar_falhas > 0) {
    eng::print_error(eng::format("SONS_EXPORTADOS falhou: %d de %d gravados em %s", n, n + exportar_falhas,
                                 destino.c_str()));
    return 1;
  }
  eng::print_line(eng::format("SONS_EXPORTADOS=%d em %s", n, destino.c_str()));
  return 0;
}
