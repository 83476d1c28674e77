#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

enum class ProductionLaneKind : int32_t { Production = 0, Repair = 1 };
// Collect: finished, waiting to be collected.
enum class ProductionLaneState : int32_t { Empty = 0, Active = 1, Collect = 2 };

// One lane of unit production or repair.
struct ProductionLaneSaveData {
  std::optional<std::string> LaneId;
  bool ServerOwned = false;
  ProductionLaneKind Kind = ProductionLaneKind::Production;
  // Definition id of the producing building.
  std::optional<std::string> BuildingId;
  std::optional<std::string> UnitId;
  int32_t Tier = 1;
  int32_t Quantity = 0;
  int64_t StartedAt = 0;
  std::optional<std::string> JobId;
  int64_t CompletesAt = 0;
  int64_t ScheduledSeconds = 0;
  int32_t ProductionCurve208 = 0;
  double NominalSeconds208 = 0;
  ProductionLaneState State = ProductionLaneState::Empty;
  // Batch size the energy commitment was priced with when the job started.
  int32_t BatchCapacity = 0;
  // Negative: no commitment recorded, so the lane prices it again on load.
  double EnergyCommitment = -1;
  bool EnergyStalled = false;
  bool PlayerPaused = false;
};

// The save's "UnitProduction".
struct UnitProductionSaveData {
  std::vector<ProductionLaneSaveData> Lanes;

  // The saved form of the lanes: every lane in use, in lane order; empty lanes are left out.
  static UnitProductionSaveData FromLanes(std::span<const ProductionLaneSaveData> lanes);
};

const Engine::Json::EnumNames<ProductionLaneKind>& JsonEnumNames(Engine::Json::Tag<ProductionLaneKind>);
const Engine::Json::EnumNames<ProductionLaneState>& JsonEnumNames(Engine::Json::Tag<ProductionLaneState>);
const Engine::Json::RecordFields<ProductionLaneSaveData>& JsonFields(Engine::Json::Tag<ProductionLaneSaveData>);
const Engine::Json::RecordFields<UnitProductionSaveData>& JsonFields(Engine::Json::Tag<UnitProductionSaveData>);

}  // namespace QuarnHalvane::Core
