#pragma once

#include <functional>
#include <optional>
#include <string>

#include "economy/wallet/vip_session.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

struct SessionServices;

// The session's side of the premium shop and VIP: the colony's services, its progression and
// captain roster, the tick, saving and the playtest gate, and the quest journal's speed-up
// stocks, packs and today's quest points. The committee ledger's production reference and the
// quest service's crate catalogue are not part of this build yet: a production crate finds no
// reference.
class SessionVipPort final : public Economy::IVipSession {
 public:
  struct Hooks {
    // Saves now; the refusal reason when refused. Empty: nothing is saved.
    std::function<std::optional<std::string>()> save;
    // The local playtest gate.
    std::function<bool()> playtestAvailable;
    // The simulation tick; empty: the session tables' tick at the clock's now.
    std::function<void()> tick;
  };

  SessionVipPort(SessionServices& services, Hooks hooks);

  bool LocalPlaytestAvailable() const override;
  int64_t Now() const override;
  void RunTick() override;
  std::optional<std::string> Save() override;

  PlayerProgressionData* Progression() override;
  Economy::DiamondWallet* Wallet() override;
  Economy::ModifierService* Modifiers() override;
  int32_t CommandCentreLevel() const override;

  std::optional<double> FreeSpace(const std::string& resourceId) const override;
  void CreditResource(const std::string& resourceId, int64_t amount) override;

  const CrateCatalogState179* CrateCatalogue() const override { return nullptr; }
  ProductionReferenceHook ProductionReference() const override { return {}; }

  Stock* JournalStock(Economy::SpeedupKind kind) override;
  bool CanReceiveQuestPacks() const override;
  void AddQuestPack(const std::string& key, QuestResourcePack pack) override;
  int32_t QuestPointsToday() const override;

  bool HasRoster() const override;
  std::span<const std::span<const std::string_view>> ChestGroups() const override;
  bool OwnsCaptain(std::string_view captainId) const override;
  int64_t CaptainShards(std::string_view captainId) const override;
  int64_t TacticalReports() const override;
  bool ReceiveVipCaptain(const std::string& receipt, std::string_view captainId, int32_t vipLevel) override;
  void AddCaptainShards(std::string_view captainId, int32_t amount) override;
  void AddTacticalReports(int64_t amount) override;
  void CountRosterGrowth() override;

 private:
  SessionServices& services;
  Hooks hooks;
};

}  // namespace QuarnHalvane::Session
