#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The save's "Defense": current health of the defence structures; a negative value is full
// health, which follows from the structure's level.
struct ColonyDefenseSaveData {
  static constexpr std::size_t TowerCount = 4;
  static constexpr double FullHealth = -1;

  double CommandCentreCurrentHealth = FullHealth;
  double BarrierCurrentHealth = FullHealth;
  // By tower index; the owner writes all four.
  std::vector<double> TowerCurrentHealth;

  bool operator==(const ColonyDefenseSaveData&) const = default;
};

// The four towers' health by index; a tower the save does not list is at full health.
std::array<double, ColonyDefenseSaveData::TowerCount> RestoredTowerHealth(const ColonyDefenseSaveData& saved);

const Engine::Json::RecordFields<ColonyDefenseSaveData>& JsonFields(Engine::Json::Tag<ColonyDefenseSaveData>);

}  // namespace QuarnHalvane::Core
