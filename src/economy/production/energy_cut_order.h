#pragma once

#include <cstdint>

namespace QuarnHalvane::Economy {

// Who loses energy first when demand exceeds supply: lower values are cut first among the
// cuttable consumers. Stored in consumers and compared numerically.
enum class EnergyCutOrder : int32_t {
  CriticalPassive = 0,
  FlexibleResource = 1,
  ArsenalDismantle = 2,
  ArsenalCraft = 3,
  CivilianProduction = 4,
  RobotProduction = 5,
  WarshipProduction = 6,
  CivilianRepair = 7,
  RobotRepair = 8,
  WarshipRepair = 9,
  Research = 10,
  DefenceRepair = 11,
};

}  // namespace QuarnHalvane::Economy
