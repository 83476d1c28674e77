#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/map_object_kind.h"
#include "core/world_geometry.h"

namespace QuarnHalvane::World {

using Core::CreatureVariant;
using Core::MapObjectKind;
using Core::WorldCoordinate;
using Core::WorldPoint;
using Core::WorldRegion;
using Core::WorldSector;

// Owner id of the local player's claims.
inline constexpr const char* LocalOwnerId = "player:local";

// A placed object of the world: a colony or settlement site, a facility, a station, a
// fortress or a temple. Owned by its WorldMap; saves refer to it by id.
class MapObject {
 public:
  // Throws Engine::ArgumentOutOfRangeError ("objectId") for a negative id and
  // Engine::ArgumentError ("kind", "coordinate") for the centre structure, None or no cell.
  MapObject(int32_t objectId, MapObjectKind kind, WorldCoordinate coordinate,
            std::optional<std::string> ownerId = std::nullopt);

  // Where the centre structure stands, between four cells.
  static WorldPoint CentrePoint() { return WorldPoint::Centre(); }

  int32_t ObjectId() const { return objectId; }
  MapObjectKind Kind() const { return kind; }
  const WorldCoordinate& Coordinate() const { return coordinate; }
  // Absent when unclaimed; never empty.
  const std::optional<std::string>& OwnerId() const { return ownerId; }
  bool IsClaimed() const { return ownerId.has_value(); }
  WorldRegion Region() const { return coordinate.Region(); }
  WorldSector Sector() const { return coordinate.Sector(); }

  // An absent or empty owner clears the claim.
  void Claim(std::optional<std::string> owner);
  void Release() { ownerId.reset(); }
  // Unchecked; only the map moves objects, so that its cell index stays right.
  void RelocateTo(WorldCoordinate to) { coordinate = to; }

  // "#12 Colony (431, 77) @player:local"; no " @owner" when unclaimed.
  std::string ToString() const;

 private:
  int32_t objectId;
  MapObjectKind kind;
  WorldCoordinate coordinate;
  std::optional<std::string> ownerId;
};

// A creature nest: a creature stands in it from ReadyAtTimestamp on, and respawns 45 minutes
// after it was beaten.
class CreatureSlot {
 public:
  static constexpr int32_t RespawnMinutes = 45;
  static constexpr int64_t RespawnSeconds = 2700;

  // Throws Engine::ArgumentOutOfRangeError ("objectId", "level") and Engine::ArgumentError
  // ("coordinate", "variant") for a negative id, level outside 1..30, no cell or variant None.
  CreatureSlot(int32_t objectId, WorldCoordinate coordinate, int32_t level, CreatureVariant variant);

  int32_t ObjectId() const { return objectId; }
  const WorldCoordinate& Coordinate() const { return coordinate; }
  int32_t Level() const { return level; }
  int32_t Tier() const { return tier; }
  int32_t Tonnage() const { return tonnage; }
  CreatureVariant Variant() const { return variant; }
  int64_t ReadyAtTimestamp() const { return readyAtTimestamp; }
  WorldRegion Region() const { return coordinate.Region(); }
  WorldSector Sector() const { return coordinate.Sector(); }

  bool IsOccupiedAt(int64_t timestamp) const { return timestamp >= readyAtTimestamp; }
  int64_t SecondsUntilReady(int64_t timestamp) const;
  // Saturates, so that a timestamp near the end of time cannot wrap into the past.
  void MarkKilled(int64_t timestamp);
  void RestoreReadyAt(int64_t timestamp) { readyAtTimestamp = timestamp < 0 ? 0 : timestamp; }

  // "#3600 Slot Lv5 Raider (120, 845) ton1239".
  std::string ToString() const;

 private:
  int32_t objectId;
  WorldCoordinate coordinate;
  int32_t level;
  int32_t tier;
  int32_t tonnage;
  CreatureVariant variant;
  int64_t readyAtTimestamp = 0;
};

}  // namespace QuarnHalvane::World
