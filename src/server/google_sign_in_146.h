#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace QuarnHalvane::Testing {
struct GoogleSignInSeam;
}

namespace QuarnHalvane::Server {

class IGoogleSignInBridge146;

// Google's account chooser through the platform bridge. Without one (the desktop) nothing is
// supported and every choice ends "unavailable". Main thread, apart from the bridge's answer,
// which only lands in the queue of the choice that asked for it.
class GoogleSignIn146 {
 public:
  static constexpr double ChooserSeconds = 180;

  static bool Supported();
  // The web client id the server's challenge must name; set when the game is configured for a
  // registration, empty otherwise (then every challenge is refused).
  static const std::string& WebClientId();

  // Runs the chooser and calls `completed` (token, error) exactly once; `requested`, when
  // given, stays true while the asking page is open. Real time since start-up bounds the wait.
  static Engine::Routine Choose(
      std::string clientId, std::string nonce,
      std::function<void(std::optional<std::string> token, std::optional<std::string> error)> completed,
      std::function<bool()> requested);
  // Forgets the Google account signed in on this device; nothing without a bridge.
  static void Clear();

  // The listener handed to the bridge: the answer text is queued for the main thread.
  class Callback {
   public:
    void OnResult(std::string json);
    std::optional<std::string> TryTake();

   private:
    std::mutex mutex;
    std::deque<std::string> replies;
  };

 private:
  friend struct Testing::GoogleSignInSeam;
  static IGoogleSignInBridge146* bridge;
  static std::string webClientId;
};

}  // namespace QuarnHalvane::Server
