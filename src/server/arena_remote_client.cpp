/*
 * Supplies the client's default behaviour: Send and Use await the subclass's Post and then call
 * back, and the accessors answer for a client that has nothing better to give.
 */
#include "server/arena_remote_client.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

// The parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle while Post is awaited. A null owner counts as current at both checks.
Engine::Routine ArenaRemoteClient::Send(std::string operation, Engine::Json::Value payload,
                                        std::function<void()> finished,
                                        std::shared_ptr<const ClientRequestCancellation207> owner) {
  if (!ClientRequestCancellation207::IsCurrent(owner)) co_return;
  co_await Post(std::move(operation), std::move(payload));
  if (finished && ClientRequestCancellation207::IsCurrent(owner)) finished();
}

int64_t ArenaRemoteClient::EstimatedServerNow() const {
  const int64_t device =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const ArenaRemoteView* view = View();
  // With a device clock of 1000, a view time of 1060 gives 1060 and one of 900 gives 1000.
  return view ? std::max(device, view->ServerTime) : device;
}

const std::optional<std::string>& ArenaRemoteClient::LastColonyRequestId() const {
  // Static, because the returned reference has to outlive the call.
  static const std::optional<std::string> none;
  return none;
}

const std::optional<std::string>& ArenaRemoteClient::RecoveryCode() const {
  static const std::optional<std::string> none;
  return none;
}

Engine::Routine ArenaRemoteClient::Use(std::string requestId, std::string item, std::string target,
                                       std::function<void()> finished) {
  Engine::Json::Object payload;
  payload.Set("requestId", std::move(requestId));
  payload.Set("item", std::move(item));
  payload.Set("target", std::move(target));
  co_await Post("use", Engine::Json::Value(std::move(payload)));
  if (finished) finished();
}

}  // namespace QuarnHalvane::Server
