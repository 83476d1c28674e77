/*
 * Gives each showing a fresh cancellation token and cancels it at the end; the cancelled token
 * stays in Current until OnEnable or SetCurrent replaces it.
 */
#include "ui/kit/screen_request_lifetime_207.h"

namespace QuarnHalvane::UI {

void ScreenRequestLifetime207::OnEnable() {
  CancelCurrent();
  current = std::make_shared<Server::ClientRequestCancellation207>();
}

void ScreenRequestLifetime207::OnDisable() { CancelCurrent(); }

void ScreenRequestLifetime207::OnDestroy() { CancelCurrent(); }

void ScreenRequestLifetime207::CancelCurrent() {
  if (current) current->Cancel();
}

}  // namespace QuarnHalvane::UI
