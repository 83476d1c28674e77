/*
 * Checks IsWorking for a missing list, an empty one, an idle building and a mixed pair.
 */
#include "colony_scene/colony_construction_visual_196.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuarnHalvane::ColonyScene {
namespace {

// IsWorking is a template that asks its elements only for IsBusy, so this fake can replace a whole
// colony.
struct FakeBuilding {
  bool busy = false;
  bool IsBusy() const { return busy; }
};

TEST(ColonyConstructionVisualTest, WorkIsShownWhileAnyBuildingOfTheTypeIsBusy) {
  const std::vector<const FakeBuilding*>* none = nullptr;
  EXPECT_FALSE(ColonyConstructionVisual196::IsWorking(none));
  const FakeBuilding idle{false};
  const FakeBuilding upgrading{true};
  const std::vector<const FakeBuilding*> idleOnly{&idle};
  // The idle one comes first, so the walk has to go past it.
  const std::vector<const FakeBuilding*> both{&idle, &upgrading};
  const std::vector<const FakeBuilding*> empty;
  EXPECT_FALSE(ColonyConstructionVisual196::IsWorking(&idleOnly));
  EXPECT_TRUE(ColonyConstructionVisual196::IsWorking(&both));
  EXPECT_FALSE(ColonyConstructionVisual196::IsWorking(&empty));
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
