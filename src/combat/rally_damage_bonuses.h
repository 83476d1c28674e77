#pragma once

#include <optional>
#include <vector>

namespace QuarnHalvane::Combat {

// Damage bonuses of a rally's combined attacker, one entry per attacker group.
struct RallyDamageBonuses {
  static constexpr double Maximum = 0.1;

  std::vector<double> Groups;
  std::optional<std::vector<double>> FormationGroups;
  double Robots = 0.0;

  void Validate(int attackerGroupCount) const;
  // Throws an out-of-range error for "value" outside 0 … 0.1 or not a number.
  static void ValidateBonus(double value);
};

}  // namespace QuarnHalvane::Combat
