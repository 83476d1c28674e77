#include "server/google_sign_in_146.h"

#include <exception>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"
#include "server/google_sign_in_bridge_146.h"

namespace QuarnHalvane::Server {
namespace {

double RealNow() {
  return Engine::Runtime::HasCurrent() ? Engine::Runtime::Current().Time().RealtimeSinceStartup() : 0;
}

std::optional<std::string> Member(const Engine::Json::Value& object, std::string_view name) {
  const Engine::Json::Value* member = object.Find(name);
  const std::string* text = member != nullptr ? member->TryGetString() : nullptr;
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

IGoogleSignInBridge146* GoogleSignIn146::bridge = nullptr;
std::string GoogleSignIn146::webClientId;

bool GoogleSignIn146::Supported() { return bridge != nullptr; }

const std::string& GoogleSignIn146::WebClientId() { return webClientId; }

void GoogleSignIn146::Callback::OnResult(std::string json) {
  const std::lock_guard<std::mutex> lock(mutex);
  replies.push_back(std::move(json));
}

std::optional<std::string> GoogleSignIn146::Callback::TryTake() {
  const std::lock_guard<std::mutex> lock(mutex);
  if (replies.empty()) return std::nullopt;
  std::string reply = std::move(replies.front());
  replies.pop_front();
  return reply;
}

Engine::Routine GoogleSignIn146::Choose(
    std::string clientId, std::string nonce,
    std::function<void(std::optional<std::string> token, std::optional<std::string> error)> completed,
    std::function<bool()> requested) {
  IGoogleSignInBridge146* const chooser = bridge;
  if (chooser == nullptr || webClientId.empty() || clientId != webClientId || nonce.empty()) {
    completed(std::nullopt, std::string("unavailable"));
    co_return;
  }
  // Shared with the bridge's thread: an answer after this routine ended lands in a queue that
  // nobody reads any more.
  auto callback = std::make_shared<Callback>();
  bool started = false;
  try {
    started = chooser->Begin(clientId, nonce, [callback](std::string json) { callback->OnResult(std::move(json)); });
  } catch (const std::exception& failed) {
    Engine::Log::Warning(std::string("[GoogleSignIn146] The chooser did not start: ") + failed.what());
  }
  if (!started) {
    completed(std::nullopt, std::string("unavailable"));
    co_return;
  }
  // The chooser is closed on every way out, the routine dropped included.
  struct CancelOnExit {
    IGoogleSignInBridge146* chooser;
    ~CancelOnExit() {
      try {
        if (bridge == chooser) chooser->Cancel();
      } catch (const std::exception&) {
      }
    }
  } cancel{chooser};

  const double deadline = RealNow() + ChooserSeconds;
  while (true) {
    if (RealNow() >= deadline || (requested && !requested())) {
      completed(std::nullopt, std::string("cancelled"));
      co_return;
    }
    if (std::optional<std::string> reply = callback->TryTake()) {
      Engine::Json::ParseResult parsed = Engine::Json::Parse(*reply);
      if (!parsed.ok || !parsed.Value.IsObject()) {
        completed(std::nullopt, std::string("unavailable"));
      } else {
        completed(Member(parsed.Value, "token"), Member(parsed.Value, "error"));
      }
      co_return;
    }
    co_await Engine::NextFrame();
  }
}

void GoogleSignIn146::Clear() {
  if (bridge == nullptr) return;
  try {
    bridge->Clear();
  } catch (const std::exception&) {
  }
}

}  // namespace QuarnHalvane::Server
