#pragma once

#include <cstdint>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The job a building or a sub-unit is running. Saved by name.
enum class ConstructionState : int32_t {
  Idle = 0,
  // First construction of a building, or a sub-unit being added.
  UnderConstruction = 1,
  // A job that raises an existing level.
  Upgrading = 2,
};

// "Idle", "UnderConstruction", "Upgrading"; the number as text for a value without a name.
std::string ConstructionStateName(ConstructionState state);

const Engine::Json::EnumNames<ConstructionState>& JsonEnumNames(Engine::Json::Tag<ConstructionState>);

}  // namespace QuarnHalvane::Core
