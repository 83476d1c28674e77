/*
 * Turns a combat setup into the mutable state a battle runs on, and answers questions about that
 * state. The attacker is built first, then the defender; each side makes its groups, robot pool
 * and windows, sorts the windows into lists and fixes the product of any kind whose windows stay
 * open throughout. Damage bonuses are written into the groups last, once both sides stand. Groups,
 * pools and sides point into the snapshots, which must therefore stay alive and unmoved. Sums over
 * a side are taken afresh on each call here, while the battle loop uses totals and targets kept in
 * the same objects.
 */
#include "combat/combat_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <utility>

#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/damage_calculator.h"
#include "combat/standard_combat_ruleset.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Combat {

namespace {
constexpr double kNever = std::numeric_limits<double>::max();
}

GroupState::GroupState(const ShipGroupSnapshot& snapshot, int sideIndex, int groupIndex)
    : Snapshot(&snapshot),
      Class(snapshot.ShipClass),
      IsFrontline(snapshot.IsFrontline),
      IsBatteryContributor(snapshot.IsBatteryContributor),
      SideIndex(sideIndex),
      GroupIndex(groupIndex),
      StartHealth(snapshot.Health * snapshot.Count),
      Health(StartHealth),
      AttackInterval(CombatSimulator::ClampInterval(snapshot.AttackIntervalSeconds)),
      DamagePassing(DamageCalculator::Passing(snapshot.DamageReduction)) {
  // The first salvo comes one full interval into the battle, not at time zero.
  NextSalvoTime = AttackInterval;
  LoopFullAttack = snapshot.Attack * snapshot.Count;
  LoopFullDefense = snapshot.Defense * snapshot.Count;
}

int GroupState::CurrentCount() const {
  // Rounded, so a living group can count zero ships: 10 ships at a ratio of 0.25 give 2.5 and
  // count as 3, but at 0.04 they give 0.4 and count as 0. Ask IsDestroyed whether the group has
  // fallen.
  return static_cast<int>(Engine::RoundHalfAwayFromZeroToInt64(HealthRatio() * Snapshot->Count));
}

RobotPoolState::RobotPoolState(const RobotPoolSnapshot* snapshot, int sideIndex)
    : Snapshot(snapshot),
      SideIndex(sideIndex),
      NextSalvoTime(kNever),
      StartHealth(snapshot ? snapshot->Health * snapshot->Count : 0.0),
      Health(StartHealth),
      AttackInterval(snapshot ? CombatSimulator::ClampInterval(snapshot->AttackIntervalSeconds) : kNever) {
  // A missing or empty pool keeps kNever, so its salvo never falls due.
  if (snapshot && snapshot->Count >= 1) NextSalvoTime = AttackInterval;
}

SideState::SideState(const FleetSnapshot& fleet, int sideIndex)
    : Fleet(&fleet),
      SideIndex(sideIndex),
      Robots(fleet.Robots ? &*fleet.Robots : nullptr, sideIndex),
      MoraleStartHealth(MoraleRules::StartHealth(fleet)),
      FormationDamageBonus(FormationRules::ForFleet(&fleet)),
      moraleKept_(MoraleRules::KeptShare(fleet.MoraleLossSaving)) {
  const auto& groups = fleet.AllGroups();
  Groups.reserve(groups.size());
  // GroupIndex must equal the position in Groups: TakeDamage marks running total GroupIndex + 1 as
  // changed.
  for (size_t i = 0; i < groups.size(); ++i) Groups.emplace_back(groups[i], sideIndex, static_cast<int>(i));
  runningTotals_.resize(Groups.size() + 1);
  StartHealth = fleet.StartHealth() + Robots.StartHealth;
  Windows.reserve(fleet.AllWindows().size());
  for (const auto& window : fleet.AllWindows()) Windows.emplace_back(window);
  // One window can stand in several lists: that of its kind, the health-watching one and the
  // edge-triggered one.
  const auto inList = [](const WindowState& window, size_t list) {
    if (list < kKinds) return static_cast<size_t>(window.Window().Kind) == list;
    return list == kHealthWatching ? window.Window().WatchesHealth() : window.IsEdgeTriggered();
  };
  size_t references = 0;
  for (size_t list = 0; list < kLists; ++list) {
    for (const auto& window : Windows) references += inList(window, list) ? 1 : 0;
  }
  windowReferences_.reserve(references);
  for (size_t list = 0; list < kLists; ++list) {
    // With two windows of kind 0, none of kind 1 and one of kind 2, the starts run 0, 2, 2, 3. The
    // references point into Windows, which must not grow from here on.
    referenceStart_[list] = windowReferences_.size();
    for (auto& window : Windows) {
      if (inList(window, list)) windowReferences_.push_back(&window);
    }
  }
  referenceStart_[kLists] = windowReferences_.size();
  watchesHealth_ = !HealthWatchingWindows().empty();
  for (size_t kind = 0; kind < kKinds; ++kind) {
    const auto windows = References(kind);
    SteadyKind& steady = steady_[kind];
    // A kind without windows is steady too, as all_of is true for an empty list; its product stays
    // 1.
    steady.Steady = std::all_of(windows.begin(), windows.end(), [](const WindowState* w) { return w->AlwaysOpen(); });
    if (!steady.Steady) continue;
    // In window order, as the walk multiplies them.
    for (const WindowState* window : windows) steady.Product *= window->Window().Value;
  }
}

// Each window of a steady kind was used at every read, so 40 reads spend 40 on each of them.
// Clearing the count keeps a second call from charging them again.
void SideState::SettleSteadyUses() {
  for (size_t kind = 0; kind < steady_.size(); ++kind) {
    SteadyKind& steady = steady_[kind];
    if (!steady.Steady || steady.Reads == 0) continue;
    for (WindowState* window : References(kind)) window->Spend(steady.Reads);
    steady.Reads = 0;
  }
}

SideState::HealthTotals SideState::Totals() const {
  // Robots first, then groups in order, as LoopTotals adds them: another order could change the
  // last bits of the sum.
  HealthTotals totals{Robots.Health, Robots.Health};
  for (const auto& group : Groups) {
    totals.Health += group.Health;
    if (group.Snapshot->ShipClass != ShipClass::Structure) totals.MoraleHealth += group.Health;
  }
  return totals;
}

double SideState::Health() const { return Totals().Health; }

double SideState::HealthRatio() const { return HealthRatio(Totals()); }

bool SideState::IsAnnihilated() const {
  // Robots do not count: a side whose groups have all fallen is annihilated even if its pool still
  // has health.
  return std::all_of(Groups.begin(), Groups.end(), [](const GroupState& g) { return g.Health <= 0; });
}

void SideState::BeginRetreat(int turn) {
  // Zero means not retreating, so turns must start at 1. The first call wins: turn 4 followed by
  // turn 6 leaves 4.
  if (RetreatStartTurn == 0) RetreatStartTurn = turn;
}

void SideState::DrawDownHealthLost(double amount) {
  // Loss beyond the amount is carried over: 130 less 100 leaves 30 towards the next trigger.
  HealthLostSinceTrigger = std::max(0.0, HealthLostSinceTrigger - amount);
}

double SideState::CurrentShipAttack() const {
  double sum = 0.0;
  for (const auto& group : Groups) sum += group.CurrentShipAttack();
  return sum;
}

double SideState::OrdinaryWarshipDefense() const {
  double sum = 0.0;
  for (const auto& group : Groups) {
    if (!group.IsDestroyed() && CompositionRps::IsOrdinaryWarship(group.Snapshot->ShipClass)) {
      sum += group.CurrentDefense();
    }
  }
  return sum;
}

bool SideState::HasStandingFrontline() const {
  return std::any_of(Groups.begin(), Groups.end(),
                     [](const GroupState& g) { return !g.IsDestroyed() && g.Snapshot->IsFrontline; });
}

double SideState::Morale() const { return Morale(Totals()); }

double SideState::MoraleDamageFactor() const { return MoraleRules::DamageFactor(Morale()); }

const GroupState* SideState::RobotAnchorGroup() const {
  const GroupState* choice = nullptr;
  for (ShipClass shipClass : TieBreakOrder) {
    for (const auto& group : Groups) {
      if (group.IsDestroyed() || group.Snapshot->ShipClass != shipClass) continue;
      // The strict comparison settles ties by class order, then by group order. The starting count
      // is compared, not the current one, so losses never change the choice while the chosen group
      // lives.
      if (!choice || group.Snapshot->Count > choice->Snapshot->Count) choice = &group;
    }
  }
  return choice;
}

GroupState* SideState::RobotAnchorGroup() { return const_cast<GroupState*>(std::as_const(*this).RobotAnchorGroup()); }

GroupState* SideState::FindTargetFor(ShipClass hunter) {
  GroupState* target = TargetSelector::SelectTarget(hunter, *this);
  const auto index = static_cast<size_t>(hunter);
  // A null choice is stored as well, but TargetFor treats it as empty and searches again.
  if (index < targets_.size()) targets_[index] = target;
  return target;
}

CombatState::CombatState(const CombatSetup& setup)
    : Setup(&setup),
      Rules(setup.EffectiveRules()),
      Ruleset(&setup.EffectiveRuleset()),
      // The standard ruleset's class is final: its type alone says what a cast would.
      standardRuleset_(typeid(*Ruleset) == typeid(StandardCombatRuleset)) {
  for (size_t a = 0; a < kClasses; ++a) {
    for (size_t d = 0; d < kClasses; ++d) {
      // Filled from Rules as they stand now; changing Rules later would not reach the table.
      rpsTable_[a][d] = DamageCalculator::RpsMultiplier(static_cast<ShipClass>(a), static_cast<ShipClass>(d), Rules);
    }
  }
  Sides.reserve(2);
  // The attacker must come first: Opponent finds the other side as 1 - sideIndex.
  Sides.emplace_back(*setup.Attacker, 0);
  Sides.emplace_back(*setup.Defender, 1);
  // Rallies lend their bonuses to the attacker only.
  const RallyDamageBonuses* rally = setup.RallyAttack ? &*setup.RallyAttack : nullptr;
  for (auto& side : Sides) {
    side.HasDamageBonuses = (side.SideIndex == 0 && rally) || side.FormationDamageBonus != 0;
    for (auto& group : side.Groups) {
      group.DamageBonus =
          FleetDamageBonuses::GroupBonus(group, side.SideIndex == 0 ? rally : nullptr, side.FormationDamageBonus);
      group.DamageScale = 1.0 + group.DamageBonus;
    }
  }
}

double CombatState::RpsOutsideTable(ShipClass attacker, ShipClass defender) const {
  return DamageCalculator::RpsMultiplier(attacker, defender, Rules);
}

double CombatState::CompositionRpsFor(int sideIndex) const {
  return sideIndex == 0 || sideIndex == 1 ? compositionRps_[static_cast<size_t>(sideIndex)] : 1.0;
}

void CombatState::SetCompositionRps(double attacker, double defender) { compositionRps_ = {attacker, defender}; }

void CombatState::Record(int turn, CombatEventType type, int sideIndex, std::string data) {
  Events.push_back(CombatEvent{turn, type, sideIndex, std::move(data)});
}

}  // namespace QuarnHalvane::Combat
