#pragma once
// The game's frame drawer: pumps the mixer by the frame's game time (also headless, so that
// playback advances the same way), draws the 3D scene at the render scale through the
// tree's current camera and then the interface over it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/platform/display.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/draw_list.h"

namespace eng {
class UiRenderer;
class UiRoot;
}  // namespace eng

class QuadroVesk {
 public:
  explicit QuadroVesk(bool headless);
  ~QuadroVesk();
  QuadroVesk(QuadroVesk&&) noexcept;

  // The render scale of each frame.
  std::function<float()> escala;
  eng::UiRoot* ui = nullptr;

  void operator()(eng::SceneTree& tree, eng::Display& display) { desenhar(tree, display.window_size()); }
  void desenhar(eng::SceneTree& tree, eng::Vec2i tamanho);
  eng::Renderer& renderer() { return *_renderer; }
  // Hands the next drawn frame, interface included, to `fn` (an empty image without a display).
  void pedir_captura(std::function<void(const eng::Image&)> fn) { _pedidos.push_back(std::move(fn)); }
  // Draws the tree of the last frame as it stands now, interface included, and saves it as PNG;
  // false before a first frame, without a display or when the file cannot be written.
  bool gravar_agora(const std::string& caminho);

 private:
  std::unique_ptr<eng::Renderer> _renderer;
  std::unique_ptr<eng::UiRenderer> _ui_renderer;
  eng::DrawList _lista;
  double _ultimo_t = 0.0;
  std::vector<std::function<void(const eng::Image&)>> _pedidos;
  eng::SceneTree* _arvore = nullptr;
  eng::Vec2i _tamanho{0, 0};
  void _pintar(eng::SceneTree& tree, eng::Vec2i tamanho);
  void _entregar_capturas(eng::Vec2i tamanho);
};
