#include "engine/render/label3d.h"

#include "engine/core/log.h"

namespace eng {

Label3D::Label3D(std::string name, std::string t) : GeometryInstance3D(std::move(name)), text(std::move(t)) {
  cast_shadow = ShadowCasting::Off;
}

std::shared_ptr<Font> Label3D::used_font() const { return font ? font : Font::default_font(); }

std::shared_ptr<ImageTexture> Label3D::text_texture() const {
  std::shared_ptr<Font> f = used_font();
  if (!f || text.empty()) return nullptr;
  std::string key = format("%d|%d|%08x|%08x|", font_size, outline_size, modulate.to_rgba32(),
                           outline_modulate.to_rgba32()) + text;
  if (key != cache_key_ || f != cache_font_ || !texture_) {
    Image img = f->render_text(text, font_size, outline_size, modulate, outline_modulate);
    if (texture_)
      texture_->update(std::make_shared<Image>(std::move(img)));
    else
      texture_ = ImageTexture::create(std::move(img));
    cache_key_ = key;
    cache_font_ = f;
  }
  return texture_;
}

Vec2 Label3D::quad_size() const {
  auto tex = text_texture();
  if (!tex) return Vec2(0.0f);
  return Vec2(float(tex->width()), float(tex->height())) * pixel_size;
}

Vec2 Label3D::quad_center() const {
  Vec2 size = quad_size();
  float y = vertical_alignment == VAlign::Top ? -size.y * 0.5f
            : vertical_alignment == VAlign::Bottom ? size.y * 0.5f
                                                   : 0.0f;
  return Vec2(0.0f, y) + offset * pixel_size;
}

AABB Label3D::get_aabb() const {
  Vec2 s = quad_size();
  Vec2 c = quad_center();
  float r = std::max(s.x, s.y) * 0.5f + glm::length(c);
  return {Vec3(-r), Vec3(2.0f * r)};
}

}  // namespace eng
