#pragma once
// Screen-facing text in the 3D scene. With fixed_size the label keeps the size it would have
// one unit in front of the camera, whatever its distance. The text picture is rebuilt only
// when text, font, font size, outline or colours change. With an outline priority of its own the
// outline is drawn as a separate quad at that priority, so that another label's outline drawn
// at it never covers this label's text.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/font.h"
#include "engine/render/geometry_instance3d.h"
#include "engine/render/texture.h"

namespace eng {

class Label3D : public GeometryInstance3D {
 public:
  enum class VAlign { Top, Center, Bottom };
  // What a picture holds: text and outline together, or one of them alone at the same size.
  enum class Part { Whole, Outline, Text };
  explicit Label3D(std::string name = "Label3D", std::string text = {});

  std::string text;
  std::shared_ptr<Font> font;  // the default font when null
  int font_size = 32;
  float pixel_size = 0.005f;  // world units per font pixel
  int outline_size = 12;
  Color modulate{1, 1, 1, 1};
  Color outline_modulate{0, 0, 0, 1};
  Vec2 offset{0.0f};  // font pixels, +y up
  VAlign vertical_alignment = VAlign::Center;
  bool fixed_size = false;
  bool no_depth_test = false;
  int render_priority = 0;
  std::optional<int> outline_render_priority;  // unset: the outline is drawn with its text

  // Whether the outline is drawn apart from the text.
  bool split_outline() const { return outline_render_priority.has_value() && outline_size > 0; }
  // Picture of the current text; null when there is no text or no font.
  std::shared_ptr<ImageTexture> text_texture(Part part) const;
  // The picture drawn at `render_priority`: the text alone when the outline is split off.
  std::shared_ptr<ImageTexture> text_texture() const { return text_texture(split_outline() ? Part::Text : Part::Whole); }
  // Size of the drawn quad in world units (before fixed-size scaling).
  Vec2 quad_size() const;
  // Centre of the quad relative to the node, in the label's screen-aligned plane.
  Vec2 quad_center() const;
  AABB get_aabb() const override;

 private:
  std::shared_ptr<Font> used_font() const;
  struct Picture {
    std::shared_ptr<ImageTexture> texture;
    std::string key;
    std::shared_ptr<Font> font;
  };
  mutable std::array<Picture, 3> pictures_;  // by Part
};

}  // namespace eng
