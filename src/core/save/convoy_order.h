#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One convoy order: the player's account holds the open one and the closed ones, and a closed
// one is copied into its notice in the mailbox.
struct ConvoyOrder {
  static constexpr const char* Pending = "pending";

  std::optional<std::string> Id;
  std::optional<std::string> Owner;
  std::optional<std::string> Alliance;
  // The resource given and the resource received.
  std::optional<std::string> Source;
  std::optional<std::string> Target;
  // "pending" until the visit serves it; then "delivered", "partial", "plundered", "cancelled"
  // or a status of the server's own.
  std::optional<std::string> Status = std::string(Pending);
  // The order's place in the visit's queue; earlier orders are served first.
  int64_t Sequence = 0;
  int64_t AcceptedAt = 0;
  int64_t VisitAt = 0;
  // Of the target resource.
  int64_t Requested = 0;
  // Of the source resource, set aside in the colony while the order is open.
  int64_t Reserved = 0;
  int64_t Delivered = 0;
  // Of the source resource, and the Velix fee.
  int64_t Paid = 0;
  int64_t FeePaid = 0;
  int64_t ClosedAt = 0;
  // The exchange rate the order was quoted at.
  int64_t Numerator = 0;
  int64_t Denominator = 0;

  bool operator==(const ConvoyOrder&) const = default;
};

const Engine::Json::RecordFields<ConvoyOrder>& JsonFields(Engine::Json::Tag<ConvoyOrder>);

}  // namespace QuarnHalvane::Core
