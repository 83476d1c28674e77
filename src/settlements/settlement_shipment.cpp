/*
 * Holds one convoy's state: the constructor sets crew and times, Load adds cargo, and Deliver or
 * RestoreLeg changes the leg together with its arrival time. Nothing here compares times or checks
 * the current leg, so the caller decides when each step is due.
 */
#include "settlements/settlement_shipment.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/text/number_format.h"

namespace QuarnHalvane::Settlements {
namespace {

const char* LegName(ShipmentLeg leg) {
  switch (leg) {
    case ShipmentLeg::Outbound:
      return "Outbound";
    case ShipmentLeg::Returning:
      return "Returning";
    case ShipmentLeg::ReturningToMain:
      return "ReturningToMain";
  }
  return "Outbound";
}

}  // namespace

SettlementShipment::SettlementShipment(std::string settlementId, int32_t haulers, int32_t tier, int64_t departedAt,
                                       int64_t arrivesAt)
    : settlementId(std::move(settlementId)),
      haulers(haulers),
      tier(tier),
      departedAt(departedAt),
      arrivesAt(arrivesAt) {
  // Tier 3 fills index 2. A tier outside 1..10 leaves the counts at 0 while haulers keeps its
  // number.
  if (tier >= 1 && tier <= TierCount) HaulersByTier[static_cast<size_t>(tier - 1)] = haulers;
}

double SettlementShipment::CargoOf(const std::optional<std::string>& resourceId) const {
  if (!resourceId) return 0;
  const auto found = cargo.find(*resourceId);
  return found == cargo.end() ? 0 : found->second;
}

double SettlementShipment::TotalCargo() const {
  double total = 0;
  for (const auto& [id, amount] : cargo) total += amount;
  return total;
}

void SettlementShipment::Load(const std::string& resourceId, double amount) {
  // Negating amount > 0 also refuses NaN, which would otherwise spoil the running sum for good.
  if (resourceId.empty() || !(amount > 0) || !std::isfinite(amount)) return;
  cargo[resourceId] += amount;
}

void SettlementShipment::Deliver(int64_t returnArrivesAt) {
  cargo.clear();
  leg = ShipmentLeg::Returning;
  arrivesAt = returnArrivesAt;
}

// Unlike Deliver this leaves the cargo aboard, so a convoy can be put on a returning leg still
// loaded.
void SettlementShipment::RestoreLeg(ShipmentLeg value, int64_t arrival) {
  leg = value;
  arrivesAt = arrival;
}

std::string SettlementShipment::ToString() const {
  return fmt::format("{0} {1}xT{2} {3} @{4} ({5})", settlementId, haulers, tier, LegName(leg), arrivesAt,
                     Engine::FormatNumber(TotalCargo(), "0.##", Engine::Culture::Invariant));
}

}  // namespace QuarnHalvane::Settlements
