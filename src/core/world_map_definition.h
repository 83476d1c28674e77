#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/map_object_kind.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

struct MapObjectRecord {
  int32_t ObjectId = 0;
  MapObjectKind Kind = MapObjectKind::None;
  int32_t PackedCoordinate = -1;       // X + Y × 1000
  std::optional<std::string> OwnerId;  // absent when unclaimed
};

struct CreatureSlotRecord {
  int32_t ObjectId = 0;
  int32_t PackedCoordinate = -1;
  int32_t Level = 0;
  CreatureVariant Variant = CreatureVariant::None;
  int64_t ReadyAtTimestamp = 0;  // 0 when a creature stands there
};

// The authored local world map of the game data: a built world written out record by record.
// Turning it into a map (and writing a map into it) belongs to the world map code.
struct WorldMapDefinition {
  int32_t seed = 0;
  int32_t algorithmVersion = 0;
  std::vector<MapObjectRecord> objects;
  std::vector<CreatureSlotRecord> creatureSlots;

  int32_t Seed() const { return seed; }
  int32_t AlgorithmVersion() const { return algorithmVersion; }
  int32_t ObjectCount() const { return static_cast<int32_t>(objects.size()); }
  int32_t CreatureSlotCount() const { return static_cast<int32_t>(creatureSlots.size()); }
};

const Engine::Json::RecordFields<MapObjectRecord>& JsonFields(Engine::Json::Tag<MapObjectRecord>);
const Engine::Json::RecordFields<CreatureSlotRecord>& JsonFields(Engine::Json::Tag<CreatureSlotRecord>);
const Engine::Json::RecordFields<WorldMapDefinition>& JsonFields(Engine::Json::Tag<WorldMapDefinition>);

}  // namespace QuarnHalvane::Core
