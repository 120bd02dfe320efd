/*
 * Turns a label's text into a picture and works out the quad that shows it. The size, centre and
 * bounds all derive from the picture's dimensions, so asking for any of them may render the text
 * first.
 */
#include "engine/render/label3d.h"

#include "engine/core/log.h"

namespace eng {

Label3D::Label3D(std::string name, std::string t) : GeometryInstance3D(std::move(name)), text(std::move(t)) {
  cast_shadow = ShadowCasting::Off;
}

std::shared_ptr<Font> Label3D::used_font() const { return font ? font : Font::default_font(); }

std::shared_ptr<ImageTexture> Label3D::text_texture(Part part) const {
  std::shared_ptr<Font> f = used_font();
  if (!f || text.empty()) return nullptr;
  // A part alone is the whole picture with the other part made clear, so all three line up.
  Color fill = modulate, ring = outline_modulate;
  if (part == Part::Outline) fill.a = 0.0f;
  if (part == Part::Text) ring.a = 0.0f;
  Picture& pic = pictures_[size_t(part)];
  // The text goes last, so a '|' inside it cannot be mistaken for a field separator. The font is
  // not in the key and is compared by pointer.
  std::string key = format("%d|%d|%08x|%08x|", font_size, outline_size, fill.to_rgba32(), ring.to_rgba32()) + text;
  if (key != pic.key || f != pic.font || !pic.texture) {
    Image img = f->render_text(text, font_size, outline_size, fill, ring);
    // Updating in place keeps the texture object that earlier callers hold.
    if (pic.texture)
      pic.texture->update(std::make_shared<Image>(std::move(img)));
    else
      pic.texture = ImageTexture::create(std::move(img));
    pic.key = std::move(key);
    pic.font = f;
  }
  return pic.texture;
}

Vec2 Label3D::quad_size() const {
  auto tex = text_texture();
  if (!tex) return Vec2(0.0f);
  return Vec2(float(tex->width()), float(tex->height())) * pixel_size;
}

Vec2 Label3D::quad_center() const {
  Vec2 size = quad_size();
  // Top hangs the quad below the node: a picture 100 pixels high at 0.005 is 0.5 units, so y is
  // -0.25.
  float y = vertical_alignment == VAlign::Top ? -size.y * 0.5f
            : vertical_alignment == VAlign::Bottom ? size.y * 0.5f
                                                   : 0.0f;
  return Vec2(0.0f, y) + offset * pixel_size;
}

AABB Label3D::get_aabb() const {
  Vec2 s = quad_size();
  Vec2 c = quad_center();
  // The quad turns with the view, so the reach is the same along each axis.
  float r = std::max(s.x, s.y) * 0.5f + glm::length(c);
  return {Vec3(-r), Vec3(2.0f * r)};
}

}  // namespace eng
