#pragma once

#include <cstdint>

namespace QuarnHalvane::Settlements {

// Why a settlement building can or cannot be raised; shared by the raise queue and
// construction.
enum class SettlementBuildResult : int32_t {
  Success = 0,
  Packed = 1,
  CapReached = 2,
  AlreadyAtMaxLevel = 3,
  QueueBusy = 4,
  CostNotAuthored = 5,
  InsufficientResources = 6,
  InvalidBuilding = 7,
  SettlementUnavailable = 8,
};

}  // namespace QuarnHalvane::Settlements
