#pragma once
// Timer of the rigged-crowd benchmark: it switches the render-time measurement on when it
// enters the tree, and between 2.0 and 5.8 s after it starts it sums the
// frame's process time, the renderer's measured draw time (CPU) and GPU time and the frame time,
// then prints their averages once with the rig counters.
#include <functional>
#include <string>

#include "engine/scene/node.h"

class MedidorRig : public eng::Node {
 public:
  struct Tempos {
    double processo_ms = 0, render_cpu_ms = 0, render_gpu_ms = 0;
  };
  // `ligar` turns the renderer's time measurement on; `medir` answers what the platform measured
  // for the last frame (the GPU time is 0 where the back end has none).
  MedidorRig(std::function<void()> ligar, std::function<Tempos()> medir)
      : eng::Node("MedidorRig"), ligar_(std::move(ligar)), medir_(std::move(medir)) {
    set_process(true);
  }
  // The averages line; with no frame counted every average is 0.
  std::string linha() const;
  int quadros() const { return quadros_; }
  bool impresso() const { return impresso_; }

 protected:
  void _enter_tree() override {
    if (ligar_) ligar_();
  }
  void _process(double delta) override;

 private:
  std::function<void()> ligar_;
  std::function<Tempos()> medir_;
  double relogio_ = 0, processo_ = 0, cpu_ = 0, gpu_ = 0, quadro_ = 0;
  int quadros_ = 0;
  bool impresso_ = false;
};
