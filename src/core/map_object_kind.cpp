/*
 * Holds the name tables of both enums and converts between values and text. ToString and
 * ParseCreatureVariant work from the same tables as JSON, so a name changed there changes in all
 * three.
 */
#include "core/map_object_kind.h"

#include <charconv>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// and the start-up order of other statics does not matter.
const Engine::Json::EnumNames<MapObjectKind>& JsonEnumNames(Engine::Json::Tag<MapObjectKind>) {
  static const Engine::Json::EnumNames<MapObjectKind> names{
      {MapObjectKind::None, "None"},
      {MapObjectKind::Colony, "Colony"},
      {MapObjectKind::Outpost, "Outpost"},
      {MapObjectKind::Facility, "Facility"},
      {MapObjectKind::Station, "Station"},
      {MapObjectKind::Fortress, "Fortress"},
      {MapObjectKind::Temple, "Temple"},
      {MapObjectKind::CentreStructure, "CentreStructure"},
      {MapObjectKind::CreatureSlot, "CreatureSlot"},
  };
  return names;
}

const Engine::Json::EnumNames<CreatureVariant>& JsonEnumNames(Engine::Json::Tag<CreatureVariant>) {
  static const Engine::Json::EnumNames<CreatureVariant> names{
      {CreatureVariant::None, "None"},
      {CreatureVariant::Raider, "Raider"},
      {CreatureVariant::Guardian, "Guardian"},
      {CreatureVariant::Warship, "Warship"},
  };
  return names;
}

namespace {

// The tag type selects the table for E. A value without an entry, such as 9, becomes "9".
template <typename E>
std::string NameOrNumber(E value) {
  if (const std::string* name = JsonEnumNames(Engine::Json::Tag<E>{}).NameOf(value)) return *name;
  return std::to_string(static_cast<int32_t>(value));
}

}  // namespace

std::string ToString(MapObjectKind kind) { return NameOrNumber(kind); }
std::string ToString(CreatureVariant variant) { return NameOrNumber(variant); }

std::optional<CreatureVariant> ParseCreatureVariant(std::string_view text) {
  for (CreatureVariant v :
       {CreatureVariant::None, CreatureVariant::Raider, CreatureVariant::Guardian, CreatureVariant::Warship}) {
    if (text == ToString(v)) return v;
  }
  std::string_view digits = text;
  // std::from_chars does not accept a leading plus, so "+2" is read as "2" and gives Guardian.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The end check refuses leftovers, as in "2x"; a number beyond 32 bits, such as 2147483648,
  // fails through the error code.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<CreatureVariant>(number);
}

}  // namespace QuarnHalvane::Core
