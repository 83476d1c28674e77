#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A creature slot still respawning when the game was saved.
struct CreatureSlotStateSaveData {
  int32_t ObjectId = 0;
  int64_t ReadyAtTimestamp = 0;  // Unix seconds
};

// A claimed map object. Coordinate and Kind let a claim be carried to a map built under other
// generation rules; rows written before they existed read back -1 in both.
struct MapOwnershipSaveData {
  int32_t ObjectId = 0;
  std::optional<std::string> OwnerId;
  int32_t Coordinate = -1;  // packed cell
  int32_t Kind = -1;        // MapObjectKind as its number
};

// The save's "WorldMap": what differs from the freshly built map. The map itself is rebuilt
// from its source at every start.
//
// Rows are optional so that a null element of a damaged save stays a missing row (which the
// restore counts as ignored) instead of reading as a row for object 0.
struct WorldMapSaveData {
  int32_t Seed = 0;
  int32_t AlgorithmVersion = 0;
  int32_t PlayerColonyPacked = -1;
  std::vector<std::optional<CreatureSlotStateSaveData>> CreatureSlots;
  std::vector<std::optional<MapOwnershipSaveData>> Ownership;
};

const Engine::Json::RecordFields<CreatureSlotStateSaveData>& JsonFields(Engine::Json::Tag<CreatureSlotStateSaveData>);
const Engine::Json::RecordFields<MapOwnershipSaveData>& JsonFields(Engine::Json::Tag<MapOwnershipSaveData>);
const Engine::Json::RecordFields<WorldMapSaveData>& JsonFields(Engine::Json::Tag<WorldMapSaveData>);

}  // namespace QuarnHalvane::Core
