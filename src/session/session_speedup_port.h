#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/speedup_session.h"
#include "engine/core/routine.h"
#include "session/session_speedup_settlements.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Server {
class ArenaRemoteClient;
}

namespace QuarnHalvane::Session {

struct SessionServices;

// The session's side of the speed-up items and quick finish: the colony's services, the server
// client and its view, the list of busy jobs built from the services, the premium wallet and
// saving; the quest journal's speed-up items as its journal stock; the arena session's reward
// inventory. The alliance's rights are not part of this build yet: they give none, so the
// workshop refuses.
class SessionSpeedupPort final : public Economy::ISpeedupSession {
 public:
  struct Hooks {
    // The server client; none (or an empty hook) in the desktop game.
    std::function<Server::ArenaRemoteClient*()> remote;
    // Starts a routine on the session's engine object.
    std::function<void(Engine::Routine)> startRoutine;
    // Saves now; the refusal reason when refused. Empty: nothing is saved.
    std::function<std::optional<std::string>()> save;
    // The local playtest gate.
    std::function<bool()> playtestAvailable;
  };

  SessionSpeedupPort(SessionServices& services, Hooks hooks);

  bool ServerOwnsColonyEconomy() const override;
  std::optional<std::string> SaveBlockedReason() const override;
  bool ServerConfigured() const override;
  bool ServerBusy() const override;
  bool ServerHasPendingAttack() const override;
  bool PendingProgressCommand() const override;
  bool PendingAllianceCommand() const override;
  bool HasServerView() const override;
  int64_t ServerViewWorldRevision() const override;
  int64_t AppliedWorldRevision() const override;
  const Economy::ServerItemCounts* ServerItems() const override;
  void StartSpeedupCommand(Engine::Json::Value values) override;
  std::optional<Economy::SpeedupAllianceRights> FreshAllianceRights() const override { return std::nullopt; }
  std::vector<Economy::ArenaSpeedupJob> SpeedupTargets() override;
  Economy::SpeedupStock* JournalStock(Economy::SpeedupKind kind) override;
  void SetJournalStock(Economy::SpeedupKind kind, Economy::SpeedupStock stock) override;
  // The arena session's reward inventory; none before the session is restored or started.
  int64_t ArenaItemCount(std::string_view itemId) const override;
  bool UseArenaItem(const std::string& requestId, const std::string& itemId, const std::string& jobId,
                    const std::function<bool(int64_t)>& apply) override;
  bool AdjustArenaItem(const std::string& itemId, int64_t delta) override;
  Economy::DiamondWallet* Wallet() override;
  bool LocalPlaytestAvailable() const override;
  std::optional<std::string> Save() override;

 private:
  Server::ArenaRemoteClient* Remote() const;

  SessionServices& services;
  Hooks hooks;
  SessionSpeedupSettlements settlements{services};
};

}  // namespace QuarnHalvane::Session
