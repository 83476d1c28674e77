#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/save/colony_logistics_save_data.h"

namespace QuarnHalvane::Settlements {

using Core::ShipmentLeg;

// One hauler convoy between a settlement and the main colony: its haulers by tier, the leg it
// flies and the cargo aboard. Every leg of a trip lasts the leg time fixed at departure.
class SettlementShipment {
 public:
  static constexpr int32_t TierCount = 10;
  using TierCounts = std::array<int32_t, TierCount>;

  // Outbound, with all the haulers at `tier` (none for a tier outside 1..10).
  SettlementShipment(std::string settlementId, int32_t haulers, int32_t tier, int64_t departedAt, int64_t arrivesAt);

  // Carried through saves; locally created shipments have none.
  std::optional<std::string> Id;
  // The site identity and packed square of the settlement at departure.
  std::optional<std::string> SourceSite;
  std::optional<int32_t> SourceCoordinate;
  // Index 0 for tier 1.
  TierCounts HaulersByTier{};

  const std::string& SettlementId() const { return settlementId; }
  int32_t Haulers() const { return haulers; }
  // 0 for an automatic convoy of mixed tiers.
  int32_t Tier() const { return tier; }
  int64_t DepartedAt() const { return departedAt; }
  // The end of the current leg.
  int64_t ArrivesAt() const { return arrivesAt; }
  ShipmentLeg Leg() const { return leg; }

  const std::map<std::string, double>& Cargo() const { return cargo; }
  // 0 when absent or for a null id.
  double CargoOf(const std::optional<std::string>& resourceId) const;
  double TotalCargo() const;

  // An empty id or an amount that is not above 0 (or not finite) loads nothing.
  void Load(const std::string& resourceId, double amount);
  // Unloaded at the main colony: the cargo is gone and the haulers fly back.
  void Deliver(int64_t returnArrivesAt);
  void RestoreLeg(ShipmentLeg value, int64_t arrival);

  // "col_0123456789ab 12xT3 Outbound @1800000600 (250.5)".
  std::string ToString() const;

 private:
  std::string settlementId;
  int32_t haulers = 0;
  int32_t tier = 0;
  int64_t departedAt = 0;
  int64_t arrivesAt = 0;
  ShipmentLeg leg = ShipmentLeg::Outbound;
  std::map<std::string, double> cargo;
};

}  // namespace QuarnHalvane::Settlements
