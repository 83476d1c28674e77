#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// The save's "Population": the live population state.
struct PopulationSaveData {
  PopulationSaveData() = default;
  PopulationSaveData(double population, double capacity) : Population(population), Capacity(capacity) {}

  double Population = 0;
  double Capacity = 0;
  int64_t LastSettledTimestamp = 0;
  // The allocation with its draft and confirmation, kept verbatim until the allocation
  // service reads it itself; a new allocation is an empty object.
  Engine::Json::Value RoleAllocation = Engine::Json::Object();
  int32_t Workers = 0;
  int32_t Engineers = 0;
  int32_t Scientists = 0;
  int32_t Military = 0;
};

const Engine::Json::RecordFields<PopulationSaveData>& JsonFields(Engine::Json::Tag<PopulationSaveData>);

}  // namespace QuarnHalvane::Core
