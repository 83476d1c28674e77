#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/combat_outcome.h"
#include "combat/combat_rules.h"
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

  bool IsDestroyed() const { return Health <= 0; }
  double HealthRatio() const { return StartHealth <= 0 ? 0.0 : Health / StartHealth; }
  double CurrentShipAttack() const;
  double CurrentDefense() const;
  int CurrentCount() const;
  double TakeDamage(double amount);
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
  double CurrentAttack() const;
  double CurrentDefense() const;
  // Takes a hit up to its health and returns what it took.
  double Absorb(double amount);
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

  double Health() const;
  double HealthRatio() const;
  bool IsAnnihilated() const;
  bool IsRetreating() const { return RetreatStartTurn > 0; }
  void BeginRetreat(int turn);
  void RecordHealthLost(double amount);
  void DrawDownHealthLost(double amount);
  double CurrentShipAttack() const;
  double OrdinaryWarshipDefense() const;
  void LivingOrdinaryWarships(std::vector<GroupState*>& into);
  bool HasStandingFrontline() const;
  double Morale() const;
  double MoraleDamageFactor() const;
  // The defence that protects a target of this side under the standard rules.
  double DefenseBehind(const GroupState* target) const;
  // Damage actually dealt to this side; robots absorb hits on groups that are not frontline.
  double TakeDamage(GroupState& target, double amount);
  // The living ordinary warship group whose aim the robot pool follows, or none.
  GroupState* RobotAnchorGroup();
  const GroupState* RobotAnchorGroup() const;
};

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
  int Turn() const;
  double CompositionRpsFor(int sideIndex) const;
  void SetCompositionRps(double attacker, double defender);
  void Record(int turn, CombatEventType type, int sideIndex, std::string data);

 private:
  std::array<double, 2> compositionRps_{1.0, 1.0};
};

// A prepared salvo, landed after every salvo of the instant has been prepared.
struct PendingSalvo {
  GroupState* Shooter = nullptr;
  RobotPoolState* RobotShooter = nullptr;
  GroupState* Target = nullptr;
  double Damage = 0.0;
  double RpsMultiplier = 1.0;
  std::vector<GroupState*> Battery;  // empty: a single shooter
  std::vector<double> BatteryShares;
  std::vector<GroupState*> Spread;  // empty: the salvo hits Target alone
  std::vector<double> SpreadShares;
  std::vector<double> SpreadScale;

  int ShooterSide() const { return RobotShooter ? RobotShooter->SideIndex : Shooter->SideIndex; }
};

}  // namespace QuarnHalvane::Combat
