#pragma once

#include <string>
#include <string_view>

#include "engine/ui/input_field.h"

namespace QuarnHalvane::UI {

// The text field of every account field that is not a secret. Cancelling an edit (the phone's
// keyboard dismissed, Escape on the desktop) reverts a plain field to the text it had; here the
// typed text is kept instead, and its change is raised so the page stores it as if confirmed.
// A password or read-only field keeps the revert.
class AccountDraftInput208 final : public Engine::UI::InputField {
 public:
  void CancelEdit() override;
  // Puts the draft back after a cancel, only on a live, interactable field whose edit has just
  // been cancelled and that holds no secret.
  void RestoreCancelledDraft(std::string_view draft);

 private:
  bool KeepsDrafts() const;
};

}  // namespace QuarnHalvane::UI
