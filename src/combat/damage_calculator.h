#pragma once

#include <algorithm>
#include <array>

#include "combat/combat_rules.h"
#include "combat/ship_class.h"

namespace QuarnHalvane::Combat {

struct FleetSnapshot;
struct RallyDamageBonuses;
struct GroupState;
struct PendingSalvo;
class CombatState;
class SideState;

// The arithmetic of a fleet battle. Everything here is stateless; what changes health or
// counters says so.

// The class triangle and the salvo formula.
struct DamageCalculator {
  static double RpsMultiplier(ShipClass attacker, ShipClass defender, const CombatRules& rules);
  // attack × rps × attack / (attack + defense) × max(0, 1 − damageReduction); 0 when nothing gets through.
  static double SalvoDamage(double attack, double defense, double rpsMultiplier, double damageReduction) {
    return SalvoDamageThrough(attack, defense, rpsMultiplier, Passing(damageReduction));
  }
  // The share of a salvo that a target's damage reduction lets through.
  static double Passing(double damageReduction) { return std::max(0.0, 1.0 - damageReduction); }
  // SalvoDamage with the target's Passing share, which the battle loop keeps per group.
  static double SalvoDamageThrough(double attack, double defense, double rpsMultiplier, double passing) {
    if (attack <= 0 || attack + defense <= 0) return 0.0;
    return attack * rpsMultiplier * attack / (attack + defense) * passing;
  }
};

// The standard choice of target.
struct TargetSelector {
  static ShipClass PreyOf(ShipClass hunter) {
    switch (hunter) {
      case ShipClass::Raider:
        return ShipClass::Guardian;
      case ShipClass::Guardian:
        return ShipClass::Warship;
      case ShipClass::Warship:
        return ShipClass::Raider;
      default:
        return ShipClass::Any;
    }
  }
  static ShipClass SecondChoiceOf(ShipClass hunter) { return hunter; }
  static GroupState* SelectTarget(ShipClass hunter, SideState& enemy);
  static const GroupState* SelectTarget(ShipClass hunter, const SideState& enemy);
  // Rear-line order: unit id (ordinal), then lower tier, then lower group index.
  static bool Precedes(const GroupState& a, const GroupState& b);
};

// Rally and formation bonuses of a prepared salvo; applied before morale.
struct FleetDamageBonuses {
  static void Apply(const CombatState& state, PendingSalvo& salvo);
  // The bonus of one group's salvos; fixed for a battle, so worked out when it is set up
  // (GroupState::DamageBonus).
  static double GroupBonus(const GroupState& group, const RallyDamageBonuses* rally, double formation);
};

// The formation bonus a fleet earns with a mixed class line-up.
struct FormationRules {
  static constexpr double Maximum = 0.1;
  static constexpr double MaximumClassShare = 0.8;

  static double ForFleet(const FleetSnapshot* fleet);
  // Throws an out-of-range error for "value" outside 0 … 0.1 or not a number.
  static void ValidateBonus(double value);
};

// The class advantage of a whole fleet over another, by starting tonnage.
struct CompositionRps {
  static constexpr std::array<ShipClass, 3> Triangle{ShipClass::Raider, ShipClass::Guardian, ShipClass::Warship};

  static bool IsOrdinaryWarship(ShipClass shipClass) {
    return shipClass == ShipClass::Raider || shipClass == ShipClass::Guardian || shipClass == ShipClass::Warship;
  }
  static std::array<double, 3> SharesOf(const SideState* side);
  static double Between(const SideState& shooter, const SideState& target, const CombatRules& rules);
};

inline double DamageCalculator::RpsMultiplier(ShipClass attacker, ShipClass defender, const CombatRules& rules) {
  if (!CompositionRps::IsOrdinaryWarship(attacker) || !CompositionRps::IsOrdinaryWarship(defender) ||
      attacker == defender) {
    return 1.0;
  }
  if (rules.RpsAdvantage < 0) return 1.0;
  return TargetSelector::PreyOf(attacker) == defender ? rules.FavourableRpsMultiplier()
                                                      : rules.UnfavourableRpsMultiplier();
}

struct MoraleRules {
  static constexpr double MaxLossSaving = 0.2;
  static constexpr double MaxDamagePenalty = 0.1;

  static double StartHealth(const FleetSnapshot& fleet);
  // The battle loop works these out for both sides after every instant.
  static double Score(double health, double startHealth, double lossSaving) {
    return ScoreKeeping(health, startHealth, KeptShare(lossSaving));
  }
  // The share of the lost health that morale counts; a side works it out once for a battle.
  static double KeptShare(double lossSaving) { return 1.0 - ClampSaving(lossSaving); }
  static double ScoreKeeping(double health, double startHealth, double keptShare) {
    if (startHealth <= 0) return 100.0;
    const double lost = std::clamp(1.0 - health / startHealth, 0.0, 1.0);
    return 100.0 * (1.0 - lost * keptShare);
  }
  static double DamageFactor(double morale) {
    return 1.0 - MaxDamagePenalty * (1.0 - std::clamp(morale, 0.0, 100.0) / 100.0);
  }
  static double ClampSaving(double value) { return std::max(0.0, std::min(MaxLossSaving, value)); }
};

// Damage-per-second estimates for the power-ratio trigger; they ignore rulesets, windows,
// bonuses and morale.
struct CombatMetrics {
  static double RemainingPower(const CombatState& state, const SideState& side);
  static double RobotPower(const CombatState& state, const SideState& side, const SideState& enemy);
  static double PowerRatio(const CombatState& state, const SideState& side);
  static double PerSecond(double salvo, double interval) { return interval <= 0 ? 0.0 : salvo / interval; }
};

}  // namespace QuarnHalvane::Combat
