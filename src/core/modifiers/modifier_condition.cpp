/*
 * Describes the battle condition types to the JSON layer: one name table per enum and one field
 * list for each of the two records. ModifierCondition holds a list of ModifierComparison, whose
 * fields in turn use enums named here, so reading one condition can draw on all of them. The tag
 * parameter carries no data and only selects the overload.
 */
#include "core/modifiers/modifier_condition.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Any is also the member's default and one of the values IsNone requires.
const Engine::Json::EnumNames<ModifierContext>& JsonEnumNames(Engine::Json::Tag<ModifierContext>) {
  static const Engine::Json::EnumNames<ModifierContext> names{
      {ModifierContext::Any, "Any"},
      {ModifierContext::Combat, "Combat"},
      {ModifierContext::Defense, "Defense"},
      {ModifierContext::CreatureHunt, "CreatureHunt"},
      {ModifierContext::Expedition, "Expedition"},
      {ModifierContext::Dungeon, "Dungeon"},
      {ModifierContext::Gathering, "Gathering"},
  };
  return names;
}

const Engine::Json::EnumNames<ModifierTrigger>& JsonEnumNames(Engine::Json::Tag<ModifierTrigger>) {
  static const Engine::Json::EnumNames<ModifierTrigger> names{
      {ModifierTrigger::None, "None"},
      {ModifierTrigger::BattleStart, "BattleStart"},
      {ModifierTrigger::FirstAttackCycle, "FirstAttackCycle"},
      {ModifierTrigger::TargetDestroyed, "TargetDestroyed"},
      {ModifierTrigger::HealthThresholdCrossed, "HealthThresholdCrossed"},
      {ModifierTrigger::OperationCompleted, "OperationCompleted"},
  };
  return names;
}

const Engine::Json::EnumNames<ComparisonSubject>& JsonEnumNames(Engine::Json::Tag<ComparisonSubject>) {
  static const Engine::Json::EnumNames<ComparisonSubject> names{
      {ComparisonSubject::None, "None"},
      {ComparisonSubject::EnemyShipClassRatio, "EnemyShipClassRatio"},
      {ComparisonSubject::FriendlyShipClassRatio, "FriendlyShipClassRatio"},
      {ComparisonSubject::FleetHealthRatio, "FleetHealthRatio"},
      {ComparisonSubject::TargetHealthRatio, "TargetHealthRatio"},
      {ComparisonSubject::EnemyFleetDestroyedRatio, "EnemyFleetDestroyedRatio"},
      {ComparisonSubject::PermanentLosses, "PermanentLosses"},
  };
  return names;
}

// No None entry here, unlike the triggers and subjects: a comparison always carries an operator,
// AtLeast unless set.
const Engine::Json::EnumNames<ComparisonOperator>& JsonEnumNames(Engine::Json::Tag<ComparisonOperator>) {
  static const Engine::Json::EnumNames<ComparisonOperator> names{
      {ComparisonOperator::AtLeast, "AtLeast"},
      {ComparisonOperator::AtMost, "AtMost"},
      {ComparisonOperator::Exactly, "Exactly"},
  };
  return names;
}

const Engine::Json::RecordFields<ModifierComparison>& JsonFields(Engine::Json::Tag<ModifierComparison>) {
  using C = ModifierComparison;
  // "Enemy Raider share at least 0.5" is subject EnemyShipClassRatio, the class in shipClass,
  // comparison AtLeast and value 0.5.
  static const auto fields = Engine::Json::RecordFields<C>()
                                 .Field("subject", &C::subject)
                                 .Field("shipClass", &C::shipClass)
                                 .Field("comparison", &C::comparison)
                                 .Field("value", &C::value);
  return fields;
}

const Engine::Json::RecordFields<ModifierCondition>& JsonFields(Engine::Json::Tag<ModifierCondition>) {
  using C = ModifierCondition;
  // A new member needs an entry here as well, or the JSON layer does not know it. IsNone ignores
  // maxTriggersPerBattle, so a record that sets only this field still counts as empty.
  static const auto fields = Engine::Json::RecordFields<C>()
                                 .Field("context", &C::context)
                                 .Field("comparisons", &C::comparisons)
                                 .Field("trigger", &C::trigger)
                                 .Field("maxTriggersPerBattle", &C::maxTriggersPerBattle);
  return fields;
}

}  // namespace QuarnHalvane::Core
