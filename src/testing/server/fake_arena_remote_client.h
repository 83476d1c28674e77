#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "server/arena_remote_client.h"

namespace QuarnHalvane::Testing {

// A server client whose state tests set and whose requests stay in flight until the test
// answers them, in order.
class FakeArenaRemoteClient final : public Server::ArenaRemoteClient {
 public:
  bool configured = true;
  bool busy = false;
  bool backgroundRefresh = false;
  bool colonyCommandBusy = false;
  bool captainCommandBusy = false;
  bool canStartBackground = true;
  bool hasPendingPvp = false;
  std::optional<std::string> error;
  std::optional<Server::ArenaRemoteView> view;
  Server::ArenaConnection connection;

  // The operations posted, in order.
  std::vector<std::string> posted;
  // The colony commands started, in order: action and values. Each is posted as "colony".
  struct Command {
    std::string action;
    Engine::Json::Value values;
  };
  std::vector<Command> colonyCommands;

  bool Configured() const override { return configured; }
  bool Busy() const override { return busy; }
  bool BackgroundRefresh() const override { return backgroundRefresh; }
  bool ColonyCommandBusy() const override { return colonyCommandBusy; }
  bool CaptainCommandBusy() const override { return captainCommandBusy; }
  bool CanStartBackground() const override { return canStartBackground; }
  bool HasPendingPvp() const override { return hasPendingPvp; }
  const std::optional<std::string>& Error() const override { return error; }
  const Server::ArenaRemoteView* View() const override { return view ? &*view : nullptr; }
  const Server::ArenaConnection& Connection() const override { return connection; }

  Engine::Routine ColonyCommand(std::string action, Engine::Json::Value values) override {
    colonyCommands.push_back({action, values});
    return Post("colony", std::move(values));
  }

  // Requests posted and not answered yet.
  int InFlight() const { return static_cast<int>(posted.size()) - answered; }
  // Ends the oldest request in flight; it completes in the next routine step.
  void AnswerNext() { ++answered; }

 protected:
  Engine::Routine Post(std::string operation, Engine::Json::Value) override {
    posted.push_back(std::move(operation));
    const int ticket = static_cast<int>(posted.size());
    co_await Engine::WaitUntil([this, ticket] { return answered >= ticket; });
  }

 private:
  int answered = 0;
};

}  // namespace QuarnHalvane::Testing
