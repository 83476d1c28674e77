#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "combat/combat_outcome.h"
#include "combat/combat_rules.h"
#include "combat/damage_calculator.h"
#include "combat/fleet_snapshot.h"
#include "combat/window_state.h"

namespace QuarnHalvane::Combat {

struct CombatSetup;
class ICombatRuleset;

// The battle log's vocabulary. The engine records FirstSalvo, GroupDestroyed, RetreatStarted
// and CrisisAbilityTriggered; the others belong to the reports of other callers.
enum class CombatEventType : int32_t {
  FirstSalvo = 0,
  GroupDestroyed = 1,
  RetreatStarted = 2,
  EnlightenmentTriggered = 3,
  CrisisAbilityTriggered = 4,
  BattleStart = 5,
  SalvoResolved = 6,
  BattleResolved = 7,
};

struct CombatEvent {
  int Turn = 0;
  CombatEventType Type = CombatEventType::FirstSalvo;
  int SideIndex = 0;
  std::string Data;

  bool operator==(const CombatEvent&) const = default;
};

// One ship group during the battle.
struct GroupState {
  GroupState(const ShipGroupSnapshot& snapshot, int sideIndex, int groupIndex);

  const ShipGroupSnapshot* Snapshot;
  // The snapshot's class and roles, asked by every salvo of the battle loop: held here, beside
  // what the salvo reads with them, rather than one step further through the snapshot.
  ShipClass Class;
  bool IsFrontline;
  bool IsBatteryContributor;
  int SideIndex;
  int GroupIndex;
  double StartHealth;
  double Health;
  double NextSalvoTime;
  ShipClass TargetClass = ShipClass::Any;
  int SalvoCount = 0;
  int TargetSwitches = 0;
  double DamageDealt = 0.0;
  double DamageTaken = 0.0;
  double RpsMultiplierSum = 0.0;
  // The snapshot's interval, held at a floor so that a tiny interval cannot stall the loop.
  double AttackInterval;
  // Rally and formation bonus of the group's salvos (FleetDamageBonuses::GroupBonus), fixed
  // when the battle is set up.
  double DamageBonus = 0.0;
  // What a single salvo of the group is multiplied by for its bonus: 1 + DamageBonus, which is
  // exactly 1 on a side without bonuses, so that the salvo multiplies without asking.
  double DamageScale = 1.0;
  // The class multiplier of the group's salvos at RpsTarget, the target it last aimed at, for
  // the battle loop: a target's class never changes, so it is looked up again only for another.
  const GroupState* RpsTarget = nullptr;
  double RpsAtTarget = 1.0;
  // DamageCalculator::Passing of the snapshot's damage reduction, asked by every salvo at the group.
  double DamagePassing;
  // CurrentShipAttack and CurrentDefense for the battle loop, kept by SideState::LoopTotals for
  // the health they were worked out at; held in the group, which the salvo reads already.
  double LoopShipAttack = 0.0;
  double LoopDefense = 0.0;
  // The snapshot's attack and defence times its count, the first product of CurrentShipAttack
  // and CurrentDefense, which the loop works out again whenever the group's health changed.
  double LoopFullAttack = 0.0;
  double LoopFullDefense = 0.0;
  double LoopValuesHealth = std::numeric_limits<double>::quiet_NaN();

  bool IsDestroyed() const { return Health <= 0; }
  double HealthRatio() const { return StartHealth <= 0 ? 0.0 : Health / StartHealth; }
  double CurrentShipAttack() const {
    return StartHealth <= 0 ? 0.0 : Snapshot->Attack * Snapshot->Count * HealthRatio();
  }
  double CurrentDefense() const { return StartHealth <= 0 ? 0.0 : Snapshot->Defense * Snapshot->Count * HealthRatio(); }
  int CurrentCount() const;
  double TakeDamage(double amount) {
    if (!(amount > 0)) return 0.0;
    const double taken = std::min(amount, Health);
    Health -= taken;
    DamageTaken += taken;
    return taken;
  }
};

// A side's robot pool; present also for a fleet without robots.
struct RobotPoolState {
  RobotPoolState(const RobotPoolSnapshot* snapshot, int sideIndex);

  const RobotPoolSnapshot* Snapshot;
  int SideIndex;
  double NextSalvoTime;
  ShipClass TargetClass = ShipClass::Any;
  int SalvoCount = 0;
  int TargetSwitches = 0;
  double DamageDealt = 0.0;
  double StartHealth;
  double Health;
  double AttackInterval;

  double HealthRatio() const { return StartHealth <= 0 ? 1.0 : Health / StartHealth; }
  bool IsDestroyed() const { return StartHealth > 0 && Health <= 0; }
  bool HoldsTheLine() const { return StartHealth > 0 && Health > 0; }
  bool IsActive() const { return Snapshot && Snapshot->Count > 0 && !IsDestroyed(); }
  double CurrentAttack() const {
    return !Snapshot || Snapshot->Count <= 0 ? 0.0 : Snapshot->Attack * Snapshot->Count * HealthRatio();
  }
  double CurrentDefense() const {
    return !Snapshot || Snapshot->Count <= 0 ? 0.0 : Snapshot->Defense * Snapshot->Count * HealthRatio();
  }
  // Takes a hit up to its health and returns what it took.
  double Absorb(double amount) {
    if (!(amount > 0) || !HoldsTheLine()) return 0.0;
    const double taken = std::min(amount, Health);
    Health -= taken;
    return taken;
  }
};

// One side of the running battle.
class SideState {
 public:
  static constexpr std::array<ShipClass, 3> TieBreakOrder{ShipClass::Raider, ShipClass::Warship, ShipClass::Guardian};

  SideState(const FleetSnapshot& fleet, int sideIndex);
  SideState(SideState&&) = default;
  SideState(const SideState&) = delete;
  SideState& operator=(const SideState&) = delete;

  const FleetSnapshot* Fleet;
  int SideIndex;
  std::vector<GroupState> Groups;
  RobotPoolState Robots;
  double StartHealth;
  double MoraleStartHealth;
  double FormationDamageBonus;
  int RetreatStartTurn = 0;
  std::vector<WindowState> Windows;
  double HealthLostSinceTrigger = 0.0;
  bool RpsAdvantageApplied = false;
  // The side's salvos take rally or formation bonuses (FleetDamageBonuses::Apply changes them);
  // fixed when the battle is set up.
  bool HasDamageBonuses = false;

  // The health of the whole side, and the part of it that morale counts (structures left out),
  // each summed in a fixed order: robots, then the groups in group order.
  struct HealthTotals {
    double Health;
    double MoraleHealth;
  };
  HealthTotals Totals() const;
  double Health() const;
  double HealthRatio() const;
  double HealthRatio(const HealthTotals& totals) const { return StartHealth <= 0 ? 0.0 : totals.Health / StartHealth; }
  bool IsAnnihilated() const;
  bool IsRetreating() const { return RetreatStartTurn > 0; }
  void BeginRetreat(int turn);
  void RecordHealthLost(double amount) {
    if (amount > 0) HealthLostSinceTrigger += amount;
  }
  void DrawDownHealthLost(double amount);
  double CurrentShipAttack() const;
  double OrdinaryWarshipDefense() const;
  bool HasStandingFrontline() const;
  double Morale() const;
  double Morale(const HealthTotals& totals) const {
    return MoraleRules::ScoreKeeping(totals.MoraleHealth, MoraleStartHealth, moraleKept_);
  }
  double MoraleDamageFactor() const;
  // The defence that protects a target of this side under the standard rules. Robots shield
  // with their defence also a frontline target.
  double DefenseBehind(const GroupState* target) const {
    return (target ? target->CurrentDefense() : 0.0) + Robots.CurrentDefense();
  }
  // Damage actually dealt to this side; robots absorb hits on groups that are not frontline.
  // Every salvo lands through it, so it is written out here.
  double TakeDamage(GroupState& target, double amount) {
    double dealt = 0.0;
    if (target.IsFrontline) {
      dealt = target.TakeDamage(amount);
    } else if (amount > 0) {
      // Counted as the pool took it: the hit less its overflow is not always that to the last bit.
      const double absorbed = Robots.Absorb(amount);
      if (absorbed > 0) MarkChanged(0);
      dealt = absorbed + target.TakeDamage(amount - absorbed);
    }
    if (dealt > 0) MarkChanged(static_cast<size_t>(target.GroupIndex) + 1);
    RecordHealthLost(dealt);
    return dealt;
  }
  // The living ordinary warship group whose aim the robot pool follows, or none.
  GroupState* RobotAnchorGroup();
  const GroupState* RobotAnchorGroup() const;

  // The standard target of a hunter class among this side's groups, kept for the battle loop,
  // which asks on every salvo. Groups only ever die in a battle, so a choice stays right as long
  // as its group lives.
  GroupState* TargetFor(ShipClass hunter) {
    const auto index = static_cast<size_t>(hunter);
    if (index < targets_.size() && targets_[index] && !targets_[index]->IsDestroyed()) return targets_[index];
    return FindTargetFor(hunter);
  }
  // TargetFor for the battle loop's walk over the due groups. No group falls while an instant's
  // salvos are prepared, and the loop forgets the choices that fell (ForgetFallenTargets) when it
  // records their fall, so a kept choice lives there without asking.
  GroupState* LoopTargetFor(ShipClass hunter) {
    const auto index = static_cast<size_t>(hunter);
    if (index < targets_.size() && targets_[index]) return targets_[index];
    return FindTargetFor(hunter);
  }
  void ForgetFallenTargets() {
    for (GroupState*& target : targets_) {
      if (target && target->IsDestroyed()) target = nullptr;
    }
  }
  // The side's windows of one effect, in window order: each salvo asks for several effects.
  std::span<WindowState* const> WindowsOf(WindowEffect kind) const {
    const auto index = static_cast<size_t>(kind);
    return index < kKinds ? References(index) : std::span<WindowState* const>{};
  }

  // Kinds whose windows, if any, are all open for every group all battle long: their product is
  // fixed when the state is built. The battle loop's Factor takes it from here and
  // counts the use each of those windows had of it; SettleSteadyUses adds the counts to the
  // windows when the loop ends. Nothing reads such a window's uses before, and the loop's
  // salvos are prepared inside it only.
  bool IsSteady(WindowEffect kind) const {
    const auto index = static_cast<size_t>(kind);
    return index < steady_.size() && steady_[index].Steady;
  }
  double ReadSteady(WindowEffect kind) {
    SteadyKind& steady = steady_[static_cast<size_t>(kind)];
    ++steady.Reads;
    return steady.Product;
  }
  // ReadSteady for a caller that counts its reads itself and adds them with AddSteadyReads.
  double SteadyProduct(WindowEffect kind) const { return steady_[static_cast<size_t>(kind)].Product; }
  void AddSteadyReads(WindowEffect kind, int reads) { steady_[static_cast<size_t>(kind)].Reads += reads; }
  void SettleSteadyUses();

  // False only when no window of the kind is armed. Only the loop's trigger check arms windows,
  // and it notes each here; a disarming walk over the kind finds out again whether any stays
  // armed. The salvos ask it before walking the armed windows, which most of a battle are none.
  bool MayBeArmed(WindowEffect kind) const {
    const auto index = static_cast<size_t>(kind);
    return index >= mayBeArmed_.size() || mayBeArmed_[index];
  }
  void NoteArmed(WindowEffect kind) {
    const auto index = static_cast<size_t>(kind);
    if (index < mayBeArmed_.size()) mayBeArmed_[index] = true;
  }
  void NoteArmedLeft(WindowEffect kind, bool any) {
    const auto index = static_cast<size_t>(kind);
    if (index < mayBeArmed_.size()) mayBeArmed_[index] = any;
  }

  // The side's windows whose trigger reads the watched health, in window order; fixed at set-up.
  std::span<WindowState* const> HealthWatchingWindows() const { return References(kHealthWatching); }
  // Whether that list has any window, asked by the loop after every instant.
  bool WatchesHealth() const { return watchesHealth_; }
  // The side's edge-triggered windows, in window order, which the loop evaluates after every
  // instant; fixed at set-up.
  std::span<WindowState* const> EdgeTriggeredWindows() const { return References(kEdgeTriggered); }

  // RobotAnchorGroup kept for the battle loop, right as long as the group lives (see TargetFor).
  GroupState* LoopRobotAnchor() {
    if (!robotAnchor_ || robotAnchor_->IsDestroyed()) robotAnchor_ = RobotAnchorGroup();
    return robotAnchor_;
  }
  // Totals() for the battle loop, which reads them after every instant. The running totals up
  // to each group are kept, and TakeDamage marks the first term it changed, so that only the
  // terms from there on are added up again, in the same order. The same walk works out again
  // the loop's attack and defence values of those terms (below).
  // Always inlined: the entry and return of a call weighed on work this small, done for both
  // sides after every instant.
  [[gnu::always_inline]] HealthTotals LoopTotals();
  // Whether some health of the side changed since LoopTotals last ran: until it does, the totals
  // and all that follows from them are what they were.
  bool LoopHealthChanged() const { return firstChangedTerm_ < runningTotals_.size(); }
  // A group's CurrentShipAttack and DefenseBehind for the salvos of the battle loop, which asks
  // on every salvo: kept per group and for the robots, and worked out again by LoopTotals after
  // the health they follow changed. Valid only inside the loop, like LoopHealthRatio.
  double LoopAttack(const GroupState& group) const { return group.LoopShipAttack; }
  double LoopDefenseBehind(const GroupState& target) const { return target.LoopDefense + loopRobotDefense_; }
  // The side's health ratio, worked out by the battle loop once after each instant's salvos have
  // landed, the only time health changes in a battle; empty outside the loop.
  std::optional<double> LoopHealthRatio;

 private:
  GroupState* FindTargetFor(ShipClass hunter);
  void MarkChanged(size_t term) { firstChangedTerm_ = std::min(firstChangedTerm_, term); }

  // The lists of windows in windowReferences_: one per effect, then those that watch health, then
  // the edge-triggered ones.
  static constexpr size_t kKinds = 5;
  static constexpr size_t kHealthWatching = kKinds;
  static constexpr size_t kEdgeTriggered = kKinds + 1;
  static constexpr size_t kLists = kKinds + 2;
  std::span<WindowState* const> References(size_t list) const {
    return {windowReferences_.data() + referenceStart_[list], windowReferences_.data() + referenceStart_[list + 1]};
  }

  std::array<GroupState*, 6> targets_{};
  GroupState* robotAnchor_ = nullptr;
  // Every list of windows the side keeps, each in window order, one after the other in a single
  // allocation: list i is [referenceStart_[i], referenceStart_[i + 1]).
  std::vector<WindowState*> windowReferences_;
  std::array<size_t, kLists + 1> referenceStart_{};
  bool watchesHealth_ = false;
  struct SteadyKind {
    bool Steady = false;
    double Product = 1.0;
    int Reads = 0;
  };
  std::array<SteadyKind, 5> steady_{};
  std::array<bool, 5> mayBeArmed_{};
  // MoraleRules::KeptShare of the fleet's loss saving, fixed for the battle.
  double moraleKept_;
  // Entry 0 holds the robots alone, entry i + 1 the totals up to and with group i.
  std::vector<HealthTotals> runningTotals_;
  double loopRobotDefense_ = 0.0;
  // Term 0 is the robots, term i + 1 group i.
  size_t firstChangedTerm_ = 0;
};

// Written out here: the loop asks after every instant, for both sides.
inline SideState::HealthTotals SideState::LoopTotals() {
  // One term more than groups; the totals' list is the cheaper one to measure.
  const size_t terms = runningTotals_.size();
  if (firstChangedTerm_ >= terms) return runningTotals_.back();
  if (firstChangedTerm_ == 0) {
    runningTotals_[0] = {Robots.Health, Robots.Health};
    loopRobotDefense_ = Robots.CurrentDefense();
  }
  for (size_t term = std::max<size_t>(firstChangedTerm_, 1); term < terms; ++term) {
    GroupState& group = Groups[term - 1];
    HealthTotals totals = runningTotals_[term - 1];
    totals.Health += group.Health;
    if (group.Class != ShipClass::Structure) totals.MoraleHealth += group.Health;
    runningTotals_[term] = totals;
    // The robots' absorbing marks every group after them, though most kept their health.
    if (group.LoopValuesHealth != group.Health) {
      // CurrentShipAttack and CurrentDefense, their first product taken as kept.
      const double ratio = group.HealthRatio();
      group.LoopShipAttack = group.StartHealth <= 0 ? 0.0 : group.LoopFullAttack * ratio;
      group.LoopDefense = group.StartHealth <= 0 ? 0.0 : group.LoopFullDefense * ratio;
      group.LoopValuesHealth = group.Health;
    }
  }
  firstChangedTerm_ = terms;
  return runningTotals_.back();
}

// The whole running battle. It refers to the setup it was built from, which must outlive it.
class CombatState {
 public:
  explicit CombatState(const CombatSetup& setup);
  CombatState(CombatState&&) = default;
  CombatState& operator=(CombatState&&) = default;
  CombatState(const CombatState&) = delete;
  CombatState& operator=(const CombatState&) = delete;

  const CombatSetup* Setup;
  CombatRules Rules;
  std::vector<SideState> Sides;
  double Time = 0.0;
  const ICombatRuleset* Ruleset;
  int FinalTurn = 1;
  int ResolvedSalvos = 0;
  CombatOutcome Outcome = CombatOutcome::Draw;
  std::vector<CombatEvent> Events;

  SideState& Attacker() { return Sides[0]; }
  SideState& Defender() { return Sides[1]; }
  const SideState& Attacker() const { return Sides[0]; }
  const SideState& Defender() const { return Sides[1]; }
  SideState& Opponent(int sideIndex) { return Sides[static_cast<size_t>(1 - sideIndex)]; }
  const SideState& Opponent(int sideIndex) const { return Sides[static_cast<size_t>(1 - sideIndex)]; }
  // The ceiling of the turns passed, worked out from the truncation: asked every instant, and
  // std::ceil is a library call on the processors the build targets. Written out here for the
  // battle loop.
  int Turn() const {
    const double turns = Time / Rules.TurnLengthSeconds;
    constexpr int kLast = std::numeric_limits<int>::max();
    if (!(turns > 0)) return 1;
    // Held within int before the cast: a turn cap near the int limit must not overflow it.
    if (turns > static_cast<double>(kLast - 1)) return kLast;
    const int whole = static_cast<int>(turns);
    return whole < turns ? whole + 1 : whole;
  }
  double CompositionRpsFor(int sideIndex) const;
  void SetCompositionRps(double attacker, double defender);
  void Record(int turn, CombatEventType type, int sideIndex, std::string data);
  // The standard ruleset: the loop then prepares its salvos and their defence itself, without
  // a call through the ruleset for every salvo.
  bool StandardRuleset() const { return standardRuleset_; }
  // DamageCalculator::RpsMultiplier under the battle's rules, asked for every salvo: a table of
  // every pair of classes, filled when the battle is set up.
  double RpsMultiplier(ShipClass attacker, ShipClass defender) const {
    const auto a = static_cast<size_t>(attacker);
    const auto d = static_cast<size_t>(defender);
    return a < kClasses && d < kClasses ? rpsTable_[a][d] : RpsOutsideTable(attacker, defender);
  }

 private:
  double RpsOutsideTable(ShipClass attacker, ShipClass defender) const;

  static constexpr size_t kClasses = 6;

  std::array<double, 2> compositionRps_{1.0, 1.0};
  bool standardRuleset_ = false;
  std::array<std::array<double, kClasses>, kClasses> rpsTable_{};
};

// How salvos ask for the product of the open windows of one kind for one group.
struct CombatWindows {
  static double WatchedHealth(const SideState& side, int conditionGroup);
  static double Walk(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind, double time,
                     TouchedWindows* touched, bool spend);
  // Always inlined: the loop that asks has grown past the inliner's budget, and as a call the
  // steady case cost more than the walk it spares.
  [[gnu::always_inline]] static double Factor(const CombatState& state, SideState& side, int groupIndex,
                                              WindowEffect kind, double time) {
    if (side.IsSteady(kind)) return side.ReadSteady(kind);
    return Walk(state, side, groupIndex, kind, time, nullptr, true);
  }
  static double Read(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind, double time,
                     TouchedWindows& touched) {
    return Walk(state, side, groupIndex, kind, time, &touched, false);
  }
  static double WalkArmed(SideState& side, int groupIndex, WindowEffect kind, TouchedWindows* touched, bool disarm);
  static double Armed(SideState& side, int groupIndex, WindowEffect kind) {
    return WalkArmed(side, groupIndex, kind, nullptr, true);
  }
  static double ReadArmed(SideState& side, int groupIndex, WindowEffect kind, TouchedWindows& touched) {
    return WalkArmed(side, groupIndex, kind, &touched, false);
  }
  static void Settle(const TouchedWindows& touched);
  // Adds the window to the set once.
  static void Touch(TouchedWindows& touched, WindowState& window);
  // Caps attackFactor × amplify at the rules' MaxWindowAmplification.
  static void Clip(const CombatRules& rules, double& attackFactor, double& amplify) {
    const double cap = rules.MaxWindowAmplification;
    if (cap <= 0 || attackFactor * amplify <= cap) return;
    if (attackFactor >= cap) {
      attackFactor = cap;
      amplify = 1.0;
    } else {
      amplify = cap / attackFactor;
    }
  }
};

// The walks run for every salvo, several times each, so they are written out here where the
// battle loop can inline them.
inline double CombatWindows::Walk(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind,
                                  double time, TouchedWindows* touched, bool spend) {
  double result = 1.0;
  for (WindowState* window : side.WindowsOf(kind)) {
    const CombatWindow& w = window->Window();
    if (!window->AlwaysOpen()) {
      // Only the health triggers read the watched health.
      const double watched = w.WatchesHealth() ? window->LoopWatchedHealth() : 0.0;
      if (!window->IsOpen(groupIndex, time, state.Rules.TurnLengthSeconds, watched, 0.0)) continue;
    }
    result *= w.Value;
    if (spend) {
      window->Spend();
    } else if (touched) {
      Touch(*touched, *window);
    }
  }
  return result;
}

inline double CombatWindows::WalkArmed(SideState& side, int groupIndex, WindowEffect kind, TouchedWindows* touched,
                                       bool disarm) {
  if (!side.MayBeArmed(kind)) return 1.0;
  double result = 1.0;
  bool armedLeft = false;
  for (WindowState* window : side.WindowsOf(kind)) {
    const CombatWindow& w = window->Window();
    if (!window->IsEdgeTriggered() || !window->Armed()) continue;
    if (!w.Covers(groupIndex)) {
      armedLeft = true;
      continue;
    }
    result *= w.Value;
    if (disarm) {
      window->Disarm();
    } else {
      armedLeft = true;
      if (touched) Touch(*touched, *window);
    }
  }
  side.NoteArmedLeft(kind, armedLeft);
  return result;
}

// A member of a combined salvo and its share of what the salvo deals.
struct BatteryShare {
  GroupState* Member;
  double Share;
};

// A target of a salvo spread over several groups: its share of the damage and the factor of the
// windows that guard it.
struct SpreadHit {
  GroupState* Target;
  double Share;
  double Scale;
};

// A prepared salvo, landed after every salvo of the instant has been prepared.
struct PendingSalvo {
  GroupState* Shooter = nullptr;
  RobotPoolState* RobotShooter = nullptr;
  GroupState* Target = nullptr;
  double Damage = 0.0;
  double RpsMultiplier = 1.0;
  std::vector<BatteryShare> Battery;  // empty: a single shooter
  std::vector<SpreadHit> Spread;      // empty: the salvo hits Target alone

  int ShooterSide() const { return RobotShooter ? RobotShooter->SideIndex : Shooter->SideIndex; }
};

// The salvos prepared in one instant. Slots are reused from instant to instant with the room
// their lists have grown, so that a battle stops allocating once its salvos have been seen.
// A slot's lists are emptied where it is given up, as it lands or is dropped, rather than on
// every Add: most salvos never fill them.
class PendingSalvos {
 public:
  // A fresh salvo at the end of the list.
  PendingSalvo& Add() {
    if (size_ == made_) return NewSlot();
    PendingSalvo& salvo = slots_[size_++];
    salvo.Shooter = nullptr;
    salvo.RobotShooter = nullptr;
    salvo.Target = nullptr;
    salvo.Damage = 0.0;
    salvo.RpsMultiplier = 1.0;
    return salvo;
  }
  // A group's salvo at the end of the list, its fields given at once rather than cleared first.
  PendingSalvo& Add(GroupState& shooter, GroupState& target, double damage, double rpsMultiplier) {
    PendingSalvo& salvo = size_ == made_ ? NewSlot() : slots_[size_++];
    salvo.Shooter = &shooter;
    salvo.RobotShooter = nullptr;
    salvo.Target = &target;
    salvo.Damage = damage;
    salvo.RpsMultiplier = rpsMultiplier;
    return salvo;
  }
  // Takes back the salvo last added, which came to nothing.
  void DropLast() {
    PendingSalvo& salvo = slots_[--size_];
    salvo.Battery.clear();
    salvo.Spread.clear();
  }
  // Room for the most salvos an instant can hold, so that the slots are never moved.
  void Reserve(size_t salvos) { slots_.reserve(salvos); }
  // Every salvo since the last Clear has landed, its lists emptied as it did.
  void Clear() { size_ = 0; }
  // For a new battle: a battle cut short by an error may have left salvos unlanded.
  void Reset() {
    for (PendingSalvo& salvo : slots_) {
      salvo.Battery.clear();
      salvo.Spread.clear();
    }
    size_ = 0;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  PendingSalvo* begin() { return slots_.data(); }
  PendingSalvo* end() { return slots_.data() + size_; }

 private:
  PendingSalvo& NewSlot() {
    ++size_;
    ++made_;
    return slots_.emplace_back();
  }

  std::vector<PendingSalvo> slots_;
  size_t size_ = 0;
  // slots_.size(), asked on every Add: kept rather than divided out of the slots' span.
  size_t made_ = 0;
};

}  // namespace QuarnHalvane::Combat
