#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace QuarnHalvane::Economy {

class BuildingInstance;
class BuildingManager;

// The colony's power score: the might of the current level of every built building plus the
// might of its research, which research reports. Main thread only.
class MightCalculator {
 public:
  // Recalculates whenever a building changes, and once now. Throws Engine::ArgumentNullError
  // naming "buildings". The manager must outlive the calculator or its Detach.
  explicit MightCalculator(BuildingManager* buildings);
  ~MightCalculator() { Detach(); }
  MightCalculator(const MightCalculator&) = delete;
  MightCalculator& operator=(const MightCalculator&) = delete;

  // Saturates at the largest 64-bit value.
  int64_t TotalMight() const;
  int64_t GetTotalMight() const { return TotalMight(); }
  int64_t BuildingMight() const { return buildingMight; }
  int64_t ResearchMight() const { return researchMight; }

  // Raises MightChanged when the total changed.
  void Recalculate();
  // A negative value is 0.
  void SetResearchMight(int64_t value);
  // The current level's might; 0 for null, a building not built yet, or a level without data.
  static int64_t MightOf(const BuildingInstance* building);
  // Stops following the buildings; once.
  void Detach();

  Engine::Event<int64_t>& MightChanged() { return mightChanged; }

 private:
  BuildingManager* buildings;
  int64_t buildingMight = 0;
  int64_t researchMight = 0;
  bool attached = false;
  uint64_t token = 0;
  Engine::Event<int64_t> mightChanged;
};

}  // namespace QuarnHalvane::Economy
