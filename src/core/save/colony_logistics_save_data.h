#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/settlement_save_data.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The leg of a shipment, kept as a plain number by the record.
enum class ShipmentLeg : int32_t { Outbound = 0, Returning = 1, ReturningToMain = 2 };

// One hauler shipment.
struct ShipmentSaveData {
  static constexpr std::size_t TierCount = 10;

  std::optional<std::string> Id;
  std::optional<std::string> SourceSite;
  // Never written as null.
  std::optional<int32_t> SourceCoordinate;
  std::optional<std::string> SettlementId;
  int32_t Haulers = 0;
  // Index 0 for tier 1.
  std::optional<std::vector<int32_t>> HaulersByTier;
  int32_t Tier = 0;
  int64_t DepartedAt = 0;
  int64_t ArrivesAt = 0;
  int32_t Leg = 0;  // ShipmentLeg
  std::vector<SettlementStoreSaveData> Cargo;

  bool operator==(const ShipmentSaveData&) const = default;
};

// The save's "Logistics".
struct ColonyLogisticsSaveData {
  int64_t SettledTo = 0;
  std::vector<ShipmentSaveData> Shipments;
  // Resources the last unloading pushed above the main colony's capacity.
  std::vector<std::string> OverCapacity;

  bool operator==(const ColonyLogisticsSaveData&) const = default;
};

// The shipment logistics resumes: a tier breakdown only with all ten tiers, an undefined leg
// logged and taken as outbound, cargo without empty ids or amounts of 0 or less and with each
// resource once, its amounts added up in the order first seen.
ShipmentSaveData RestoredShipment(const ShipmentSaveData& saved);

const Engine::Json::RecordFields<ShipmentSaveData>& JsonFields(Engine::Json::Tag<ShipmentSaveData>);
const Engine::Json::RecordFields<ColonyLogisticsSaveData>& JsonFields(Engine::Json::Tag<ColonyLogisticsSaveData>);

}  // namespace QuarnHalvane::Core
