/*
 * Gives window triggers and effects their names. A switch serves the battle events, while two
 * tables serve the JSON code, with the tag type choosing between the overloads. Trigger names
 * stand in both the switch and a table, so a new trigger has to be added to both with the same
 * spelling.
 */
#include "combat/combat_window.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat {

std::string_view WindowTriggerName(WindowTrigger trigger) {
  switch (trigger) {
    case WindowTrigger::BattleStart:
      return "BattleStart";
    case WindowTrigger::FirstCycles:
      return "FirstCycles";
    case WindowTrigger::OwnHealthBelow:
      return "OwnHealthBelow";
    case WindowTrigger::OwnHealthAtLeast:
      return "OwnHealthAtLeast";
    case WindowTrigger::PowerRatioAtLeast:
      return "PowerRatioAtLeast";
    case WindowTrigger::RpsAdvantageApplied:
      return "RpsAdvantageApplied";
    case WindowTrigger::HealthLostSinceTrigger:
      return "HealthLostSinceTrigger";
  }
  // Reached only by a value that no case names, such as 4 cast to the type.
  return {};
}

const Engine::Json::EnumNames<WindowTrigger>& JsonEnumNames(Engine::Json::Tag<WindowTrigger>) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const Engine::Json::EnumNames<WindowTrigger> names{
      {WindowTrigger::BattleStart, "BattleStart"},
      {WindowTrigger::FirstCycles, "FirstCycles"},
      {WindowTrigger::OwnHealthBelow, "OwnHealthBelow"},
      {WindowTrigger::OwnHealthAtLeast, "OwnHealthAtLeast"},
      {WindowTrigger::PowerRatioAtLeast, "PowerRatioAtLeast"},
      {WindowTrigger::RpsAdvantageApplied, "RpsAdvantageApplied"},
      {WindowTrigger::HealthLostSinceTrigger, "HealthLostSinceTrigger"},
  };
  return names;
}

const Engine::Json::EnumNames<WindowEffect>& JsonEnumNames(Engine::Json::Tag<WindowEffect>) {
  static const Engine::Json::EnumNames<WindowEffect> names{
      {WindowEffect::DamageTakenFactor, "DamageTakenFactor"},
      {WindowEffect::RpsFactor, "RpsFactor"},
      {WindowEffect::AttackFactor, "AttackFactor"},
      {WindowEffect::AmplifyNextSalvoDamage, "AmplifyNextSalvoDamage"},
      {WindowEffect::NegateNextSalvoDamage, "NegateNextSalvoDamage"},
  };
  return names;
}

}  // namespace QuarnHalvane::Combat
