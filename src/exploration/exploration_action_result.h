#pragma once

#include <cstdint>

namespace QuarnHalvane::Exploration {

// Why a stage run may not launch; the first that applies.
enum class ExplorationActionResult : int32_t {
  Success = 0,
  AlreadyRunning = 1,
  UnknownCaptain = 2,
  CaptainNotOnRoster = 3,
  CaptainAlreadyDeployed = 4,
  UnitNotOwned = 5,
  TierNotUnlocked = 6,
  StageNotUnlocked = 7,
  NotStrongEnough = 8,
  NotEnoughFlux = 9,
};

}  // namespace QuarnHalvane::Exploration
