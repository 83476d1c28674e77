/*
 * Carries an assault from order to homecoming. Order dispatches the fleet and queues a pending
 * entry stamped with its arrival. SettleUpTo takes the due entries out and passes each through
 * Resolve, Attempt and, where support stands, Fight. A win puts the entry on the besieging list;
 * any other outcome sends the fleet home. EndSieges clears that list, called from the alliance
 * model's SiteCancelled event and at the end of each settling step that moves time forward.
 */
#include "alliance/territory_assault_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "alliance/alliance_service.h"
#include "combat/combat_report.h"
#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/pvp_combat_ruleset.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/unit_definition.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "fleets/combat_consequence.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_snapshot_builder.h"
#include "fleets/fleet_travel_service.h"

namespace QuarnHalvane::Alliance {
namespace {

using Core::FleetSlotState;
using Core::TerritoryAssaultSaveData;

// Means "no boundary", so callers can take the minimum with other boundaries without a special
// case.
constexpr int64_t Never = std::numeric_limits<int64_t>::max();
constexpr const char* DefenderOwnerId = "alliance:defender";
constexpr const char* LogContext = "TerritoryAssaultService";

// Outbound counts too, so an assault resolves whether or not the travel service has already moved
// the slot to its target.
bool Travelling(const Core::FleetSlotSaveData& slot) {
  return slot.State == FleetSlotState::Outbound || slot.State == FleetSlotState::AtTarget;
}

}  // namespace

const char* AssaultOrderResultName(AssaultOrderResult result) {
  using R = AssaultOrderResult;
  switch (result) {
    case R::Success:
      return "Success";
    case R::NoStructureThere:
      return "NoStructureThere";
    case R::OwnAlliance:
      return "OwnAlliance";
    case R::SlotBusy:
      return "SlotBusy";
    case R::TravelRefused:
      return "TravelRefused";
    case R::ServerAuthorityRequired:
      return "ServerAuthorityRequired";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

std::string AssaultOrder::ToString() const {
  if (Result == AssaultOrderResult::TravelRefused)
    return std::string("TravelRefused:") + Fleets::FleetTravelResultName(Travel);
  return AssaultOrderResultName(Result);
}

const char* AssaultOutcomeName(AssaultOutcome outcome) {
  using O = AssaultOutcome;
  switch (outcome) {
    case O::Pending:
      return "Pending";
    case O::DemolitionBegun:
      return "DemolitionBegun";
    case O::NoTarget:
      return "NoTarget";
    case O::NoLongerHostile:
      return "NoLongerHostile";
    case O::Repulsed:
      return "Repulsed";
  }
  return "Unknown";
}

// settledTo starts at the clock's time, or at 0 without a clock, until LoadFrom or SettleUpTo
// replaces it.
TerritoryAssaultService::TerritoryAssaultService(const Core::GameDatabase* database, AllianceService* alliances,
                                                 Fleets::FleetAllocationService* fleets,
                                                 Fleets::FleetTravelService* travel,
                                                 const Economy::ModifierService* modifiers,
                                                 const Core::GameClock* clock, std::string attackerOwnerId)
    : database(database),
      alliances(alliances),
      fleets(fleets),
      travel(travel),
      modifiers(modifiers),
      clock(clock),
      attackerOwnerId(std::move(attackerOwnerId)),
      settledTo(clock != nullptr ? clock->Now() : 0) {
  // All checks come before the subscription below: the destructor does not run after a throwing
  // constructor, so a handler registered earlier would keep a dangling pointer.
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (alliances == nullptr) throw Engine::ArgumentNullError("alliances");
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  if (travel == nullptr) throw Engine::ArgumentNullError("travel");
  if (modifiers == nullptr) throw Engine::ArgumentNullError("modifiers");
  // A structure falls while the alliance model settles, at the second its siege reaches its
  // points: that is when the besiegers' work is over.
  siteCancelledToken = alliances->SiteCancelled().Subscribe(
      [this](const AllianceTerritory::Structure& structure, const std::vector<Core::ResourceAmount>&) {
        // The member needs this-> because the constructor's parameter of the same name hides it,
        // and the lambda does not capture that parameter.
        EndSieges(structure.Anchor(), this->alliances->SettledTo());
      });
}

// The handler captures this, so it has to go before the object does. The alliance service must
// therefore outlive this one.
TerritoryAssaultService::~TerritoryAssaultService() { alliances->SiteCancelled().Unsubscribe(siteCancelledToken); }

// Searches pending only, so a besieging slot does not count as assaulting. The pointer is good
// until pending next changes.
const TerritoryAssaultSaveData* TerritoryAssaultService::Find(int32_t slotIndex) const {
  for (const TerritoryAssaultSaveData& assault : pending)
    if (assault.SlotIndex == slotIndex) return &assault;
  return nullptr;
}

TerritoryAssaultService::Holder TerritoryAssaultService::HolderOf(Core::WorldSector sector) const {
  if (!sector.IsValid()) return {};
  // The returned pointers borrow from the alliance model. They are looked up afresh at order, at
  // arrival and in EndSieges, since a structure can go in between.
  for (const auto& territory : alliances->Rivals())
    if (AllianceTerritory::Structure* structure = territory->StructureAt(sector)) return {territory.get(), structure};
  return {};
}

// The order of the checks decides which refusal is reported when several apply: a busy slot aimed
// at an empty sector gets SlotBusy. Dispatch is the last check, so pending grows only once the
// fleet is on its way.
AssaultOrder TerritoryAssaultService::Order(int32_t slotIndex, Core::WorldSector sector) {
  if (RemoteAuthority && RemoteAuthority()) return {AssaultOrderResult::ServerAuthorityRequired};
  if (IsAssaulting(slotIndex)) return {AssaultOrderResult::SlotBusy};
  const Holder holder = HolderOf(sector);
  if (holder.Structure == nullptr) return {AssaultOrderResult::NoStructureThere};
  const AllianceTerritory* own = alliances->Territory();
  // Without a territory of its own the player has no alliance to spare, and every holder counts as
  // foreign.
  if (own != nullptr && own->AllianceId() == holder.Territory->AllianceId()) return {AssaultOrderResult::OwnAlliance};
  const Fleets::FleetTravelResult dispatched =
      travel->TryDispatch(slotIndex, holder.Structure->RubbleCoordinate(), Core::TargetKind::CoordinateOnly, 0);
  if (dispatched != Fleets::FleetTravelResult::Success) return {AssaultOrderResult::TravelRefused, dispatched};
  const Core::FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  TerritoryAssaultSaveData& assault = pending.emplace_back();
  assault.SlotIndex = slotIndex;
  assault.SectorColumn = sector.Column();
  assault.SectorRow = sector.Row();
  assault.TargetAllianceId = holder.Territory->AllianceId();
  // Taking the arrival from the march keeps both services on the same second. Without a travel
  // record the assault is due at once and resolves in the next step that moves time forward.
  assault.ArrivesAt = slot != nullptr && slot->Travel ? slot->Travel->ArrivesAt : settledTo;
  return {};
}

// With arrivals at 100 and 160, asking after 100 gives 160, so a caller that walks from boundary
// to boundary always moves on.
int64_t TerritoryAssaultService::NextBoundaryAfter(int64_t after) const {
  int64_t next = Never;
  for (const TerritoryAssaultSaveData& assault : pending)
    if (assault.ArrivesAt > after) next = std::min(next, assault.ArrivesAt);
  return next;
}

void TerritoryAssaultService::SettleUpTo(int64_t timestamp) {
  if (settledTo >= timestamp) return;
  // Set before anything resolves, so a handler that calls back with the same time returns at once.
  settledTo = timestamp;
  // Earliest first, so that a later arrival finds the earlier one's siege and reinforces it.
  std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
    // The slot index breaks ties: slots 3 and 1 both arriving at 500 resolve as 1, then 3,
    // whichever was ordered first.
    return a.ArrivesAt != b.ArrivesAt ? a.ArrivesAt < b.ArrivesAt : a.SlotIndex < b.SlotIndex;
  });
  // After the sort the due entries form a prefix, and an arrival equal to the timestamp is due.
  // With arrivals 100, 200 and 300 and a timestamp of 200, two entries are taken.
  const auto firstLater = std::find_if(pending.begin(), pending.end(),
                                       [timestamp](const auto& assault) { return assault.ArrivesAt > timestamp; });
  // Copied out and erased before the loop, because Resolve raises an event and a handler that
  // orders another assault would grow pending under the iteration.
  std::vector<TerritoryAssaultSaveData> due(pending.begin(), firstLater);
  pending.erase(pending.begin(), firstLater);
  for (const TerritoryAssaultSaveData& assault : due) {
    // One assault's bad data must not keep the others, or the chain, from settling.
    try {
      Resolve(assault);
    } catch (const std::exception& error) {
      Engine::Log::Error(
          fmt::format("[{0}] The assault of slot {1} failed: {2}", LogContext, assault.SlotIndex, error.what()));
      // The entry has already left pending, so no later step here would bring this fleet back.
      SendHome(assault.SlotIndex, assault.ArrivesAt);
    }
  }
  // Besiegers whose structure went some other way than falling.
  EndSieges(std::nullopt, timestamp);
}

// The holder is looked up at arrival, while the report's TargetAllianceId stays the one from the
// order; the two can differ if the structure changed hands.
void TerritoryAssaultService::Resolve(const TerritoryAssaultSaveData& assault) {
  AssaultReport report;
  report.SlotIndex = assault.SlotIndex;
  report.SectorColumn = assault.SectorColumn;
  report.SectorRow = assault.SectorRow;
  report.TargetAllianceId = assault.TargetAllianceId.value_or("");
  report.ArrivedAt = assault.ArrivesAt;
  const Holder holder = HolderOf(Core::WorldSector::At(assault.SectorColumn, assault.SectorRow));
  report.Outcome = Attempt(assault, holder, report);
  // Stored before the event is raised, so a handler that reads Reports() finds this one in it.
  reports.push_back(report);
  assaultResolved.Raise(reports.back());
  if (report.Outcome != AssaultOutcome::DemolitionBegun) {
    // Dated at the arrival, not at the step's end: a fleet repulsed at 100 in a step to 500 turns
    // round at 100.
    SendHome(assault.SlotIndex, assault.ArrivesAt);
    return;
  }
  // Keeps one entry per slot. A stale entry from an earlier siege would send the fleet home from
  // its new target when that siege ended.
  std::erase_if(besieging, [&](const auto& held) { return held.SlotIndex == assault.SlotIndex; });
  besieging.push_back(assault);
}

AssaultOutcome TerritoryAssaultService::Attempt(const TerritoryAssaultSaveData& assault, const Holder& holder,
                                                AssaultReport& report) {
  if (holder.Structure == nullptr) return AssaultOutcome::NoTarget;
  const AllianceTerritory* own = alliances->Territory();
  if (own != nullptr && own->AllianceId() == holder.Territory->AllianceId()) return AssaultOutcome::NoLongerHostile;
  Core::FleetSlotSaveData* slot = fleets->Slot(assault.SlotIndex);
  // A fleet recalled on the way is no longer at the structure.
  if (slot == nullptr || slot->Entries.empty() || !Travelling(*slot)) return AssaultOutcome::NoTarget;

  double attacking = 0;
  // The unit lines decide whether there is a battle; the structure's stored support tonnage is not
  // asked.
  if (!holder.Structure->SupportUnits().empty()) {
    if (!Fight(*slot, *holder.Structure, assault.ArrivesAt, holder.Structure->RubbleCoordinate(), attacking))
      return AssaultOutcome::Repulsed;
  } else {
    report.Undefended = true;
    attacking = TonnageOf(slot->Entries);
  }
  // Phrased as a negation so that NaN is refused as well. A fleet of only damaged or unknown hulls
  // weighs 0 and lays no siege, even at an undefended structure.
  if (!(attacking > 0)) return AssaultOutcome::Repulsed;
  report.SurvivingTonnage = attacking;
  holder.Structure->BeginSiege(attacking, assault.ArrivesAt);
  return AssaultOutcome::DemolitionBegun;
}

// True only if the attacker won, kept a propulsive hull and has tonnage left. Losses on both sides
// are written back before that verdict, so they stand after a lost battle too.
bool TerritoryAssaultService::Fight(Core::FleetSlotSaveData& slot, AllianceTerritory::Structure& structure,
                                    int64_t timestamp, const Core::WorldCoordinate& where, double& survivingTonnage) {
  survivingTonnage = 0;
  const Fleets::FleetSnapshotBuilder builder(database, modifiers, nullptr, false);
  Core::ActiveFleetSaveData attackerFleet;
  attackerFleet.Entries = HealthyOf(slot.Entries);
  Core::ActiveFleetSaveData defenderFleet;
  defenderFleet.Entries = HealthyOf(structure.SupportUnits());
  Combat::CombatSetup setup;
  std::optional<std::string> error;
  // If either side cannot be built there is no battle: neither side loses anything, and Attempt
  // reports Repulsed.
  if (!builder.TryBuild(&attackerFleet, attackerOwnerId, timestamp, setup.Attacker, error) ||
      !builder.TryBuild(&defenderFleet, DefenderOwnerId, timestamp, setup.Defender, error)) {
    Engine::Log::Warning(fmt::format("[{0}] No battle at {1}: {2}", LogContext, where.ToString(), error.value_or("")));
    return false;
  }
  setup.Mode = Combat::CombatMode::Pvp;
  setup.Ruleset = &Combat::PvpCombatRuleset::Instance();
  setup.ReportId = fmt::format("territory:{0}", timestamp);
  setup.Timestamp = timestamp;
  const Combat::CombatReport report = Combat::CombatSimulator::Run(setup);
  // Index 0 is the attacker and 1 the defender in everything below.
  if (report.Sides.size() < 2) return false;

  // The consequence step works on a fleet slot, which a structure lacks. The support therefore
  // takes its losses in a scratch slot and is copied back with its tonnage recomputed.
  Core::FleetSlotSaveData scratch;
  scratch.Entries = structure.SupportUnits();
  const Fleets::MissionConsequence defender = Fleets::CombatConsequence::Apply(&scratch, &report.Sides[1], database);
  structure.SetSupport(scratch.Entries, TonnageOf(scratch.Entries));
  const Fleets::MissionConsequence attacker = Fleets::CombatConsequence::Apply(&slot, &report.Sides[0], database);
  Spill(where, attacker.Debris);
  Spill(where, defender.Debris);

  if (report.Sides[0].Outcome != Combat::CombatOutcome::Victory) return false;
  // survivingTonnage is still 0 here, so a win without propulsion lays no siege.
  if (!attacker.HasPropulsiveSurvivor) return false;
  survivingTonnage = TonnageOf(slot.Entries);
  return survivingTonnage > 0;
}

void TerritoryAssaultService::Spill(const Core::WorldCoordinate& where, const Core::DebrisOutcome& debris) {
  if (debris.MeetsSpawnThreshold) unitsLost.Raise(where, debris);
}

// With a sector, the comparison alone decides, so it does not matter whether the model has already
// removed the fallen structure. Without one, each held sector is looked up again.
void TerritoryAssaultService::EndSieges(std::optional<Core::WorldSector> fallen, int64_t at) {
  std::vector<int32_t> home;
  std::erase_if(besieging, [&](const TerritoryAssaultSaveData& held) {
    const Core::WorldSector sector = Core::WorldSector::At(held.SectorColumn, held.SectorRow);
    bool over = false;
    if (fallen.has_value()) {
      over = sector == *fallen;
    } else {
      const Holder holder = HolderOf(sector);
      over = holder.Structure == nullptr || !holder.Structure->IsUnderSiege();
    }
    if (over) home.push_back(held.SlotIndex);
    return over;
  });
  // Sent only after the erase is finished, so nothing set off by a return can change besieging
  // while it is being walked.
  for (int32_t slotIndex : home) SendHome(slotIndex, at);
}

void TerritoryAssaultService::SendHome(int32_t slotIndex, int64_t at) {
  travel->SendHomeAt(slotIndex, at, Core::ReturnDisposition::PreserveAllocation);
}

// Ten healthy and seven damaged hulls of 3 t weigh 30. Lines without an id or a known unit add
// nothing.
double TerritoryAssaultService::TonnageOf(std::span<const Core::FleetUnitEntry> lines) const {
  double tonnage = 0;
  for (const Core::FleetUnitEntry& line : lines) {
    const Core::UnitDefinition* unit = line.UnitId ? database->GetUnit(*line.UnitId) : nullptr;
    if (unit != nullptr) tonnage += unit->tonnage * line.HealthyCount;
  }
  return tonnage;
}

// Unlike TonnageOf this does not look units up, so a line with an unknown unit is kept.
std::vector<Core::FleetInventoryEntry> TerritoryAssaultService::HealthyOf(std::span<const Core::FleetUnitEntry> lines) {
  std::vector<Core::FleetInventoryEntry> healthy;
  for (const Core::FleetUnitEntry& line : lines)
    if (line.HealthyCount > 0) healthy.push_back({line.UnitId, line.Tier, line.HealthyCount});
  return healthy;
}

Core::TerritoryAssaultsSaveData TerritoryAssaultService::Capture() const {
  Core::TerritoryAssaultsSaveData data;
  data.SettledTo = settledTo;
  data.Pending = pending;
  // Left unset instead of empty when no fleet besieges. Reports are not captured at all.
  if (!besieging.empty()) data.Besieging = besieging;
  return data;
}

// Null empties the three lists and leaves settledTo alone.
void TerritoryAssaultService::LoadFrom(const Core::TerritoryAssaultsSaveData* data) {
  pending.clear();
  besieging.clear();
  reports.clear();
  if (data == nullptr) return;
  if (data->SettledTo > 0) settledTo = data->SettledTo;
  // Shared by both lists. Pending is read first, so a slot named in both keeps its march and its
  // besieging entry is dropped without a return.
  std::vector<int32_t> taken;
  const auto keep = [&](const TerritoryAssaultSaveData& saved, const char* list) {
    const char* fault = nullptr;
    if (saved.SlotIndex < 0 || saved.SlotIndex >= Core::FleetSaveData::SlotCount) {
      fault = "is not a march slot";
    } else if (std::find(taken.begin(), taken.end(), saved.SlotIndex) != taken.end()) {
      fault = "is named twice";
    } else if (!Core::WorldSector::At(saved.SectorColumn, saved.SectorRow).IsValid()) {
      fault = "aims at no sector";
    } else if (saved.ArrivesAt < 0) {
      fault = "arrives before 1970";
    }
    // Only the first fault found is reported, which gives one warning per entry.
    if (fault != nullptr) {
      Engine::ReportRepair(fmt::format("[{0}] The {1} assault of slot {2} {3}; it is dropped.", LogContext, list,
                                       saved.SlotIndex, fault));
      return false;
    }
    // Reached by sound entries only, so a dropped entry does not block a later good one for the
    // same slot.
    taken.push_back(saved.SlotIndex);
    return true;
  };
  // settledTo is restored by now, so besieging fleets start home at the saved time, not at the
  // time of loading.
  for (const TerritoryAssaultSaveData& saved : data->Pending)
    if (keep(saved, "pending")) pending.push_back(saved);
  // Sieges are not saved: what besieged at the save has nothing left to do there.
  if (data->Besieging)
    for (const TerritoryAssaultSaveData& saved : *data->Besieging)
      if (keep(saved, "besieging")) SendHome(saved.SlotIndex, settledTo);
}

}  // namespace QuarnHalvane::Alliance
