/*
 * Describes hauler shipments and the logistics section to JSON, and repairs a single shipment on
 * request. The field tables do not call RestoredShipment(), so a freshly read record may still
 * hold an undefined leg, a tier list of the wrong length or split cargo until a caller passes it
 * through. The repair works on a copy and leaves the saved record as it was.
 */
#include "core/save/colony_logistics_save_data.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {

ShipmentSaveData RestoredShipment(const ShipmentSaveData& saved) {
  ShipmentSaveData shipment = saved;
  // A breakdown of 9 or 11 entries cannot be matched to the ten tiers, so it is dropped whole
  // rather than padded or cut. Haulers keeps its saved total even then.
  if (shipment.HaulersByTier && shipment.HaulersByTier->size() != ShipmentSaveData::TierCount)
    shipment.HaulersByTier.reset();
  // The bounds are the first and last enumerators: 0, 1 and 2 pass, while -1 and 3 are repaired. A
  // leg added after ReturningToMain needs the upper bound moved with it.
  if (shipment.Leg < static_cast<int32_t>(ShipmentLeg::Outbound) ||
      shipment.Leg > static_cast<int32_t>(ShipmentLeg::ReturningToMain)) {
    // Logged before the overwrite below, while Leg still holds the undefined number.
    Engine::ReportRepair(fmt::format("[SettlementLogistics] Shipment {0} has an undefined leg {1}; it is outbound.",
                                     shipment.Id.value_or(""), shipment.Leg));
    shipment.Leg = static_cast<int32_t>(ShipmentLeg::Outbound);
  }
  std::vector<SettlementStoreSaveData> cargo;
  for (const SettlementStoreSaveData& entry : saved.Cargo) {
    if (!entry.ResourceId || entry.ResourceId->empty() || !(entry.Amount > 0)) continue;
    auto same = std::find_if(cargo.begin(), cargo.end(), [&entry](const SettlementStoreSaveData& kept) {
      return kept.ResourceId == entry.ResourceId;
    });
    if (same == cargo.end()) {
      cargo.push_back(entry);
    } else {
      // Only the amount is merged; the rest of the first entry stands. Metal 5, Water 3, Metal 2
      // comes out as Metal 7, Water 3.
      same->Amount += entry.Amount;
    }
  }
  shipment.Cargo = std::move(cargo);
  return shipment;
}

const Engine::Json::RecordFields<ShipmentSaveData>& JsonFields(Engine::Json::Tag<ShipmentSaveData>) {
  using D = ShipmentSaveData;
  // Leg is read as a plain number without a bound; its range is enforced in RestoredShipment().
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("SourceSite", &D::SourceSite)
                                 .Field("SourceCoordinate", &D::SourceCoordinate, Engine::Json::FieldFlags::OmitNull)
                                 .Field("SettlementId", &D::SettlementId)
                                 .Field("Haulers", &D::Haulers, SaveBounds::Count)
                                 .Field("HaulersByTier", &D::HaulersByTier, SaveBounds::Count)
                                 .Field("Tier", &D::Tier)
                                 .Field("DepartedAt", &D::DepartedAt, SaveBounds::Time)
                                 .Field("ArrivesAt", &D::ArrivesAt, SaveBounds::Time)
                                 .Field("Leg", &D::Leg)
                                 .Field("Cargo", &D::Cargo);
  return fields;
}

const Engine::Json::RecordFields<ColonyLogisticsSaveData>& JsonFields(Engine::Json::Tag<ColonyLogisticsSaveData>) {
  using D = ColonyLogisticsSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("SettledTo", &D::SettledTo, SaveBounds::Time)
                                 .Field("Shipments", &D::Shipments)
                                 .Field("OverCapacity", &D::OverCapacity);
  return fields;
}

}  // namespace QuarnHalvane::Core
