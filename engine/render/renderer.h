#pragma once
// Draws a scene tree through its current camera. Back ends: "opengl3" (a GL 3.3 core
// context must be current on the calling thread) and "null" (nothing is drawn; the frame's
// work list and statistics are computed the same way). The main loop calls draw() once a
// frame on its own window's context.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/render/render_list.h"
#include "engine/render/render_stats.h"

namespace eng {

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual std::string_view name() const = 0;

  // Draws with the tree's current camera (nothing, an empty list and zero statistics, without
  // one) into a viewport of `size` pixels. The camera learns that size for its screen queries.
  void draw(Node* root, const Vec2i& size);
  void draw(Node* root, Camera3D& camera, const Vec2i& size);

  // Share of the viewport resolution the 3D scene is drawn at, 0.25 to 2.
  void set_render_scale(float s);
  float render_scale() const { return render_scale_; }
  // Side of each shadow-map split in texels.
  int shadow_map_size = 2048;
  // Levels of detail: how many pixels a coarser level may move a surface's points on screen
  // (0 draws every surface whole). At a whole pixel the outlines of far tree crowns shift enough
  // to change about one pixel in a hundred of a wooded view; at a third, one in five hundred.
  float lod_pixel_error = 0.35f;
  // Seconds fed to shaders as TIME; the tree's clock when the root is in a tree.
  void set_time(double t) { time_ = t; use_tree_time_ = false; }
  double time() const { return time_; }

  const RenderStats& stats() const { return stats_; }
  const RenderList& last_list() const { return list_; }
  // CPU time of the last draw() in milliseconds (the GL back end waits for the GPU).
  double last_frame_ms() const { return frame_ms_; }
  // Render-time measurement, off by default: while on, each draw() also measures the time the
  // GPU spent on its frame, as far as the back end can tell.
  void set_time_measurement(bool on) { measure_time_ = on; }
  bool time_measurement() const { return measure_time_; }
  // GPU time of the last draw() in milliseconds; 0 while measurement is off and on the null back end.
  double last_gpu_ms() const { return gpu_ms_; }
  // Bytes the back end holds in video memory by its own count (buffers, textures, render
  // targets, shadow maps); 0 on the null back end, which holds none.
  virtual int64_t video_memory_bytes() const { return 0; }
  // The last frame as drawn, top row first; empty on the null back end.
  virtual Image capture() = 0;
  bool save_capture(const std::string& path);
  // The window's back buffer as drawn so far this frame (the 3D image and whatever was drawn
  // over it), top row first; call before the swap. Empty on the null back end.
  virtual Image capture_window(const Vec2i& size) = 0;

 protected:
  virtual void render(const RenderList& list, const Camera3D& camera, const Vec2i& size) = 0;
  RenderStats stats_;
  double gpu_ms_ = 0.0;  // written by a back end that measures it

 private:
  RenderList list_;
  float render_scale_ = 1.0f;
  double time_ = 0.0;
  bool use_tree_time_ = true;
  double frame_ms_ = 0.0;
  bool measure_time_ = false;
};

// "opengl3" when a display is used, "null" headless.
std::unique_ptr<Renderer> create_renderer(bool headless);

}  // namespace eng
