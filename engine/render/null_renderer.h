#pragma once
// The headless back end: collects the frame like the GL one and draws nothing.
#include "engine/render/renderer.h"

namespace eng {

class NullRenderer : public Renderer {
 public:
  std::string_view name() const override { return "null"; }
  Image capture() override { return {}; }
  Image capture_window(const Vec2i&) override { return {}; }

 protected:
  void render(const RenderList& list, const Camera3D&, const Vec2i&) override;
};

}  // namespace eng
