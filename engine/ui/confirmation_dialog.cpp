/*
 * Builds the dialog's node tree once, in the constructor, and turns button presses into one of two
 * signals. Both buttons only hide the popup; the visibility handler then decides whether the
 * closing counts as a cancel. The confirming_ flag is what links the OK handler to that decision.
 */
#include "engine/ui/confirmation_dialog.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"

namespace eng {

namespace {
constexpr float kTextWidth = 320.0f;
constexpr float kButtonWidth = 90.0f;
}

ConfirmationDialog::ConfirmationDialog(std::string name) : Popup(std::move(name)) {
  exclusive = true;
  auto* panel = make_child<PanelContainer>("Panel");
  panel->add_theme_style_override("panel", Theme::default_theme()->style("ConfirmationDialog", "panel").duplicate());
  auto* column = panel->make_child<VBoxContainer>("Column");
  column->set_separation(10.0f);
  title_ = column->make_child<Label>("", "Title");
  title_->set_font_size(18);
  title_->horizontal_alignment = HAlign::Center;
  text_ = column->make_child<Label>("", "Text");
  text_->autowrap = true;
  // The width gives the wrapped text a line length, while height 0 leaves the height to the
  // content.
  text_->set_custom_minimum_size({kTextWidth, 0.0f});
  auto* row = column->make_child<HBoxContainer>("Buttons");
  row->alignment = BoxContainer::Alignment::Center;
  row->set_separation(12.0f);
  ok_ = row->make_child<Button>("OK", "Ok");
  cancel_ = row->make_child<Button>("Cancel", "Cancel");
  ok_->set_custom_minimum_size({kButtonWidth, 0.0f});
  cancel_->set_custom_minimum_size({kButtonWidth, 0.0f});
  ok_->pressed.connect(this, [this] {
    // Raised only around hide(), so that the visibility handler can tell OK from other ways of
    // closing.
    confirming_ = true;
    hide();
    confirming_ = false;
    // Sent last, when the dialog is hidden and the flag is down, so a listener may show it again
    // and a later cancel is still reported.
    confirmed.emit();
  });
  cancel_->pressed.connect(this, [this] { hide(); });
}

void ConfirmationDialog::set_title(std::string t) { title_->set_text(std::move(t)); }
void ConfirmationDialog::set_text(std::string t) { text_->set_text(std::move(t)); }

void ConfirmationDialog::_on_visibility_changed() {
  Popup::_on_visibility_changed();
  if (!visible() && !confirming_) canceled.emit();
}

}  // namespace eng
