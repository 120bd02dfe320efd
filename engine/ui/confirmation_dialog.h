#pragma once
// An exclusive popup with a title, a message and OK / Cancel buttons: OK sends confirmed,
// Cancel, Esc or hiding it otherwise sends canceled.
#include <string>

#include "engine/ui/popup.h"

namespace eng {

class Button;
class Label;

class ConfirmationDialog : public Popup {
 public:
  explicit ConfirmationDialog(std::string name = "ConfirmationDialog");
  std::string_view theme_type() const override { return "ConfirmationDialog"; }

  void set_title(std::string t);
  void set_text(std::string t);
  Button* ok_button() const { return ok_; }
  Button* cancel_button() const { return cancel_; }
  Label* title_label() const { return title_; }
  Label* text_label() const { return text_; }

  Signal<> confirmed;
  Signal<> canceled;

 protected:
  void _on_visibility_changed() override;

 private:
  Label* title_;
  Label* text_;
  Button* ok_;
  Button* cancel_;
  bool confirming_ = false;
};

}  // namespace eng
