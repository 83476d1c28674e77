/*
 * Gives each unit family the name by which JSON data holds it, in a table built on the first call.
 */
#include "core/unit_family.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::EnumNames<UnitFamily>& JsonEnumNames(Engine::Json::Tag<UnitFamily>) {
  static const Engine::Json::EnumNames<UnitFamily> names{
      {UnitFamily::Any, "Any"}, {UnitFamily::Ship, "Ship"}, {UnitFamily::Robot, "Robot"}};
  return names;
}

}  // namespace QuarnHalvane::Core
