#include "engine/ui/rich_text_label.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {
constexpr float kScrollStep = 40.0f;
constexpr float kBarWidth = 6.0f;

bool is_hex_colour(std::string_view v) {
  if (!v.empty() && v.front() == '#') v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 8) return false;
  return std::all_of(v.begin(), v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Appends text to the last span when it has the same colour.
void add_text(std::vector<TextSpan>& spans, std::string_view text, Color c) {
  if (text.empty()) return;
  if (!spans.empty() && spans.back().color == c) spans.back().text += text;
  else spans.push_back({std::string(text), c});
}
}  // namespace

RichTextLabel::RichTextLabel(std::string name) : Control(std::move(name)) { clip_contents = true; }

void RichTextLabel::clear() {
  spans_.clear();
  plain_.clear();
  scroll_ = 0.0f;
  scrolled_up_ = false;
  ++version_;
}

void RichTextLabel::set_text(std::string_view bbcode) {
  clear();
  append_text(bbcode);
}

void RichTextLabel::append_text(std::string_view s) {
  Color base = get_theme_color("default_color");
  std::vector<Color> stack;
  auto colour = [&] { return stack.empty() ? base : stack.back(); };
  size_t i = 0;
  while (i < s.size()) {
    size_t open = s.find('[', i);
    add_text(spans_, s.substr(i, open - i), colour());
    if (open == std::string_view::npos) break;
    size_t close = s.find(']', open);
    if (close == std::string_view::npos) {
      add_text(spans_, s.substr(open), colour());
      break;
    }
    std::string_view tag = s.substr(open + 1, close - open - 1);
    if (tag == "lb") add_text(spans_, "[", colour());
    else if (tag == "rb") add_text(spans_, "]", colour());
    else if (tag.starts_with("color=") && is_hex_colour(tag.substr(6))) stack.push_back(Color::from_hex(tag.substr(6)));
    else if (tag == "/color" && !stack.empty()) stack.pop_back();
    else add_text(spans_, s.substr(open, close - open + 1), colour());
    i = close + 1;
  }
  plain_.clear();
  for (const auto& sp : spans_) plain_ += sp.text;
  ++version_;
}

size_t RichTextLabel::get_paragraph_count() const { return size_t(std::count(plain_.begin(), plain_.end(), '\n')) + 1; }

float RichTextLabel::wrap_width() const {
  float w = std::max(size().x, custom_minimum_size().x);
  return std::max(1.0f, w - kBarWidth);
}

const TextLayout& RichTextLabel::layout() const {
  float w = wrap_width();
  int fs = font_size();
  if (!cache_ || cached_version_ != version_ || cached_width_ != w || cached_size_ != fs) {
    cache_.emplace(get_theme_font(), fs, spans_, w, get_theme_constant("line_separation"));
    cached_version_ = version_;
    cached_width_ = w;
    cached_size_ = fs;
  }
  return *cache_;
}

float RichTextLabel::max_scroll() const { return std::max(0.0f, layout().height() - size().y); }

void RichTextLabel::follow() {
  if (scroll_following && !scrolled_up_) scroll_ = max_scroll();
  scroll_ = std::clamp(scroll_, 0.0f, max_scroll());
}

void RichTextLabel::sort_children() {
  follow();
  Control::sort_children();
}

bool RichTextLabel::_gui_input(const InputEvent& e) {
  if (e.type != InputEvent::Type::MouseButton || !e.pressed) return false;
  float dir = e.button == MouseButton::WheelUp ? -1.0f : e.button == MouseButton::WheelDown ? 1.0f : 0.0f;
  if (dir == 0.0f || max_scroll() <= 0.0f) return false;
  scroll_ = std::clamp(scroll_ + dir * kScrollStep * e.factor, 0.0f, max_scroll());
  scrolled_up_ = scroll_ < max_scroll();
  return true;
}

void RichTextLabel::_draw(DrawList& list) {
  follow();
  const TextLayout& l = layout();
  list.add_text(get_theme_font(), font_size(), l, {{0.0f, -scroll_}, {wrap_width(), l.height()}}, HAlign::Left,
                int(get_theme_constant("outline_size")), get_theme_color("font_outline_color"));
  if (max_scroll() > 0.0f) {
    float h = size().y;
    float grab = std::max(12.0f, h * h / l.height());
    float y = (h - grab) * scroll_ / max_scroll();
    list.add_rect({size().x - kBarWidth + 2.0f, y, kBarWidth - 2.0f, grab}, {0.6f, 0.62f, 0.68f, 0.6f});
  }
}

}  // namespace eng
