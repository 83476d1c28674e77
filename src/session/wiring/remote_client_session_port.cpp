/*
 * Lets the server client read and change the running session by forwarding its calls to the
 * services in SessionServices. Those services are looked up at the time of the call, so where a
 * pointer is tested, a service that is not built yet gives a refusal, an empty result or no
 * effect. Payments are checked as a whole, then taken from the inventory and after it from the
 * wallet, with the resources handed back if the wallet refuses. Whole economy documents go through
 * ServerEconomyWiring, which also makes the capture for an account migration.
 */
#include "session/wiring/remote_client_session_port.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "arena/arena_session.h"
#include "arena/arena_speedups.h"
#include "arena/i_arena_session_services.h"
#include "colony_link/colony_world_link.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "quests/quest_service.h"
#include "session/session_services.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/colony_link_wiring.h"
#include "session/wiring/server_economy_wiring.h"

namespace QuarnHalvane::Session {

// The test before the save separates a reason that already stood (Blocked, with no save tried)
// from one latched during this save (Conflict). Without it both would look alike afterwards.
Server::IRemoteClientSession::SaveResult RemoteClientSessionPort::SaveNow() {
  if (IsSaveBlocked()) return SaveResult::Blocked;
  if (services.saveNow) services.saveNow();
  return IsSaveBlocked() ? SaveResult::Conflict : SaveResult::Saved;
}

// The pointer and the optional behind it are separate: a null pointer and an empty optional both
// mean that saving is allowed.
bool RemoteClientSessionPort::IsSaveBlocked() const {
  return services.saveBlockedReason != nullptr && services.saveBlockedReason->has_value();
}

std::string RemoteClientSessionPort::SaveBlockedReason() const {
  // The first dereference is the pointer and the second the optional, both valid only because
  // IsSaveBlocked has just tested them.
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
  // The copy keeps the map's ascending key order, so the rewards receive the entries from the
  // smallest key to the largest.
  const std::vector<std::pair<int64_t, std::vector<Core::ArenaStanding>>> weeks(history.begin(), history.end());
  session->Rewards().ReceiveRemoteHistory(weeks, playerId, arena.Mailbox());
}

std::optional<Server::IRemoteClientSession::BuildingState> RemoteClientSessionPort::FindBuilding(
    std::string_view uniqueId) const {
  if (!services.buildings) return std::nullopt;
  const Economy::BuildingInstance* building = services.buildings->Find(uniqueId);
  if (building == nullptr) return std::nullopt;
  // Level and busy flag are copied out, so the caller holds no pointer into the building manager.
  // An unknown id and a missing manager both give nullopt.
  return BuildingState{building->Level(), building->IsBusy()};
}

void RemoteClientSessionPort::ApplyConvoyEconomy(const Engine::Json::Value& merged) {
  ServerEconomyWiring::ApplyConvoyEconomy(services, merged);
}

std::optional<std::string> RemoteClientSessionPort::LinkedProfile() const {
  const ColonyLink::ColonyWorldLink* link = ColonyLinkOf(services);
  if (link == nullptr || link->State().Profile.empty()) return std::nullopt;
  return link->State().Profile;
}

std::optional<std::string> RemoteClientSessionPort::LinkedAccount() const {
  const ColonyLink::ColonyWorldLink* link = ColonyLinkOf(services);
  if (link == nullptr) return std::nullopt;
  const std::optional<std::string_view> account = link->State().LinkedAccount();
  if (!account) return std::nullopt;
  return std::string(*account);
}

bool RemoteClientSessionPort::ColonyLinkNetworkBusy() const {
  const ColonyLink::ColonyWorldLink* link = ColonyLinkOf(services);
  return link != nullptr && link->NetworkBusy();
}

bool RemoteClientSessionPort::EnglishTexts() const {
  // Only the value 1 counts as English; an unset key reads as 0 and any other number is false too.
  return Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1;
}

bool RemoteClientSessionPort::Ready() const {
  return services.database != nullptr && services.clock != nullptr && services.inventory && services.wallet &&
         services.buildings && services.unitProduction;
}

namespace {

// The payment's resources as costs; false when the game does not know one of them.
bool CostsOf(const SessionServices& services, const Server::IRemoteClientSession::Payment& payment,
             std::vector<Core::ResourceAmount>& costs) {
  // Without a database no id can be resolved, so only a payment that names no resources passes.
  if (services.database == nullptr) return payment.Resources.empty();
  for (const auto& [id, amount] : payment.Resources) {
    const Core::ResourceDefinition* resource = services.database->GetResource(id);
    // An unknown id stops the loop with the earlier entries already in costs, so the list may be
    // used only after a true result.
    if (resource == nullptr) return false;
    // An id named twice gives two entries, not a sum: Metal 300, Water 120.5, Metal 200 becomes
    // three costs, and the inventory has to weigh them together.
    costs.push_back({resource, amount});
  }
  return true;
}

}  // namespace

bool RemoteClientSessionPort::CanAfford(const Payment& payment) const {
  if (!services.inventory || !services.wallet) return false;
  std::vector<Core::ResourceAmount> costs;
  return CostsOf(services, payment, costs) && services.inventory->CanAfford(costs) &&
         services.wallet->CanAfford(payment.Velix);
}

bool RemoteClientSessionPort::TrySpend(const Payment& payment) {
  std::vector<Core::ResourceAmount> costs;
  // CanAfford comes first because it also proves that the inventory and the wallet exist, which
  // the lines below dereference untested. It keeps its cost list to itself, so the list is built
  // again here.
  if (!CanAfford(payment) || !CostsOf(services, payment, costs) || payment.Velix < 0) return false;
  if (!services.inventory->TrySpend(costs)) return false;
  // The wallet can refuse although CanAfford agreed: spending resources notifies subscribers, and
  // one of them may reserve the balance. With Metal 1000 over capacity and 500 spent, the stock is
  // still 500 over, so the return must ignore capacity to restore the full amount.
  if (services.wallet->TrySpend(payment.Velix)) return true;
  // The resources go back as they were taken, past any capacity.
  for (const Core::ResourceAmount& cost : costs) services.inventory->ForceAdd(cost.resource, cost.amount);
  return false;
}

std::vector<Economy::ArenaSpeedupJob> RemoteClientSessionPort::AvailableSpeedups() {
  // Clock, production and buildings are required. Research, unit production and the settlements
  // may be absent and are then passed as null pointers.
  if (services.clock == nullptr || !services.productionSystem || !services.buildings) return {};
  return Arena::ArenaSpeedups::Available({services.clock, services.productionSystem.get(), services.buildings.get(),
                                          services.research.get(), services.unitProduction.get(),
                                          services.settlementRegistry ? &settlements : nullptr});
}

void RemoteClientSessionPort::ApplyServerMilitary(std::span<const Core::ProductionLaneSaveData> lanes,
                                                  std::span<const Core::UnitInventoryEntry> deliveries) {
  if (services.unitProduction) services.unitProduction->ApplyServerMilitary(lanes, deliveries);
}

std::optional<Engine::Json::Value> RemoteClientSessionPort::CaptureForAccountMigration() {
  // The capture dereferences the clock and the inventory, so it may not start before Ready.
  if (!Ready()) return std::nullopt;
  return ServerEconomyWiring::SavedServerDocument(services, ServerEconomyWiring::SaveFailure::Continue);
}

std::optional<int32_t> RemoteClientSessionPort::SettledFlux() {
  if (!services.flux) return std::nullopt;
  // Settling comes first so that the balance read next includes what this settling books.
  services.flux->Settle();
  return services.flux->Balance();
}

void RemoteClientSessionPort::RefundFlux(int32_t amount) {
  if (services.flux) services.flux->Refund(amount);
}

bool RemoteClientSessionPort::StageCloudWorld(const std::string& json, int64_t revision,
                                              const Engine::Json::Value* checkpoint, bool resolvePvp,
                                              bool freshColony) {
  if (!services.stageCloudWorld) return false;
  try {
    return services.stageCloudWorld(json, revision, checkpoint, resolvePvp, freshColony);
  } catch (const std::exception& error) {
    // A storage error while staging leaves the old save in place; the caller reports the refusal.
    Engine::Log::Error(fmt::format("[ArenaRemoteClient] The server world could not be staged: {}", error.what()));
    // A caught exception gives the same false as a missing callback or a refusal by the callback;
    // only the log tells them apart. Exceptions not derived from std::exception pass through.
    return false;
  }
}

}  // namespace QuarnHalvane::Session
