/*
 * Checks that ArenaRosterServerState reads its client live, through a client subclass that answers
 * from public fields. The adapter is built once and asked before and after the fields change, so
 * an answer cached at construction would fail.
 */
#include "captains/arena_roster_server_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/json/json_value.h"
#include "server/arena_remote_client.h"

namespace QuarnHalvane::Captains {
namespace {

// A client whose state is set directly; it never sends.
class StillClient final : public Server::ArenaRemoteClient {
 public:
  bool configured = false;
  bool busy = false;
  std::optional<Server::ArenaRemoteView> view;
  Server::ArenaConnection connection;

  bool Configured() const override { return configured; }
  bool Busy() const override { return busy; }
  bool BackgroundRefresh() const override { return false; }
  bool ColonyCommandBusy() const override { return false; }
  bool CaptainCommandBusy() const override { return false; }
  bool CanStartBackground() const override { return true; }
  bool HasPendingPvp() const override { return false; }
  const std::optional<std::string>& Error() const override { return error; }
  // Points into the optional, so the pointer is good only while view keeps its value.
  const Server::ArenaRemoteView* View() const override { return view ? &*view : nullptr; }
  const Server::ArenaConnection& Connection() const override { return connection; }
  // The co_return makes this a coroutine that ends without calling the callbacks it was given.
  Engine::Routine ColonyCommand(std::string, Engine::Json::Value, std::function<void()>, std::string,
                                std::function<bool()>) override {
    co_return;
  }

 protected:
  Engine::Routine Post(std::string, Engine::Json::Value) override { co_return; }

 private:
  std::optional<std::string> error;
};

TEST(ArenaRosterServerStateTest, ReadsTheClientsFlagsPendingProgressAndRevisions) {
  StillClient client;
  // Keeps a reference to the client, which therefore has to be declared first.
  const ArenaRosterServerState state(client);
  EXPECT_FALSE(state.Configured());
  EXPECT_FALSE(state.Busy());
  EXPECT_FALSE(state.HasPendingProgress());
  EXPECT_EQ(state.ViewWorldRevision(), std::nullopt);

  client.configured = true;
  client.busy = true;
  // An empty object is enough, because the adapter looks at whether a value is present and not at
  // its content.
  client.connection.PendingProgress = Engine::Json::Value(Engine::Json::Object());
  client.connection.AppliedWorldRevision = 12;
  client.view.emplace();
  // One more than the applied revision, so mixing up the two getters would show.
  client.view->WorldRevision = 13;
  EXPECT_TRUE(state.Configured());
  EXPECT_TRUE(state.Busy());
  EXPECT_TRUE(state.HasPendingProgress());
  EXPECT_EQ(state.ViewWorldRevision(), std::optional<int64_t>(13));
  EXPECT_EQ(state.AppliedWorldRevision(), 12);
}

}  // namespace
}  // namespace QuarnHalvane::Captains
