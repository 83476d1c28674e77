#pragma once

#include <cstdint>

namespace QuarnHalvane::Fleets {

// The answer to a hunt order, in the order the checks run. Values fixed.
enum class CreatureHuntResult : int32_t {
  Success = 0,
  InvalidSlot = 1,
  SlotEmpty = 2,
  FleetHasDeparted = 3,
  NoPropulsiveHull = 4,
  NoPlayerColony = 5,
  UnknownCreature = 6,
  CreatureNotPresent = 7,
  CreatureOutOfReach = 8,
  CreatureAlreadyHunted = 9,
  CreatureIsOrigin = 10,
  FleetStillLoaded = 11,
  NotEnoughFlux = 12,
  MissionHullNotAllowed = 13,
  ServerAuthorityRequired = 14,
};

}  // namespace QuarnHalvane::Fleets
