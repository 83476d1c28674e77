#include "session/wiring/remote_client_session_port.h"

#include <utility>

#include "arena/arena_session.h"
#include "arena/i_arena_session_services.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/settings/settings.h"
#include "quests/quest_service.h"
#include "session/session_services.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/server_economy_wiring.h"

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

void RemoteClientSessionPort::ApplyConvoyEconomy(const Engine::Json::Value& merged) {
  ServerEconomyWiring::ApplyConvoyEconomy(services, merged);
}

bool RemoteClientSessionPort::EnglishTexts() const {
  return Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1;
}

}  // namespace QuarnHalvane::Session
