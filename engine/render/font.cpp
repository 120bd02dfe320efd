#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> decode_utf8(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = uint8_t(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = uint8_t(s[i + size_t(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += size_t(ok ? extra + 1 : 1);
  }
  return out;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return lines;
}

}  // namespace

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::shared_ptr<Font> Font::load(const std::string& path) {
  std::shared_ptr<Font> f(new Font());
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return nullptr;
  f->library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
  f->face_ = face;
  return f;
}

std::shared_ptr<Font> Font::default_font() {
  static std::shared_ptr<Font> font = load(DEFAULT_FONT_PATH);
  return font;
}

void Font::set_size(int size) const {
  if (current_size_ == size) return;
  FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, FT_UInt(std::max(1, size)));
  current_size_ = size;
}

float Font::ascent(int size) const {
  set_size(size);
  return float(static_cast<FT_Face>(face_)->size->metrics.ascender) / 64.0f;
}

float Font::descent(int size) const {
  set_size(size);
  return -float(static_cast<FT_Face>(face_)->size->metrics.descender) / 64.0f;
}

const Font::Glyph& Font::glyph(uint32_t codepoint, int size) const {
  auto key = std::make_pair(size, codepoint);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  set_size(size);
  auto face = static_cast<FT_Face>(face_);
  Glyph g;
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.advance = float(face->glyph->advance.x) / 64.0f;
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y)
      std::copy_n(bm.buffer + y * bm.pitch, g.width, g.coverage.begin() + long(y * g.width));
  }
  return glyphs_.emplace(key, std::move(g)).first->second;
}

float Font::line_width(std::string_view line, int size) const {
  float w = 0.0f;
  for (uint32_t cp : decode_utf8(line)) w += glyph(cp, size).advance;
  return w;
}

Vec2 Font::get_string_size(std::string_view text, int size) const {
  float w = 0.0f;
  std::vector<std::string_view> lines = split_lines(text);
  for (std::string_view l : lines) w = std::max(w, line_width(l, size));
  return {std::ceil(w), std::ceil(line_height(size) * float(lines.size()))};
}

Image Font::render_text(std::string_view text, int size, int outline, const Color& color,
                        const Color& outline_color) const {
  Vec2 box = get_string_size(text, size);
  outline = std::max(0, outline);
  int w = int(box.x) + 2 * outline + 2, h = int(box.y) + 2 * outline;
  std::vector<float> cov(size_t(w) * size_t(h), 0.0f);
  float asc = ascent(size), lh = line_height(size);
  std::vector<std::string_view> lines = split_lines(text);
  for (size_t li = 0; li < lines.size(); ++li) {
    // Lines are centred on the widest one.
    float pen = float(outline) + 1.0f + (box.x - line_width(lines[li], size)) * 0.5f;
    int baseline = outline + int(std::lround(asc + lh * float(li)));
    for (uint32_t cp : decode_utf8(lines[li])) {
      const Glyph& g = glyph(cp, size);
      int ox = int(std::lround(pen)) + g.left, oy = baseline - g.top;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          int px = ox + x, py = oy + y;
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          float& c = cov[size_t(py) * size_t(w) + size_t(px)];
          c = std::max(c, float(g.coverage[size_t(y) * size_t(g.width) + size_t(x)]) / 255.0f);
        }
      pen += g.advance;
    }
  }
  // The outline is the coverage grown by a disc of the outline radius.
  std::vector<float> grown = cov;
  if (outline > 0) {
    int r2 = outline * outline;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float m = 0.0f;
        for (int dy = -outline; dy <= outline && m < 1.0f; ++dy)
          for (int dx = -outline; dx <= outline; ++dx) {
            if (dx * dx + dy * dy > r2) continue;
            int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            m = std::max(m, cov[size_t(sy) * size_t(w) + size_t(sx)]);
          }
        grown[size_t(y) * size_t(w) + size_t(x)] = m;
      }
  }
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a_text = cov[size_t(y) * size_t(w) + size_t(x)] * color.a;
      float a_line = outline > 0 ? grown[size_t(y) * size_t(w) + size_t(x)] * outline_color.a : 0.0f;
      float a = a_text + a_line * (1.0f - a_text);
      if (a <= 0.0f) continue;
      auto mix = [&](float t, float o) { return (t * a_text + o * a_line * (1.0f - a_text)) / a; };
      img.set_pixel(x, y, {mix(color.r, outline_color.r), mix(color.g, outline_color.g),
                           mix(color.b, outline_color.b), a});
    }
  return img;
}

}  // namespace eng
