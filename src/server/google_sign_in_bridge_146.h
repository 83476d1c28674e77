#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Server {

// The platform's Google account chooser. The desktop has none; a phone build supplies one.
// `Begin` answers later, once, on a thread of its own, with a JSON text holding `token` and
// `error` ("cancelled" when the player backs out); false when the chooser could not start.
class IGoogleSignInBridge146 {
 public:
  virtual ~IGoogleSignInBridge146() = default;
  virtual bool Begin(std::string_view clientId, std::string_view nonce,
                     std::function<void(std::string json)> onResult) = 0;
  // Ends a pending chooser; called after every choice, also after a result.
  virtual void Cancel() = 0;
  // Forgets the device's Google sign-in.
  virtual void Clear() = 0;
};

}  // namespace QuarnHalvane::Server
