/*
 * Holds the objects and creature slots of a world and answers lookups by id, by cell and by owner.
 * The two lists own everything; the id, cell and settlement indexes point into them, so each
 * change to the lists or to an object's cell has to update the indexes too. Construction and
 * copying rebuild them through Reindex, while AddObject and RelocateObject adjust them in place.
 * PlayerColonySpawn, at the end, picks a colony from such a map for the local player.
 */
#include "world_map/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace QuarnHalvane::World {

WorldMap::WorldMap(int32_t seed, int32_t algorithmVersion, std::vector<MapObject> objects,
                   std::vector<CreatureSlot> creatureSlots)
    : seed(seed), algorithmVersion(algorithmVersion) {
  // The parameters hide the members of the same name, hence this->. Each object gets its own
  // allocation, so its address stays the same when the list grows and the indexes can hold plain
  // pointers.
  this->objects.reserve(objects.size());
  for (MapObject& object : objects) this->objects.push_back(std::make_unique<MapObject>(std::move(object)));
  slots.reserve(creatureSlots.size());
  for (CreatureSlot& slot : creatureSlots) slots.push_back(std::make_unique<CreatureSlot>(std::move(slot)));
  Reindex();
}

// Copies every object and slot. The indexes cannot be copied along, since their pointers would
// still lead to the other map's objects.
WorldMap::WorldMap(const WorldMap& other) : seed(other.seed), algorithmVersion(other.algorithmVersion) {
  objects.reserve(other.objects.size());
  for (const auto& object : other.objects) objects.push_back(std::make_unique<MapObject>(*object));
  slots.reserve(other.slots.size());
  for (const auto& slot : other.slots) slots.push_back(std::make_unique<CreatureSlot>(*slot));
  // Relocations may have left the cell index differing from a fresh build only where input
  // broke the one-per-cell rule; a copy indexes anew.
  Reindex();
}

WorldMap& WorldMap::operator=(const WorldMap& other) {
  // The copy is complete before this map changes, so an exception while copying leaves it as it
  // was.
  if (this != &other) *this = WorldMap(other);
  return *this;
}

WorldMap::~WorldMap() = default;

void WorldMap::Reindex() {
  objectsById.clear();
  slotsById.clear();
  cells.clear();
  settlementSites.clear();
  // Ids start at zero, so -1 stands for a map with nothing indexed yet.
  largestId = -1;
  objectsById.reserve(objects.size());
  slotsById.reserve(slots.size());
  cells.reserve(objects.size() + slots.size());
  // Objects go first and slots second, so where both claim a cell, the slot's entry is the one
  // that stays in cells.
  for (const auto& object : objects) Index(object.get());
  for (const auto& slot : slots) Index(slot.get());
}

void WorldMap::Index(MapObject* object) {
  largestId = std::max(largestId, object->ObjectId());
  // Assignment lets the last entry win: of two objects with the same id or cell, the later one in
  // the list is found. The settlement index below does the opposite, because emplace leaves an
  // existing entry alone.
  objectsById[object->ObjectId()] = object;
  cells[object->Coordinate().PackedIndex()] = Occupant{object->ObjectId(), object};
  // Objects are indexed in list order, so the first outpost of a cell keeps its entry.
  if (object->Kind() == MapObjectKind::Outpost) settlementSites.emplace(object->Coordinate().PackedIndex(), object);
}

// Finds the cell's first outpost again by walking the list; if none is left there, the cell stays
// without an entry. It reads the objects' current coordinates, so a move must be finished before
// the call.
void WorldMap::ReindexSettlementSite(int32_t packedCell) {
  settlementSites.erase(packedCell);
  for (const auto& object : objects) {
    if (object->Kind() == MapObjectKind::Outpost && object->Coordinate().PackedIndex() == packedCell) {
      settlementSites.emplace(packedCell, object.get());
      return;
    }
  }
}

void WorldMap::Index(CreatureSlot* slot) {
  largestId = std::max(largestId, slot->ObjectId());
  slotsById[slot->ObjectId()] = slot;
  // The null object marks the cell as held by a slot: IsOccupied and OccupantAt report it, while
  // ObjectAt returns null.
  cells[slot->Coordinate().PackedIndex()] = Occupant{slot->ObjectId(), nullptr};
}

MapObject* WorldMap::FindObject(int32_t objectId) {
  const auto it = objectsById.find(objectId);
  return it == objectsById.end() ? nullptr : it->second;
}

const MapObject* WorldMap::FindObject(int32_t objectId) const {
  // The lookup only reads, so the const overload can share it; the result becomes const again on
  // return.
  return const_cast<WorldMap*>(this)->FindObject(objectId);
}

CreatureSlot* WorldMap::FindSlot(int32_t objectId) {
  const auto it = slotsById.find(objectId);
  return it == slotsById.end() ? nullptr : it->second;
}

const CreatureSlot* WorldMap::FindSlot(int32_t objectId) const {
  return const_cast<WorldMap*>(this)->FindSlot(objectId);
}

// Uses its own index and not cells, so an outpost is found even if a later entry has taken over
// the cell there.
MapObject* WorldMap::FindSettlementSite(const WorldCoordinate& coordinate) {
  if (!coordinate.IsValid()) return nullptr;
  const auto it = settlementSites.find(coordinate.PackedIndex());
  return it == settlementSites.end() ? nullptr : it->second;
}

const MapObject* WorldMap::FindSettlementSite(const WorldCoordinate& coordinate) const {
  return const_cast<WorldMap*>(this)->FindSettlementSite(coordinate);
}

// False for a coordinate off the map as well, so a caller looking for a free cell must also test
// IsValid, as AddObject does.
bool WorldMap::IsOccupied(const WorldCoordinate& coordinate) const {
  return coordinate.IsValid() && cells.contains(coordinate.PackedIndex());
}

// Gives the id of an object or a slot, and 0 for an empty cell or one off the map.
int32_t WorldMap::OccupantAt(const WorldCoordinate& coordinate) const {
  if (!coordinate.IsValid()) return 0;
  const auto it = cells.find(coordinate.PackedIndex());
  return it == cells.end() ? 0 : it->second.id;
}

MapObject* WorldMap::ObjectAt(const WorldCoordinate& coordinate) {
  if (!coordinate.IsValid()) return nullptr;
  const auto it = cells.find(coordinate.PackedIndex());
  return it == cells.end() ? nullptr : it->second.object;
}

const MapObject* WorldMap::ObjectAt(const WorldCoordinate& coordinate) const {
  return const_cast<WorldMap*>(this)->ObjectAt(coordinate);
}

std::vector<MapObject*> WorldMap::OwnedBy(std::string_view ownerId) const {
  std::vector<MapObject*> owned;
  // An empty name owns nothing, so it never matches an object.
  if (ownerId.empty()) return owned;
  for (const auto& object : objects) {
    if (object->OwnerId() && *object->OwnerId() == ownerId) owned.push_back(object.get());
  }
  // The list need not be in id order, so the result is sorted; objects with equal ids keep their
  // list order.
  std::stable_sort(owned.begin(), owned.end(),
                   [](const MapObject* a, const MapObject* b) { return a->ObjectId() < b->ObjectId(); });
  return owned;
}

std::vector<MapObject*> WorldMap::OwnedBy(std::string_view ownerId, MapObjectKind kind) const {
  std::vector<MapObject*> owned = OwnedBy(ownerId);
  // Removal keeps the remaining objects in id order.
  std::erase_if(owned, [kind](const MapObject* object) { return object->Kind() != kind; });
  return owned;
}

MapObject* WorldMap::AddObject(MapObjectKind kind, const WorldCoordinate& coordinate,
                               std::optional<std::string> ownerId) {
  if (!coordinate.IsValid() || IsOccupied(coordinate)) return nullptr;
  // The new id is drawn before Index runs, because Index raises largestId to it.
  auto object = std::make_unique<MapObject>(NextObjectId(), kind, coordinate, std::move(ownerId));
  // Taken before the move below, which leaves the unique_ptr empty.
  MapObject* added = object.get();
  objects.push_back(std::move(object));
  Index(added);
  return added;
}

// The entry must belong to this map, since the cell index stores its pointer. A move to the cell
// it already stands on returns false, because that cell counts as occupied.
bool WorldMap::RelocateObject(MapObject* entry, const WorldCoordinate& to) {
  if (entry == nullptr || !to.IsValid() || IsOccupied(to)) return false;
  // Read before RelocateTo changes the coordinate; afterwards the old cell's index entry could no
  // longer be located.
  const int32_t from = entry->Coordinate().PackedIndex();
  cells.erase(from);
  entry->RelocateTo(to);
  cells[to.PackedIndex()] = Occupant{entry->ObjectId(), entry};
  // Moves are rare (carrying a save across world rules); a scan keeps the first-in-list rule
  // exact even where broken input put two outposts on one cell.
  if (entry->Kind() == MapObjectKind::Outpost) {
    ReindexSettlementSite(from);
    ReindexSettlementSite(to.PackedIndex());
  }
  return true;
}

// Distance is counted in rings, so a diagonal neighbour is as near as a straight one. Within a
// ring the top row wins, then the leftmost cell: around a taken (40, 40) the first candidate is
// (39, 39).
WorldCoordinate WorldMap::NearestFreeSquare(const WorldCoordinate& from) const {
  if (!from.IsValid()) return WorldCoordinate::Invalid();
  if (!IsOccupied(from)) return from;
  // Size - 1 rings are enough to get from one corner of the map to the opposite one.
  for (int32_t r = 1; r < Core::WorldGeometry::Size; ++r) {
    for (int32_t dy = -r; dy <= r; ++dy) {
      const bool edgeRow = std::abs(dy) == r;
      // Inside a ring only its two end cells of a middle row are on it.
      for (int32_t dx = -r; dx <= r; dx += edgeRow ? 1 : 2 * r) {
        const WorldCoordinate candidate = WorldCoordinate::At(from.X() + dx, from.Y() + dy);
        // Rings near the border reach past the map; those candidates are skipped.
        if (candidate.IsValid() && !IsOccupied(candidate)) return candidate;
      }
    }
  }
  return WorldCoordinate::Invalid();
}

// Counted from the list on every call, so there is no stored total to keep up to date.
int32_t WorldMap::CountOf(MapObjectKind kind) const {
  return static_cast<int32_t>(
      std::count_if(objects.begin(), objects.end(), [kind](const auto& o) { return o->Kind() == kind; }));
}

int32_t WorldMap::CountOf(MapObjectKind kind, WorldRegion region) const {
  return static_cast<int32_t>(std::count_if(objects.begin(), objects.end(),
                                            [&](const auto& o) { return o->Kind() == kind && o->Region() == region; }));
}

int32_t WorldMap::CountSlots(WorldRegion region, int32_t level) const {
  return static_cast<int32_t>(std::count_if(
      slots.begin(), slots.end(), [&](const auto& s) { return s->Region() == region && s->Level() == level; }));
}

// Picks the unclaimed colony with the lowest id, wherever it stands in the list. Returns null
// without a world or when no colony is unclaimed.
MapObject* PlayerColonySpawn::TryClaimForLocalPlayer(WorldMap* world) {
  if (world == nullptr) return nullptr;
  MapObject* best = nullptr;
  for (const auto& object : world->Objects()) {
    if (object->Kind() != MapObjectKind::Colony || object->IsClaimed()) continue;
    if (best == nullptr || object->ObjectId() < best->ObjectId()) best = object.get();
  }
  if (best != nullptr) best->Claim(std::string(LocalOwnerId));
  return best;
}

}  // namespace QuarnHalvane::World
