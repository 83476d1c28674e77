#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/convoy_order.h"
#include "core/save/first_occurrence_map.h"
#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// The player's convoy account: the save's "Convoy", kept live by the session. While an order is
// open its source amount is held in the colony's storage and the fee in the wallet.
struct ConvoySave {
  // The Velix fee an open order holds back.
  static constexpr int64_t Fee = 10'000;

  // At most one open order per account.
  std::optional<ConvoyOrder> Active;
  // Closed orders.
  std::vector<ConvoyOrder> History;
  // Resource id -> a stock level storage keeps even above its capacity (a delivery may exceed
  // it); the colony lowers it as the stock falls.
  FirstOccurrenceMap<double> OverflowFloor;
  // Resource id -> everything ever received through convoys.
  FirstOccurrenceMap<int64_t> Received;

  // What the open order holds of the resource: its Reserved when the resource is its source, else
  // 0; never negative.
  int64_t Reserved(const std::string& resource) const {
    return Active && Active->Source == resource && Active->Reserved > 0 ? Active->Reserved : 0;
  }
  // The fee while an order is open, else 0.
  int64_t VelixReserved() const { return Active ? Fee : 0; }
  // The resource's overflow floor; 0 when absent, and for a value no stock can be below.
  double Floor(const std::string& resource) const {
    const auto found = OverflowFloor.find(resource);
    return found != OverflowFloor.end() && found->second > 0 ? found->second : 0.0;
  }

  bool operator==(const ConvoySave&) const = default;
};

// The convoy part of the alliance economy view the server sends.
struct ConvoyView {
  // The alliance's next visit; 0 while it has no route.
  int64_t NextAt = 0;
  // The share of each order this visit can fill.
  Engine::Decimal Supply;
  ConvoySave Account;

  bool operator==(const ConvoyView&) const = default;
};

const Engine::Json::RecordFields<ConvoySave>& JsonFields(Engine::Json::Tag<ConvoySave>);
const Engine::Json::RecordFields<ConvoyView>& JsonFields(Engine::Json::Tag<ConvoyView>);

}  // namespace QuarnHalvane::Core
