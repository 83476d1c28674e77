#pragma once

#include <cstdint>
#include <string>

#include "alliance/alliance_territory.h"

namespace QuarnHalvane::Alliance {

enum class TerritoryOrderResult : int32_t {
  Success = 0,
  NotAMember = 1,
  RankTooLow = 2,
  CannotAfford = 3,
  BadPlacement = 4,
  NoSuchStructure = 5,
};

const char* TerritoryOrderResultName(TerritoryOrderResult result);
const char* TerritoryPlacementResultName(TerritoryPlacementResult result);

// The answer to a territory order; the placement says why the ground refused it.
struct AllianceOrder {
  TerritoryOrderResult Result = TerritoryOrderResult::Success;
  // Meaningful only with BadPlacement.
  TerritoryPlacementResult Placement = TerritoryPlacementResult::Success;

  static AllianceOrder Ok() { return {}; }
  static AllianceOrder Refused(TerritoryOrderResult result) { return {result, TerritoryPlacementResult::Success}; }
  static AllianceOrder Ground(TerritoryPlacementResult placement) {
    return {TerritoryOrderResult::BadPlacement, placement};
  }

  bool IsSuccess() const { return Result == TerritoryOrderResult::Success; }
  // "BadPlacement:NotAdjacent", else the result's name.
  std::string ToString() const;

  bool operator==(const AllianceOrder&) const = default;
};

}  // namespace QuarnHalvane::Alliance
