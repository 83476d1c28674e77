#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/i_remote_client_session.h"
#include "session/session_speedup_settlements.h"

namespace QuarnHalvane::Arena {
class IArenaSessionServices;
}  // namespace QuarnHalvane::Arena

namespace QuarnHalvane::Session {

struct SessionServices;

// The session as the server client reaches it, read afresh at every call. The profile is the
// colony link's, which the scoped requests (committee, mini-games) are checked against; its
// account is the one a sign-in must match, and the client waits while the link is on the network.
class RemoteClientSessionPort final : public Server::IRemoteClientSession {
 public:
  RemoteClientSessionPort(SessionServices& services, Arena::IArenaSessionServices& arena)
      : services(services), arena(arena), settlements(services) {}

  // A conflict latches the session's blocked reason inside the save, so a save that leaves
  // saving blocked where it was not is the conflict.
  SaveResult SaveNow() override;
  bool IsSaveBlocked() const override;
  std::string SaveBlockedReason() const override;
  void AcceptCrateCatalog(const Core::CrateCatalogState179& catalog) override;
  void AddQuestEvent(const std::string& key, const Core::QuestEvent& event) override;
  void ReceiveRemoteHistory(const std::map<int64_t, std::vector<Core::ArenaStanding>>& history,
                            const std::string& playerId) override;
  void ApplyConvoyEconomy(const Engine::Json::Value& merged) override;
  bool ColonyLinkNetworkBusy() const override;
  // None before the link is built or while its profile is empty.
  std::optional<std::string> LinkedProfile() const override;
  // None before the link is built or while it names no account.
  std::optional<std::string> LinkedAccount() const override;
  std::optional<BuildingState> FindBuilding(std::string_view uniqueId) const override;
  bool EnglishTexts() const override;
  bool Ready() const override;
  bool CanAfford(const Payment& payment) const override;
  bool TrySpend(const Payment& payment) override;
  std::vector<Economy::ArenaSpeedupJob> AvailableSpeedups() override;
  void ApplyServerMilitary(std::span<const Core::ProductionLaneSaveData> lanes,
                           std::span<const Core::UnitInventoryEntry> deliveries) override;
  std::optional<Engine::Json::Value> CaptureForAccountMigration() override;
  std::optional<int32_t> SettledFlux() override;
  void RefundFlux(int32_t amount) override;
  bool StageCloudWorld(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                       bool resolvePvp, bool freshColony) override;

 private:
  SessionServices& services;
  Arena::IArenaSessionServices& arena;
  SessionSpeedupSettlements settlements;
};

}  // namespace QuarnHalvane::Session
