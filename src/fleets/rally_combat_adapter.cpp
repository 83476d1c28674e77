/*
 * Fights battles with several fleets on one side by merging them into a single snapshot, running
 * the simulator once and splitting that side's result back to the members. Merge lines up groups
 * member after member, and Split cuts the report's groups in the same order, so the member list
 * must stay the same between the two. Resolve merges attackers, Defend defenders, and
 * ResolveGarrison both. The report is handed over last, so an exception thrown earlier leaves the
 * caller's report alone.
 */
#include "fleets/rally_combat_adapter.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "combat/combat_errors.h"
#include "combat/combat_simulator.h"
#include "combat/damage_calculator.h"
#include "combat/rally_damage_bonuses.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Fleets {
namespace {

using Combat::FleetSnapshot;

// The group lists in bonuses hold one entry per group of snapshot, by the same index; the joint
// robot pool has a single value.
struct Merged {
  FleetSnapshot snapshot;
  Combat::RallyDamageBonuses bonuses;
};

int RobotCount(const FleetSnapshot& member) {
  return member.Robots && member.Robots->Count > 0 ? member.Robots->Count : 0;
}

Merged Merge(const RallyCombatAdapter::Members& members) {
  if (members.empty()) throw Combat::InvalidArgumentError(RallyCombatAdapter::NoMembersMessage, "members");
  // Members are checked before anything is merged, so later steps follow the pointers without
  // testing them.
  for (const FleetSnapshot* member : members) {
    if (member == nullptr) throw Combat::InvalidArgumentError(RallyCombatAdapter::MissingMemberMessage, "members");
    member->Validate();
  }

  Merged merged;
  FleetSnapshot& side = merged.snapshot;
  side.OwnerId = RallyCombatAdapter::RallyOwnerId;
  std::vector<double> formation;
  double healthSum = 0, savedHealth = 0;
  for (const FleetSnapshot* member : members) {
    // A member's group i becomes i + offset in the joint list; group references in its windows
    // move by the same amount.
    const int offset = static_cast<int>(side.Groups.size());
    const int own = static_cast<int>(member->AllGroups().size());
    const double memberFormation = Combat::FormationRules::ForFleet(member);
    for (const Combat::ShipGroupSnapshot& group : member->AllGroups()) {
      side.Groups.push_back(group);
      // Structures get no rally bonus, and the formation figure goes to ordinary warships alone;
      // the others hold 0 to keep the indices aligned.
      merged.bonuses.Groups.push_back(group.ShipClass == Combat::ShipClass::Structure ? 0.0 : member->RallyDamageBonus);
      formation.push_back(Combat::CompositionRps::IsOrdinaryWarship(group.ShipClass) ? memberFormation : 0.0);
    }
    for (const Combat::CombatWindow& window : member->AllWindows()) {
      Combat::CombatWindow copy = window;
      std::vector<int> subjects;
      if (window.SubjectGroups) {
        for (int subject : *window.SubjectGroups) subjects.push_back(subject + offset);
      } else if (window.SubjectGroup < 0) {
        // A window for the whole fleet is narrowed to its member's groups, or it would cover the
        // whole rally. With offset 2 and 3 own groups, -1 becomes 2, 3 and 4.
        for (int i = 0; i < own; ++i) subjects.push_back(i + offset);
      } else {
        subjects.push_back(window.SubjectGroup + offset);
      }
      copy.SubjectGroups = std::move(subjects);
      // A negative value names no single group and must stay as it is.
      if (window.SubjectGroup >= 0) copy.SubjectGroup = window.SubjectGroup + offset;
      if (window.ConditionGroup >= 0) copy.ConditionGroup = window.ConditionGroup + offset;
      side.Windows.push_back(std::move(copy));
    }
    for (const std::string& captain : member->Captains()) side.CaptainIds.push_back(captain);
    const double health = Combat::MoraleRules::StartHealth(*member);
    healthSum += health;
    savedHealth += health * Combat::MoraleRules::ClampSaving(member->MoraleLossSaving);
  }
  // The saving is averaged by starting health: 300 health at 0.2 and 100 at 0 give 60 / 400 =
  // 0.15. Without health it is 0, which avoids a division by zero.
  side.MoraleLossSaving = healthSum > 0 ? Combat::MoraleRules::ClampSaving(savedHealth / healthSum) : 0.0;
  merged.bonuses.FormationGroups = std::move(formation);

  int count = 0;
  double attack = 0, health = 0, defense = 0, tonnage = 0, boostedAttack = 0;
  const Combat::RobotPoolSnapshot* first = nullptr;
  for (const FleetSnapshot* member : members) {
    if (RobotCount(*member) == 0) continue;
    const Combat::RobotPoolSnapshot& pool = *member->Robots;
    if (first == nullptr) {
      first = &pool;
    } else if (pool.AttackIntervalSeconds != first->AttackIntervalSeconds) {
      // The joint pool has room for one interval, so pools that differ cannot be merged.
      throw Engine::InvalidOperationError(RallyCombatAdapter::RobotIntervalsMessage);
    }
    count += pool.Count;
    attack += pool.TotalAttack();
    health += pool.TotalHealth();
    defense += pool.TotalDefense();
    tonnage += pool.TotalTonnage();
    boostedAttack += pool.TotalAttack() * member->RallyDamageBonus;
  }
  if (count > 0) {
    Combat::RobotPoolSnapshot pool;
    pool.Count = count;
    // Averages weighted by robot count: 10 robots with 100 attack in total and 30 with 600 give
    // 700 / 40 = 17.5 each.
    pool.Attack = attack / count;
    pool.Health = health / count;
    pool.Defense = defense / count;
    pool.TonnagePerRobot = tonnage / count;
    pool.AttackIntervalSeconds = first->AttackIntervalSeconds;
    side.Robots = pool;
  }
  // Each bonus weighs by its pool's attack: 100 attack at 0.2 and 300 at 0 give 20 / 400 = 0.05
  // before the clamp.
  merged.bonuses.Robots =
      attack > 0 ? std::clamp(boostedAttack / attack, 0.0, Combat::RallyDamageBonuses::Maximum) : 0.0;
  return merged;
}

const Combat::CombatReportSide& SideOf(const Combat::CombatReport& report, const std::string& playerId) {
  for (const Combat::CombatReportSide& side : report.Sides)
    if (side.PlayerId == playerId) return side;
  throw Engine::InvalidOperationError("The battle report has no side of '" + playerId + "'.");
}

// The member sides every split shares: the owner, the outcome, the captains, the member's slice of
// the groups and its robots.
RallyCombatAdapter::Sides Split(const RallyCombatAdapter::Members& members, const Combat::CombatReportSide& merged) {
  std::vector<int> counts;
  for (const FleetSnapshot* member : members) counts.push_back(RobotCount(*member));
  const std::vector<int> losses = RallyCombatAdapter::SplitRobotLosses(merged.RobotPool.Permanent, counts);
  RallyCombatAdapter::Sides sides;
  size_t next = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    const FleetSnapshot& member = *members[i];
    Combat::CombatReportSide side;
    side.PlayerId = member.OwnerId;
    side.CaptainIds = member.CaptainIds;
    side.Outcome = merged.Outcome;
    // The bound keeps the slice inside the list if the report has fewer groups than the members
    // brought; later members then get fewer or none.
    const size_t end = std::min(merged.Groups.size(), next + member.AllGroups().size());
    side.Groups.assign(merged.Groups.begin() + static_cast<std::ptrdiff_t>(std::min(next, end)),
                       merged.Groups.begin() + static_cast<std::ptrdiff_t>(end));
    next = end;
    side.RobotPool.StartCount = counts[i];
    side.RobotPool.EndCount = counts[i] - losses[i];
    side.RobotPool.Intact = counts[i] - losses[i];
    side.RobotPool.Permanent = losses[i];
    sides.push_back(std::move(side));
  }
  return sides;
}

}  // namespace

Combat::CombatSetup RallyCombatAdapter::CreateSetup(const Members& members, const FleetSnapshot* defender, int64_t at) {
  Merged merged = Merge(members);
  if (defender == nullptr) throw Combat::MissingArgumentError("defender");
  Combat::CombatSetup setup;
  setup.Attacker = std::move(merged.snapshot);
  setup.Defender = *defender;
  setup.Mode = Combat::CombatMode::Expedition;
  setup.Timestamp = at;
  setup.RallyAttack = std::move(merged.bonuses);
  return setup;
}

RallyCombatAdapter::Sides RallyCombatAdapter::Resolve(const Members& members, const FleetSnapshot* defender, int64_t at,
                                                      Combat::CombatReport& report) {
  return Resolve(members, defender, at, Combat::CombatMode::Expedition, report);
}

RallyCombatAdapter::Sides RallyCombatAdapter::Resolve(const Members& members, const FleetSnapshot* defender, int64_t at,
                                                      Combat::CombatMode mode, Combat::CombatReport& report) {
  Combat::CombatSetup setup = CreateSetup(members, defender, at);
  setup.Mode = mode;
  Combat::CombatReport run = Combat::CombatSimulator::Run(setup);
  const Combat::CombatReportSide* merged = &SideOf(run, RallyOwnerId);
  // The joint side mixes members that may differ in formation, so its single figure is cleared and
  // each member side gets its own below.
  for (Combat::CombatReportSide& side : run.Sides)
    if (&side == merged) side.FormationDamageBonus.reset();

  Sides sides = Split(members, *merged);
  double weightSum = 0;
  std::vector<double> weights;
  for (const FleetSnapshot* member : members) {
    const double robotAttack = RobotCount(*member) > 0 ? member->Robots->TotalAttack() : 0.0;
    // Robot damage is divided by boosted attack: 100 attack at bonus 0.2 against 80 at 0 weighs
    // 120 to 80, so 1000 damage becomes 600 and 400.
    weights.push_back(robotAttack * (1.0 + member->RallyDamageBonus));
    weightSum += weights.back();
  }
  for (size_t i = 0; i < members.size(); ++i) {
    Combat::CombatReportSide& side = sides[i];
    side.CompositionRps = merged->CompositionRps;
    side.FinalMorale = merged->FinalMorale;
    side.MoraleLossSaving = merged->MoraleLossSaving;
    side.RallyDamageBonus = members[i]->RallyDamageBonus;
    side.FormationDamageBonus = Combat::FormationRules::ForFleet(members[i]);
    side.RobotPool.DamageDealt = weightSum > 0 ? merged->RobotPool.DamageDealt * weights[i] / weightSum : 0.0;
  }
  // Moved only now, since merged points into run.
  report = std::move(run);
  return sides;
}

RallyCombatAdapter::Sides RallyCombatAdapter::ResolvePvpStructure(const Members& members, const FleetSnapshot* defender,
                                                                  int64_t at, Combat::CombatReport& report) {
  return Resolve(members, defender, at, Combat::CombatMode::Pvp, report);
}

RallyCombatAdapter::Sides RallyCombatAdapter::Defend(const Members& members, const FleetSnapshot* attacker, int64_t at,
                                                     Combat::CombatReport& report) {
  Merged merged = Merge(members);
  if (attacker == nullptr) throw Combat::MissingArgumentError("attacker");
  // Set before the battle, because SideOf later looks the side up by this id.
  merged.snapshot.OwnerId = GarrisonOwnerId;
  Combat::CombatSetup setup;
  setup.Attacker = *attacker;
  // The merged bonuses are not part of this setup: they go with an attacking rally.
  setup.Defender = std::move(merged.snapshot);
  setup.Mode = Combat::CombatMode::Pvp;
  setup.Timestamp = at;
  Combat::CombatReport run = Combat::CombatSimulator::Run(setup);
  Sides sides = Split(members, SideOf(run, GarrisonOwnerId));
  report = std::move(run);
  return sides;
}

RallyCombatAdapter::Sides RallyCombatAdapter::ResolveGarrison(const Members& attackers, const Members& defenders,
                                                              int64_t at, Sides& defenderSides,
                                                              Combat::CombatReport& report) {
  Merged garrison = Merge(defenders);
  garrison.snapshot.OwnerId = GarrisonOwnerId;
  Combat::CombatReport run;
  // Resolve splits the attackers alone; the defenders' sides are cut from the same run below,
  // without the morale and bonus fields that Resolve adds.
  Sides attackerSides = Resolve(attackers, &garrison.snapshot, at, Combat::CombatMode::Pvp, run);
  defenderSides = Split(defenders, SideOf(run, GarrisonOwnerId));
  report = std::move(run);
  return attackerSides;
}

// Splits by largest remainder: each member first loses its rounded-down part, then the robots left
// over go one each to the largest remainders. Losing 5 from 3, 3 and 4 gives 1, 1 and 2 with
// remainders 5, 5 and 0, so the first member takes the last one: 2, 1 and 2.
std::vector<int> RallyCombatAdapter::SplitRobotLosses(int lost, const std::vector<int>& counts) {
  std::vector<int> losses(counts.size(), 0);
  const int64_t total = std::accumulate(counts.begin(), counts.end(), int64_t{0});
  if (total <= 0 || lost <= 0) return losses;
  std::vector<int64_t> remainders(counts.size(), 0);
  int64_t handed = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    // Widened before the product, which could overflow an int.
    const int64_t share = static_cast<int64_t>(lost) * std::max(0, counts[i]);
    losses[i] = static_cast<int>(share / total);
    remainders[i] = share % total;
    handed += losses[i];
  }
  std::vector<size_t> order(counts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // A stable sort settles equal remainders in member order, so the same input gives the same
  // split.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return remainders[a] > remainders[b]; });
  for (size_t k = 0; k < order.size() && handed < lost; ++k, ++handed) ++losses[order[k]];
  return losses;
}

}  // namespace QuarnHalvane::Fleets
