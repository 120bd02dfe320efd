/*
 * Sums frame timings inside a fixed window of its own clock, then prints one line of averages and
 * goes idle.
 */
#include "src/figures/medidor_rig.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/figures/rig_personagem.h"

void MedidorRig::_process(double delta) {
  if (impresso_) return;
  if (relogio_ >= 2.0 && relogio_ <= 5.8) {
    const Tempos t = medir_ ? medir_() : Tempos{};
    processo_ += t.processo_ms;
    cpu_ += t.render_cpu_ms;
    gpu_ += t.render_gpu_ms;
    quadro_ += delta * 1000.0;
    ++quadros_;
  }
  // Looking one frame ahead prints the line in the last frame that starts by 5.8 s, after that
  // frame's own sample was added.
  if (relogio_ + delta > 5.8) {
    eng::print_line(linha());
    impresso_ = true;
  }
  relogio_ += delta;
}

std::string MedidorRig::linha() const {
  const double n = quadros_ > 0 ? double(quadros_) : 1.0;
  eng::Dict conta;
  for (const auto& [modo, k] : RigPersonagem::conta()) conta.set(modo, k);
  return eng::format("RIG_TEMPO quadros=%d processo_ms=%.2f render_cpu_ms=%.2f render_gpu_ms=%.2f quadro_ms=%.2f conta=%s",
                     quadros_, processo_ / n, cpu_ / n, gpu_ / n, quadro_ / n, eng::json::write(conta).c_str());
}
