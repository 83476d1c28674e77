// Field tables of the battle report records, in declaration order.

#include "combat/combat_report.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat {

using Engine::Json::EnumNames;
using Engine::Json::RecordFields;
using Engine::Json::Tag;

// The unnamed Tag argument carries no data; its type alone selects the overload. Since the tag's
// template argument lives in this namespace, argument-dependent lookup can find the function from
// the JSON code. The ship counts it lists hang together: Intact + Damaged + Permanent gives
// StartCount, and EndCount is Intact + Damaged. With 10 ships split 2, 4 and 4, EndCount is 6.
const RecordFields<CombatReportGroup>& JsonFields(Tag<CombatReportGroup>) {
  using R = CombatReportGroup;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; the language makes this first initialisation thread-safe. Plain auto stores an object
  // of its own. A reference here could be left pointing at the temporary that starts the chain.
  static const auto fields = RecordFields<R>()
                                 .Field("UnitId", &R::UnitId)
                                 .Field("ShipClass", &R::ShipClass)
                                 .Field("Tier", &R::Tier)
                                 .Field("StartCount", &R::StartCount)
                                 .Field("EndCount", &R::EndCount)
                                 .Field("StartHealth", &R::StartHealth)
                                 .Field("EndHealth", &R::EndHealth)
                                 .Field("DamageDealt", &R::DamageDealt)
                                 .Field("DamageTaken", &R::DamageTaken)
                                 .Field("SalvoCount", &R::SalvoCount)
                                 .Field("TargetSwitches", &R::TargetSwitches)
                                 .Field("Intact", &R::Intact)
                                 .Field("Damaged", &R::Damaged)
                                 .Field("Permanent", &R::Permanent);
  return fields;
}

// Unlike a ship group, the pool has no Damaged count: a robot is reported as Intact or Permanent.
// Tonnage appears both per robot and as a total, so a reader need not work either out.
const RecordFields<RobotPoolReport>& JsonFields(Tag<RobotPoolReport>) {
  using R = RobotPoolReport;
  static const auto fields = RecordFields<R>()
                                 .Field("StartCount", &R::StartCount)
                                 .Field("EndCount", &R::EndCount)
                                 .Field("TonnagePerRobot", &R::TonnagePerRobot)
                                 .Field("TotalTonnage", &R::TotalTonnage)
                                 .Field("DamageDealt", &R::DamageDealt)
                                 .Field("SalvoCount", &R::SalvoCount)
                                 .Field("TargetSwitches", &R::TargetSwitches)
                                 .Field("Intact", &R::Intact)
                                 .Field("Permanent", &R::Permanent);
  return fields;
}

// Type and Value belong together: the number means nothing without the kind of effect it measures.
const RecordFields<CaptainEffectValue>& JsonFields(Tag<CaptainEffectValue>) {
  using R = CaptainEffectValue;
  static const auto fields = RecordFields<R>().Field("Type", &R::Type).Field("Value", &R::Value);
  return fields;
}

// One entry ties an ability to its captain through the two ids, with the number of times it
// triggered beside its effects.
const RecordFields<CaptainEffectReport>& JsonFields(Tag<CaptainEffectReport>) {
  using R = CaptainEffectReport;
  static const auto fields = RecordFields<R>()
                                 .Field("CaptainId", &R::CaptainId)
                                 .Field("AbilityId", &R::AbilityId)
                                 .Field("TriggerCount", &R::TriggerCount)
                                 .Field("Effects", &R::Effects);
  return fields;
}

// Outcome is seen from this side, so the two sides of one report can differ: VictoryByRetreat for
// the attacker stands beside DefeatByRetreat for the defender. Groups and RobotPool are records
// themselves and are written through their own tables above.
const RecordFields<CombatReportSide>& JsonFields(Tag<CombatReportSide>) {
  using R = CombatReportSide;
  // RallyDamageBonus and FinalMorale are optional members. A side without a rally bonus holds no
  // value there, which is different from a bonus of zero.
  static const auto fields = RecordFields<R>()
                                 .Field("PlayerId", &R::PlayerId)
                                 .Field("CaptainIds", &R::CaptainIds)
                                 .Field("Outcome", &R::Outcome)
                                 .Field("CompositionRps", &R::CompositionRps)
                                 .Field("FinalMorale", &R::FinalMorale)
                                 .Field("MoraleLossSaving", &R::MoraleLossSaving)
                                 .Field("RallyDamageBonus", &R::RallyDamageBonus)
                                 .Field("FormationDamageBonus", &R::FormationDamageBonus)
                                 .Field("Groups", &R::Groups)
                                 .Field("RobotPool", &R::RobotPool)
                                 .Field("CaptainEffects", &R::CaptainEffects);
  return fields;
}

// Ratio is stored next to the two values it compares, so a reader can show the figures behind a
// reason. RelevantClass and TargetClass serve the Rps reason, where they name the favoured group's
// class and the class it last fired at.
const RecordFields<CombatReason>& JsonFields(Tag<CombatReason>) {
  using R = CombatReason;
  static const auto fields = RecordFields<R>()
                                 .Field("Type", &R::Type)
                                 .Field("Favorable", &R::Favorable)
                                 .Field("Ratio", &R::Ratio)
                                 .Field("OwnValue", &R::OwnValue)
                                 .Field("EnemyValue", &R::EnemyValue)
                                 .Field("RelevantClass", &R::RelevantClass)
                                 .Field("TargetClass", &R::TargetClass);
  return fields;
}

// Kept apart from LootReward although both hold an id and an Amount, because the id is stored
// under a different key.
const RecordFields<LootResource>& JsonFields(Tag<LootResource>) {
  using R = LootResource;
  static const auto fields = RecordFields<R>().Field("ResourceId", &R::ResourceId).Field("Amount", &R::Amount);
  return fields;
}

const RecordFields<LootReward>& JsonFields(Tag<LootReward>) {
  using R = LootReward;
  static const auto fields = RecordFields<R>().Field("RewardId", &R::RewardId).Field("Amount", &R::Amount);
  return fields;
}

// Both lists may be empty, as they are in a report that comes straight from a plain battle run.
const RecordFields<CombatLoot>& JsonFields(Tag<CombatLoot>) {
  using R = CombatLoot;
  static const auto fields = RecordFields<R>().Field("Resources", &R::Resources).Field("Rewards", &R::Rewards);
  return fields;
}

const RecordFields<CombatEvent>& JsonFields(Tag<CombatEvent>) {
  using R = CombatEvent;
  static const auto fields = RecordFields<R>()
                                 .Field("Turn", &R::Turn)
                                 .Field("Type", &R::Type)
                                 .Field("SideIndex", &R::SideIndex)
                                 .Field("Data", &R::Data);
  return fields;
}

// The root table. Sides, Reasons, Events and Loot lead on to the records above, so one call on a
// report covers the whole tree. Sides keeps its order, attacker first and defender second, and
// readers index it that way.
const RecordFields<CombatReport>& JsonFields(Tag<CombatReport>) {
  using R = CombatReport;
  // The quoted keys are the stored format. Renaming a C++ member leaves saved text readable as
  // long as its key stays the same, while changing a key cuts the link to text already written.
  static const auto fields = RecordFields<R>()
                                 .Field("ReportId", &R::ReportId)
                                 .Field("Timestamp", &R::Timestamp)
                                 .Field("Mode", &R::Mode)
                                 .Field("RulesetName", &R::RulesetName)
                                 .Field("Outcome", &R::Outcome)
                                 .Field("TurnCount", &R::TurnCount)
                                 .Field("DurationSeconds", &R::DurationSeconds)
                                 .Field("IsRead", &R::IsRead)
                                 .Field("Sides", &R::Sides)
                                 .Field("Reasons", &R::Reasons)
                                 .Field("Events", &R::Events)
                                 .Field("Loot", &R::Loot);
  return fields;
}

// Pairs each listed value with its text, so saved reports show a word such as "Tempo" instead of a
// number. A new reason type needs its pair here as well.
const EnumNames<ReasonType>& JsonEnumNames(Tag<ReasonType>) {
  static const EnumNames<ReasonType> names{{ReasonType::Rps, "Rps"},
                                           {ReasonType::Tempo, "Tempo"},
                                           {ReasonType::Force, "Force"},
                                           {ReasonType::Captain, "Captain"},
                                           {ReasonType::Endurance, "Endurance"}};
  return names;
}

const EnumNames<CombatEventType>& JsonEnumNames(Tag<CombatEventType>) {
  using E = CombatEventType;
  // Position here says nothing about when an event happens: BattleStart stands sixth, well after
  // FirstSalvo.
  static const EnumNames<E> names{{E::FirstSalvo, "FirstSalvo"},
                                  {E::GroupDestroyed, "GroupDestroyed"},
                                  {E::RetreatStarted, "RetreatStarted"},
                                  {E::EnlightenmentTriggered, "EnlightenmentTriggered"},
                                  {E::CrisisAbilityTriggered, "CrisisAbilityTriggered"},
                                  {E::BattleStart, "BattleStart"},
                                  {E::SalvoResolved, "SalvoResolved"},
                                  {E::BattleResolved, "BattleResolved"}};
  return names;
}

// Used for the report's overall outcome and for each side's own, so both share one spelling. The
// names mirror around Draw: Victory answers Defeat, and VictoryByRetreat answers DefeatByRetreat.
const EnumNames<CombatOutcome>& JsonEnumNames(Tag<CombatOutcome>) {
  using E = CombatOutcome;
  static const EnumNames<E> names{{E::Victory, "Victory"},
                                  {E::VictoryByRetreat, "VictoryByRetreat"},
                                  {E::Draw, "Draw"},
                                  {E::DefeatByRetreat, "DefeatByRetreat"},
                                  {E::Defeat, "Defeat"}};
  return names;
}

// The words are part of the stored report, just like the field keys, so a mode can be renamed in
// code only if its text here is left alone.
const EnumNames<CombatMode>& JsonEnumNames(Tag<CombatMode>) {
  using E = CombatMode;
  static const EnumNames<E> names{
      {E::Expedition, "Expedition"}, {E::Dungeon, "Dungeon"}, {E::Arena, "Arena"}, {E::Pvp, "Pvp"}};
  return names;
}

}  // namespace QuarnHalvane::Combat
