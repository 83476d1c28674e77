#pragma once

// The late-game colony of the session benchmarks, shared with the HUD's: every authored slot
// built far up, stocked stores, timed boosts, a grown population and a claimed atlas world.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/save/game_save_data.h"
#include "core/save/population_save_data.h"
#include "core/save/wallet_save_data.h"
#include "core/save/world_map_save_data.h"
#include "core/world_map_definition.h"
#include "engine/json/json_record.h"
#include "late_game_sections.h"

namespace QuarnBench {

using namespace QuarnHalvane::Core;

inline constexpr int64_t SavedAt = 1'767'000'000;

// Every authored slot of every kind built far up, every sub-unit slot filled, a stocked
// inventory, a handful of timed boosts and the bulky raw sections of a long game; people still
// growing, flux regenerating and a Velix balance. With `roleSplit` the population's split is in
// force and publishes its three bonuses, which production then reads in every window.
inline GameSaveData LateGameColony(const GameDatabase& database, bool roleSplit) {
  GameSaveData data;
  data.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  data.SchemaVersion = GameSaveData::CurrentSchemaVersion;
  data.LastProductionTimestamp = SavedAt;
  data.LastSeenTimestamp = SavedAt;
  for (const auto* resource : database.Resources()) data.Resources.Amounts[resource->id] = 4'000;
  int next = 0;
  for (const BuildingDefinition* kind : database.Buildings()) {
    for (const GridCell& slot : kind->FixedSlots()) {
      BuildingSaveData row;
      row.UniqueId = "late-" + std::to_string(next++);
      row.DefinitionId = kind->id;
      row.Level = std::min(kind->MaxLevel(), 20);
      row.SlotPosition = slot;
      std::vector<SubUnitSaveData> areas;
      if (kind->usesSubUnits)
        for (int32_t i = 0; i < kind->GetMaxSubUnits(row.Level); ++i)
          areas.push_back(SubUnitSaveData{i, std::min(static_cast<int32_t>(kind->subUnitLevels.size()), 15),
                                          ConstructionState::Idle, 0, 0});
      row.SetSubUnits(std::move(areas));
      data.Buildings.push_back(std::move(row));
    }
  }
  for (int i = 0; i < 12; ++i) {
    ProductionModifierSaveData boost;
    boost.SourceId = "boost:" + std::to_string(i);
    boost.Multiplier = 0.05f;
    boost.StartTimestamp = SavedAt - 600;
    boost.EndTimestamp = SavedAt + 3'600 * (i + 1);
    data.Modifiers.push_back(boost);
  }
  QuarnBench::AddLateGameSections(data);
  data.Population.Population = 1'500;
  data.Population.LastSettledTimestamp = SavedAt;
  data.Population.RoleAllocation.Draft = PopulationShares{40, 30, 30, 0, 0};
  if (roleSplit) {
    data.Population.RoleAllocation.Active = data.Population.RoleAllocation.Draft;
    data.Population.RoleAllocation.Confirmed = true;
    data.Population.RoleAllocation.ReadyAt = SavedAt;
  }
  data.Flux = FluxSaveData{300, SavedAt - 100, 1, GameResetCalendar::Day(SavedAt)};
  data.Diamond = DiamondSaveData{12'345};
  // A colony of the atlas world with a few hundred claims and creatures still respawning, so the
  // cold start builds the atlas map and restores onto it.
  WorldMapSaveData world;
  world.Seed = database.WorldMap() ? database.WorldMap()->Seed() : 0;
  world.AlgorithmVersion = 3;
  world.PlayerColonyPacked = 0;
  for (int32_t id = 0; id < 300; ++id)
    world.Ownership.push_back(MapOwnershipSaveData{id, "settlement:" + std::to_string(id % 7), -1, -1});
  for (int32_t id = 3568; id < 3768; ++id) world.CreatureSlots.push_back(CreatureSlotStateSaveData{id, SavedAt + 900});
  data.WorldMap = Engine::Json::ToJson(world, Engine::Json::Profile::Save);
  return data;
}

}  // namespace QuarnBench
