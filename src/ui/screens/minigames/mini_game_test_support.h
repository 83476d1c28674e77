#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "engine/json/json_value.h"
#include "server/arena_remote_client.h"

namespace QuarnHalvane::Testing {

// A server client whose requests stay in flight until the test answers them, oldest first. An
// answer edits the view as the server's reply would and counts a new view, or leaves the view
// as it was, or fails; what the client posted is kept with its payload.
class ScriptedMiniClient final : public Server::ArenaRemoteClient {
 public:
  struct Request {
    std::string operation;
    Engine::Json::Value payload;
  };
  struct Reply {
    std::function<void(Server::ArenaRemoteView&)> edit;
    bool newView = true;
    std::optional<std::string> failure;
  };

  bool busy = false;
  std::optional<std::string> error;
  std::optional<Server::ArenaRemoteView> view;
  Server::ArenaConnection connection;
  uint64_t serial = 0;
  int64_t serverNow = 0;
  std::vector<Request> requests;

  Server::ArenaRemoteView& EditView() {
    if (!view) view.emplace();
    return *view;
  }
  int InFlight() const { return static_cast<int>(requests.size()) - answered; }
  // Ends the oldest request in flight; it completes in the next routine step.
  void Answer(Reply reply) {
    ++answered;
    replies[answered] = std::move(reply);
  }

  bool Configured() const override { return true; }
  bool Busy() const override { return busy; }
  bool BackgroundRefresh() const override { return false; }
  bool ColonyCommandBusy() const override { return false; }
  bool CaptainCommandBusy() const override { return false; }
  bool CanStartBackground() const override { return !busy; }
  bool HasPendingPvp() const override { return false; }
  const std::optional<std::string>& Error() const override { return error; }
  const Server::ArenaRemoteView* View() const override { return view ? &*view : nullptr; }
  const Server::ArenaConnection& Connection() const override { return connection; }
  int64_t EstimatedServerNow() const override { return serverNow; }
  uint64_t ViewSerial() const override { return serial; }
  Engine::Routine ColonyCommand(std::string, Engine::Json::Value, std::function<void()>, std::string,
                                std::function<bool()>) override {
    return {};
  }

 protected:
  Engine::Routine Post(std::string operation, Engine::Json::Value payload) override {
    requests.push_back({std::move(operation), std::move(payload)});
    const int ticket = static_cast<int>(requests.size());
    co_await Engine::WaitUntil([this, ticket] { return answered >= ticket; });
    Reply& reply = replies[ticket];
    error = reply.failure;
    if (reply.failure) co_return;
    if (reply.edit) reply.edit(EditView());
    if (reply.newView) ++serial;
  }

 private:
  int answered = 0;
  std::map<int, Reply> replies;
};

}  // namespace QuarnHalvane::Testing
