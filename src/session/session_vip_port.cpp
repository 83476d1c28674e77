/*
 * Answers the premium shop's and VIP's questions about the colony by looking up the matching
 * service in SessionServices at the moment of the call. The port keeps only a reference to that
 * record and its hooks, so it sees services that are built or replaced later, and the record must
 * outlive it. A reader whose service is absent gives a neutral answer such as zero, false, null or
 * nullopt, and most writers then do nothing. The hooks come first for ticking and are the sole
 * route for saving and the playtest gate.
 */
#include "session/session_vip_port.h"

#include <algorithm>
#include <utility>

#include "captains/captain_acquisition.h"
#include "captains/captain_chest_runtime.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "quests/quest_service.h"
#include "quests/quest_speedup_stocks.h"
#include "session/session_services.h"
#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

SessionVipPort::SessionVipPort(SessionServices& services, Hooks hooks) : services(services), hooks(std::move(hooks)) {}

// Without a hook the gate counts as closed.
bool SessionVipPort::LocalPlaytestAvailable() const { return hooks.playtestAvailable && hooks.playtestAvailable(); }

int64_t SessionVipPort::Now() const { return services.clock != nullptr ? services.clock->Now() : 0; }

// A tick hook replaces the session's tick entirely; the two never both run. The fallback needs the
// clock and the production system, and without either the call passes without a tick.
void SessionVipPort::RunTick() {
  if (hooks.tick) {
    hooks.tick();
  } else if (services.clock != nullptr && services.productionSystem) {
    SessionTables::RunTick(services, services.clock->Now());
  }
}

// Nullopt means no refusal, which is also the answer when there is no save hook, so it does not
// prove that anything was written.
std::optional<std::string> SessionVipPort::Save() { return hooks.save ? hooks.save() : std::nullopt; }

PlayerProgressionData* SessionVipPort::Progression() { return services.progression.get(); }

Economy::DiamondWallet* SessionVipPort::Wallet() { return services.wallet.get(); }

// The modifier service belongs to the production system, so the pointer must not be kept beyond
// that system's life.
Economy::ModifierService* SessionVipPort::Modifiers() {
  return services.productionSystem ? &services.productionSystem->ModifierService() : nullptr;
}

int32_t SessionVipPort::CommandCentreLevel() const {
  return services.buildings ? services.buildings->CommandCenterLevel() : 0;
}

// Nullopt means that the space is unknown, because the resource or the inventory is not there; a
// full store answers 0.0 instead.
std::optional<double> SessionVipPort::FreeSpace(const std::string& resourceId) const {
  const ResourceDefinition* resource = services.database ? services.database->GetResource(resourceId) : nullptr;
  if (resource == nullptr || !services.inventory) return std::nullopt;
  // Stock may stand above capacity: with a capacity of 500 and 620 held, the answer is 0, not
  // -120.
  return std::max(0.0, services.inventory->GetCapacity(resource) - services.inventory->Get(resource));
}

// A credit for an unknown resource, without an inventory or of zero or less is dropped without a
// report. FreeSpace answers nullopt in the first two cases, so a caller can tell beforehand.
void SessionVipPort::CreditResource(const std::string& resourceId, int64_t amount) {
  const ResourceDefinition* resource = services.database ? services.database->GetResource(resourceId) : nullptr;
  if (resource != nullptr && services.inventory && amount > 0)
    services.inventory->Add(resource, static_cast<double>(amount));
}

// Read and written through the same mirrors as the speed-up sheets, so the save writes back
// what either spent or added.
SessionVipPort::Stock* SessionVipPort::JournalStock(Economy::SpeedupKind kind) {
  return services.questSpeedups ? services.questSpeedups->StockOrEmpty(kind) : nullptr;
}

bool SessionVipPort::CanReceiveQuestPacks() const { return services.quests != nullptr; }

// A pack under a key already in the journal replaces the earlier one, so two packs that should
// both remain need different keys.
void SessionVipPort::AddQuestPack(const std::string& key, QuestResourcePack pack) {
  if (services.quests) services.quests->Journal().Packs.insert_or_assign(key, std::move(pack));
}

// The day is worked out from the clock at each call, so the answer moves to the new day's points
// without a tick.
int32_t SessionVipPort::QuestPointsToday() const {
  if (!services.quests || services.clock == nullptr) return 0;
  return services.quests->DailyPoints(GameResetCalendar::Day(services.clock->Now()));
}

bool SessionVipPort::HasRoster() const { return services.captains != nullptr; }

std::span<const std::span<const std::string_view>> SessionVipPort::ChestGroups() const {
  return Captains::CaptainChestRuntime::Groups();
}

bool SessionVipPort::OwnsCaptain(std::string_view captainId) const {
  if (!services.captains) return false;
  const auto& owned = services.captains->Owned;
  return std::any_of(owned.begin(), owned.end(), [&](const CaptainSaveData& c) { return c.CaptainId == captainId; });
}

// Zero stands for no roster, no record for this captain and an empty record alike.
int64_t SessionVipPort::CaptainShards(std::string_view captainId) const {
  if (!services.captains) return 0;
  for (const CaptainShardSaveData& shard : services.captains->Shards)
    if (shard.CaptainId == captainId) return shard.Count;
  return 0;
}

int64_t SessionVipPort::TacticalReports() const { return services.captains ? services.captains->TacticalReports : 0; }

// The roster pointer is handed on as it is, even when null, and the source is fixed as "vip".
bool SessionVipPort::ReceiveVipCaptain(const std::string& receipt, std::string_view captainId, int32_t vipLevel) {
  return Captains::CaptainAcquisition::ReceiveVerifiedReward(services.captains.get(), receipt, captainId, "vip",
                                                             vipLevel);
}

void SessionVipPort::AddCaptainShards(std::string_view captainId, int32_t amount) {
  Captains::CaptainChestRuntime::AddShards(services.captains.get(), captainId, amount);
}

void SessionVipPort::AddTacticalReports(int64_t amount) {
  if (services.captains) services.captains->TacticalReports += amount;
}

// AddTacticalReports leaves GrowthRevision as it was, so growth is counted through this separate
// call.
void SessionVipPort::CountRosterGrowth() {
  if (services.captains) ++services.captains->GrowthRevision;
}

}  // namespace QuarnHalvane::Session
