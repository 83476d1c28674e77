/*
 * Resolves the battle of a fleet that has arrived at a creature and carries out what follows.
 * Settling asks the hunt service which slots are due and resolves each; a caller that brings its
 * own creature uses ResolveOwned instead, and both ways meet in ResolveCore. That checks the slot
 * and hands over to Fight, which runs the simulation, writes survivors, debris, kill and loot,
 * sends the fleet home or empties the slot, and files the mail. Each attempt, failed or not, ends
 * in Finish, which keeps the result and raises the event.
 */
#include "fleets/creature_combat_resolver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "core/game_clock.h"
#include "core/modifiers/modifier_target.h"
#include "core/save/fleet_save_data.h"
#include "economy/production/modifier_service.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/text/rounding.h"
#include "fleets/combat_consequence.h"
#include "fleets/creature_fleet_factory.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_snapshot_builder.h"
#include "fleets/fleet_travel_service.h"
#include "mail/mailbox_service.h"
#include "world_map/creature_rules.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetSlotSaveData;
using Core::FleetSlotState;
using Core::TargetKind;

// Given to the attacker's snapshot and used again after the battle to find the player's side in
// the report.
constexpr const char* PlayerOwnerId = "player:local";

// 0 for nothing to pay, else rounded half away from zero.
int32_t Whole(double value) {
  // The negated comparison also turns NaN into 0. Rounding goes through 64 bits, so a large value
  // is capped rather than wrapped: 12.5 becomes 13, and three billion becomes the 32-bit maximum.
  if (!(value > 0)) return 0;
  return static_cast<int32_t>(std::min<int64_t>(Engine::RoundHalfAwayFromZeroToInt64(value), INT32_MAX));
}

int32_t Saturated(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

CreatureMissionResult Started(int32_t slotIndex, int64_t time, bool normalHunt) {
  CreatureMissionResult result;
  result.SlotIndex = slotIndex;
  result.ResolvedAt = time;
  result.IsNormalHunt = normalHunt;
  return result;
}

void Clear(FleetSlotSaveData& slot) {
  slot.Entries.clear();
  slot.AssignedCaptainId.reset();
  slot.Travel.reset();
  slot.State = FleetSlotState::Empty;
}

}  // namespace

CreatureCombatResolver::CreatureCombatResolver(const Core::GameClock* clock, const Core::GameDatabase* database,
                                               FleetAllocationService* fleets, FleetTravelService* travel,
                                               const CreatureHuntService* hunts,
                                               const Economy::ModifierService* modifiers,
                                               Economy::UnitProductionService* units, DebrisFieldStore* debris,
                                               Mail::MailboxService* mail, WorldSource world, RosterSource roster)
    : clock(clock),
      database(database),
      fleets(fleets),
      travel(travel),
      hunts(hunts),
      modifiers(modifiers),
      units(units),
      debris(debris),
      mail(mail),
      world(std::move(world)),
      roster(std::move(roster)) {
  if (debris == nullptr) throw Engine::ArgumentNullError("debris");
  if (mail == nullptr) throw Engine::ArgumentNullError("mail");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  if (travel == nullptr) throw Engine::ArgumentNullError("travel");
  if (hunts == nullptr) throw Engine::ArgumentNullError("hunts");
  if (modifiers == nullptr) throw Engine::ArgumentNullError("modifiers");
  if (units == nullptr) throw Engine::ArgumentNullError("units");
  // The last two parameters have been moved from by now and share their names with the fields, so
  // the check has to look at the fields.
  if (!this->world) throw Engine::ArgumentNullError("world");
  if (!this->roster) throw Engine::ArgumentNullError("roster");
}

// The battle is dated to the arrival, not to the moment of settling: a fleet that arrived at 100
// and is settled at 500 fights at 100. Each index from the hunt service must belong to a slot with
// a travel record, as it is read here without a check.
void CreatureCombatResolver::SettleUpTo(int64_t timestamp) {
  for (int32_t index : hunts->SlotsAwaitingResolution(timestamp)) {
    const FleetSlotSaveData* slot = fleets->Slot(index);
    Resolve(index, std::min(slot->Travel->ArrivesAt, timestamp));
  }
}

void CreatureCombatResolver::Settle() { SettleUpTo(clock->Now()); }

CreatureMissionResult CreatureCombatResolver::Resolve(int32_t slotIndex, int64_t time) {
  return ResolveCore(slotIndex, time, nullptr, 1.0);
}

CreatureMissionResult CreatureCombatResolver::ResolveOwned(int32_t slotIndex, int64_t time,
                                                           World::CreatureSlot* creature, double enemyBudget) {
  // Null has to be turned away here, because ResolveCore takes a null creature to mean a normal
  // hunt and would search the world map instead.
  if (creature == nullptr) {
    CreatureMissionResult result = Started(slotIndex, time, false);
    result.Error = "No creature slot.";
    Finish(result);
    return result;
  }
  return ResolveCore(slotIndex, time, creature, enemyBudget);
}

CreatureMissionResult CreatureCombatResolver::ResolveCore(int32_t slotIndex, int64_t time, World::CreatureSlot* owned,
                                                          double budget) {
  CreatureMissionResult result = Started(slotIndex, time, owned == nullptr);
  FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  // The order matters: the slot, its state and its travel record are checked before the next
  // branch reads the target kind.
  if (slot == nullptr || slot->State != FleetSlotState::AtTarget || !slot->Travel) {
    result.Error = "No arrived fleet in that slot.";
  } else if (slot->Travel->Kind != (owned ? TargetKind::ExplorationSignal : TargetKind::Creature)) {
    result.Error = "That fleet is not on a creature hunt.";
  } else {
    result.CreatureObjectId = slot->Travel->TargetObjectId;
    result.HasCaptain = slot->AssignedCaptainId.has_value() && !slot->AssignedCaptainId->empty();
    // Copied before the fight, because a lost fleet has its travel record cleared and the mail at
    // the end still needs the figure.
    const int32_t fluxSpent = slot->Travel->FluxSpent;
    World::CreatureSlot* creature = owned;
    if (creature == nullptr) {
      World::WorldMap* map = world();
      creature = map ? map->FindSlot(result.CreatureObjectId) : nullptr;
      // The creature may have vanished from the map, or the hunt service may report the target as
      // gone. Either way there is no battle and the slot is not touched. A creature passed in by
      // the caller skips this check.
      if (creature == nullptr || hunts->TargetIsGone(*slot->Travel)) {
        creature = nullptr;
        result.Error = "The creature this fleet was sent at is gone.";
      }
    }
    if (creature != nullptr) {
      // Bad authored data throws inside the battle library; the slot must stay as it was.
      try {
        // Fight does not write to the slot until the simulation has finished, so an exception
        // while the snapshots are built or the battle runs leaves the fleet waiting at its target.
        Fight(result, *slot, *creature, time, owned != nullptr, budget, fluxSpent);
      } catch (const std::exception& error) {
        result.Error = error.what();
      }
    }
    // Only fleets that were rightly at their target and still could not fight are logged. Asking
    // for a wrong slot or mission just returns the error.
    if (result.Error) WarnOnce(result);
  }
  Finish(result);
  return result;
}

// The steps build on each other: losses decide whether there are survivors, survivors decide on
// loot and the way home, and the mail reports all of it. If either snapshot cannot be built, the
// method returns early with the error set and nothing changed.
void CreatureCombatResolver::Fight(CreatureMissionResult& result, FleetSlotSaveData& slot,
                                   World::CreatureSlot& creature, int64_t time, bool owned, double budget,
                                   int32_t fluxSpent) {
  Core::ActiveFleetSaveData fleet;
  // Only healthy hulls enter the battle; an entry without any is left out.
  for (const Core::FleetUnitEntry& entry : slot.Entries)
    if (entry.HealthyCount > 0) fleet.Entries.push_back({entry.UnitId, entry.Tier, entry.HealthyCount});
  fleet.AssignedCaptainId = slot.AssignedCaptainId;
  std::optional<Combat::FleetSnapshot> attacker, defender;
  const FleetSnapshotBuilder builder(database, modifiers, roster(), false);
  if (!builder.TryBuild(&fleet, PlayerOwnerId, time, attacker, result.Error)) return;
  if (!CreatureFleetFactory::TryBuild(&creature, database, defender, result.Error)) return;
  // The budget scales the enemy only for a creature supplied by the caller. Counts are rounded
  // down but never below 1: at 0.35, a group of 10 becomes 3 and a group of 2, which would drop to
  // 0, stays at 1.
  if (owned)
    for (Combat::ShipGroupSnapshot& group : defender->Groups)
      group.Count = std::max(1, static_cast<int>(std::floor(group.Count * budget)));

  Combat::CombatSetup setup;
  setup.Attacker = std::move(attacker);
  setup.Defender = std::move(defender);
  setup.Mode = Combat::CombatMode::Expedition;
  setup.Timestamp = time;
  result.Report = Combat::CombatSimulator::Run(setup);
  const Combat::CombatReport& report = result.Report;
  const Combat::CombatReportSide* side = nullptr;
  for (const Combat::CombatReportSide& candidate : report.Sides)
    if (candidate.PlayerId == PlayerOwnerId) {
      side = &candidate;
      break;
    }
  // Should no side carry the player's id, the first one stands in; with no sides at all, the
  // outcome of the report as a whole is used.
  if (side == nullptr && !report.Sides.empty()) side = &report.Sides.front();
  result.Outcome = side ? side->Outcome : report.Outcome;

  const MissionConsequence consequence = CombatConsequence::Apply(&slot, side, database);
  result.Debris = consequence.Debris;
  if (const DebrisField* field = debris->Contribute(creature.Coordinate(), consequence.Debris, time))
    result.DebrisFieldId = field->Id();

  // The creature counts as killed even if no ship of the winner is left to fly home, but loot
  // needs survivors to carry it.
  if (result.Outcome == Combat::CombatOutcome::Victory || result.Outcome == Combat::CombatOutcome::VictoryByRetreat) {
    creature.MarkKilled(time);
    result.CreatureKilled = true;
    if (consequence.HasSurvivors) result.Reward = Load(slot, creature.Level());
  }
  if (consequence.HasSurvivors) {
    // Comes after loading, so the loot is already aboard when the return leg starts.
    result.FleetReturning = travel->SendHomeAt(slot.SlotIndex, time, Core::ReturnDisposition::DepositMissionOutcome) ==
                            FleetTravelResult::Success;
  } else {
    Clear(slot);
  }
  // Filed last, once debris, loot and the return are settled. The reward pointer is null when
  // nothing was loaded.
  mail->FileBattleReport(time, &creature, &report, side, result.Debris, result.Reward ? &*result.Reward : nullptr,
                         fluxSpent, result.FleetReturning);
}

// Adds the loot to the slot's cargo and returns just the loot, not the new cargo total. Returns
// nothing, and creates no cargo, when the reward is worth nothing.
std::optional<Core::FleetCargo> CreatureCombatResolver::Load(FleetSlotSaveData& slot, int32_t creatureLevel) const {
  const double bonus = modifiers->GetAdditive(Core::ModifierTarget::CreatureLoot, clock->Now());
  if (!(World::CreatureReward::FinalRewardSpu(creatureLevel, bonus) > 0)) return std::nullopt;
  const Core::FleetCargo loot{.Metal = Whole(World::CreatureReward::NormalHuntMetal(creatureLevel, bonus)),
                              .Ionex = Whole(World::CreatureReward::NormalHuntIonex(creatureLevel, bonus))};
  // Metal and Ionex are rounded separately, so a tiny reward such as 0.4 and 0.3 passes the check
  // above and still comes to nothing here.
  if (loot.Total() <= 0) return std::nullopt;
  Core::FleetCargo& cargo = slot.Cargo ? *slot.Cargo : slot.Cargo.emplace();
  // Added in 64 bits and then capped, so a nearly full hold stops at the 32-bit maximum instead of
  // turning negative.
  cargo.Metal = Saturated(int64_t{cargo.Metal} + loot.Metal);
  cargo.Ionex = Saturated(int64_t{cargo.Ionex} + loot.Ionex);
  return loot;
}

// A fleet that cannot fight stays in its slot and may be tried again, so the warning is limited to
// one per journey. The start time of the leg tells journeys apart: a slot that warned for a leg
// begun at 100 keeps quiet until it fails on another, say one begun at 900.
void CreatureCombatResolver::WarnOnce(const CreatureMissionResult& result) {
  const FleetSlotSaveData* slot = fleets->Slot(result.SlotIndex);
  const int64_t legStart = slot && slot->Travel ? slot->Travel->StartedAt : 0;
  // Leaves an existing entry untouched and returns it, so the map holds one start time per slot
  // and does not grow with the number of journeys.
  const auto [warned, first] = warnedLegs.try_emplace(result.SlotIndex, legStart);
  if (!first) {
    if (warned->second == legStart) return;
    warned->second = legStart;
  }
  Engine::Log::Warning(fmt::format("[CreatureCombatResolver] Slot {0} at creature {1} cannot fight: {2}",
                                   result.SlotIndex, result.CreatureObjectId, *result.Error));
}

void CreatureCombatResolver::Finish(CreatureMissionResult& result) {
  // Stored before the event is raised, so the last result is already this one while the handlers
  // run.
  lastResult = result;
  missionResolved.Raise(result);
}

}  // namespace QuarnHalvane::Fleets
