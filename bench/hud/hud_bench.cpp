// Cost of the play screen's windows on the CPU: a minimap redraw with the colour cache warm and
// cold, a layout pass with every window open, and a console rebuilt and wrapped at its 220-line cap.
#include <benchmark/benchmark.h>

#include "bench/hud/acesso_teste.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/ui_root.h"
#include "src/combat/bots_vida.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"

namespace {

// Each benchmark builds its own scene tree, fills the widgets with fixed data and repeats one
// redraw or layout. mundo answers the minimap's questions from coordinates alone, so runs see the
// same world, and Tela reveals the area around C before any timing. The warm and cold minimap
// cases differ only in whether the colour cache is emptied before each redraw.
constexpr eng::Vec3i C{32097, 32219, 7};

// A world of grass, stone, water and walls in a fixed pattern, with thirty creatures.
Minimapa::Mundo mundo() {
  Minimapa::Mundo m;
  // Along a row one tile in 23 is a wall. C itself leaves remainder 3 and stays free.
  m.scenery_material = [](int x, int y, int) { return (x * 7 + y * 3) % 23 == 0 ? std::string("wall_stone") : std::string(); };
  m.ground_material = [](int x, int y, int) {
    static const std::string nomes[] = {"grass", "stone", "water", "dirt"};
    // Patches are 5 tiles wide and 7 tall. At C, 32097 / 5 + 32219 / 7 is 6419 + 4602 = 11021,
    // remainder 1, which picks stone.
    return nomes[size_t((x / 5 + y / 7) % 4)];
  };
  m.is_walkable = [](int x, int y, int) { return (x + y) % 11 != 0; };
  m.stair_delta = [](int x, int y, int) { return (x % 40 == 0 && y % 40 == 0) ? 1 : 0; };
  m.criaturas = [] {
    std::vector<std::pair<eng::Vec3i, bool>> r;
    // The creatures span x from C.x - 20 to C.x + 9 and y within 4 tiles of C; the flag is true
    // for six of the thirty.
    for (int i = 0; i < 30; ++i) r.push_back({{C.x - 20 + i, C.y + (i % 9) - 4, 7}, i % 5 == 0});
    return r;
  };
  return m;
}

struct Tela {
  eng::SceneTree tree;
  // Member initialisers run in declaration order, so tree must stay above ui and camada, and
  // camada above mini.
  eng::UiRoot* ui = tree.root()->make_child<eng::UiRoot>();
  eng::CanvasLayer* camada = tree.root()->make_child<eng::CanvasLayer>(1);
  EstadoJogador estado;
  BotsVida bots;
  Minimapa* mini = camada->make_child<Minimapa>();

  Tela() {
    mini->setup(mundo(), [] { return C; });
    // Offsets run from -32 to 28 in steps of 6, eleven each way, which makes 121 reveals.
    for (int dy = -32; dy < 32; dy += 6)
      for (int dx = -32; dx < 32; dx += 6) AcessoTeste::revelar(*mini, {C.x + dx, C.y + dy, 7});
  }
};

void BM_MinimapaRedesenhoQuente(benchmark::State& st) {
  Tela t;
  // This untimed redraw fills the colour cache, so the first timed one is already warm.
  AcessoTeste::redesenhar(*t.mini);
  for (auto _ : st) AcessoTeste::redesenhar(*t.mini);
}
BENCHMARK(BM_MinimapaRedesenhoQuente)->Unit(benchmark::kMillisecond);

void BM_MinimapaRedesenhoFrio(benchmark::State& st) {
  Tela t;
  for (auto _ : st) {
    // Emptying the cache is inside the timed loop, so its cost is part of the result.
    t.mini->esquecer_cores();
    AcessoTeste::redesenhar(*t.mini);
  }
}
BENCHMARK(BM_MinimapaRedesenhoFrio)->Unit(benchmark::kMillisecond);

void BM_LayoutTodasJanelas(benchmark::State& st) {
  Tela t;
  // The path is joined by literal concatenation, so VESK_SOURCE_DIR must expand to a string
  // literal.
  MotorQuests motor(t.estado, VESK_SOURCE_DIR "/data/quests.json");
  auto* hud = t.camada->make_child<HudJogador>();
  hud->setup(t.estado);
  hud->alternar_skills();
  hud->alternar_diario({"Praga de ratos: 1/2", "Peixes: 0/3"});
  auto* console = t.camada->make_child<ConsoleAbas>();
  console->setup(false);
  for (int i = 0; i < 220; ++i) console->escrever(eng::format("Linha %d do console", i), ConsoleAbas::COR_AVISO);
  for (int i = 0; i < 15; ++i) {
    Criatura c;
    c.name = "Rat";
    // Fifteen creatures fill a block 5 wide and 3 deep from C: i = 7 lands at C.x + 2, C.y + 1.
    c.grid = {C.x + i % 5, C.y + i / 5, 7};
    t.bots.world_mobs.push_back(c);
  }
  auto* battle = t.camada->make_child<BattleList>();
  battle->setup(&t.bots, [] { return C; }, [] { return 0; }, false);
  eng::Dict lojas;
  eng::Array vende;
  for (int i = 0; i < 12; ++i) vende.push_back(eng::Variant(eng::Dict{{"item_id", 2400 + i}, {"price", 10 * i}}));
  // The shop's key is the same number, as text, that abrir receives below; change both together.
  lojas.set("200", eng::Dict{{"sells", vende}});
  auto* npc = t.camada->make_child<JanelaNpc>();
  npc->setup(t.estado, motor, lojas);
  npc->abrir(200, "Ozu", nullptr);
  npc->dizer("trade");
  // The first layout of the new windows stays outside the timing.
  t.ui->layout();
  for (auto _ : st) {
    // Reports a size change before each pass, so the loop measures a full layout and not a call on
    // a settled tree.
    t.ui->note_resize();
    t.ui->layout();
  }
}
BENCHMARK(BM_LayoutTodasJanelas)->Unit(benchmark::kMillisecond);

void BM_ConsoleReconstrucao220(benchmark::State& st) {
  eng::SceneTree tree;
  auto* ui = tree.root()->make_child<eng::UiRoot>();
  auto* camada = tree.root()->make_child<eng::CanvasLayer>(1);
  auto* console = camada->make_child<ConsoleAbas>();
  console->setup(false);
  for (int i = 0; i < 220; ++i)
    console->escrever(eng::format("Voce perdeu %d de vida por um ataque de Rat.", i), ConsoleAbas::COR_DANO_RECEBIDO);
  // The rebuild and the wrap of its lines at the next layout.
  for (auto _ : st) {
    console->mostrar_aba(0);
    ui->layout();
    benchmark::DoNotOptimize(console->linhas_visiveis());
  }
}
BENCHMARK(BM_ConsoleReconstrucao220)->Unit(benchmark::kMillisecond);

}  // namespace
