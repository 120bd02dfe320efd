// Draws a small panel set through the GL 2D renderer in an offscreen context, writes it to a
// PNG in the build folder and checks that the picture holds what was drawn.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/gl_context_offscreen.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_renderer.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

namespace {

// At this scale the canvas measures 1280 by 720, which bounds the points the test may sample.
constexpr int kWidth = 960, kHeight = 540;  // the canvas at 0.75
const Color kClear{0.1f, 0.12f, 0.15f, 1.0f};

struct Rgb {
  int r, g, b;
};

StyleBoxRef panel_style(Color border) {
  auto s = StyleBox::flat({0.07f, 0.09f, 0.13f, 0.88f}, 8);
  s->border_color = border;
  s->set_border_width_all(1);
  s->content_margin = {10, 6, 10, 8};
  return s;
}

// The parent holds the label; the returned pointer is only for further settings, such as the black
// outline that replaces this one on the swatch.
Label* label(Node* parent, const char* text, int size, Color c) {
  auto* l = parent->make_child<Label>(text);
  l->set_font_size(size);
  l->set_font_color(c);
  l->set_outline(3, {0.03f, 0.03f, 0.05f, 1});
  return l;
}

}  // namespace

using PanelPicture = eng::test::UiFixture;

TEST_F(PanelPicture, DrawsPanelsLabelsButtonsRichTextAndAPopupMenu) {
  ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen");
  // The context comes before the renderer, which needs it for its GL calls. Being declared first,
  // it is also destroyed last.
  GlContextOffscreen gl{kWidth, kHeight};
  ASSERT_TRUE(gl.ok()) << gl.error();
  UiRenderer renderer;
  ASSERT_TRUE(renderer.ok());
  ui->set_window_size({kWidth, kHeight});

  auto* panel = low->make_child<PanelContainer>("Janela");
  panel->add_theme_style_override("panel", panel_style({0.45f, 0.85f, 0.45f}));
  panel->set_position({20, 20});
  // A minimum height of 0 leaves the height to the content; only the width is fixed.
  panel->set_custom_minimum_size({600, 0});
  auto* column = panel->make_child<VBoxContainer>();
  Label* title = label(column, "Ostrevin", 14, {0.6f, 1.0f, 0.6f});
  label(column, "Level 8   (37%)   ML 3", 13, {1.0f, 0.92f, 0.45f});
  auto* log = column->make_child<RichTextLabel>();
  log->set_custom_minimum_size({580, 110});
  log->set_font_size(13);
  log->scroll_following = true;
  log->append_text("[color=#ffe680]Voce: hi[/color]\n");
  log->append_text("[color=#9dff9d]Ostrevin: Seja bem-vindo ao templo, viajante.[/color]\n");
  log->append_text("[color=#ff9d9d]Voce nao tem ouro suficiente.[/color]\n");
  log->append_text("Comprou Rope por 50 GP.\n");
  auto* row = column->make_child<HBoxContainer>();
  for (const char* w : {"hi", "job", "trade", "spells", "bye"}) {
    auto* b = row->make_child<Button>(w);
    b->focus_mode = FocusMode::None;
  }
  auto* field = row->make_child<LineEdit>();
  field->placeholder_text = "Digite e Enter";
  field->size_flags_horizontal = SizeFlags::ExpandFill;
  auto* buttons = column->make_child<HBoxContainer>();
  buttons->make_child<Button>("Comprar");
  auto* flat = buttons->make_child<Button>("Console v");
  flat->flat = true;
  auto* off = buttons->make_child<Button>("Vender (0)");
  off->disabled = true;
  auto* tabs = column->make_child<TabBar>();
  for (const char* t : {"Default", "Server Log *", "NPCs"}) tabs->add_tab(t);

  auto* swatch = low->make_child<ColorRect>(Color(0.85f, 0.18f, 0.16f));
  swatch->set_position({700, 400});
  swatch->set_size({100, 60});
  // White text with a black outline over the swatch: only the outline can be dark there.
  Label* on_swatch = label(swatch, "Ok", 20, {1, 1, 1});
  on_swatch->set_outline(3, {0, 0, 0, 1});
  on_swatch->set_position({30, 15});
  auto* icon = low->make_child<Control>("Icon");
  icon->set_position({820, 400});
  icon->set_size({40, 40});
  // The callback runs when the draw list is built, and it draws in the icon's own coordinates.
  // Later shapes cover earlier ones, so the dark background goes first and the frame last.
  icon->draw.connect([](DrawList& d) {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      // Ten points 36 degrees apart, starting straight up, alternate between the outer and inner
      // radius. Point 0 has angle -90 degrees and radius 15.2, so it lies at (20, 4.8), near the
      // top because y grows downwards.
      float a = -1.5707963f + float(i) * 3.14159265f / 5.0f;
      float r = i % 2 == 0 ? 15.2f : 6.4f;
      star.push_back(Vec2(20, 20) + r * Vec2(std::cos(a), std::sin(a)));
    }
    d.add_rect({0, 0, 40, 40}, {0.02f, 0.02f, 0.04f, 0.9f});
    d.add_polygon(star, {1.0f, 0.88f, 0.2f});
    d.add_rect_outline({0, 0, 40, 40}, {0.9f, 0.9f, 0.9f, 0.85f}, 1);
  });

  // A 2x2 picture: blue on the left column, white on the right, stretched to 40x40.
  auto picture = std::make_shared<CanvasTexture>(2, 2);
  // Four bytes for each texel, row by row: blue then white, twice.
  const unsigned char texels[16] = {40, 80, 230, 255, 255, 255, 255, 255, 40, 80, 230, 255, 255, 255, 255, 255};
  std::copy_n(texels, 16, picture->pixels_mut().begin());
  auto* tex = low->make_child<TextureRect>();
  tex->texture = picture;
  tex->expand = true;
  tex->set_position({880, 400});
  tex->set_size({40, 40});

  PopupMenu* menu = monster_menu(low);
  menu->set_font_size(13);
  // Fits the menu to its items again, so it has to follow the change of font size.
  menu->reset_size();
  menu->popup({700, 80});
  // Positions and sizes must be settled before the draw list is built, and the rectangles read
  // further down rely on them as well.
  ui->layout();

  DrawList list;
  ui->build_draw_list(list);
  ASSERT_FALSE(list.indices().empty());
  glClearColor(kClear.r, kClear.g, kClear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.render(list, {kWidth, kHeight}, ui->canvas_scale());
  std::vector<unsigned char> px(size_t(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  std::vector<unsigned char> top_down(px.size());
  // GL returns the bottom row first, while the PNG and the sampling below expect the top one: row
  // 0 is copied from row 539.
  for (int y = 0; y < kHeight; ++y) {
    std::copy_n(&px[size_t(kHeight - 1 - y) * kWidth * 4], kWidth * 4, &top_down[size_t(y) * kWidth * 4]);
  }
  // The picture is written before its content is checked, so it can be looked at when one of those
  // checks fails.
  std::string path = std::string(VESK_BINARY_DIR) + "/ui_panels.png";
  ASSERT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 4, top_down.data(), kWidth * 4), 0) << path;

  // Reads the picture at a canvas point.
  auto at = [&](Vec2 canvas) {
    // Scales a canvas point to the window and truncates it to a pixel: (702, 402) becomes (526.5,
    // 301.5) and reads pixel (526, 301). There is no range check, so callers must stay inside the
    // canvas.
    Vec2 w = ui->canvas_to_window(canvas);
    size_t i = (size_t(w.y) * kWidth + size_t(w.x)) * 4;
    return Rgb{top_down[i], top_down[i + 1], top_down[i + 2]};
  };
  // A corner that no control reaches, so it shows the bare background. Its red of 0.1 is 25.5 out
  // of 255, hence the expected 26.
  Rgb clear = at({1270, 710});
  EXPECT_NEAR(clear.r, 26, 2);
  size_t changed = 0;
  std::set<int> colours;
  for (size_t i = 0; i < top_down.size(); i += 4) {
    // A pixel counts as drawn when its three channels together differ from the background by more
    // than 6, which ignores rounding. A tenth of the window is 51840 pixels.
    if (std::abs(top_down[i] - clear.r) + std::abs(top_down[i + 1] - clear.g) + std::abs(top_down[i + 2] - clear.b) > 6) ++changed;
    // Packs the three channels into one number, so that the set counts distinct colours.
    colours.insert((top_down[i] << 16) | (top_down[i + 1] << 8) | top_down[i + 2]);
  }
  EXPECT_GT(changed, size_t(kWidth) * kHeight / 10) << "the picture is nearly blank";
  EXPECT_GT(colours.size(), 100u);
  // The swatch is where the layout put it, in its colour.
  Rgb s = at({702, 402});
  // 0.85 * 255 is 216.75 and 0.18 * 255 is 45.9. The sampled point lies 2 units inside the corner,
  // clear of the label, which starts at (30, 15).
  EXPECT_NEAR(s.r, 217, 3);
  EXPECT_NEAR(s.g, 46, 3);
  // These count samples, not pixels: 100 by 60 canvas points fall on only 75 by 45 pixels, so some
  // pixels are counted more than once.
  int dark = 0, white = 0;
  for (float x = 700; x < 800; x += 1.0f) {
    for (float y = 400; y < 460; y += 1.0f) {
      Rgb p = at({x, y});
      dark += p.r < 40 ? 1 : 0;
      // Green has to be high too, because the swatch is itself strong in red but has a green of
      // only about 46.
      white += p.r > 230 && p.g > 230 ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 30) << "no outline around the glyphs";
  EXPECT_GT(white, 10) << "no glyph fill over the outline";
  // Four units into a picture 40 wide, well within the blue left half.
  Rgb texel = at({884, 420});
  EXPECT_NEAR(texel.b, 230, 4);
  EXPECT_LT(texel.r, 60);
  // The panel's border is green and its title has light glyphs over the dark fill.
  Rect2 tr = title->global_rect();
  int bright = 0;
  for (float x = tr.position.x; x < tr.end().x; x += 1.0f) {
    for (float y = tr.position.y; y < tr.end().y; y += 1.0f) {
      Rgb p = at({x, y});
      // The panel's fill has a green of about 23 and the title's colour 255. The border is bright
      // green as well, but the content margins keep it out of the title's rectangle.
      if (p.g > 180) ++bright;
    }
  }
  EXPECT_GT(bright, 20) << "no glyphs drawn in the title";
  // Taken 6 units from the right edge at half height, to land on the menu's fill rather than on
  // its text. Only a difference from the background's blue is asked for, not a particular colour.
  Rgb menu_fill = at(menu->global_position() + Vec2(menu->size().x - 6, menu->size().y * 0.5f));
  EXPECT_NE(menu_fill.b, clear.b);
}
