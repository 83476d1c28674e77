/*
 * Binds the JSON names of the world map's save records to their members, with one JsonFields
 * overload per record, picked by its Tag argument. Each table is built on the first call and kept
 * until the program ends, so the returned reference stays valid. Fields are written in the order
 * they are listed, and a name changed here no longer matches saves already written.
 */
#include "core/save/world_map_save_data.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<CreatureSlotStateSaveData>& JsonFields(Engine::Json::Tag<CreatureSlotStateSaveData>) {
  static const auto fields = Engine::Json::RecordFields<CreatureSlotStateSaveData>()
                                 .Field("ObjectId", &CreatureSlotStateSaveData::ObjectId)
                                 .Field("ReadyAtTimestamp", &CreatureSlotStateSaveData::ReadyAtTimestamp);
  return fields;
}

// An OwnerId without a value is left out of the text, while an unset Coordinate or Kind is written
// as -1.
const Engine::Json::RecordFields<MapOwnershipSaveData>& JsonFields(Engine::Json::Tag<MapOwnershipSaveData>) {
  static const auto fields = Engine::Json::RecordFields<MapOwnershipSaveData>()
                                 .Field("ObjectId", &MapOwnershipSaveData::ObjectId)
                                 .Field("OwnerId", &MapOwnershipSaveData::OwnerId)
                                 .Field("Coordinate", &MapOwnershipSaveData::Coordinate)
                                 .Field("Kind", &MapOwnershipSaveData::Kind);
  return fields;
}

const Engine::Json::RecordFields<WorldMapSaveData>& JsonFields(Engine::Json::Tag<WorldMapSaveData>) {
  static const auto fields = Engine::Json::RecordFields<WorldMapSaveData>()
                                 .Field("Seed", &WorldMapSaveData::Seed)
                                 .Field("AlgorithmVersion", &WorldMapSaveData::AlgorithmVersion)
                                 .Field("PlayerColonyPacked", &WorldMapSaveData::PlayerColonyPacked)
                                 .Field("CreatureSlots", &WorldMapSaveData::CreatureSlots)
                                 .Field("Ownership", &WorldMapSaveData::Ownership);
  return fields;
}

}  // namespace QuarnHalvane::Core
