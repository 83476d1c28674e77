#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "world_map/map_object.h"

namespace QuarnHalvane::World {

// The local world of one session: its seed and generation rules, the objects on its cells
// and the creature slots. Built once per session from its source; saves keep only claims and
// respawn times (WorldMapPersistence).
//
// Ids are meant to be unique across objects and slots, with at most one thing per cell; the
// builders keep that and the validator checks it. Broken input does not fail here: a repeated
// id keeps the later entry in the id index, and on a shared cell the later entry (slots after
// all objects) owns the cell.
class WorldMap {
 public:
  WorldMap(int32_t seed, int32_t algorithmVersion, std::vector<MapObject> objects = {},
           std::vector<CreatureSlot> creatureSlots = {});
  WorldMap(const WorldMap& other);
  WorldMap& operator=(const WorldMap& other);
  WorldMap(WorldMap&&) noexcept = default;
  WorldMap& operator=(WorldMap&&) noexcept = default;
  ~WorldMap();

  int32_t Seed() const { return seed; }
  int32_t AlgorithmVersion() const { return algorithmVersion; }
  std::span<const std::unique_ptr<MapObject>> Objects() const { return objects; }
  std::span<const std::unique_ptr<CreatureSlot>> CreatureSlots() const { return slots; }
  static WorldPoint CentreStructure() { return MapObject::CentrePoint(); }

  // Null for ids of slots and for unknown ids.
  MapObject* FindObject(int32_t objectId);
  const MapObject* FindObject(int32_t objectId) const;
  CreatureSlot* FindSlot(int32_t objectId);
  const CreatureSlot* FindSlot(int32_t objectId) const;

  bool IsOccupied(const WorldCoordinate& coordinate) const;
  // Id of the object or slot on the cell; 0 for an empty or invalid cell.
  int32_t OccupantAt(const WorldCoordinate& coordinate) const;
  // Null for an empty or invalid cell and for a cell a creature slot holds.
  MapObject* ObjectAt(const WorldCoordinate& coordinate);
  const MapObject* ObjectAt(const WorldCoordinate& coordinate) const;

  // The first settlement site (Outpost) of the object list on the cell; null for an invalid
  // cell or a cell without one. Answered from an index, since founding asks for every cell it
  // considers.
  MapObject* FindSettlementSite(const WorldCoordinate& coordinate);
  const MapObject* FindSettlementSite(const WorldCoordinate& coordinate) const;

  // Objects whose owner equals ownerId (ordinal), by ascending id; none for an empty owner.
  std::vector<MapObject*> OwnedBy(std::string_view ownerId) const;
  std::vector<MapObject*> OwnedBy(std::string_view ownerId, MapObjectKind kind) const;

  // 1 + the largest id of any object or slot; 0 for an empty map. Wraps like the 32-bit sum
  // it is, so that a map already holding id 2^31 − 1 refuses further objects at construction.
  int32_t NextObjectId() const {
    return largestId < 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(largestId) + 1u);
  }
  // Null for an invalid or occupied cell. Object construction errors propagate.
  MapObject* AddObject(MapObjectKind kind, const WorldCoordinate& coordinate,
                       std::optional<std::string> ownerId = std::nullopt);
  // False for a null entry or an invalid or occupied target (its own cell included).
  bool RelocateObject(MapObject* entry, const WorldCoordinate& to);
  // The free cell nearest by Chebyshev rings; within a ring the smallest dy, then dx. The
  // invalid coordinate when from is invalid or the map has no free cell.
  WorldCoordinate NearestFreeSquare(const WorldCoordinate& from) const;

  int32_t CountOf(MapObjectKind kind) const;
  int32_t CountOf(MapObjectKind kind, WorldRegion region) const;
  int32_t CountSlots(WorldRegion region, int32_t level) const;

 private:
  struct Occupant {
    int32_t id;
    MapObject* object;  // null when a creature slot holds the cell
  };
  void Index(MapObject* object);
  void Index(CreatureSlot* slot);
  void Reindex();
  // Points the cell's entry at its first outpost in list order, or drops it.
  void ReindexSettlementSite(int32_t packedCell);

  int32_t seed;
  int32_t algorithmVersion;
  std::vector<std::unique_ptr<MapObject>> objects;
  std::vector<std::unique_ptr<CreatureSlot>> slots;
  std::unordered_map<int32_t, MapObject*> objectsById;
  std::unordered_map<int32_t, CreatureSlot*> slotsById;
  std::unordered_map<int32_t, Occupant> cells;              // packed cell → occupant
  std::unordered_map<int32_t, MapObject*> settlementSites;  // packed cell → its first outpost
  int32_t largestId = -1;  // ids are only ever added, so the largest is kept as they come
};

// Gives the local player a colony site.
struct PlayerColonySpawn {
  static constexpr const char* LocalOwnerId = World::LocalOwnerId;
  // Claims the free colony site of lowest id for "player:local"; null for no world or when
  // every site is taken.
  static MapObject* TryClaimForLocalPlayer(WorldMap* world);
};

}  // namespace QuarnHalvane::World
