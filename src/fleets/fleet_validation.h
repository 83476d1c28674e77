#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QuarnHalvane::Fleets {

// What is wrong with a fleet composition. Values fixed.
enum class FleetProblem : int32_t {
  None = 0,
  NotEnoughUnits = 1,
  OverFleetTonnage = 2,
  OverRobotCapacity = 3,
  CaptainNotAvailable = 4,
  TierNotUnlocked = 5,
  UnknownUnit = 6,
};

// One problem: the unit (the captain for CaptainNotAvailable, none for the tonnage problems),
// the tier and what was required against what is available.
struct FleetIssue {
  FleetProblem Problem = FleetProblem::None;
  std::optional<std::string> UnitId;
  int32_t Tier = 0;
  double Required = 0;
  double Available = 0;

  bool operator==(const FleetIssue&) const = default;
};

// The result of a full check: every issue in check order and the tonnages counted.
class FleetValidation {
 public:
  FleetValidation(std::vector<FleetIssue> issues, double shipTonnage, double robotTonnage)
      : issues(std::move(issues)), shipTonnage(shipTonnage), robotTonnage(robotTonnage) {}

  const std::vector<FleetIssue>& Issues() const { return issues; }
  double ShipTonnage() const { return shipTonnage; }
  double RobotTonnage() const { return robotTonnage; }
  double TotalTonnage() const { return shipTonnage + robotTonnage; }
  bool IsValid() const { return issues.empty(); }

 private:
  std::vector<FleetIssue> issues;
  double shipTonnage;
  double robotTonnage;
};

}  // namespace QuarnHalvane::Fleets
