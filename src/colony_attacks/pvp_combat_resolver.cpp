/*
 * Fights the colony attacks that the attack service reports as ready and carries the outcome into
 * both colonies. Resolve first checks and builds both fleets without changing anything, then
 * fights or grants a walkover, plunders, sends the fleet home, grants recovery and delivers a
 * report to each owner, in that order. Each step fills the same result, which the later ones read.
 * A battle that cannot be fought leaves the slot waiting for the next settle, and its warning is
 * logged once per leg.
 */
#include "colony_attacks/pvp_combat_resolver.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/colony_defense_force.h"
#include "colony_attacks/garrison_consequence.h"
#include "colony_attacks/i_colony_combat_source.h"
#include "colony_attacks/i_pvp_report_sink.h"
#include "colony_attacks/pvp_attack_service.h"
#include "colony_attacks/pvp_battle_kernel.h"
#include "colony_attacks/pvp_plunder_service.h"
#include "colony_attacks/pvp_report_builder.h"
#include "combat/pvp_combat_ruleset.h"
#include "core/game_clock.h"
#include "core/save/fleet_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/garrison_service.h"
#include "defence/recovery_protection_service.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "fleets/combat_consequence.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_snapshot_builder.h"
#include "fleets/fleet_travel_service.h"

namespace QuarnHalvane::ColonyAttacks {

namespace {

// Adds in 64 bits and caps at the end, so large groups cannot overflow. Negative counts add
// nothing: 3, -1 and 4 give 7. A missing side gives 0.
int32_t Sum(const std::optional<Combat::CombatReportSide>& side, int Combat::CombatReportGroup::*field) {
  int64_t total = 0;
  if (side)
    for (const Combat::CombatReportGroup& group : side->Groups) total += std::max(0, group.*field);
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace

PvpCombatResolver::PvpCombatResolver(const Core::GameClock* clock, const Core::GameDatabase* database,
                                     Fleets::FleetAllocationService* fleets, Fleets::FleetTravelService* travel,
                                     const PvpAttackService* attacks, const ColonyCombatRegistry* registry,
                                     IColonyCombatSource* attacker, const Economy::ModifierService* modifiers,
                                     RosterSource roster, PvpPlunderService* plunder, IPvpReportSink* reports)
    : clock(clock),
      database(database),
      fleets(fleets),
      travel(travel),
      attacks(attacks),
      registry(registry),
      attacker(attacker),
      modifiers(modifiers),
      roster(std::move(roster)),
      plunder(plunder),
      reports(reports) {
  // The modifiers and the roster are not checked because both may be missing: TryBuildAttacker
  // falls back to the attacker's own modifiers and passes a null roster.
  if (plunder == nullptr) throw Engine::ArgumentNullError("plunder");
  if (reports == nullptr) throw Engine::ArgumentNullError("reports");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  if (travel == nullptr) throw Engine::ArgumentNullError("travel");
  if (attacks == nullptr) throw Engine::ArgumentNullError("attacks");
  if (registry == nullptr) throw Engine::ArgumentNullError("registry");
  if (attacker == nullptr) throw Engine::ArgumentNullError("attacker");
}

void PvpCombatResolver::SettleUpTo(int64_t timestamp) {
  // Online the server fights these battles; its world sections bring the slots back.
  if (ServerDecides()) return;
  for (int32_t index = 0; index < Fleets::FleetAllocationService::SlotCount; ++index) {
    if (attacks->StateOf(index) != PvpArrivalState::ReadyForPvpResolution) continue;
    // A battle is dated to the arrival, however late it is settled: arrived at 1,000 and settled
    // up to 5,000, it is fought at 1,000. Ready implies a travel leg, so Travel may be
    // dereferenced.
    Resolve(index, std::min(fleets->Slot(index)->Travel->ArrivesAt, timestamp));
  }
}

void PvpCombatResolver::Settle() { SettleUpTo(clock->Now()); }

// The part of the garrison that was hit, damaged and lost alike. With 3 damaged, 1 permanent and 4
// intact it is 4 / 8 = 0.5; an empty garrison gives 0 instead of dividing by zero.
double PvpCombatResolver::DefenderCasualtyShare(const PvpResolutionResult& result) {
  const GarrisonLosses& losses = result.DefenderLosses;
  const double hit = static_cast<double>(losses.Damaged) + losses.Permanent;
  const double all = hit + losses.Intact;
  return all < 1 ? 0.0 : hit / all;
}

void PvpCombatResolver::GrantRecovery(Defence::RecoveryProtectionService* recovery, PvpResolutionResult& result,
                                      int64_t time) {
  // Set before the null test, so the reports know of a breach even when the colony has no recovery
  // service.
  result.Breached = Defence::RecoveryProtectionService::IsBreach(result.DefenderOutcome);
  if (recovery == nullptr) return;
  if (result.Breached)
    recovery->TryGrantOnBreach(result.DefenderOutcome, time);
  else
    recovery->TryGrantOnHeldDefence(result.DefenderOutcome, DefenderCasualtyShare(result), time);
  // Reads the service's state and not the grant's answer, so a protection already running past
  // this time is reported as well.
  if (recovery->ProtectedUntil() > time) result.RecoveryProtectionUntil = recovery->ProtectedUntil();
}

// Copies the slot's healthy units and its captain into a temporary fleet, so building a snapshot
// does not alter the slot. On failure error holds the reason.
bool PvpCombatResolver::TryBuildAttacker(const Core::FleetSlotSaveData& slot, int64_t time,
                                         std::optional<Combat::FleetSnapshot>& snapshot,
                                         std::optional<std::string>& error) const {
  Core::ActiveFleetSaveData fleet;
  // Entries without healthy units stay out; a slot made up of nothing else ends in EmptyAttacker.
  for (const Core::FleetUnitEntry& entry : slot.Entries)
    if (entry.HealthyCount > 0) fleet.Entries.push_back({entry.UnitId, entry.Tier, entry.HealthyCount});
  fleet.AssignedCaptainId = slot.AssignedCaptainId;
  if (fleet.Entries.empty()) {
    error = EmptyAttacker;
    return false;
  }
  // The builder needs modifiers; without the session's, the attacking colony's own serve.
  const Economy::ModifierService* own = modifiers != nullptr ? modifiers : attacker->Modifiers();
  if (own == nullptr) {
    error = "The attacking colony has no modifiers.";
    return false;
  }
  const Fleets::FleetSnapshotBuilder builder(database, own, roster ? roster() : nullptr, false);
  return builder.TryBuild(&fleet, attacker->OwnerId(), time, snapshot, error);
}

// The reference returned points at the stored last result, so the next call to Resolve overwrites
// it. Copy it to keep it.
const PvpResolutionResult& PvpCombatResolver::Resolve(int32_t slotIndex, int64_t timestamp) {
  PvpResolutionResult result;
  result.SlotIndex = slotIndex;
  result.AttackerOwnerId = attacker->OwnerId();
  // Tested here as well as in the settle loop, because the slot and its leg are dereferenced right
  // below and Ready is what guarantees both.
  if (attacks->StateOf(slotIndex) != PvpArrivalState::ReadyForPvpResolution) {
    result.Error = NothingWaiting;
    return Finish(result);
  }
  Core::FleetSlotSaveData& slot = *fleets->Slot(slotIndex);
  const Core::FleetTravelSaveData& leg = *slot.Travel;
  // Owner and object are copied into the result now, since the leg they come from is replaced or
  // edited once the fleet turns home.
  result.DefenderOwnerId = leg.TargetOwnerId.value_or("");
  result.ColonyObjectId = leg.TargetObjectId;

  IColonyCombatSource* defender = registry->ByOwner(result.DefenderOwnerId);
  std::optional<Combat::FleetSnapshot> attackerFleet, defenderFleet;
  std::optional<std::string> defenceError;
  // Each test leans on those before it: the defender is not null from the second on. The branches
  // only look and build, so a refusal has nothing to undo.
  if (defender == nullptr) {
    result.Error = NobodyDefends;
  } else if (defender->OwnerId() == result.AttackerOwnerId) {
    result.Error = AttackOnItself;
  } else if (defender->ColonyObjectId() != leg.TargetObjectId) {
    result.Error = NotTheTarget;
  } else if (!TryBuildAttacker(slot, timestamp, attackerFleet, result.Error)) {
    // An error must be set for the test below to stop the battle, even if the builder failed
    // without a reason.
    if (!result.Error) result.Error = EmptyAttacker;
  } else if (!ColonyDefenseForce::TryBuild(defender, database, timestamp, defenderFleet, defenceError) &&
             defenceError.value_or("") != ColonyDefenseForce::NothingToDefendWith) {
    result.Error = defenceError.value_or("The defending colony could not be built.");
  }
  // The slot stays ready, so a later settle tries it again and may succeed once the cause is gone.
  if (result.Error) {
    WarnOnce(result);
    return Finish(result);
  }

  // Taken before the battle, because Fight writes the new health onto the same structures and the
  // reports need both values.
  const std::vector<PvpStructureBefore> before = PvpReportBuilder::CaptureStructures(defender->Defense());
  if (defenderFleet) {
    try {
      Fight(result, slot, *defender, *attackerFleet, *defenderFleet, timestamp);
    } catch (const std::exception& error) {
      // Bad unit data the library refuses: the slot waits as it was.
      result.Error = error.what();
      away.reset();
      home.reset();
      WarnOnce(result);
      return Finish(result);
    }
  } else {
    // The simulator does not run without a defending fleet, so the outcomes, the ruleset name and
    // the intact count are filled in by hand. The loss counts keep their initial values.
    result.NoActiveDefenders = true;
    result.AttackerOutcome = Combat::CombatOutcome::Victory;
    result.DefenderOutcome = Combat::CombatOutcome::Defeat;
    result.RulesetName = Combat::PvpCombatRuleset::Instance().Name();
    int64_t healthy = 0;
    for (const Core::FleetUnitEntry& entry : slot.Entries) healthy += std::max(0, entry.HealthyCount);
    result.AttackerIntact = static_cast<int32_t>(std::min<int64_t>(healthy, INT32_MAX));
  }

  // Read after the battle, so these are the healths it left behind.
  if (const Defence::ColonyDefenseService* defense = defender->Defense()) {
    result.CommandCentreHealth = defense->CommandCentreCurrentHealth();
    result.BarrierHealth = defense->BarrierCurrentHealth();
    for (int32_t i = 0; i < Defence::ColonyDefenseService::TowerCount; ++i)
      result.TowerHealth.push_back(defense->TowerCurrentHealth(i));
  }
  // Plunder works on the slot while the fleet still stands at the target, so it has to come before
  // the fleet is sent home.
  result.Plunder = plunder->Resolve(result.AttackerOutcome, result.AttackerOwnerId, defender, &slot, timestamp);
  result.FleetReturning = travel->SendHomeAt(slotIndex, timestamp, Core::ReturnDisposition::DepositMissionOutcome) ==
                          Fleets::FleetTravelResult::Success;
  // Without a target owner the leg no longer counts as a colony attack: StateOf answers None and
  // the settle loop passes over the slot.
  if (!result.FleetReturning && slot.Travel) {
    // A fleet that cannot turn home (no colony to return to) must not be fought again each second.
    slot.Travel->TargetOwnerId.reset();
    Engine::Log::Warning(fmt::format("[PvpCombatResolver] Slot {0} fought at colony {1} but cannot turn home.",
                                     slotIndex, result.ColonyObjectId));
  }
  // Comes before the reports are built, because they take the breach and the end of the protection
  // from the result.
  GrantRecovery(defender->Recovery(), result, timestamp);

  // Both are null after a walkover, where no side was ever fought.
  const Combat::CombatReportSide* awaySide = away ? &*away : nullptr;
  const Combat::CombatReportSide* homeSide = home ? &*home : nullptr;
  // The two reports share the battle and differ in what is private to each owner: the attacker's
  // carries the Flux price and no captains, the defender's the garrison's captains and a price of
  // 0.
  const Core::PvpReportSaveData attackerReport =
      PvpReportBuilder::Build(Core::PvpReportPerspective::Attacker, result, awaySide, homeSide, before,
                              defender->Defense(), nullptr, PvpAttackService::FluxCost, timestamp);
  reports->Deliver(result.AttackerOwnerId, &attackerReport);
  // A named local, because the report builder is given its address.
  const std::vector<std::string> captains =
      defender->Garrison() != nullptr ? defender->Garrison()->Captains() : std::vector<std::string>{};
  const Core::PvpReportSaveData defenderReport =
      PvpReportBuilder::Build(Core::PvpReportPerspective::Defender, result, awaySide, homeSide, before,
                              defender->Defense(), &captains, 0, timestamp);
  reports->Deliver(result.DefenderOwnerId, &defenderReport);
  away.reset();
  home.reset();
  // The leg is dealt with, so its warning is forgotten and the map holds only slots still stuck.
  warnedLegs.erase(slotIndex);
  return Finish(result);
}

// Runs the battle first and applies losses afterwards: to the slot, then the garrison, then the
// structures. Resolve catches what is thrown here and leaves the slot waiting.
void PvpCombatResolver::Fight(PvpResolutionResult& result, Core::FleetSlotSaveData& slot, IColonyCombatSource& defender,
                              const Combat::FleetSnapshot& attackerFleet, const Combat::FleetSnapshot& defenderFleet,
                              int64_t time) {
  // Made from owners and time alone, so the same battle gets the same id: player:b against
  // player:c at 1000 gives "player:b:player:c:1000".
  const std::string reportId = result.AttackerOwnerId + ":" + result.DefenderOwnerId + ":" + std::to_string(time);
  PvpBattleResult battle = PvpBattleKernel::Fight(reportId, time, &attackerFleet, &defenderFleet);
  // Nothing has changed up to here: whatever the library refuses leaves the colonies as they were.
  result.Report = std::move(battle.Report);
  // Refers to the report in its new place; battle.Report has been moved from and must not be read
  // any more.
  const Combat::CombatReport& report = *result.Report;
  result.RulesetName = report.RulesetName;
  if (report.Sides.size() > 0) {
    result.AttackerOutcome = report.Sides[0].Outcome;
    result.AttackerCompositionRps = report.Sides[0].CompositionRps;
  }
  if (report.Sides.size() > 1) {
    result.DefenderOutcome = report.Sides[1].Outcome;
    result.DefenderCompositionRps = report.Sides[1].CompositionRps;
  }
  // Kept in members because Resolve needs them for the reports after this returns. It resets them
  // on every way out, so one battle's sides cannot show up in the next.
  away = std::move(battle.Away);
  home = std::move(battle.Home);
  // Counts come from the reclassified side and not from the library's report, so they match the
  // losses applied to the slot below.
  result.AttackerIntact = Sum(away, &Combat::CombatReportGroup::Intact);
  result.AttackerDamaged = Sum(away, &Combat::CombatReportGroup::Damaged);
  result.AttackerPermanent = Sum(away, &Combat::CombatReportGroup::Permanent);
  result.AttackerRobotsLost = away ? away->RobotPool.Permanent : 0;
  // Colony battles leave no debris field: the consequence's debris is not used.
  Fleets::CombatConsequence::Apply(&slot, away ? &*away : nullptr, database);
  result.DefenderLosses = GarrisonConsequence::Apply(&defender, home ? &*home : nullptr, database);
  PvpBattleKernel::ApplyStructures(defender.Defense(), home ? &*home : nullptr);
}

// Remembers per slot the start time of the leg last warned about. A leg started at 1,000 is logged
// once however often it is settled; another in the same slot, started at 5,000, is logged again.
void PvpCombatResolver::WarnOnce(const PvpResolutionResult& result) {
  const Core::FleetSlotSaveData* slot = fleets->Slot(result.SlotIndex);
  const int64_t legStart = slot != nullptr && slot->Travel ? slot->Travel->StartedAt : 0;
  // Inserts only when the slot has no entry yet; otherwise the old start time stays and is
  // compared below.
  const auto [warned, first] = warnedLegs.try_emplace(result.SlotIndex, legStart);
  if (!first) {
    if (warned->second == legStart) return;
    warned->second = legStart;
  }
  // Dereferences the error, so callers must have set it before.
  Engine::Log::Warning(fmt::format("[PvpCombatResolver] Slot {0} at colony {1} of '{2}' cannot be fought: {3}",
                                   result.SlotIndex, result.ColonyObjectId, result.DefenderOwnerId, *result.Error));
}

// Every way out of Resolve ends here. The result is moved into its lasting place before the event
// is raised, so subscribers and the caller see the same object, and the argument must not be used
// afterwards.
const PvpResolutionResult& PvpCombatResolver::Finish(PvpResolutionResult& result) {
  last = std::move(result);
  resolved.Raise(*last);
  return *last;
}

}  // namespace QuarnHalvane::ColonyAttacks
