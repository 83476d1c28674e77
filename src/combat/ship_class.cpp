/*
 * Pairs every ShipClass value with the text name that stands for it in JSON.
 */
#include "combat/ship_class.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat {

const Engine::Json::EnumNames<ShipClass>& JsonEnumNames(Engine::Json::Tag<ShipClass>) {
  // Built once, on the first call; the returned reference stays valid afterwards.
  static const Engine::Json::EnumNames<ShipClass> names{
      {ShipClass::Any, "Any"},         {ShipClass::Raider, "Raider"},     {ShipClass::Guardian, "Guardian"},
      {ShipClass::Warship, "Warship"}, {ShipClass::Civilian, "Civilian"}, {ShipClass::Structure, "Structure"},
  };
  return names;
}

}  // namespace QuarnHalvane::Combat
