#pragma once
// Draws a picture stretched over the control, or kept in proportion and centred. Without
// expand the picture's size is the minimum size.
#include <memory>

#include "engine/render/canvas_texture.h"
#include "engine/ui/control.h"

namespace eng {

class TextureRect : public Control {
 public:
  enum class Stretch { Scale, KeepAspectCentered };

  explicit TextureRect(std::string name = "TextureRect") : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }
  std::string_view theme_type() const override { return "TextureRect"; }
  std::shared_ptr<CanvasTexture> texture;
  Stretch stretch = Stretch::Scale;
  bool expand = false;

  Vec2 get_minimum_size() const override;
  void _draw(DrawList& list) override;
};

}  // namespace eng
