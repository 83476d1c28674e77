#pragma once

#include <algorithm>
#include <vector>

namespace QuarnHalvane::Combat {

// The tunable rules of a fleet battle. Callers may change a copy freely; Default() is a fresh
// instance every time.
struct CombatRules {
  static constexpr double DefaultMaxWindowAmplification = 1.5;
  // Snapshot builders cap a group's damage reduction here; the engine only needs it below 1.
  static constexpr double MaxDamageReduction = 0.3;

  double TurnLengthSeconds = 2.0;
  double MaxWindowAmplification = DefaultMaxWindowAmplification;
  int MaxTurns = 30;
  double RetreatHealthRatio = 0.2;
  std::vector<double> RetreatDamageFactors{0.66, 0.33, 0.0};
  double RpsAdvantage = 0.25;
  double RpsAdvantageCap = 0.6;

  static CombatRules Default() { return CombatRules{}; }

  int RetreatDurationTurns() const { return static_cast<int>(RetreatDamageFactors.size()); }
  double ClampedAdvantage() const { return RpsAdvantage < 0 ? 0.0 : std::min(RpsAdvantage, RpsAdvantageCap); }
  double FavourableRpsMultiplier() const {
    return RpsAdvantage < 0 ? 1.0 : 1.0 + std::min(RpsAdvantage, RpsAdvantageCap);
  }
  double UnfavourableRpsMultiplier() const {
    return RpsAdvantage < 0 ? 1.0 : 1.0 - std::min(RpsAdvantage, RpsAdvantageCap);
  }
  // Damage factor of a side that began retreating the given number of turns ago.
  double RetreatFactorAt(int turnsSinceRetreat) const;

  // Throws an Engine::ArgumentError on the first rule broken.
  void Validate() const;
};

}  // namespace QuarnHalvane::Combat
