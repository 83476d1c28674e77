#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "combat/combat_outcome.h"
#include "combat/combat_rules.h"
#include "combat/fleet_snapshot.h"
#include "combat/rally_damage_bonuses.h"

namespace QuarnHalvane::Combat {

class ICombatRuleset;

// One battle's input, filled by the caller. The engine never changes it.
struct CombatSetup {
  std::optional<FleetSnapshot> Attacker;
  std::optional<FleetSnapshot> Defender;
  CombatMode Mode = CombatMode::Expedition;
  // Null runs the standard ruleset; colony attacks pass the Pvp ruleset. Rulesets are shared,
  // stateless instances that outlive every battle.
  const ICombatRuleset* Ruleset = nullptr;
  std::optional<CombatRules> Rules;
  // Applies to the attacker only.
  std::optional<RallyDamageBonuses> RallyAttack;
  std::string ReportId;
  int64_t Timestamp = 0;

  CombatRules EffectiveRules() const { return Rules ? *Rules : CombatRules::Default(); }
  const ICombatRuleset& EffectiveRuleset() const;

  void Validate() const;
};

}  // namespace QuarnHalvane::Combat
