/*
 * Joins the shared-world link to a session by giving the link a port through which it reads and
 * changes the session's services. The port and the link are held together in one session slot,
 * filled at construction from the saved section and looked up again by the settle step and the
 * save. The port keeps no copies: it goes to the services at each call, and many of its answers
 * fall back to false, zero or null while a service is absent. The clock, wallet, flux, captains
 * and database are used without a test, so they must exist before the link asks for them.
 */
#include "session/wiring/colony_link_wiring.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "arena/arena_session.h"
#include "colony_link/colony_world_link.h"
#include "colony_link/i_colony_link_session.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/arena_connection.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/colony_link_save.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/json/json_record.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/world_gathering.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "quests/quest_speedup_stocks.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/wiring/alliance_wiring.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/quests_wiring.h"
#include "session/wiring/world_gathering_wiring.h"

namespace QuarnHalvane::Session {

namespace {

// The session as the link reads it.
class SessionColonyLinkPort final : public ColonyLink::IColonyLinkSession {
 public:
  explicit SessionColonyLinkPort(SessionServices& services) : services(services) {}

  // A session that has not set the callback counts as not ready.
  bool IsReady() const override { return services.sessionReady && services.sessionReady(); }
  bool IsSaveBlocked() const override {
    return services.saveBlockedReason != nullptr && services.saveBlockedReason->has_value();
  }
  void SaveNow() override {
    if (services.saveNowRaising) services.saveNowRaising();
  }
  bool ServerColonyEconomy() const override { return services.ServerColonyEconomy(); }
  int64_t Now() const override { return services.clock->Now(); }

  bool ServerBusy() const override {
    const Server::ArenaRemoteClient* client = Remote();
    return client != nullptr && client->Busy();
  }
  bool HasPendingPvp() const override {
    const Server::ArenaRemoteClient* client = Remote();
    return client != nullptr && client->HasPendingPvp();
  }
  // Without a client the whole identity is empty. A client without a bearer still gives its player
  // and address, with only the bearer's place left blank.
  ColonyLink::ServerIdentity Identity() const override {
    const Server::ArenaRemoteClient* client = Remote();
    if (client == nullptr) return {};
    const Core::ArenaConnection& connection = client->Connection();
    return {connection.PlayerId, connection.Bearer().value_or(""), connection.Url};
  }

  // The pointer leads to the slot itself, so what the link writes through it changes the fleet.
  Core::FleetSlotSaveData* Slot(int32_t index) override {
    return services.fleetAllocation ? services.fleetAllocation->Slot(index) : nullptr;
  }
  const Core::GameDatabase* Database() const override { return services.database; }
  const Economy::ModifierService* Modifiers() const override {
    return services.productionSystem ? &services.productionSystem->ModifierService() : nullptr;
  }
  Economy::FluxService& Flux() override { return *services.flux; }
  Economy::DiamondWallet& Wallet() override { return *services.wallet; }
  const Core::CaptainRosterSaveData& Captains() const override { return *services.captains; }
  // Without a gathering service the rate is zero, which a caller must not use as a divisor.
  double GatherRate(std::string_view resourceId) const override {
    const Fleets::WorldGathering* gathering = WorldGatheringOf(services);
    return gathering != nullptr ? gathering->Rate(resourceId) : 0.0;
  }
  int64_t GatherCapacity(int32_t slotIndex) const override {
    const Fleets::WorldGathering* gathering = WorldGatheringOf(services);
    return gathering != nullptr ? gathering->Capacity(slotIndex) : 0;
  }
  void EachBuilding(const std::function<void(std::string_view id, int32_t level)>& visit) const override {
    if (!services.buildings) return;
    for (const Economy::BuildingInstance* building : services.buildings->GetAll())
      if (building != nullptr) visit(building->Definition().id, building->Level());
  }
  // An unknown resource and a session without storage both read as zero held.
  double ResourceAmount(std::string_view resourceId) const override {
    const Core::ResourceDefinition* resource = services.database->GetResource(resourceId);
    return resource != nullptr && services.inventory ? services.inventory->Get(resource) : 0.0;
  }

  Mail::MailboxService* Mailbox() override { return services.mail.get(); }
  Alliance::AllianceService* AllianceService() override { return AlliancesOf(services); }
  // The two counts go to separate stocks and are tested apart, so a return with 0 ready and 5
  // damaged ships touches only the damaged stock. Zero or negative counts add nothing.
  void AddShips(std::string_view unitId, int32_t tier, int32_t ready, int32_t damaged) override {
    if (!services.unitProduction) return;
    if (ready > 0) services.unitProduction->AddReady(unitId, tier, ready);
    if (damaged > 0) services.unitProduction->AddDamaged(unitId, tier, damaged);
  }
  // For an unknown resource, or without an inventory, the answer is the full amount passed in and
  // no storage changes; otherwise the answer is the inventory's own.
  double Store(std::string_view resourceId, double amount) override {
    const Core::ResourceDefinition* resource = services.database->GetResource(resourceId);
    if (resource == nullptr || !services.inventory) return amount;
    return services.inventory->Add(resource, amount);
  }
  void CreditSkillBooks(std::string_view item, int64_t count) override {
    services.captains->SkillBooks[std::string(item)] += count;
  }
  void CreditTacticalReports(int64_t count) override { services.captains->TacticalReports += count; }
  void CreditSpeedups(int32_t minutes, int64_t count) override {
    if (!services.quests) return;
    // The stocks' pending changes go to the journal first, so that neither write hides the other.
    if (services.questSpeedups) services.questSpeedups->Flush();
    // The reference is taken after the flush, so the sum starts from the count the flush left in
    // the journal.
    int32_t& held = services.quests->Journal().Speedups[minutes];
    // The sum is made in 64 bits and capped before it is narrowed: 2,147,483,000 held plus 1,000
    // would be 2,147,484,000 and is stored as 2,147,483,647 instead of wrapping.
    held = static_cast<int32_t>(std::min<int64_t>(int64_t{held} + count, std::numeric_limits<int32_t>::max()));
  }
  void SharedWorldReturned(const Core::ColonyExpedition& expedition) override {
    if (Quests::QuestRuntime* runtime = QuestRuntimeOf(services)) runtime->SharedWorldReturned(expedition);
  }

 private:
  // Looked up afresh for each question, since either the arena or its client may be absent;
  // callers must test for null.
  const Server::ArenaRemoteClient* Remote() const {
    const Arena::ArenaSession* arena = ArenaOf(services);
    return arena != nullptr ? arena->Remote() : nullptr;
  }

  SessionServices& services;
};

// The port first, so that it outlives the link the slots destroy before it.
struct HeldLink {
  // Members are initialised in the order they are declared, so the port is complete when the link
  // receives it. Swapping the two declarations would hand the link an unbuilt port.
  explicit HeldLink(SessionServices& s, std::optional<Core::ColonyLinkSave> saved)
      : port(s), link(port, std::move(saved)) {}
  SessionColonyLinkPort port;
  ColonyLink::ColonyWorldLink link;
};

// The held link lives in the session's slots, not here. This constant is what finds it, so the
// build and both lookups have to use the same one.
const SessionSlot<HeldLink> LinkSlot;

// An empty result makes the link start with a new state. It covers a missing save, a section that
// is not an object and a record that cannot be read; a record that fails partway is dropped whole,
// not passed on half filled.
std::optional<Core::ColonyLinkSave> SavedLink(const GameSaveData* save) {
  if (save == nullptr || !save->ColonyLink.IsObject()) return std::nullopt;
  Core::ColonyLinkSave read;
  if (!Engine::Json::FromJson(save->ColonyLink, read)) return std::nullopt;
  return read;
}

}  // namespace

ColonyLink::ColonyWorldLink* ColonyLinkOf(const SessionServices& s) {
  HeldLink* held = LinkSlot.Get(s.slots);
  return held != nullptr ? &held->link : nullptr;
}

ColonyLink::ColonyWorldLink* ColonyLinkOf(const GameSession& session) {
  HeldLink* held = LinkSlot.Get(session.Slots());
  return held != nullptr ? &held->link : nullptr;
}

void ColonyLinkWiring::Build(SessionServices& s, const GameSaveData* save) {
  // The link keeps a reference to the port and the port one to the services, so the services must
  // stay in place for as long as the slot is filled.
  LinkSlot.Fill(s.slots, std::make_unique<HeldLink>(s, SavedLink(save)));
}

void ColonyLinkWiring::Unload(SessionServices& s, SessionTables::SettleRun&) {
  if (ColonyLink::ColonyWorldLink* link = ColonyLinkOf(s)) link->Unload();
}

void ColonyLinkWiring::Save(SessionServices& s, GameSaveData& data) {
  // Without a link the section stays as it is in the data, so a save made before the link is built
  // does not blank it here.
  if (const ColonyLink::ColonyWorldLink* link = ColonyLinkOf(s))
    data.ColonyLink = Engine::Json::ToJson(link->State(), Engine::Json::Profile::Save);
}

}  // namespace QuarnHalvane::Session
