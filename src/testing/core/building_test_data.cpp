/*
 * Builds definitions and hands them to the database, which owns them. The constructor adds the
 * resources first because the level costs point at Metal. The returned references lead to the
 * stored kinds, so a test can adjust one further or pass it to AddSubUnitLevels.
 */
#include "testing/building_test_data.h"

namespace QuarnHalvane::Testing {
namespace {

const Core::ResourceDefinition* AddResource(Core::GameDatabase& database, const std::string& id, int32_t order) {
  auto resource = std::make_unique<Core::ResourceDefinition>();
  resource->id = id;
  resource->sortOrder = order;
  resource->baseCapacity = 100'000.0;
  // Ownership passes to the database; the pointer it returns is used as the resource's identity in
  // costs and yields.
  return database.AddResource(std::move(resource));
}

}  // namespace

BuildingTestData::BuildingTestData() {
  metal = AddResource(database, "Metal", 0);
  water = AddResource(database, "Water", 1);
}

Core::BuildingDefinition& BuildingTestData::AddKind(const std::string& id, int32_t levels, double costPerLevel,
                                                    std::initializer_list<Core::GridCell> slots) {
  auto kind = std::make_unique<Core::BuildingDefinition>();
  kind->id = id;
  kind->footprint = {2, 2};
  kind->showOnMap = slots.size() > 0;
  kind->fixedSlots.assign(slots.begin(), slots.end());
  // Levels count from 1 but are stored from index 0. At 50 per level, level 3 costs 150 Metal and
  // takes 180 s.
  for (int32_t level = 1; level <= levels; ++level) {
    Core::BuildingLevelData data;
    data.upgradeCost = {{metal, costPerLevel * level}};
    data.constructionTimeSeconds = 60 * level;
    kind->levels.push_back(data);
  }
  return *database.AddBuilding(std::move(kind));
}

Core::BuildingDefinition& BuildingTestData::AddCommandCenter(int32_t levels, Core::GridCell slot) {
  Core::BuildingDefinition& commandCenter = AddKind("CommandCenter", levels, 100.0, {slot});
  // Registered by address, so the kind must already be in the database.
  database.SetCommandCenter(&commandCenter);
  return commandCenter;
}

void BuildingTestData::AddSubUnitLevels(Core::BuildingDefinition& kind, int32_t levels,
                                        const Core::ResourceDefinition* yields, double perLevel, int32_t maxSubUnits) {
  kind.usesSubUnits = true;
  // Set afresh, whereas the levels below are appended, so call this once per kind.
  kind.subUnitUnlocks = {{1, maxSubUnits}};
  for (int32_t level = 1; level <= levels; ++level) {
    Core::SubUnitLevelData data;
    data.upgradeCost = {{metal, 10.0 * level}};
    data.constructionTimeSeconds = 30 * level;
    data.productionPerHour = {{yields, perLevel * level}};
    data.energyConsumption = 2.0f * static_cast<float>(level);
    kind.subUnitLevels.push_back(data);
  }
}

}  // namespace QuarnHalvane::Testing
