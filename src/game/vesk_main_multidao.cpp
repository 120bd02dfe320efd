// The rigged-crowd benchmark asked for with "--rig_multidao=N", run at the end of start-up.
#include "engine/core/args.h"
#include "engine/platform/main_loop.h"
#include "engine/render/renderer.h"
#include "src/figures/medidor_rig.h"
#include "src/figures/rig_personagem.h"
#include "src/game/vesk_main.h"
#include "src/world/mapa_vesk.h"

MedidorRig::Tempos VeskMain::tempos_quadro() const {
  // Fields whose source is absent keep the defaults of Tempos.
  MedidorRig::Tempos t;
  if (const eng::MainLoop* laco = eng::MainLoop::current()) t.processo_ms = laco->timer().process_ms();
  if (_renderer) {
    t.render_cpu_ms = _renderer->last_frame_ms();
    t.render_gpu_ms = _renderer->last_gpu_ms();
  }
  return t;
}

void VeskMain::_multidao_se_pedido() {
  RigPersonagem::VizinhosMultidao v;
  v.andavel = [this](int x, int y, int z) { return mapa->is_walkable(x, y, z); };
  // The hero's tile is copied as it is now, while the lambdas read map and renderer when they are
  // called.
  v.heroi = player_grid;
  v.mundo = [](int x, int y, int z) { return MapaVesk::grid_to_world(x, y, z); };
  v.atores = _actors_root;
  v.raiz = this;
  // Renderer timing is switched on through this hook rather than here, so a start without the
  // benchmark request need not pay for measuring.
  v.ligar_medicao = [this] {
    if (_renderer) _renderer->set_time_measurement(true);
  };
  v.medir = [this] { return tempos_quadro(); };
  RigPersonagem::multidao_se_pedido(eng::Args::user(), v);
}
