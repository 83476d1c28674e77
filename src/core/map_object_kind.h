#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// What stands on a cell of the local world. Stored as its number. CentreStructure is the
// point between four cells at the centre and CreatureSlot names nests: neither is ever a
// placed object, and None is never a valid kind of one.
enum class MapObjectKind : int32_t {
  None = 0,
  Colony = 1,    // a colony site; the player's colony claims one
  Outpost = 2,   // a settlement site
  Facility = 3,  // an alliance facility site
  Station = 4,
  Fortress = 5,
  Temple = 6,
  CentreStructure = 7,
  CreatureSlot = 8,
};

// The composition (ship class) of the creature fleet in a slot. Stored as its number.
enum class CreatureVariant : int32_t { None = 0, Raider = 1, Guardian = 2, Warship = 3 };

// The enum member's name ("Colony", "Raider"), or its number for a value without a name.
std::string ToString(MapObjectKind kind);
std::string ToString(CreatureVariant variant);

// A variant written as its exact name ("Guardian") or as a number; nothing otherwise. A
// number need not name a variant (as with any enum read from text).
std::optional<CreatureVariant> ParseCreatureVariant(std::string_view text);

const Engine::Json::EnumNames<MapObjectKind>& JsonEnumNames(Engine::Json::Tag<MapObjectKind>);
const Engine::Json::EnumNames<CreatureVariant>& JsonEnumNames(Engine::Json::Tag<CreatureVariant>);

}  // namespace QuarnHalvane::Core
