/*
 * Holds the saved names of the construction states in one table, which ConstructionStateName reads
 * too, so shown and saved names cannot drift apart.
 */
#include "core/construction_state.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::EnumNames<ConstructionState>& JsonEnumNames(Engine::Json::Tag<ConstructionState>) {
  static const Engine::Json::EnumNames<ConstructionState> names{
      {ConstructionState::Idle, "Idle"},
      {ConstructionState::UnderConstruction, "UnderConstruction"},
      {ConstructionState::Upgrading, "Upgrading"},
  };
  return names;
}

std::string ConstructionStateName(ConstructionState state) {
  if (const std::string* name = JsonEnumNames(Engine::Json::Tag<ConstructionState>{}).NameOf(state)) return *name;
  // Reached when the table has no entry: a 7 cast to the enum comes back as "7".
  return std::to_string(static_cast<int32_t>(state));
}

}  // namespace QuarnHalvane::Core
