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

// The session as the server client reaches it, read afresh at every call. The game has no
// colony link runtime yet: its network is never busy and it links no profile, so the scoped
// requests (committee, mini-games) are refused before they leave.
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
  bool ColonyLinkNetworkBusy() const override { return false; }
  std::optional<std::string> LinkedProfile() const override { return std::nullopt; }
  std::optional<std::string> LinkedAccount() const override { return std::nullopt; }
  std::optional<BuildingState> FindBuilding(std::string_view uniqueId) const override;
  bool EnglishTexts() const override;
  std::optional<int32_t> SettledFlux() override;
  void RefundFlux(int32_t amount) override;
  std::vector<Economy::ArenaSpeedupJob> SpeedupJobs() override;
  // The session's capture and staging of a whole world are not reachable from its services yet:
  // the PvP world staging refuses, and the local save stays as it is.
  std::optional<Engine::Json::Value> CaptureWorldDocument() override { return std::nullopt; }
  bool StageCloudWorld(const std::string&, int64_t, const Engine::Json::Value*, bool, bool) override { return false; }

 private:
  SessionServices& services;
  Arena::IArenaSessionServices& arena;
  SessionSpeedupSettlements settlements;
};

}  // namespace QuarnHalvane::Session
