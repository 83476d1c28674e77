#pragma once

#include <string_view>

#include "fleets/fleet_validation.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct ActiveFleetSaveData;
struct CaptainRosterSaveData;
struct FleetSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Fleets {

// A full check of a fleet composition against the colony's ready units, unlocked tiers, the
// tonnage capacity, the robots' share of it and the captain's availability. Pure; the march
// slots enforce their own rules.
struct FleetValidator {
  static constexpr double BaseRobotCapacityRatio = 0.1;
  static constexpr double MaxRobotCapacityRatio = 0.4;

  static FleetValidation Validate(const Core::ActiveFleetSaveData* fleet, const Core::FleetSaveData* saved,
                                  const Core::GameDatabase* database, const Core::CaptainRosterSaveData* roster,
                                  double capacity, double robotCapacityRatio, std::string_view exploringCaptainId);

  // 0.1 for a ratio of 0 or less, at most 0.4.
  static double ClampRatio(double ratio);
  static double RobotCapacityFor(double capacity, double ratio) { return ClampRatio(ratio) * capacity; }
  static bool IsOnActiveRoster(const Core::CaptainRosterSaveData* roster, std::string_view captainId);
};

}  // namespace QuarnHalvane::Fleets
