/*
 * Measures what a frame costs and prints it to the log. _passo_desempenho runs once per frame and
 * adds that frame's times to running sums, which the reports divide by the number of frames
 * summed. On a phone a report comes out periodically and starts a new round of sums; a requested
 * measurement ends with one full report and then leaves the game. The sums are not cleared by the
 * reports themselves: a frame count of zero makes the next summed frame clear them.
 */
#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/system.h"
#include "engine/render/multimesh.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/renderer.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"

// A phone sums every frame. Elsewhere a frame counts only during a measurement and once `perf_t`
// has reached PERF_INICIO_S, which keeps the start-up frames out of the averages.
bool VeskMain::somar_quadro(bool movel, bool medir, double perf_t) {
  return movel || (medir && perf_t >= PERF_INICIO_S);
}

void VeskMain::_passo_desempenho(double delta) {
  const bool movel = eng::system::is_mobile();
  // The renderer times its frames on the GPU only when asked; the sums start 3 s later.
  if (_renderer && (movel || _medir_desempenho)) _renderer->set_time_measurement(true);
  if (somar_quadro(movel, _medir_desempenho, _perf_t)) _somar_quadro();
  // These two counters hold one frame's figures. They are cleared even when the frame was not
  // summed, so that start-up frames do not leak into the first sum.
  BonecoVesk::prof_us = 0;
  BonecoVesk::prof_n = 0;
  if (movel) {
    _perf_cel_t += delta;
    if (_perf_cel_t >= PERF_CEL_S) {
      _perf_cel_t = 0.0;
      _relatorio_celular();
    }
  }
  if (!_medir_desempenho) return;
  // The time grows after the summing test above, so that test sees the time as it was before this
  // frame.
  _perf_t += delta;
  if (_perf_t >= PERF_FIM_S) _fim_medicao();
}

void VeskMain::_zerar_somas() {
  _perf_ms = {0, 0, 0};
  _prof = {0, 0, 0};
  _prof_bon = 0;
  // `perf_us` is a running total that is not reset here; its present value is kept as the base to
  // subtract. With a base of 5000 and a later reading of 8000 the sum is 3000 microseconds.
  _perf_base_us[0] = perf_us[0];
  _perf_base_us[1] = perf_us[1];
  if (bots) bots->prof_us = {0, 0, 0};
}

void VeskMain::_somar_quadro() {
  if (_perf_n == 0) _zerar_somas();
  const eng::MainLoop* laco = eng::MainLoop::current();
  // A missing loop or renderer adds 0.0, so the report still comes out.
  _perf_ms[0] += laco ? laco->timer().process_ms() : 0.0;
  _perf_ms[1] += _renderer ? _renderer->last_frame_ms() : 0.0;
  _perf_ms[2] += _renderer ? _renderer->last_gpu_ms() : 0.0;
  ++_perf_n;
  // Assigned, not added, because the difference from the base already covers the whole round. The
  // BonecoVesk figures below are per frame and so are added.
  _prof[0] = double(perf_us[0] - _perf_base_us[0]);
  _prof[1] = double(perf_us[1] - _perf_base_us[1]);
  _prof[2] += double(BonecoVesk::prof_us);
  _prof_bon += BonecoVesk::prof_n;
}

namespace {

// Turns sums into averages per frame: 30000 microseconds over 10 frames give 3.0 ms. `n` must not
// be zero, so the callers pass at least 1.
struct Medias {
  double n;
  double ms(double soma_us) const { return soma_us / 1000.0 / n; }
};

// What the renderer holds in video memory by its own count, in MB of 1,048,576 bytes.
double mb_video(const eng::Renderer* r) { return r ? double(r->video_memory_bytes()) / 1048576.0 : 0.0; }

}  // namespace

void VeskMain::_relatorio_celular() {
  const Medias m{double(std::max(_perf_n, 1))};
  // `bots` keeps its own sums, cleared together with the others; without it the three columns read
  // 0.
  const std::array<double, 3> b = bots ? bots->prof_us : std::array<double, 3>{0, 0, 0};
  eng::print_line(eng::format(
      "PERF_PROF main_ms=%.2f bots_ms=%.2f bonecos_ms=%.2f bonecos_q=%d jogadores_ms=%.2f monstros_ms=%.2f "
      "rotulos_ms=%.2f mobs=%d mobs_ia=%d",
      m.ms(_prof[0]), m.ms(_prof[1]), m.ms(_prof[2]), int(double(_prof_bon) / m.n), m.ms(b[0]), m.ms(b[1]),
      m.ms(b[2]), bots ? int(bots->world_mobs.size()) : 0, bots ? bots->mobs_rodados : 0));
  const eng::MainLoop* laco = eng::MainLoop::current();
  const eng::RenderStats st = _renderer ? _renderer->stats() : eng::RenderStats();
  eng::print_line(eng::format(
      "PERF_CEL fps=%d triangulos=%lld draw_calls=%lld mem_video_mb=%.0f proc_ms=%.1f render_cpu_ms=%.1f "
      "gpu_ms=%.1f pos=%s z=%d",
      laco ? laco->timer().fps() : 0, (long long)st.primitives, (long long)st.draw_calls, mb_video(_renderer),
      _perf_ms[0] / m.n,
      _perf_ms[1] / m.n, _perf_ms[2] / m.n,
      eng::format("(%d, %d, %d)", player_grid.x, player_grid.y, player_grid.z).c_str(), player_grid.z));
  // Makes the next summed frame clear the sums and take a new base.
  _perf_n = 0;
}

void VeskMain::_fim_medicao() {
  // Cleared first, so that a frame that still runs during the exit does not report a second time.
  _medir_desempenho = false;
  const Medias m{double(std::max(_perf_n, 1))};
  const std::array<double, 3> b = bots ? bots->prof_us : std::array<double, 3>{0, 0, 0};
  const int mobs = bots ? int(bots->world_mobs.size()) : 0;
  const int mobs_ia = bots ? bots->mobs_rodados : 0;
  eng::print_line(eng::format("PERF_BOTS jogadores=%.2f monstros=%.2f rotulos=%.2f mobs=%d mobs_ia=%d", m.ms(b[0]),
                              m.ms(b[1]), m.ms(b[2]), mobs, mobs_ia));
  eng::print_line(eng::format(
      "PERF_MS proc_max=%.2f render_cpu=%.2f gpu=%.2f quadros=%d main=%.2f bots=%.2f bonecos=%.2f bonecos_q=%d",
      _perf_ms[0] / m.n, _perf_ms[1] / m.n, _perf_ms[2] / m.n, _perf_n, m.ms(_prof[0]), m.ms(_prof[1]),
      m.ms(_prof[2]), int(double(_prof_bon) / m.n)));
  const eng::MainLoop* laco = eng::MainLoop::current();
  const eng::RenderStats st = _renderer ? _renderer->stats() : eng::RenderStats();
  eng::print_line(eng::format(
      "PERF fps=%d triangulos=%lld enviados=%lld sombra=%lld draw_calls=%lld objetos=%lld renderer=%s mem_video_mb=%.0f",
      laco ? laco->timer().fps() : 0, (long long)st.primitives, (long long)st.submitted_primitives,
      (long long)st.shadow_primitives, (long long)st.draw_calls, (long long)st.objects,
      _renderer ? std::string(_renderer->name()).c_str() : "nenhum", mb_video(_renderer)));
  for (const auto& [nome, tri] : _relatorio_triangulos())
    eng::print_line(eng::format("PERF_MALHA %s %lld", nome.c_str(), (long long)tri));
  _sair(0);
}

// Adds up the triangles drawn per kind of mesh and returns the ten largest totals, biggest first.
// Without a map node or scenery the list is empty.
std::vector<std::pair<std::string, int64_t>> VeskMain::_relatorio_triangulos() const {
  std::map<std::string, int64_t> totais;
  if (!_no_mapa || !_cenario) return {};
  const DesenhoVesk& desenho = _cenario->desenho();
  _no_mapa->for_each([&](eng::Node* n) {
    auto* mmi = dynamic_cast<eng::MultiMeshInstance3D*>(n);
    // Hidden nodes and those without a mesh are left out.
    if (!mmi || !mmi->is_visible_in_tree() || !mmi->multimesh() || !mmi->multimesh()->mesh()) return;
    const eng::MultiMesh& mm = *mmi->multimesh();
    const int64_t tri = int64_t(mm.mesh()->triangle_count());
    const std::string chave = desenho.chave_da_malha(mm.mesh().get());
    // The triangle count is part of the name, so one key with two levels of detail gives two rows.
    // Meshes without a key share the row "?".
    const std::string nome = chave.empty() ? "?" : eng::format("%s(%lld tri)", chave.c_str(), (long long)tri);
    const int vis = mm.visible_instance_count();
    // A negative visible count means that every instance is drawn: a mesh of 12 triangles with 50
    // instances and a count of -1 adds 600.
    totais[nome] += tri * int64_t(vis < 0 ? int(mm.instance_count()) : vis);
  });
  std::vector<std::pair<std::string, int64_t>> r(totais.begin(), totais.end());
  // The map delivers its rows in name order and the sort is stable, so equal totals stay in that
  // order.
  std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (r.size() > 10) r.resize(10);
  return r;
}
