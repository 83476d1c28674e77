#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "server/arena_remote_client.h"

namespace QuarnHalvane::Testing {

// A server client whose state tests set and whose requests stay in flight until the test
// answers them, in order. A colony command is recorded as the HUD handed it over, holds
// `colonyCommandBusy` while in flight and, once answered, leaves the answer's failure in `error`
// (none for a success, after `onColonySuccess` applied the server's reply).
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
  // Raised by a test that signs in anew or switches account.
  int64_t credentialGeneration = 0;
  // The colony request the server confirmed last, as a test's reply leaves it.
  std::optional<std::string> lastColonyRequestId;
  // The recovery code to show, as a sign-in reply would leave it; hiding forgets it.
  std::optional<std::string> recoveryCode;

  // The operations posted, in order; a colony command posts its operation.
  std::vector<std::string> posted;
  // The colony commands started, in order, as handed over.
  struct ColonyCommandCall {
    std::string action;
    Engine::Json::Value values;
    std::string operation;
    bool intentCheck = false;
  };
  std::vector<ColonyCommandCall> colonyCommands;
  // The item uses started, in order; each is in flight (and `busy`) until answered, and leaves
  // the answer's failure in `error`.
  struct UseCall {
    std::string requestId;
    std::string item;
    std::string target;
  };
  std::vector<UseCall> uses;
  // What the server's reply does to the colony when a use succeeds.
  std::function<void(const UseCall&)> onUseSuccess;
  // What the server's reply does to the colony when a command succeeds.
  std::function<void(const ColonyCommandCall&)> onColonySuccess;

  // The view, made when there is none, for a test to set its typed members.
  Server::ArenaRemoteView& EditView() {
    if (!view) view.emplace();
    return *view;
  }
  // A reward mail in the view's inbox under its own id, the inbox made when missing.
  Core::RewardMail& AddRewardMail(std::string id, int64_t claimedAt = 0) {
    auto& inbox = EditView().RewardInbox;
    if (!inbox) inbox.emplace();
    Core::RewardMail& mail = inbox->Messages[id];
    mail.Id = std::move(id);
    mail.ClaimedAt = claimedAt;
    mail.Attachments = {Core::RewardAttachment{"Item", "GeneralSpeedup5Minutes", 1}};
    return mail;
  }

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
  int64_t CredentialGeneration() const override { return credentialGeneration; }
  const std::optional<std::string>& LastColonyRequestId() const override { return lastColonyRequestId; }
  const std::optional<std::string>& RecoveryCode() const override { return recoveryCode; }
  void HideRecoveryCode() override { recoveryCode.reset(); }

  // Requests posted and not answered yet.
  int InFlight() const { return static_cast<int>(posted.size()) - answered; }
  // Ends the oldest request in flight; it completes in the next routine step. A colony command
  // answered with a failure leaves it in `error`.
  void AnswerNext(std::optional<std::string> failure = std::nullopt) {
    ++answered;
    failures[answered] = std::move(failure);
  }

  // Recorded at once, as handed over, even when the caller never runs the routine.
  Engine::Routine ColonyCommand(std::string action, Engine::Json::Value values, std::function<void()> finished,
                                std::string operation, std::function<bool()> intentStillCurrent) override {
    colonyCommands.push_back({action, values, operation, static_cast<bool>(intentStillCurrent)});
    posted.push_back(std::move(operation));
    return AwaitColonyAnswer(static_cast<int>(posted.size()), colonyCommands.back(), std::move(finished));
  }

  Engine::Routine Use(std::string requestId, std::string item, std::string target,
                      std::function<void()> finished) override {
    uses.push_back({std::move(requestId), std::move(item), std::move(target)});
    posted.push_back("use");
    return AwaitUseAnswer(static_cast<int>(posted.size()), uses.back(), std::move(finished));
  }

 protected:
  Engine::Routine Post(std::string operation, Engine::Json::Value) override {
    posted.push_back(std::move(operation));
    const int ticket = static_cast<int>(posted.size());
    co_await Engine::WaitUntil([this, ticket] { return answered >= ticket; });
  }

 private:
  Engine::Routine AwaitColonyAnswer(int ticket, ColonyCommandCall call, std::function<void()> finished) {
    {
      // Cleared on every way out, a stop from outside included, as the real client does.
      struct Busy {
        bool& flag;
        explicit Busy(bool& flag) : flag(flag) { flag = true; }
        ~Busy() { flag = false; }
      } busyNow{colonyCommandBusy};
      co_await Engine::WaitUntil([this, ticket] { return answered >= ticket; });
      error = failures[ticket];
      if (!error && onColonySuccess) onColonySuccess(call);
    }
    if (finished) finished();
  }

  Engine::Routine AwaitUseAnswer(int ticket, UseCall call, std::function<void()> finished) {
    {
      struct Busy {
        bool& flag;
        explicit Busy(bool& flag) : flag(flag) { flag = true; }
        ~Busy() { flag = false; }
      } busyNow{busy};
      co_await Engine::WaitUntil([this, ticket] { return answered >= ticket; });
      error = failures[ticket];
      if (!error && onUseSuccess) onUseSuccess(call);
    }
    if (finished) finished();
  }

  int answered = 0;
  std::map<int, std::optional<std::string>> failures;
};

}  // namespace QuarnHalvane::Testing
