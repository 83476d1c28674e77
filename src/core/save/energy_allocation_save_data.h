#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The energy share of one flexible mine.
struct ResourceEnergyAllocationSaveData {
  std::optional<std::string> BuildingId;
  double Allocation01 = 0;
  bool Locked = false;
};

// An energy ceiling that automation holds for one running job at one building.
struct EnergyAutomationHoldSaveData {
  std::optional<std::string> JobId;
  std::optional<std::string> BuildingId;
  double Ceiling01 = 0;
};

// The save's "EnergyAllocation"; a new record holds neither list.
struct EnergyAllocationSaveData {
  std::optional<std::vector<ResourceEnergyAllocationSaveData>> Resources;
  std::optional<std::vector<EnergyAutomationHoldSaveData>> AutomationHolds;
};

const Engine::Json::RecordFields<ResourceEnergyAllocationSaveData>& JsonFields(
    Engine::Json::Tag<ResourceEnergyAllocationSaveData>);
const Engine::Json::RecordFields<EnergyAutomationHoldSaveData>& JsonFields(
    Engine::Json::Tag<EnergyAutomationHoldSaveData>);
const Engine::Json::RecordFields<EnergyAllocationSaveData>& JsonFields(Engine::Json::Tag<EnergyAllocationSaveData>);

}  // namespace QuarnHalvane::Core
