#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"

namespace QuarnHalvane::Testing {

// A small game database built in code for the building tests: Metal and Water, and kinds
// added one by one with the helpers below.
class BuildingTestData {
 public:
  BuildingTestData();

  Core::GameDatabase& Database() { return database; }
  const Core::ResourceDefinition* Metal() const { return metal; }
  const Core::ResourceDefinition* Water() const { return water; }

  // A kind with `levels` levels: level n costs n x costPerLevel Metal and takes n x 60 s.
  // Drawn on the map with a 2 x 2 footprint at the given slots; no slots means off the map.
  Core::BuildingDefinition& AddKind(const std::string& id, int32_t levels, double costPerLevel,
                                    std::initializer_list<Core::GridCell> slots = {});
  // The same, registered as the database's Command Centre.
  Core::BuildingDefinition& AddCommandCenter(int32_t levels, Core::GridCell slot);
  // Sub-unit levels: level n costs n x 10 Metal, takes n x 30 s and yields n x perLevel of
  // the resource per hour; holds `maxSubUnits` from building level 1.
  void AddSubUnitLevels(Core::BuildingDefinition& kind, int32_t levels, const Core::ResourceDefinition* yields,
                        double perLevel, int32_t maxSubUnits);

 private:
  Core::GameDatabase database;
  const Core::ResourceDefinition* metal = nullptr;
  const Core::ResourceDefinition* water = nullptr;
};

}  // namespace QuarnHalvane::Testing
