#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/google_sign_in_bridge_146.h"

namespace QuarnHalvane::Testing {

// The one way to give the game a Google chooser: the desktop build has none, and no flag or
// setting makes one up.
struct GoogleSignInSeam {
  static void Install(Server::IGoogleSignInBridge146* bridge, std::string webClientId);
  static void Clear();
};

// A chooser standing in for the phone's: `Begin` answers with `answer` on a thread of its own
// (none: it never answers), honours `Cancel` and records `Clear`.
class StandInGoogleBridge final : public Server::IGoogleSignInBridge146 {
 public:
  ~StandInGoogleBridge() override;

  bool Begin(std::string_view clientId, std::string_view nonce,
             std::function<void(std::string json)> onResult) override;
  void Cancel() override;
  void Clear() override { ++clears; }

  // Waits until every answer thread has ended.
  void Join();

  std::optional<std::string> answer;
  bool refuseBegin = false;
  std::atomic<int> begins{0};
  std::atomic<int> cancels{0};
  std::atomic<int> clears{0};
  std::string lastClientId;
  std::string lastNonce;

 private:
  std::mutex mutex;
  std::vector<std::thread> threads;
};

}  // namespace QuarnHalvane::Testing
