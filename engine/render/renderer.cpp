/*
 * Runs the steps of a frame shared by the back ends: timing, collecting the render list, then the
 * back end's render().
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene_tree.h"

namespace eng {

void Renderer::set_render_scale(float s) { render_scale_ = std::clamp(s, 0.25f, 2.0f); }

void Renderer::draw(Node* root, const Vec2i& size) {
  if (Camera3D* cam = Camera3D::find_current(root)) {
    draw(root, *cam, size);
    return;
  }
  // Without a camera the previous frame's list and statistics must not linger.
  list_ = RenderList();
  stats_ = {};
  gpu_ms_ = 0.0;
}

void Renderer::draw(Node* root, Camera3D& camera, const Vec2i& size) {
  uint64_t start = ticks_usec();
  if (use_tree_time_ && root->tree()) time_ = root->tree()->time();
  // Set before collect(), which takes its frustum from this camera.
  camera.set_viewport_size(size);
  list_.collect(root, camera);
  // Cleared first, so a back end that measures nothing reports 0.
  gpu_ms_ = 0.0;
  render(list_, camera, size);
  frame_ms_ = double(ticks_usec() - start) / 1000.0;
}

bool Renderer::save_capture(const std::string& path) {
  Image img = capture();
  // An empty capture returns false and writes no file.
  return !img.empty() && img.save_png(path);
}

std::unique_ptr<Renderer> create_renderer(bool headless) {
  if (headless) return std::make_unique<NullRenderer>();
  return std::make_unique<GlRenderer>();
}

}  // namespace eng
