/*
 * Carries typed text across the base field's cancel, which would otherwise drop it.
 */
#include "ui/screens/arena/account_draft_input_208.h"

#include <optional>

namespace QuarnHalvane::UI {

bool AccountDraftInput208::KeepsDrafts() const { return !ReadOnly() && GetContentType() != ContentType::Password; }

void AccountDraftInput208::CancelEdit() {
  std::optional<std::string> draft;
  // Must be read before the base call, while the field is still focused and holds the typed text.
  if (IsFocused() && KeepsDrafts()) draft = Text();
  InputField::CancelEdit();
  if (draft) RestoreCancelledDraft(*draft);
}

void AccountDraftInput208::RestoreCancelledDraft(std::string_view draft) {
  if (!IsActiveAndEnabled() || !IsInteractable() || IsFocused() || !WasCancelled() || !KeepsDrafts()) return;
  SetText(draft);
}

}  // namespace QuarnHalvane::UI
