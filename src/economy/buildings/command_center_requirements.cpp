/*
 * Works out which other buildings a given target level demands and whether a set of buildings
 * meets them. For builds the list from a level range and a milestone table, Current finds the best
 * level held of one kind, and Met compares the two.
 */
#include "economy/buildings/command_center_requirements.h"

#include <algorithm>

#include "core/building_definition.h"
#include "economy/buildings/building_instance.h"

namespace QuarnHalvane::Economy {
namespace {

constexpr int32_t FirstGatedLevel = 5;
constexpr int32_t LastGatedLevel = 30;

struct Milestone {
  int32_t targetLevel;
  CommandCenterRequirements::Requirement requirement;
};

// For scans the whole table without stopping, so two rows with the same target would both be
// added.
constexpr Milestone Milestones[] = {
    {5, {"MetalMine", 4}},       {10, {"SpaceShipyard", 7}},   {15, {"ResearchCenter", 10}},
    {20, {"SpaceShipyard", 14}}, {25, {"ResearchCenter", 18}}, {30, {"SpaceShipyard", 24}},
};

}  // namespace

std::vector<CommandCenterRequirements::Requirement> CommandCenterRequirements::For(int32_t targetLevel) {
  std::vector<Requirement> requirements;
  if (targetLevel < FirstGatedLevel || targetLevel > LastGatedLevel) return requirements;
  requirements.push_back({"VoidBarrier", targetLevel - 1});
  for (const Milestone& milestone : Milestones)
    if (milestone.targetLevel == targetLevel) requirements.push_back(milestone.requirement);
  return requirements;
}

int32_t CommandCenterRequirements::Current(std::span<const BuildingInstance* const> buildings,
                                           std::string_view buildingId) {
  // Starting at 0 makes a missing kind fail any requirement of level 1 or more; null entries are
  // skipped.
  int32_t highest = 0;
  for (const BuildingInstance* building : buildings)
    if (building != nullptr && building->Definition().id == buildingId) highest = std::max(highest, building->Level());
  return highest;
}

bool CommandCenterRequirements::Met(std::span<const BuildingInstance* const> buildings, int32_t targetLevel) {
  // An empty list passes, so targets below 5 or above 30 are met even with no buildings.
  for (const Requirement& requirement : For(targetLevel))
    if (Current(buildings, requirement.buildingId) < requirement.level) return false;
  return true;
}

}  // namespace QuarnHalvane::Economy
