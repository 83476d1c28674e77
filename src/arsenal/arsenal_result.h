#pragma once

#include <cstdint>

namespace QuarnHalvane::Arsenal {

// The arsenal's answers; the numbers are fixed, the screens turn them into their own texts.
enum class ArsenalResult : int32_t {
  Success = 0,
  ArsenalMissing = 1,
  LaneBusy = 2,
  CannotAfford = 3,
  NoBlueprint = 4,
  NotEnoughFeedstock = 5,
  UnknownItem = 6,
  ItemEquipped = 7,
  ItemLocked = 8,
  ConfirmationRequired = 9,
  DurationNotAuthored = 10,
  CommandCentreTooLow = 11,
  AlreadyAtMaxLevel = 12,
  NotEnoughEquipmentXp = 13,
};

}  // namespace QuarnHalvane::Arsenal
