/*
 * Draws text labels as instanced quads whose pictures share one atlas texture. draw() gathers the
 * labels that have a picture, place() finds or makes room for them and uploads what changed, and
 * the results are packed as twelve floats per label. The atlas fills in rows tracked by row_x_,
 * row_y_ and row_h_; room is not freed singly, only by start_over(), which voids every earlier
 * rectangle. So place() must finish before any texture coordinate is computed.
 */
#include "engine/render/gl_label_batch.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

constexpr int START_SIZE = 1024;
constexpr int BORDER = 1;
// Pictures not drawn for this many frames are forgotten (their room comes back at a start-over).
constexpr uint64_t KEEP_FRAMES = 120;
// Per label: anchor, quad centre and half size, the picture's texture coordinates, fixed size.
constexpr int FLOATS = 3 + 4 + 4 + 1;

// Smallest power of two not below v: 1500 gives 2048, 1024 stays, and 0 gives 1.
int next_power_of_two(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

GLint max_texture_size() {
  GLint n = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &n);
  return n;
}

}  // namespace

GlLabelBatch::GlLabelBatch() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &instances_);
}

GlLabelBatch::~GlLabelBatch() {
  if (texture_) glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &instances_);
  glDeleteVertexArrays(1, &vao_);
}

// With an unchanged size only the bookkeeping is cleared: the storage stays, and old texels are
// overwritten as places are handed out again.
void GlLabelBatch::start_over(Vec2i size) {
  entries_.clear();
  row_x_ = row_y_ = row_h_ = 0;
  if (texture_ && size == size_) return;
  if (!texture_) glGenTextures(1, &texture_);
  size_ = size;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

// Fills the current row, then opens the next one past its tallest picture. In a 1024 wide atlas
// with row_x_ at 900, a width of 200 would end at 1100, so it goes to x 0 of a new row.
std::optional<Vec2i> GlLabelBatch::allocate(int w, int h) {
  if (w > size_.x) return std::nullopt;
  if (row_x_ + w > size_.x) {
    row_y_ += row_h_;
    row_x_ = row_h_ = 0;
  }
  if (row_y_ + h > size_.y) return std::nullopt;
  const Vec2i at(row_x_, row_y_);
  row_x_ += w;
  row_h_ = std::max(row_h_, h);
  return at;
}

void GlLabelBatch::upload(const Image& image, const Rect& r) {
  const int w = r.w + 2 * BORDER, h = r.h + 2 * BORDER;
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  const uint8_t* src = image.data().data();
  for (int y = 0; y < h; ++y) {
    // Border rows repeat the nearest picture row: for a height of 10, y 0 and 1 both read row 0,
    // and y 10 and 11 both read row 9.
    const int sy = std::clamp(y - BORDER, 0, r.h - 1);
    uint8_t* row = &px[size_t(y) * size_t(w) * 4];
    std::memcpy(row + BORDER * 4, src + size_t(sy) * size_t(r.w) * 4, size_t(r.w) * 4);
    std::memcpy(row, row + BORDER * 4, 4);
    std::memcpy(row + size_t(w - 1) * 4, row + size_t(w - 1 - BORDER) * 4, 4);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x - BORDER, r.y - BORDER, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
}

std::optional<GlLabelBatch::Rect> GlLabelBatch::place_one(const ImageTexture& picture, uint64_t frame) {
  const Image& image = *picture.image();
  auto it = entries_.find(picture.id());
  const bool kept = it != entries_.end() && it->second.rect.w == image.width() && it->second.rect.h == image.height();
  if (!kept) {
    // A picture whose size changed gets new room; its old room stays taken until the next
    // start-over.
    const std::optional<Vec2i> at = allocate(image.width() + 2 * BORDER, image.height() + 2 * BORDER);
    if (!at) return std::nullopt;
    it = entries_.insert_or_assign(picture.id(), Entry{{at->x + BORDER, at->y + BORDER, image.width(), image.height()}, 0})
             .first;
  }
  Entry& e = it->second;
  if (!kept || e.version != picture.version()) upload(image, e.rect);
  e.version = picture.version();
  e.used = frame;
  return e.rect;
}

std::vector<std::optional<GlLabelBatch::Rect>> GlLabelBatch::place(const std::vector<const ImageTexture*>& pictures,
                                                                   uint64_t frame) {
  // A picture last used in frame 100 is kept through frame 220 and dropped at 221. Adding to used,
  // rather than subtracting from frame, avoids unsigned wrap in the first frames.
  std::erase_if(entries_, [frame](const auto& kv) { return kv.second.used + KEEP_FRAMES < frame; });
  static const int most = int(max_texture_size());
  int widest = 0;
  for (const ImageTexture* p : pictures) widest = std::max(widest, p->width() + 2 * BORDER);
  const int width = std::min(next_power_of_two(std::max(widest, START_SIZE)), most);
  if (!texture_ || width > size_.x) start_over({width, std::max(size_.y, START_SIZE)});
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<std::optional<Rect>> out;
  for (int tries = 0;; ++tries) {
    // After a start-over the earlier places are void, so every picture is placed again and the
    // list begins empty.
    out.clear();
    bool full = false;
    for (const ImageTexture* p : pictures) {
      out.push_back(place_one(*p, frame));
      // A picture wider than the atlas does not count as full, since more height would never make
      // it fit.
      full = full || (!out.back() && p->width() + 2 * BORDER <= size_.x);
    }
    // Pictures wider than the widest atlas, and the rest when it cannot grow, are left out.
    if (!full || (tries > 0 && size_.y >= most)) return out;
    // The room of forgotten pictures back first; a taller atlas when that is not enough.
    start_over({size_.x, tries == 0 ? size_.y : std::min(2 * size_.y, most)});
  }
}

void GlLabelBatch::draw(const std::vector<LabelItem>& labels, uint64_t frame) {
  std::vector<const LabelItem*> drawn;
  std::vector<const ImageTexture*> pictures;
  for (const LabelItem& item : labels) {
    auto tex = item.label->text_texture(item.part);
    if (!tex || !tex->image() || tex->image()->empty()) continue;
    drawn.push_back(&item);
    pictures.push_back(tex.get());
  }
  if (drawn.empty()) return;
  const std::vector<std::optional<Rect>> places = place(pictures, frame);
  packed_.clear();
  std::vector<bool> depth_tested;
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (!places[i]) continue;
    const Label3D& l = *drawn[i]->label;
    const Rect& r = *places[i];
    const Vec2 c = l.quad_center(), half = l.quad_size() * 0.5f;
    const Vec2 t(float(size_.x), float(size_.y));
    packed_.insert(packed_.end(), {drawn[i]->position.x, drawn[i]->position.y, drawn[i]->position.z, c.x, c.y, half.x,
                                   half.y, float(r.x) / t.x, float(r.y) / t.y, float(r.x + r.w) / t.x,
                                   float(r.y + r.h) / t.y, l.fixed_size ? 1.0f : 0.0f});
    depth_tested.push_back(!l.no_depth_test);
  }
  if (depth_tested.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed_.size() * sizeof(float)), packed_.data(), GL_STREAM_DRAW);
  const GLint sizes[4] = {3, 4, 4, 1};
  for (GLuint loc = 0; loc < 4; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  // Only neighbours are joined, so the labels keep their order: flags 1, 1, 0, 1 make three draws.
  for (size_t first = 0; first < depth_tested.size();) {
    size_t end = first + 1;
    while (end < depth_tested.size() && depth_tested[end] == depth_tested[first]) ++end;
    // The attribute pointers are moved to the run's first label, as GL 3.3 has no base instance: a
    // run starting at label 2 begins at float 24, its second attribute at 27.
    size_t offset = first * FLOATS;
    for (GLuint loc = 0; loc < 4; ++loc) {
      glVertexAttribPointer(loc, sizes[loc], GL_FLOAT, GL_FALSE, FLOATS * sizeof(float),
                            reinterpret_cast<void*>(offset * sizeof(float)));
      offset += size_t(sizes[loc]);
    }
    if (depth_tested[first]) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(end - first));
    first = end;
  }
  glBindVertexArray(0);
}

}  // namespace eng
