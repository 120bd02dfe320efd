/*
 * Runs one frame in a fixed order: mixer, 3D scene, interface, then the waiting captures. The last
 * tree and size are kept so that a picture can also be drawn between frames.
 */
#include "src/game/quadro_vesk.h"

#include "engine/audio/audio_server.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_root.h"

QuadroVesk::QuadroVesk(bool headless) : _renderer(eng::create_renderer(headless)) {
  // Without a display this pointer stays null, which makes _pintar skip the interface.
  if (!headless) _ui_renderer = std::make_unique<eng::UiRenderer>();
}

QuadroVesk::~QuadroVesk() = default;
QuadroVesk::QuadroVesk(QuadroVesk&&) noexcept = default;

void QuadroVesk::desenhar(eng::SceneTree& tree, eng::Vec2i tamanho) {
  eng::AudioServer::get().process(tree.time() - _ultimo_t);
  _ultimo_t = tree.time();
  // A plain pointer for gravar_agora, so the tree must still exist when that is called.
  _arvore = &tree;
  _tamanho = tamanho;
  _pintar(tree, tamanho);
  _entregar_capturas(tamanho);
}

void QuadroVesk::_pintar(eng::SceneTree& tree, eng::Vec2i tamanho) {
  if (escala) _renderer->set_render_scale(escala());
  _renderer->draw(tree.root(), tamanho);
  if (ui && _ui_renderer) {
    ui->set_window_size(tamanho);
    _lista = eng::DrawList();
    ui->build_draw_list(_lista);
    _ui_renderer->render(_lista, tamanho, ui->canvas_scale());
  }
}

bool QuadroVesk::gravar_agora(const std::string& caminho) {
  if (!_arvore) return false;
  // Controls shown or moved since the last frame take their places first.
  if (ui) ui->layout();
  _pintar(*_arvore, _tamanho);
  const eng::Image img = _renderer->capture_window(_tamanho);
  return !img.empty() && img.save_png(caminho);
}

void QuadroVesk::_entregar_capturas(eng::Vec2i tamanho) {
  if (_pedidos.empty()) return;
  const eng::Image img = _renderer->capture_window(tamanho);
  // The member list is emptied before the calls, so a callback may ask for another capture, which
  // then waits for the next frame.
  auto pedidos = std::move(_pedidos);
  _pedidos.clear();
  for (auto& fn : pedidos) fn(img);
}
