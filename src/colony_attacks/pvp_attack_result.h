#pragma once

#include <cstdint>

namespace QuarnHalvane::ColonyAttacks {

// The answer to every colony-attack check and order, in the order the checks run. Values fixed.
enum class PvpAttackResult : int32_t {
  Success = 0,
  // The local checks report a missing slot as CannotTravel, with the travel service's reason.
  InvalidSlot = 1,
  UnknownColony = 2,
  NotAColony = 3,
  UnownedColony = 4,
  OwnColony = 5,
  ShieldedTarget = 6,
  CannotTravel = 7,
  NotEnoughFlux = 8,
  ProtectedTarget = 9,
  RecoveryProtectedTarget = 10,
  MissionHullNotAllowed = 11,
  NoCombatCapability = 12,
};

}  // namespace QuarnHalvane::ColonyAttacks
