#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/save/energy_allocation_save_data.h"

namespace QuarnHalvane::Economy {

// The player's share of full power for one flexible mine, and whether the automation may lower it.
class ResourceEnergyAllocationState {
 public:
  static constexpr double DefaultAllocation01 = 1.0;

  explicit ResourceEnergyAllocationState(std::string buildingId) : buildingId(std::move(buildingId)) {}

  const std::string& BuildingId() const { return buildingId; }
  double Allocation01() const { return allocation01; }
  bool Locked() const { return locked; }
  // Clamped like Clamp01.
  void SetAllocation01(double value) { allocation01 = Clamp01(value); }
  void SetLocked(bool value) { locked = value; }

  // Not a number reads as 1 (full power is the safe reading of a broken share); else 0..1.
  static double Clamp01(double value);

 private:
  std::string buildingId;
  double allocation01 = DefaultAllocation01;
  bool locked = false;
};

// The player's energy shares of the four flexible mines.
class ResourceEnergyAllocations {
 public:
  static constexpr const char* MetalMineId = "MetalMine";
  static constexpr const char* IonexExtractorId = "IonexExtractor";
  static constexpr const char* WaterFacilityId = "WaterFacility";
  static constexpr const char* CrystalMineId = "CrystalMine";
  // In the order the screens and the save list them.
  static constexpr std::array<std::string_view, 4> Ids{MetalMineId, IonexExtractorId, WaterFacilityId, CrystalMineId};
  static constexpr const std::array<std::string_view, 4>& FlexibleBuildingIds = Ids;

  ResourceEnergyAllocations();

  // Ordinal comparison; null for an id that is not a flexible mine.
  ResourceEnergyAllocationState* Get(std::string_view buildingId);
  const ResourceEnergyAllocationState* Get(std::string_view buildingId) const;
  const std::array<ResourceEnergyAllocationState, 4>& All() const { return entries; }
  static bool IsFlexible(std::string_view buildingId);

  // Every share 1, every lock off.
  void StartNew();
  // One row per mine in the order of Ids; AutomationHolds is left empty for the session to fill.
  Core::EnergyAllocationSaveData Capture() const;
  // Defaults first; rows of unknown or empty ids are ignored, shares read as SetAllocation01.
  void LoadFrom(const Core::EnergyAllocationSaveData* data);

 private:
  std::array<ResourceEnergyAllocationState, 4> entries;
};

}  // namespace QuarnHalvane::Economy
