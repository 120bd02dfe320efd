/*
 * Drives a self-test as a chain of numbered phases inside the game. On each step passo looks up
 * the current phase in a table and calls its method, for as long as that phase stays current.
 * _seguir changes the phase and restarts its clock, while _concluir takes the successor from
 * _proxima_depois. A run ends through _encerrar with exit code 0, or through a failed _ok or a
 * timeout with code 1. The remaining helpers save proof images and format values as text.
 */
#include "src/selftest/bot_teste.h"

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/system.h"
#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"

// The root takes ownership of the bot, so the returned pointer is only borrowed. The bots object
// may be null, in which case both counts print as 0.
Verificador* criar_verificador(VeskMain& raiz) {
  auto* bot = raiz.add_child(std::make_unique<BotTeste>(raiz));
  BotsVida* bots = raiz.bots;
  eng::print_line(eng::format("VESK_BOT_INIT templo=%s bots=%d mobs=%d", BotTeste::texto_tile(raiz.player_grid).c_str(),
                              bots ? int(bots->bot_players.size()) : 0, bots ? int(bots->world_mobs.size()) : 0));
  return bot;
}

// The display check is stored as a callable and asked at each use. Options are read here so that
// the starting phase is settled before the first passo.
BotTeste::BotTeste(VeskMain& raiz) : tem_tela([] { return eng::system::has_display(); }), m(raiz) {
  set_name("BotTeste");
  _ler_opcoes();
}

void BotTeste::_ler_opcoes() {
  const auto& args = eng::Args::user();
  // With several values the last one wins. Text that is not a number selects phase 0, and
  // single-phase mode is switched on all the same.
  for (const std::string& a : eng::Args::values(args, "--bot_fase=")) {
    _fase = int(eng::parse_int(a).value_or(0));
    _fase_unica = true;
  }
  if (auto s = eng::Args::value(args, "--ritmo_s=")) _ritmo_s = eng::parse_float(*s).value_or(0.0);
}

void BotTeste::passo(double delta) {
  // After a failed check no further phase runs, even if steps keep arriving before the game has
  // closed.
  if (_falhou) return;
  _delta = delta;
  _timer += delta;
  // _seguir resets this clock, so the limit applies to each phase and not to the whole run.
  if (_timer > LIMITE_FASE_S) {
    eng::print_error(eng::format("BOT_TIMEOUT na fase %d", _fase));
    m._sair(1);
    return;
  }
  // Phase numbers without a case, and the idle end phase, wait for the clock.
  const auto& casos = _casos();
  // A phase method is entered again on each step until _fase changes, so it has to cope with
  // repeated calls. Using find lets a number without an entry pass without an error.
  if (auto it = casos.find(_fase); it != casos.end()) (this->*it->second)();
}

const std::unordered_map<int, BotTeste::Caso>& BotTeste::_casos() {
  // Built once, on the first call. The order of entries has no effect on the order of the run;
  // only the number ties a phase to its method. A phase left out of this table would sit idle
  // until the time limit.
  static const std::unordered_map<int, Caso> casos = {
      // World, editor and classes.
      {0, &BotTeste::_fase_0},

      // Targeting, chase and blows.
      {30, &BotTeste::_fase_30},
      {31, &BotTeste::_fase_31},
      {32, &BotTeste::_fase_32},
      {33, &BotTeste::_fase_33},

      // Creature AI, corpses and items.
      {40, &BotTeste::_fase_40},
      {41, &BotTeste::_fase_41},
      {42, &BotTeste::_fase_42},
      {43, &BotTeste::_fase_43},
      {44, &BotTeste::_fase_44},
      {45, &BotTeste::_fase_45},
      {46, &BotTeste::_fase_46},
      {47, &BotTeste::_fase_47},
      {50, &BotTeste::_fase_50},
      {51, &BotTeste::_fase_51},

      // Editor, classes, corpses, items, ambient life, audio, brush, minimap and director.
      {1, &BotTeste::_fase_1},
      {2, &BotTeste::_fase_2},
      {60, &BotTeste::_fase_60},
      {61, &BotTeste::_fase_61},
      {70, &BotTeste::_fase_70},
      {71, &BotTeste::_fase_71},
      {72, &BotTeste::_fase_72},
      {80, &BotTeste::_fase_80},
      {81, &BotTeste::_fase_81},
      {82, &BotTeste::_fase_82},
      {83, &BotTeste::_fase_83},

      // NPCs, doors, walking, area attacks, spells, camera, music, touch and auto-hunt.
      {90, &BotTeste::_fase_90},
      {95, &BotTeste::_fase_95},
      {96, &BotTeste::_fase_96},
      {97, &BotTeste::_fase_97},
      {98, &BotTeste::_fase_98},
      {100, &BotTeste::_fase_100},
      {101, &BotTeste::_fase_101},
      {102, &BotTeste::_fase_102},
      {103, &BotTeste::_fase_103},
      {104, &BotTeste::_fase_104},
      {105, &BotTeste::_fase_105},
      {106, &BotTeste::_fase_106},
      {107, &BotTeste::_fase_107},
      {108, &BotTeste::_fase_108},
      {109, &BotTeste::_fase_109},
      {110, &BotTeste::_fase_110},
      {120, &BotTeste::_fase_120},
      {121, &BotTeste::_fase_121},
      {122, &BotTeste::_fase_122},
      {123, &BotTeste::_fase_123},
      {125, &BotTeste::_fase_125},

      // Scenery read-back, figure merge, counter queue, quests and bank.
      {130, &BotTeste::_fase_130},
      {140, &BotTeste::_fase_140},
      {150, &BotTeste::_fase_150},
      {160, &BotTeste::_fase_160},
      {170, &BotTeste::_fase_170},
      {180, &BotTeste::_fase_180},
      {190, &BotTeste::_fase_190},
      {200, &BotTeste::_fase_200},
      {210, &BotTeste::_fase_m11_23},

      // Classic HUD and its sizes.
      {220, &BotTeste::_fase_m11_5},

      // Fields, readables and containers.
      {230, &BotTeste::_fase_m11_4},

      // Static models, trade quests, rigs and map data.
      {240, &BotTeste::_fase_m11_1},
      {250, &BotTeste::_fase_m11_6},
      {260, &BotTeste::_fase_m11_7},
      {310, &BotTeste::_fase_m13_mapa},

      // Audio, save robustness, cave and movement.
      {270, &BotTeste::_fase_m12},
      {280, &BotTeste::_fase_m13_save},
      {290, &BotTeste::_fase_m13_caverna},
      {300, &BotTeste::_fase_m13_movimento},

      // The final checks.
      {3, &BotTeste::_fase_3},
  };
  return casos;
}

// Only the first failure is reported, so later ones that follow from it do not hide the cause.
// Nothing is thrown: the calling phase carries on after a failed check and must not rely on the
// condition holding.
void BotTeste::_ok(bool cond, const std::string& msg) {
  if (cond || _falhou) return;
  _falhou = true;
  eng::print_error(eng::format("BOT_FALHA fase %d: %s", _fase, msg.c_str()));
  m._teste_m13 = false;
  m._sair(1);
}

// The new phase starts on the next passo; the method that called this still runs to its end.
// Zeroing the timer gives the next phase its full time.
void BotTeste::_seguir(int proxima) {
  _timer = 0.0;
  _fase = proxima;
}

void BotTeste::_encerrar() {
  // Entering the end phase before asking to exit keeps the checks from running again if more steps
  // arrive.
  _fase = FASE_FIM;
  m._sair(0);
}

// A full headless run from 210 goes 220, 230, 240, 250, 270, 280, 290, 300, 310, 3 and then ends.
// With a display it ends after 220. Phases not listed end the run as well.
int BotTeste::_proxima_depois(int fase) const {
  const bool tela = tem_tela();
  // When a phase was chosen by option, its successor is replaced by the end phase.
  const auto sozinha_ou = [this](int proxima) { return _fase_unica ? FASE_FIM : proxima; };
  switch (fase) {
    case 210: return sozinha_ou(220);
    // With a display the chain stops after the HUD: the later phases need a headless run.
    case 220: return !tela && !_fase_unica ? 230 : FASE_FIM;
    // With a display these two end after their photo tours.
    case 230: return tela ? FASE_FIM : sozinha_ou(240);
    case 240: return sozinha_ou(250);
    case 250: return tela ? FASE_FIM : sozinha_ou(270);
    case 270: return sozinha_ou(280);
    case 280: return sozinha_ou(290);
    case 290: return sozinha_ou(300);
    case 300: return sozinha_ou(310);
    case 310: return sozinha_ou(3);
    default: return FASE_FIM;  // 3, 125 and 260 end the run after themselves
  }
}

void BotTeste::_concluir(int fase) {
  const int proxima = _proxima_depois(fase);
  if (proxima == FASE_FIM) {
    _encerrar();
  } else {
    _seguir(proxima);
  }
}

std::string BotTeste::_sufixo_perfil() const { return m._perfil_celular ? "_celular" : ""; }

// Returns false without a display, without a capture function, or when the folder cannot be made.
// None of these fails the test here; the caller decides what a missing image means.
bool BotTeste::_salvar_prova(const std::string& pasta, const std::string& nome) {
  if (!tem_tela() || !capturar) return false;
  const std::string dir = eng::files::absolute("res://build/provas/" + pasta);
  if (dir.empty() || !eng::files::make_dirs(dir)) return false;
  return capturar(dir + "/" + nome);
}

void BotTeste::_salvar_prova_m10_15(const std::string& nome) {
  // The line is printed only after a successful save, so it can be read as proof that the image
  // was written.
  if (_salvar_prova("M10_15", nome)) eng::print_line("PROVA_M10_15=" + nome);
}

std::string BotTeste::texto_tile(eng::Vec3i t) { return eng::format("(%d, %d, %d)", t.x, t.y, t.z); }

std::string BotTeste::texto_plano(eng::Vec2i p) { return eng::format("(%d, %d)", p.x, p.y); }

std::string BotTeste::texto_rect(const eng::Rect2& r) {
  // %g drops trailing zeros, so 10.0 prints as 10.
  return eng::format("[P: (%g, %g), S: (%g, %g)]", r.position.x, r.position.y, r.size.x, r.size.y);
}

std::string BotTeste::texto_contagens(const std::map<std::string, int>& c) {
  std::string r;
  // The map iterates in key order, so equal contents give equal text however they were inserted.
  // An empty r marks the first entry, which opens the brace: a = 1 and b = 2 give { "a": 1, "b": 2
  // }.
  for (const auto& [nome, n] : c) r += (r.empty() ? "{ \"" : ", \"") + nome + "\": " + std::to_string(n);
  return r.empty() ? "{  }" : r + " }";
}

std::string BotTeste::texto_lista(const std::vector<std::string>& itens) {
  std::string r;
  // Items keep their given order, so two lists with the same items in another order give different
  // text.
  for (const std::string& i : itens) r += (r.empty() ? "[\"" : ", \"") + i + "\"";
  return r.empty() ? "[]" : r + "]";
}
