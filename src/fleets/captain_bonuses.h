#pragma once

#include <string_view>
#include <vector>

#include "core/modifiers/modifier_condition.h"
#include "fleets/i_captain_bonuses.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Fleets {

class FleetComposition;

// One captain's growth multiplier, passive bonuses and combat windows, resolved for a fleet at
// the moment its battle snapshot is built.
class CaptainBonuses final : public ICaptainBonuses {
 public:
  using PendingWindow = CaptainPendingWindow;

  struct Entry {
    Core::ModifierTarget Target = Core::ModifierTarget::ResourceProduction;
    Core::ModifierScope Scope;
    double Value = 0.0;
  };

  static constexpr double LevelMultiplierAtMaxLevel = 1.2;
  static constexpr int ExpeditionCurveTopLevel = 50;
  static constexpr double Epsilon = 1e-06;
  // The highest ability level a passive is valued at.
  static constexpr int MaxAbilityLevel = 5;

  CaptainBonuses() = default;
  CaptainBonuses(double statMultiplier, std::vector<Entry> entries, std::vector<PendingWindow> windows);

  // The absence of a captain: multiplier 1, no entries, no windows.
  static const CaptainBonuses& None();

  // The neutral bonuses for an empty, unknown or unowned captain. A passive whose condition cannot
  // be judged from the fleet's own composition (a trigger, the enemy's line-up) adds nothing.
  static CaptainBonuses Resolve(std::string_view captainId, const Core::GameDatabase* database,
                                const Core::CaptainRosterSaveData* roster, const FleetComposition& composition);
  // The growth curve of exploration power: 1 below level 2, rising to 1.2 at level 50.
  static double LevelMultiplier(int level);
  // False when the condition cannot be judged from the fleet's own composition; `met` then stays
  // true.
  static bool TryEvaluate(const Core::ModifierCondition& condition, const FleetComposition& composition, bool& met);

  double StatMultiplier() const override { return statMultiplier; }
  const std::vector<PendingWindow>& Windows() const override { return windows; }
  double Multiplier(Core::ModifierTarget target, const Core::ModifierQuery& query) const override;
  double Share(Core::ModifierTarget target, const Core::ModifierQuery& query) const override;
  const std::vector<Entry>& Entries() const { return entries; }

 private:
  void Add(const Core::CaptainPassiveData& passive, double value);

  double statMultiplier = 1.0;
  std::vector<Entry> entries;
  std::vector<PendingWindow> windows;
};

}  // namespace QuarnHalvane::Fleets
