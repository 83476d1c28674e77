#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "colony_attacks/garrison_losses.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct GarrisonSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Combat {
struct CombatReportSide;
}

namespace QuarnHalvane::ColonyAttacks {

class IColonyCombatSource;

// Writes a colony battle back into the defending garrison: intact hulls stay posted, damaged
// ones go back to the colony's damaged stock, robots lost are spread over the robot lines, and
// a garrison left with nobody dismisses its captains.
class GarrisonConsequence {
 public:
  using AddDamaged = std::function<void(std::string_view unitId, int32_t tier, int32_t count)>;

  // Nothing changes without a colony, side, garrison or game data.
  static GarrisonLosses Apply(IColonyCombatSource* colony, const Combat::CombatReportSide* side,
                              const Core::GameDatabase* database);
  // Throws Engine::ArgumentNullError naming "before", "side", "database" or "addDamaged".
  static GarrisonLosses Apply(const Core::GarrisonSaveData* before, const Combat::CombatReportSide* side,
                              const Core::GameDatabase* database, const AddDamaged& addDamaged,
                              Core::GarrisonSaveData& after);
  // The robot lines of before lose the side's lost robots; survivors are appended to after.
  static int32_t ApplyRobots(const Core::GarrisonSaveData& before, const Combat::CombatReportSide& side,
                             const Core::GameDatabase& database, Core::GarrisonSaveData& remaining);
};

}  // namespace QuarnHalvane::ColonyAttacks
