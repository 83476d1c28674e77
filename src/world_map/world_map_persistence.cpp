#include "world_map/world_map_persistence.h"

#include <algorithm>

#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/text/saturating_math.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::World {

namespace {

using Core::MapOwnershipSaveData;
using Core::WorldMapSaveData;

bool HasOwner(const MapOwnershipSaveData& row) { return row.OwnerId && !row.OwnerId->empty(); }

// The kinds an object may have. A damaged save can name any number; such a row must be
// ignored before it moves anything aside for an object that could never be created.
bool IsPlaceableKind(MapObjectKind kind) {
  switch (kind) {
    case MapObjectKind::Colony:
    case MapObjectKind::Outpost:
    case MapObjectKind::Facility:
    case MapObjectKind::Station:
    case MapObjectKind::Fortress:
    case MapObjectKind::Temple:
      return true;
    default:
      return false;
  }
}

// Object creation refuses only what the caller already checked, but the map's next id can in
// principle run out; a refusal then stays one ignored row.
MapObject* TryAddObject(WorldMap& map, MapObjectKind kind, const WorldCoordinate& square, const std::string& owner) {
  try {
    return map.AddObject(kind, square, owner);
  } catch (const Engine::ArgumentError& error) {
    Engine::Log::Warning(std::string("[WorldMapPersistence] A claim could not be re-created: ") + error.what());
    return nullptr;
  }
}

std::shared_ptr<const LegacyWorldTable> LegacyTableFor(const WorldMapSaveData& data) {
  if (data.AlgorithmVersion != LegacyWorldV1::AlgorithmVersion) return nullptr;
  try {
    return LegacyWorldV1::Build(data.Seed);
  } catch (const Engine::InvalidOperationError& error) {
    // Without the table, rows that do not record their square are ignored and the session
    // treats the save as unreadable rules (it blocks saving), which keeps the file intact.
    Engine::Log::Warning(std::string("[WorldMapPersistence] ") + error.what());
    return nullptr;
  }
}

}  // namespace

std::string ToString(WorldMapRestoreOutcome outcome) {
  switch (outcome) {
    case WorldMapRestoreOutcome::Applied:
      return "Applied";
    case WorldMapRestoreOutcome::NoData:
      return "NoData";
    case WorldMapRestoreOutcome::SeedMismatch:
      return "SeedMismatch";
    case WorldMapRestoreOutcome::VersionMismatch:
      return "VersionMismatch";
  }
  return std::to_string(static_cast<int32_t>(outcome));
}

WorldMapSaveData WorldMapPersistence::Capture(const WorldMap* map, const WorldCoordinate& playerColony) {
  WorldMapSaveData data;
  if (map == nullptr) return data;
  data.Seed = map->Seed();
  data.AlgorithmVersion = map->AlgorithmVersion();
  data.PlayerColonyPacked = playerColony.PackedIndex();
  for (const auto& slot : map->CreatureSlots()) {
    if (slot->ReadyAtTimestamp() > 0) {
      data.CreatureSlots.push_back(Core::CreatureSlotStateSaveData{slot->ObjectId(), slot->ReadyAtTimestamp()});
    }
  }
  for (const auto& object : map->Objects()) {
    if (!object->IsClaimed()) continue;
    data.Ownership.push_back(MapOwnershipSaveData{object->ObjectId(), object->OwnerId(),
                                                  object->Coordinate().PackedIndex(),
                                                  static_cast<int32_t>(object->Kind())});
  }
  return data;
}

WorldMapRestoreResult WorldMapPersistence::Restore(WorldMap* map, const WorldMapSaveData* data, int64_t now) {
  WorldMapRestoreResult result;
  if (map == nullptr || data == nullptr) return result;
  // A section that was never written.
  if (data->Seed == 0 && data->AlgorithmVersion == 0 && data->CreatureSlots.empty() && data->Ownership.empty()) {
    return result;
  }
  if (data->Seed != map->Seed()) {
    result.Outcome = WorldMapRestoreOutcome::SeedMismatch;
    return result;
  }
  if (data->AlgorithmVersion != map->AlgorithmVersion()) return RestoreAcrossVersions(*map, *data);

  result.Outcome = WorldMapRestoreOutcome::Applied;
  // However far ahead the save says, no creature stays away longer than one respawn.
  const int64_t latestReady = Engine::SaturatingAdd(now, CreatureSlot::RespawnSeconds);
  for (const auto& row : data->CreatureSlots) {
    CreatureSlot* slot = row ? map->FindSlot(row->ObjectId) : nullptr;
    if (slot == nullptr) {
      ++result.EntriesIgnored;
      continue;
    }
    slot->RestoreReadyAt(std::min(row->ReadyAtTimestamp, latestReady));
    ++result.SlotsRestored;
  }
  for (const auto& row : data->Ownership) {
    MapObject* object = row && HasOwner(*row) ? map->FindObject(row->ObjectId) : nullptr;
    if (object == nullptr) {
      ++result.EntriesIgnored;
      continue;
    }
    object->Claim(row->OwnerId);
    ++result.OwnersRestored;
  }
  return result;
}

WorldMapRestoreResult WorldMapPersistence::RestoreAcrossVersions(WorldMap& map, const WorldMapSaveData& data) {
  WorldMapRestoreResult result;
  result.Outcome = WorldMapRestoreOutcome::VersionMismatch;
  result.LegacyWorld = LegacyTableFor(data);
  std::map<int32_t, int32_t> remapped;

  // Respawn times do not survive a change of rules: slot rows are neither applied nor counted.
  for (const auto& row : data.Ownership) {
    MapObjectKind kind = MapObjectKind::None;
    WorldCoordinate square;
    if (!row || !HasOwner(*row) || !ResolveLegacy(*row, result.LegacyWorld.get(), kind, square) ||
        !IsPlaceableKind(kind)) {
      ++result.EntriesIgnored;
      continue;
    }
    const std::string& owner = *row->OwnerId;
    MapObject* entry = map.ObjectAt(square);
    if (entry != nullptr && entry->Kind() == kind) {
      entry->Claim(owner);
      remapped[row->ObjectId] = entry->ObjectId();
      ++result.OwnersPreserved;
      continue;
    }
    if (entry != nullptr && entry->Kind() == MapObjectKind::Outpost) {
      // Settlement sites keep their square; the claim goes beside it.
      MapObject* added = TryAddObject(map, kind, map.NearestFreeSquare(square), owner);
      if (added == nullptr) {
        ++result.EntriesIgnored;
        continue;
      }
      remapped[row->ObjectId] = added->ObjectId();
      ++result.OwnersRelocated;
      continue;
    }
    if (entry != nullptr) {
      if (!map.RelocateObject(entry, map.NearestFreeSquare(entry->Coordinate()))) {
        ++result.EntriesIgnored;
        continue;
      }
      ++result.ObjectsDisplaced;
    }
    // A creature slot on the square refuses the new object.
    MapObject* added = TryAddObject(map, kind, square, owner);
    if (added == nullptr) {
      ++result.EntriesIgnored;
      continue;
    }
    remapped[row->ObjectId] = added->ObjectId();
    ++result.OwnersCarried;
  }

  result.OwnersRestored = result.OwnersPreserved + result.OwnersCarried + result.OwnersRelocated;
  result.RemappedObjectIds = std::move(remapped);
  return result;
}

bool WorldMapPersistence::ResolveLegacy(const MapOwnershipSaveData& row, const LegacyWorldTable* legacy,
                                        MapObjectKind& kind, WorldCoordinate& square) {
  if (row.Coordinate >= 0 && row.Kind >= 0) {
    kind = static_cast<MapObjectKind>(row.Kind);
    square = WorldCoordinate::FromPacked(row.Coordinate);
    return square.IsValid();
  }
  kind = MapObjectKind::Outpost;
  square = WorldCoordinate::Invalid();
  if (legacy == nullptr) return false;
  const auto found = legacy->find(row.ObjectId);
  if (found == legacy->end() || !found->second.IsValid() || found->second.IsCreatureSlot) return false;
  kind = found->second.Kind;
  square = found->second.Coordinate;
  return true;
}

WorldCoordinate WorldMapPersistence::PlayerColony(const WorldMapSaveData* data) {
  return data == nullptr ? WorldCoordinate::Invalid() : WorldCoordinate::FromPacked(data->PlayerColonyPacked);
}

}  // namespace QuarnHalvane::World
