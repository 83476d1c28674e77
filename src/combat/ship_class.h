#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Combat {

// A ship's role in battle: Raider beats Guardian, Guardian beats Warship, Warship beats Raider.
// Stored and compared as these numbers.
enum class ShipClass : int32_t {
  Any = 0,
  Raider = 1,
  Guardian = 2,
  Warship = 3,
  Civilian = 4,
  Structure = 5,
};

// Written and read by name in data and save files.
const Engine::Json::EnumNames<ShipClass>& JsonEnumNames(Engine::Json::Tag<ShipClass>);

}  // namespace QuarnHalvane::Combat
