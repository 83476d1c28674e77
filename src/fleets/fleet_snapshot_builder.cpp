/*
 * Turns a saved fleet into the snapshot that a battle is computed from, or into an error text.
 * TryBuild checks the lines in order, pools robots, merges ships of the same unit and tier into
 * groups, and scales their stats through Reader, which combines the colony's modifiers with the
 * captain's bonuses. Captain windows and growth come last, because they refer to the finished
 * groups and captain ids.
 */
#include "fleets/fleet_snapshot_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "captains/captain_growth.h"
#include "combat/damage_calculator.h"
#include "combat/rally_damage_bonuses.h"
#include "core/game_database.h"
#include "core/modifiers/modifier_scope.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/production/modifier_service.h"
#include "engine/core/argument_error.h"
#include "engine/text/rounding.h"
#include "fleets/captain_bonuses.h"
#include "fleets/fleet_composition.h"
#include "fleets/ship_class_passives.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::ModifierQuery;
using Core::ModifierTarget;

// Replaces NaN and infinity with a value that changes nothing: 1 for a factor, 0 for a summand.
// One bad modifier then can't spread through the stats.
double Finite(double value, double neutral) { return std::isfinite(value) ? value : neutral; }

// A divisor of a duration: one that is not a positive finite number reads as neutral.
double Divisor(double value) { return std::isfinite(value) && value > 0 ? value : 1.0; }

std::string Quoted(const std::string& unitId) { return "'" + unitId + "'"; }

// Bundles the sources of bonuses for one build. It holds references, so the modifier service and
// the captain bonuses must outlive it.
struct Reader {
  const Economy::ModifierService& modifiers;
  const ICaptainBonuses& captain;
  bool defendingColony;
  int64_t time;

  // Multiplies the base by the colony's factor and the captain's. For the three core stats the cap
  // binds the captain's part alone: base 100, colony 1.2 and captain 1.1 * 1.2 = 1.32 gives 100 *
  // 1.2 * 1.25 = 150.
  double Scaled(double base, ModifierTarget target, const ModifierQuery& query) const {
    // Defending the colony changes the source of the defense factor; the other targets read the
    // same multiplier either way.
    const double colony = target == ModifierTarget::UnitDefense && defendingColony
                              ? modifiers.GetColonyUnitDefenseMultiplier(time, query)
                              : modifiers.GetMultiplier(target, time, {}, query);
    const double value = Finite(colony, 1.0) * base;
    const double own = Finite(captain.Multiplier(target, query), 1.0);
    if (target == ModifierTarget::UnitAttack || target == ModifierTarget::UnitDefense ||
        target == ModifierTarget::UnitHealth) {
      // The captain's combined effect on the three core stats is capped at +25 %.
      return value * std::min(FleetSnapshotBuilder::CoreStatCaptainCap,
                              Finite(Finite(captain.StatMultiplier(), 1.0) * own, 1.0));
    }
    // Outside the core stats the captain's StatMultiplier has no part, and there is no cap.
    return value * own;
  }

  double Additive(ModifierTarget target, const ModifierQuery& query) const {
    return Finite(modifiers.GetAdditive(target, time, {}, query), 0.0);
  }
  double CaptainShare(ModifierTarget target, const ModifierQuery& query) const {
    return Finite(captain.Share(target, query), 0.0);
  }
  // A fleet-wide share as the snapshot keeps it: six decimals, halves to even.
  double FleetShare(ModifierTarget target) const {
    return Engine::RoundHalfToEven(Finite(modifiers.GetAdditive(target, time), 0.0), 6);
  }
};

// Returns the reason a line can't be used, or nothing, in which case unit and tier are both set.
// The order matters: the tier is looked up on a unit already known to exist, and its health is
// read after the tier is found.
std::optional<std::string> CheckLine(const Core::FleetInventoryEntry& line, const Core::GameDatabase& database,
                                     const Core::UnitDefinition*& unit, const Core::UnitTierData*& tier) {
  if (!line.UnitId || line.UnitId->empty()) return std::string("The fleet holds a line with no unit.");
  const std::string& id = *line.UnitId;
  unit = database.GetUnit(id);
  if (unit == nullptr) return Quoted(id) + " is not a unit this build ships.";
  const std::string atTier = Quoted(id) + " at tier " + std::to_string(line.Tier);
  tier = unit->GetTier(line.Tier);
  if (tier == nullptr) return Quoted(id) + " has no tier " + std::to_string(line.Tier) + ".";
  if (line.Count < 0) return atTier + " has a negative count.";
  // Written as a negation so that a NaN health is refused too. Robots and lines with a zero count
  // are exempt.
  if (!unit->IsRobot() && !(tier->health > 0) && line.Count > 0)
    return atTier + " has no health and " + "cannot be put in a battle.";
  return std::nullopt;
}

// Adds in 64 bits and holds the sum to the largest int. There is no lower bound; the counts passed
// in are not negative, since CheckLine has refused those.
int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace

FleetSnapshotBuilder::FleetSnapshotBuilder(const Core::GameDatabase* database,
                                           const Economy::ModifierService* modifiers,
                                           const Core::CaptainRosterSaveData* roster, bool defendingColony)
    : database(database), modifiers(modifiers), roster(roster), defendingColony(defendingColony) {
  // The modifiers are required at construction. A null database instead makes TryBuild fail, and a
  // null roster leaves out captain growth.
  if (modifiers == nullptr) throw Engine::ArgumentNullError("modifiers");
}

bool FleetSnapshotBuilder::TryBuild(const Core::ActiveFleetSaveData* fleet, std::string_view ownerId, int64_t time,
                                    std::optional<Combat::FleetSnapshot>& snapshot,
                                    std::optional<std::string>& error) const {
  return TryBuild(fleet, ownerId, time, nullptr, nullptr, snapshot, error);
}

// On success the snapshot is set and the error empty; on failure it is the other way round. The
// work is done in a local that is moved out at the end, so a failed build leaves no partial
// snapshot behind.
bool FleetSnapshotBuilder::TryBuild(const Core::ActiveFleetSaveData* fleet, std::string_view ownerId, int64_t time,
                                    const ICaptainBonuses* captains, const std::vector<std::string>* captainIds,
                                    std::optional<Combat::FleetSnapshot>& snapshot,
                                    std::optional<std::string>& error) const {
  snapshot.reset();
  error.reset();
  auto fail = [&error](std::string text) {
    error = std::move(text);
    return false;
  };
  if (fleet == nullptr || fleet->Entries.empty()) return fail("The fleet is empty.");
  if (database == nullptr) return fail("No unit database, so nothing can be resolved.");

  // Declared at this level because captains may point into it, and the windows are read from there
  // near the end.
  std::optional<CaptainBonuses> resolved;
  if (captains == nullptr) {
    resolved = CaptainBonuses::Resolve(fleet->AssignedCaptainId.value_or(std::string()), database, roster,
                                       FleetComposition::Of(fleet, database));
    captains = &*resolved;
  }
  const Reader read{*modifiers, *captains, defendingColony, time};

  Combat::FleetSnapshot built;
  // Maps unit and tier to an index into built.Groups. An index stays valid when the vector grows,
  // where a pointer might not.
  std::map<std::string, size_t> groupOfKey;
  Combat::RobotPoolSnapshot robots;
  double robotAttack = 0, robotDefense = 0, robotHealth = 0;
  for (const Core::FleetInventoryEntry& line : fleet->Entries) {
    const Core::UnitDefinition* unit = nullptr;
    const Core::UnitTierData* tier = nullptr;
    if (std::optional<std::string> lineError = CheckLine(line, *database, unit, tier)) return fail(*lineError);
    // Comes after the check, so an invalid line fails the whole fleet even with a count of 0.
    // Skipping it here avoids creating an empty group.
    if (line.Count == 0) continue;

    if (unit->IsRobot()) {
      const ModifierQuery query = ModifierQuery::Robot(line.Tier);
      robots.Count = SaturatingAdd(robots.Count, line.Count);
      // Robot stats are summed by count here and divided by the pool's count after the loop. Two
      // robots with attack 10 and six with attack 20 give 140 / 8 = 17.5.
      robotAttack += read.Scaled(tier->attack, ModifierTarget::UnitAttack, query) * line.Count;
      robotDefense += read.Scaled(tier->defense, ModifierTarget::UnitDefense, query) * line.Count;
      // The base of 1.0 yields the robot health modifier as a plain factor. It is not one of the
      // core stats, so the captain's cap doesn't limit it.
      robotHealth += read.Scaled(tier->health, ModifierTarget::UnitHealth, query) *
                     read.Scaled(1.0, ModifierTarget::RobotHealth, query) * line.Count;
      // These two are not averaged: with several robot lines the last one decides.
      robots.AttackIntervalSeconds = unit->attackIntervalSeconds;
      robots.TonnagePerRobot = unit->tonnage;
      continue;
    }

    const std::string key = unit->id + "#" + std::to_string(line.Tier);
    if (auto found = groupOfKey.find(key); found != groupOfKey.end()) {
      Combat::ShipGroupSnapshot& group = built.Groups[found->second];
      // The stats depend on the unit and tier, not on the count, so a repeated line just enlarges
      // the group.
      group.Count = SaturatingAdd(group.Count, line.Count);
      continue;
    }
    const Core::ShipClass shipClass = unit->shipClass;
    const int n = line.Tier;
    const ModifierQuery query = ModifierQuery::Ship(shipClass, n);
    Combat::ShipGroupSnapshot group;
    group.UnitId = unit->id;
    group.ShipClass = shipClass;
    group.Tier = n;
    group.Count = line.Count;
    group.Tonnage = unit->tonnage;
    // The class passive is applied outside Scaled and so lies beyond the captain's cap. A share of
    // 0.1 multiplies the result by 1.1.
    group.Attack = read.Scaled(tier->attack, ModifierTarget::UnitAttack, query) *
                   (1.0 + ShipClassPassives::AttackShare(shipClass, n));
    group.Defense = read.Scaled(tier->defense, ModifierTarget::UnitDefense, query) *
                    (1.0 + ShipClassPassives::DefenseShare(shipClass, n));
    group.Health = read.Scaled(tier->health, ModifierTarget::UnitHealth, query) *
                   (1.0 + ShipClassPassives::HealthShare(shipClass, n));
    // Speed bonuses divide, since the value is the time between attacks: 2 s at a multiplier of
    // 1.25 and no passive becomes 1.6 s.
    group.AttackIntervalSeconds = unit->attackIntervalSeconds /
                                  Divisor(modifiers->GetMultiplier(ModifierTarget::AttackSpeed, time, {}, query)) /
                                  (1.0 + ShipClassPassives::AttackSpeedShare(shipClass, n));
    group.TargetSwitchDelaySeconds = 0;
    group.DamageReduction = std::clamp(read.Additive(ModifierTarget::DamageReduction, query) +
                                           read.CaptainShare(ModifierTarget::DamageReduction, query),
                                       0.0, MaxDamageReduction);
    // Four sources add up before the clamp, so 0.3 + 0.2 + 0.4 + 0.3 is held to 1, and a negative
    // sum to 0.
    group.PermanentLossReduction = std::clamp(read.Additive(ModifierTarget::PermanentLossRate, query) +
                                                  read.CaptainShare(ModifierTarget::PermanentLossRate, query) +
                                                  read.Additive(ModifierTarget::LossMitigation, query) +
                                                  read.CaptainShare(ModifierTarget::LossMitigation, query),
                                              0.0, 1.0);
    // Must run before the push, while the size is still the index the new group will get.
    groupOfKey.emplace(key, built.Groups.size());
    built.Groups.push_back(std::move(group));
  }
  // Also reached when every line has a count of 0.
  if (built.Groups.empty()) return fail("The fleet has no ships. Robots cannot sail on their own.");

  built.OwnerId = std::string(ownerId);
  built.MoraleLossSaving = Combat::MoraleRules::ClampSaving(read.FleetShare(ModifierTarget::MoraleLossSaving));
  built.RallyDamageBonus =
      std::clamp(read.FleetShare(ModifierTarget::RallyDamage), 0.0, Combat::RallyDamageBonuses::Maximum);
  built.FormationEfficiency =
      std::clamp(read.FleetShare(ModifierTarget::FormationEfficiency), 0.0, Combat::FormationRules::Maximum);
  // A list given by the caller wins even if it is empty; otherwise the fleet's assigned captain is
  // used.
  if (captainIds != nullptr)
    built.CaptainIds = *captainIds;
  else if (fleet->AssignedCaptainId && !fleet->AssignedCaptainId->empty())
    built.CaptainIds = {*fleet->AssignedCaptainId};
  // The test keeps the averages from dividing by zero; without robots the snapshot keeps its
  // default pool.
  if (robots.Count > 0) {
    robots.Attack = robotAttack / robots.Count;
    robots.Defense = robotDefense / robots.Count;
    robots.Health = robotHealth / robots.Count;
    built.Robots = robots;
  }

  // An unscoped window is added once, with -1 in place of a group index. A scoped one is added for
  // each group it matches, and not at all if none does. The indices refer to built.Groups, so the
  // groups must not be reordered after this.
  for (const CaptainPendingWindow& window : captains->Windows()) {
    if (window.Scope.IsNone()) {
      built.Windows.push_back(window.For(-1, -1));
      continue;
    }
    for (size_t i = 0; i < built.Groups.size(); ++i) {
      const Combat::ShipGroupSnapshot& group = built.Groups[i];
      if (window.Scope.Matches(ModifierQuery::Ship(group.ShipClass, group.Tier)))
        built.Windows.push_back(window.For(static_cast<int>(i), -1));
    }
  }

  if (roster != nullptr) {
    for (const std::string& id : built.CaptainIds) {
      // A legacy captain still owned and known to the game data has no category: no growth.
      if (database->GetCaptain(id) == nullptr || !Captains::CaptainGrowth::IsKnown(id)) continue;
      for (const Core::CaptainSaveData& owned : roster->Owned) {
        // Growth needs an owned record: an id that the roster lacks adds nothing, though it stays
        // in CaptainIds.
        if (owned.CaptainId != id) continue;
        built.CaptainGrowth.push_back(
            {id, static_cast<int>(Captains::CaptainGrowth::Category(id)), owned.Level, owned.Rank, 1});
      }
    }
  }

  snapshot = std::move(built);
  return true;
}

}  // namespace QuarnHalvane::Fleets
