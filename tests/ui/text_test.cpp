/*
 * Checks text measurement from the font up: raw font metrics, then the minimum size of labels,
 * then markup and scrolling in rich text. The label figures build on the font figures, so a wrong
 * metric shows up in both. Only the scrolling test needs the fixture's tree, because it sends
 * wheel events and runs layout; the others use objects that stand alone.
 */
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;
using eng::test::UiFixture;

// DejaVu Sans: ascender 1901 and descender 483 of 2048 units per em, so at 16 px a line is
// ceil(14.85) + ceil(3.77) = 19 px; "Hello" advances 40 px and a blank 5 px at that size.
TEST(FontMetrics, DejaVuSansLineHeightsAndAdvances) {
  auto font = Theme::default_theme()->font;
  ASSERT_NE(font, nullptr);
  struct Case {
    int size;
    float ascent, descent;
  };
  // Ascent and descent are rounded up separately: at 34 px, 31.56 becomes 32 and 8.02 becomes 9,
  // so a line is 41 px.
  for (const Case& c : {Case{12, 12, 3}, Case{16, 15, 4}, Case{34, 32, 9}}) {
    EXPECT_FLOAT_EQ(font->ascent(c.size), c.ascent) << c.size;
    EXPECT_FLOAT_EQ(font->descent(c.size), c.descent) << c.size;
  }
  EXPECT_EQ(font->string_size("Hello", 16), Vec2(40, 19));
  // The font stacks lines without extra spacing, 2 * 19 = 38; the 3 px between lines come from the
  // label.
  EXPECT_EQ(font->string_size("Hello\nHello", 16), Vec2(40, 38));
  EXPECT_FLOAT_EQ(font->advance(' ', 16), 5.0f);
  EXPECT_GT(font->advance('W', 16), font->advance('i', 16));
}

TEST(LabelMinimumSize, FollowsFontMetrics) {
  struct Case {
    const char* name;
    const char* text;
    int size;
    bool wrap, clip;
    int outline;
    // Zero leaves the label without a set width.
    float width;  // layout width for wrapped labels
    Vec2 expected;
    size_t lines;
  };
  // Wrapped and clipped labels report a minimum width of 0, as they can be made narrower than
  // their text. "HelloHelloHello" needs 120 px, so at a width of 100 it breaks inside the word;
  // both wrapped cases give 19 + 3 + 19 = 41.
  const Case cases[] = {
      {"one line", "Hello", 16, false, false, 0, 0, {40, 19}, 1},
      {"larger font", "Hello", 34, false, false, 0, 0, {86, 41}, 1},
      {"two lines add the line spacing", "Hello\nHello", 16, false, false, 0, 0, {40, 19 + 3 + 19}, 2},
      {"outline does not change the size", "Hello", 16, false, false, 3, 0, {40, 19}, 1},
      {"clipped text has no width of its own", "Hello", 16, false, true, 0, 0, {0, 19}, 1},
      {"wrapped at words to the width", "Hello Hello Hello Hello", 16, true, false, 0, 100, {0, 41}, 2},
      {"a word longer than the line breaks", "HelloHelloHello", 16, true, false, 0, 100, {0, 41}, 2},
      {"empty text is one line high", "", 16, false, false, 0, 0, {0, 19}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Label l(c.text);
    l.set_font_size(c.size);
    l.autowrap = c.wrap;
    l.clip_text = c.clip;
    if (c.outline) l.set_outline(c.outline, {0, 0, 0, 1});
    // Sets the wrapping width directly, as no container lays this label out. The height of 10 does
    // not limit the result.
    if (c.width > 0) l.set_rect_in_parent({{0, 0}, {c.width, 10}});
    EXPECT_EQ(l.get_combined_minimum_size(), c.expected);
    EXPECT_EQ(l.line_count(), c.lines);
  }
}

TEST(LabelMinimumSize, StyleMarginsAndCustomMinimumAdd) {
  Label l("Hello");
  l.set_font_size(16);
  auto s = StyleBox::make();
  s->content_margin = {4, 2, 4, 2};
  l.add_theme_style_override("normal", s);
  // The margins add on both sides: 40 + 4 + 4 = 48 and 19 + 2 + 2 = 23.
  EXPECT_EQ(l.get_combined_minimum_size(), Vec2(48, 23));
  l.set_custom_minimum_size({220, 10});
  // A custom minimum is not added but compared per axis: 220 beats 48, while 23 beats 10.
  EXPECT_EQ(l.get_combined_minimum_size(), Vec2(220, 23));
}

TEST(RichText, ColourMarkupAndLiteralBrackets) {
  RichTextLabel r;
  r.append_text("[color=#ff0000]red[/color] plain [lb]b] [b]x [color=nope]y");
  // [lb] yields a literal bracket, and tags that aren't understood, such as [b] or a colour that
  // can't be parsed, stay in the text as written.
  EXPECT_EQ(r.get_parsed_text(), "red plain [b] [b]x [color=nope]y");
  ASSERT_GE(r.spans().size(), 2u);
  EXPECT_EQ(r.spans()[0].text, "red");
  EXPECT_EQ(r.spans()[0].color, Color(1, 0, 0, 1));
  // The closing tag must end the red, so the next span has another colour.
  EXPECT_NE(r.spans()[1].color, Color(1, 0, 0, 1));
  // An unclosed colour ends with its append.
  r.set_text("[color=#00ff00]a");
  r.append_text("b");
  // Two spans in all: set_text dropped the earlier ones, and "b" did not join the green one.
  EXPECT_EQ(r.spans().size(), 2u);
  EXPECT_EQ(r.spans()[1].text, "b");
}

TEST(RichText, ParagraphsCountLineBreaks) {
  RichTextLabel r;
  EXPECT_EQ(r.get_paragraph_count(), 1u);
  r.append_text("a\n");
  r.append_text("b\n");
  // Two line breaks make three paragraphs, the last one empty; empty text already counts as one.
  EXPECT_EQ(r.get_paragraph_count(), 3u);
  r.clear();
  EXPECT_EQ(r.get_parsed_text(), "");
}

using RichTextScroll = UiFixture;

TEST_F(RichTextScroll, FollowsTheLastLineUnlessScrolledUp) {
  auto* r = low->make_child<RichTextLabel>();
  r->scroll_following = true;
  r->set_size({300, 60});
  for (int i = 0; i < 10; ++i) r->append_text("line\n");
  ui->layout();
  // Without overflow both sides of the next check would be 0 and it would prove nothing.
  ASSERT_GT(r->max_scroll(), 0.0f);
  EXPECT_FLOAT_EQ(r->scroll(), r->max_scroll());
  // The reader scrolls up: new lines no longer move the view.
  tree.dispatch_input(InputEvent::mouse_button(MouseButton::WheelUp, true, {10, 10}));
  float held = r->scroll();
  EXPECT_LT(held, r->max_scroll());
  r->append_text("more\n");
  ui->layout();
  // The new line extends the range, but the offset stays where the reader left it.
  EXPECT_FLOAT_EQ(r->scroll(), held);
  // Back at the end, following resumes.
  for (int i = 0; i < 5; ++i) tree.dispatch_input(InputEvent::mouse_button(MouseButton::WheelDown, true, {10, 10}));
  // Appended only after the view is back at the end, because the position before the append
  // decides whether it follows.
  r->append_text("last\n");
  ui->layout();
  EXPECT_FLOAT_EQ(r->scroll(), r->max_scroll());
}
