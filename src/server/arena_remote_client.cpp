#include "server/arena_remote_client.h"

#include <utility>

namespace QuarnHalvane::Server {

Engine::Routine ArenaRemoteClient::Send(std::string operation, Engine::Json::Value payload,
                                        std::function<void()> finished,
                                        std::shared_ptr<const ClientRequestCancellation207> owner) {
  if (!ClientRequestCancellation207::IsCurrent(owner)) co_return;
  co_await Post(std::move(operation), std::move(payload));
  if (finished && ClientRequestCancellation207::IsCurrent(owner)) finished();
}

}  // namespace QuarnHalvane::Server
