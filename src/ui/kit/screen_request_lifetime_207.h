#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "server/client_request_cancellation_207.h"

namespace QuarnHalvane::UI {

// Ties the server requests of a screen to its showing: every enabling cancels the token of the
// showing before and makes a fresh one, disabling and destroying cancel the current one. A screen
// passes Current as the owner of each request, so a reply that arrives after the screen was
// hidden or destroyed no longer acts on it.
class ScreenRequestLifetime207 final : public Engine::Behaviour {
 public:
  using Token = std::shared_ptr<Server::ClientRequestCancellation207>;

  // The token of the present showing; none before the object was first enabled.
  const Token& Current() const { return current; }
  void SetCurrent(Token value) { current = std::move(value); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CancelCurrent();

  Token current;
};

}  // namespace QuarnHalvane::UI
