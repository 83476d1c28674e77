#include "session/wiring/remote_client_session_port.h"

#include <utility>

#include "arena/arena_session.h"
#include "arena/arena_speedups.h"
#include "arena/i_arena_session_services.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/flux_service.h"
#include "engine/settings/settings.h"
#include "quests/quest_service.h"
#include "session/session_services.h"
#include "session/wiring/arena_wiring.h"

namespace QuarnHalvane::Session {

Server::IRemoteClientSession::SaveResult RemoteClientSessionPort::SaveNow() {
  if (IsSaveBlocked()) return SaveResult::Blocked;
  if (services.saveNow) services.saveNow();
  return IsSaveBlocked() ? SaveResult::Conflict : SaveResult::Saved;
}

bool RemoteClientSessionPort::IsSaveBlocked() const {
  return services.saveBlockedReason != nullptr && services.saveBlockedReason->has_value();
}

std::string RemoteClientSessionPort::SaveBlockedReason() const {
  return IsSaveBlocked() ? **services.saveBlockedReason : std::string();
}

void RemoteClientSessionPort::AcceptCrateCatalog(const Core::CrateCatalogState179& catalog) {
  if (services.quests) services.quests->SetCrateCatalog(&catalog);
}

void RemoteClientSessionPort::AddQuestEvent(const std::string& key, const Core::QuestEvent& event) {
  if (services.quests) services.quests->RecordServerEvent(key, event);
}

void RemoteClientSessionPort::ReceiveRemoteHistory(const std::map<int64_t, std::vector<Core::ArenaStanding>>& history,
                                                   const std::string& playerId) {
  Arena::ArenaSession* session = ArenaOf(services);
  if (session == nullptr) return;
  const std::vector<std::pair<int64_t, std::vector<Core::ArenaStanding>>> weeks(history.begin(), history.end());
  session->Rewards().ReceiveRemoteHistory(weeks, playerId, arena.Mailbox());
}

std::optional<Server::IRemoteClientSession::BuildingState> RemoteClientSessionPort::FindBuilding(
    std::string_view uniqueId) const {
  if (!services.buildings) return std::nullopt;
  const Economy::BuildingInstance* building = services.buildings->Find(uniqueId);
  if (building == nullptr) return std::nullopt;
  return BuildingState{building->Level(), building->IsBusy()};
}

bool RemoteClientSessionPort::EnglishTexts() const {
  return Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1;
}

std::optional<int32_t> RemoteClientSessionPort::SettledFlux() {
  if (!services.flux) return std::nullopt;
  services.flux->Settle();
  return services.flux->Balance();
}

void RemoteClientSessionPort::RefundFlux(int32_t amount) {
  if (services.flux) services.flux->Refund(amount);
}

std::vector<Economy::ArenaSpeedupJob> RemoteClientSessionPort::SpeedupJobs() {
  if (services.clock == nullptr || !services.productionSystem || !services.buildings) return {};
  return Arena::ArenaSpeedups::Available({services.clock, services.productionSystem.get(), services.buildings.get(),
                                          services.research.get(), services.unitProduction.get(),
                                          services.settlementRegistry ? &settlements : nullptr});
}

}  // namespace QuarnHalvane::Session
