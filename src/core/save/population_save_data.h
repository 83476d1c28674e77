#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A whole percentage per population role. Roles are addressed by number: 0 Workers,
// 1 Engineers, 2 Scientists, 3 Nurses, 4 Military.
struct PopulationShares {
  int32_t Workers = 0;
  int32_t Engineers = 0;
  int32_t Scientists = 0;
  int32_t Nurses = 0;
  int32_t Military = 0;

  static constexpr int32_t RoleCount = 5;

  // 64-bit, so that a damaged save cannot overflow the sum.
  int64_t Total() const;
  // Every share within 0..100 and exactly 100 in all.
  bool IsValid() const;
  PopulationShares Copy() const { return *this; }
  // Any number other than 0 to 3 reads Military.
  int32_t Get(int32_t role) const;
  // Throws Engine::ArgumentOutOfRangeError naming "role" for a number outside 0 to 4.
  void Set(int32_t role, int32_t value);

  friend bool operator==(const PopulationShares&, const PopulationShares&) = default;
};

// The saved split of the population into roles: the one in force, the one being edited,
// whether a split has been confirmed and when the next confirmation is allowed.
struct PopulationAllocationSave {
  PopulationAllocationSave() { Draft.Workers = 100; }

  PopulationShares Active;
  PopulationShares Draft;
  bool Confirmed = false;
  int64_t ReadyAt = 0;

  friend bool operator==(const PopulationAllocationSave&, const PopulationAllocationSave&) = default;
};

// The save's "Population": the live population state.
struct PopulationSaveData {
  PopulationSaveData() = default;
  PopulationSaveData(double population, double capacity) : Population(population), Capacity(capacity) {}

  double Population = 0;
  double Capacity = 0;
  int64_t LastSettledTimestamp = 0;
  PopulationAllocationSave RoleAllocation;
  int32_t Workers = 0;
  int32_t Engineers = 0;
  int32_t Scientists = 0;
  int32_t Military = 0;
};

const Engine::Json::RecordFields<PopulationShares>& JsonFields(Engine::Json::Tag<PopulationShares>);
const Engine::Json::RecordFields<PopulationAllocationSave>& JsonFields(Engine::Json::Tag<PopulationAllocationSave>);
const Engine::Json::RecordFields<PopulationSaveData>& JsonFields(Engine::Json::Tag<PopulationSaveData>);

}  // namespace QuarnHalvane::Core
