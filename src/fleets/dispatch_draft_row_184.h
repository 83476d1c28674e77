#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace QuarnHalvane::Fleets {

class DispatchDraft184;

// One selectable unit kind and tier of a draft. Its count is written by the draft alone.
class DispatchDraftRow184 {
 public:
  DispatchDraftRow184(std::string unitId, int32_t tier, int32_t available, double tonnage, bool isRobot)
      : unitId(std::move(unitId)), tier(tier), available(available), tonnage(tonnage), isRobot(isRobot) {}

  const std::string& UnitId() const { return unitId; }
  int32_t Tier() const { return tier; }
  int32_t Available() const { return available; }
  // Of one hull; finite and above 0.
  double Tonnage() const { return tonnage; }
  bool IsRobot() const { return isRobot; }
  int32_t Count() const { return count; }

 private:
  friend class DispatchDraft184;

  std::string unitId;
  int32_t tier = 1;
  int32_t available = 0;
  double tonnage = 1;
  bool isRobot = false;
  int32_t count = 0;
};

}  // namespace QuarnHalvane::Fleets
