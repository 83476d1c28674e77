/*
 * Builds the tables that tie names in the JSON data to the members of the map object, creature
 * slot and world map records. Overloads on the Tag argument select the table for a record type.
 * The world map's table refers to vectors of the other two records, whose own tables describe
 * their elements. Renaming a member leaves the data format alone; changing one of the strings
 * changes it.
 */
#include "core/world_map_definition.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<MapObjectRecord>& JsonFields(Engine::Json::Tag<MapObjectRecord>) {
  using R = MapObjectRecord;
  // Built on the first call and shared by reference from then on; the language makes other threads
  // wait while one builds it.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("ObjectId", &R::ObjectId)
                                 .Field("Kind", &R::Kind)
                                 .Field("PackedCoordinate", &R::PackedCoordinate)
                                 .Field("OwnerId", &R::OwnerId);
  return fields;
}

const Engine::Json::RecordFields<CreatureSlotRecord>& JsonFields(Engine::Json::Tag<CreatureSlotRecord>) {
  using R = CreatureSlotRecord;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("ObjectId", &R::ObjectId)
                                 .Field("PackedCoordinate", &R::PackedCoordinate)
                                 .Field("Level", &R::Level)
                                 .Field("Variant", &R::Variant)
                                 .Field("ReadyAtTimestamp", &R::ReadyAtTimestamp);
  return fields;
}

const Engine::Json::RecordFields<WorldMapDefinition>& JsonFields(Engine::Json::Tag<WorldMapDefinition>) {
  using R = WorldMapDefinition;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("seed", &R::seed)
                                 .Field("algorithmVersion", &R::algorithmVersion)
                                 .Field("objects", &R::objects)
                                 .Field("creatureSlots", &R::creatureSlots);
  return fields;
}

}  // namespace QuarnHalvane::Core
