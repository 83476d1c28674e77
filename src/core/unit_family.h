#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Which kind of unit a definition, a modifier scope or a query is about.
enum class UnitFamily : int32_t {
  Any = 0,
  Ship = 1,
  Robot = 2,
};

// Written and read by name in data and save files.
const Engine::Json::EnumNames<UnitFamily>& JsonEnumNames(Engine::Json::Tag<UnitFamily>);

}  // namespace QuarnHalvane::Core
