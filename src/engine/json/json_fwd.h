#pragma once

// Forward declarations for headers that only declare a record's field table or an enum's
// name table, so that record headers need not include the mapping itself.
//
//   // building_save_data.h
//   #include "engine/json/json_fwd.h"
//   struct BuildingSaveData { ... };
//   const Engine::Json::RecordFields<BuildingSaveData>& JsonFields(Engine::Json::Tag<BuildingSaveData>);
//
// The mapping finds JsonFields (and JsonEnumNames for enums) by argument-dependent lookup, so
// the declaration goes in the record's own namespace, next to the record.

namespace Engine::Json {

class Value;
class Object;
class ReadContext;
enum class Profile;

// Selects a record's (or enum's) table in JsonFields / JsonEnumNames overloads.
template <typename T>
struct Tag {};

template <typename T>
class RecordFields;

template <typename E>
class EnumNames;

}  // namespace Engine::Json
