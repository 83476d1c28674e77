/*
 * Plain data for the result of one battle: a report holds two sides, each side its ship groups and
 * one robot pool, next to the reasons, the event log and the loot. The structs have no behaviour
 * and every number starts at a defined value, so a line that is never filled reads as zeros. The
 * functions at the end give the JSON layer the member names, which makes renaming a member a
 * change of the stored format.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_outcome.h"
#include "combat/combat_state.h"
#include "combat/ship_class.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Combat {

// A battle's plain result. Callers apply it, may adjust its lines and store it; stored or
// exchanged as JSON its members keep these names.

struct CombatReportGroup {
  std::string UnitId;
  Combat::ShipClass ShipClass = Combat::ShipClass::Any;
  int Tier = 0;
  int StartCount = 0;
  int EndCount = 0;
  // Health of the whole group, not of a single ship.
  double StartHealth = 0.0;
  double EndHealth = 0.0;
  double DamageDealt = 0.0;
  double DamageTaken = 0.0;
  int SalvoCount = 0;
  int TargetSwitches = 0;
  // The builder sets EndCount to Intact plus Damaged, so damaged ships count as survivors; code
  // that adjusts one of these should keep the others in step.
  int Intact = 0;
  int Damaged = 0;
  int Permanent = 0;
};

// Robots have no damaged state: the builder sets EndCount equal to Intact.
struct RobotPoolReport {
  int StartCount = 0;
  int EndCount = 0;
  double TonnagePerRobot = 0.0;
  double TotalTonnage = 0.0;
  double DamageDealt = 0.0;
  int SalvoCount = 0;
  int TargetSwitches = 0;
  int Intact = 0;
  int Permanent = 0;
};

struct CaptainEffectValue {
  std::string Type;
  double Value = 0.0;
};

struct CaptainEffectReport {
  std::string CaptainId;
  std::string AbilityId;
  int TriggerCount = 0;
  std::vector<CaptainEffectValue> Effects;
};

struct CombatReportSide {
  std::string PlayerId;
  std::vector<std::string> CaptainIds;
  // Seen from this side, so the defender's value is the mirror of the attacker's.
  CombatOutcome Outcome = CombatOutcome::Draw;
  double CompositionRps = 1.0;
  // The optional values tell "not recorded" apart from a real zero.
  std::optional<double> FinalMorale;
  std::optional<double> MoraleLossSaving;
  std::optional<double> RallyDamageBonus;
  std::optional<double> FormationDamageBonus;
  std::vector<CombatReportGroup> Groups;
  RobotPoolReport RobotPool;
  std::vector<CaptainEffectReport> CaptainEffects;
};

// The numbers also decide the order of equally strong reasons, so renumbering changes which
// reasons a report shows first.
enum class ReasonType : int32_t {
  Rps = 0,
  Tempo = 1,
  Force = 2,
  Captain = 3,
  Endurance = 4,
};

// One explanation of the result, always from the attacker's view.
struct CombatReason {
  ReasonType Type = ReasonType::Rps;
  bool Favorable = false;
  // Attacker's value divided by the defender's; below 1 the defender was ahead.
  double Ratio = 0.0;
  double OwnValue = 0.0;
  double EnemyValue = 0.0;
  // Stays Any unless the reason is about ship classes.
  Combat::ShipClass RelevantClass = Combat::ShipClass::Any;
  Combat::ShipClass TargetClass = Combat::ShipClass::Any;
};

struct LootResource {
  std::string ResourceId;
  double Amount = 0.0;
};

struct LootReward {
  std::string RewardId;
  int Amount = 0;
};

// Cargo and debris are the callers' business; a report is built with both lists empty.
struct CombatLoot {
  std::vector<LootResource> Resources;
  std::vector<LootReward> Rewards;
};

struct CombatReport {
  std::string ReportId;
  int64_t Timestamp = 0;
  CombatMode Mode = CombatMode::Expedition;
  std::string RulesetName;
  // From the attacker's view; each side carries its own.
  CombatOutcome Outcome = CombatOutcome::Draw;
  int TurnCount = 0;
  double DurationSeconds = 0.0;
  bool IsRead = false;
  // The attacker comes first, then the defender.
  std::vector<CombatReportSide> Sides;
  // Strongest first.
  std::vector<CombatReason> Reasons;
  std::vector<CombatEvent> Events;
  CombatLoot Loot;
};

// Field tables: a report keeps these member names wherever it is stored or exchanged.
const Engine::Json::RecordFields<CombatReportGroup>& JsonFields(Engine::Json::Tag<CombatReportGroup>);
// The Tag argument picks the overload, since return types alone cannot. It also lets the compiler
// find these functions through the namespace of the tagged type, so they have to stay in this one.
const Engine::Json::RecordFields<RobotPoolReport>& JsonFields(Engine::Json::Tag<RobotPoolReport>);
const Engine::Json::RecordFields<CaptainEffectValue>& JsonFields(Engine::Json::Tag<CaptainEffectValue>);
const Engine::Json::RecordFields<CaptainEffectReport>& JsonFields(Engine::Json::Tag<CaptainEffectReport>);
const Engine::Json::RecordFields<CombatReportSide>& JsonFields(Engine::Json::Tag<CombatReportSide>);
const Engine::Json::RecordFields<CombatReason>& JsonFields(Engine::Json::Tag<CombatReason>);
const Engine::Json::RecordFields<LootResource>& JsonFields(Engine::Json::Tag<LootResource>);
const Engine::Json::RecordFields<LootReward>& JsonFields(Engine::Json::Tag<LootReward>);
const Engine::Json::RecordFields<CombatLoot>& JsonFields(Engine::Json::Tag<CombatLoot>);
const Engine::Json::RecordFields<CombatEvent>& JsonFields(Engine::Json::Tag<CombatEvent>);
const Engine::Json::RecordFields<CombatReport>& JsonFields(Engine::Json::Tag<CombatReport>);
const Engine::Json::EnumNames<ReasonType>& JsonEnumNames(Engine::Json::Tag<ReasonType>);
const Engine::Json::EnumNames<CombatEventType>& JsonEnumNames(Engine::Json::Tag<CombatEventType>);
const Engine::Json::EnumNames<CombatOutcome>& JsonEnumNames(Engine::Json::Tag<CombatOutcome>);
const Engine::Json::EnumNames<CombatMode>& JsonEnumNames(Engine::Json::Tag<CombatMode>);

}  // namespace QuarnHalvane::Combat
