/*
 * Checks how Send treats a request whose owner is cancelled, using a client whose Post hangs until
 * the test sets its answered flag. The frame driver steps the waiting routine, so the test can
 * cancel before the send or between the send and the reply.
 */
#include "server/arena_remote_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::Server {
namespace {

// Requests stay in flight until answered.
class HeldClient final : public ArenaRemoteClient {
 public:
  bool Configured() const override { return true; }
  bool Busy() const override { return false; }
  bool BackgroundRefresh() const override { return false; }
  bool ColonyCommandBusy() const override { return false; }
  bool CaptainCommandBusy() const override { return false; }
  bool CanStartBackground() const override { return true; }
  bool HasPendingPvp() const override { return false; }
  const std::optional<std::string>& Error() const override { return error; }
  const ArenaRemoteView* View() const override { return nullptr; }
  const ArenaConnection& Connection() const override { return connection; }
  Engine::Routine ColonyCommand(std::string, Engine::Json::Value, std::function<void()>, std::string,
                                std::function<bool()>) override {
    co_return;
  }

  std::vector<std::string> posted;
  bool answered = false;

 protected:
  // The operation is recorded before the wait, so a request counts as posted while it is still in
  // flight.
  Engine::Routine Post(std::string operation, Engine::Json::Value) override {
    posted.push_back(operation);
    co_await Engine::WaitUntil([this] { return answered; });
  }

 private:
  std::optional<std::string> error;
  ArenaConnection connection;
};

// Needed only as a component on which the routine can be started.
class Owner final : public Engine::Behaviour {};

TEST(ArenaRemoteClientTest, ARequestActsOnlyWhileItsOwnerIsCurrent) {
  struct Case {
    const char* what;
    bool owned;
    bool cancelBefore;
    bool cancelInFlight;
    bool sent;
    bool finished;
  };
  // The third case is neither sent nor finished; the fourth is sent, but its callback is dropped.
  const std::vector<Case> cases = {
      {"no owner", false, false, false, true, true},
      {"a current owner", true, false, false, true, true},
      {"an owner cancelled before the send", true, true, false, false, false},
      {"an owner cancelled while in flight", true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldClient client;
    Testing::FrameDriver frames;
    auto* owner = Engine::GameObject::Create("Screen")->AddComponent<Owner>();
    // Null for a case without an owner, so a case that cancels has to be an owned one.
    auto token = c.owned ? std::make_shared<ClientRequestCancellation207>() : nullptr;
    if (c.cancelBefore) token->Cancel();
    int finished = 0;
    owner->StartRoutine(client.Send(
        "state", Engine::Json::Value(), [&] { ++finished; }, token));
    // No frame has been stepped yet: starting the routine is expected to run it as far as the wait
    // inside Post.
    EXPECT_EQ(client.posted.size(), c.sent ? 1u : 0u);
    frames.Step(0.1);
    EXPECT_EQ(finished, 0);  // still in flight
    // Cancelled ahead of the answer, so that Send finds its owner cancelled when it resumes after
    // Post.
    if (c.cancelInFlight) token->Cancel();
    client.answered = true;
    frames.StepFrames(2, 0.1);
    EXPECT_EQ(finished, c.finished ? 1 : 0);
  }
}

TEST(ArenaRemoteClientTest, ACancelledTokenStaysCancelled) {
  ClientRequestCancellation207 token;
  EXPECT_FALSE(token.IsCancelled());
  token.Cancel();
  // Cancelling a second time has to leave the token cancelled, not toggle it.
  token.Cancel();
  EXPECT_TRUE(token.IsCancelled());
  // A null token stands for a request without an owner, which nothing can cancel.
  EXPECT_TRUE(ClientRequestCancellation207::IsCurrent(nullptr));
}

}  // namespace
}  // namespace QuarnHalvane::Server
