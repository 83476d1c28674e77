/*
 * Turns recorded world definitions into maps and maps back into definitions. The two Holds
 * overloads decide which records a map can hold; ToWorldMap and CheckBuildsWorldMap both filter
 * through them, so they skip the same records and meet the same constructor errors. Write goes the
 * other way and filters nothing.
 */
#include "world_map/world_map_definition_io.h"

#include "engine/core/argument_error.h"
#include "world_map/creature_rules.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::World {

namespace {

// Tests only the cell and the kind. A negative id passes, so it reaches the MapObject constructor
// and throws there instead of being dropped.
bool Holds(const Core::MapObjectRecord& record) {
  return WorldCoordinate::FromPacked(record.PackedCoordinate).IsValid() && record.Kind != MapObjectKind::None;
}

bool Holds(const Core::CreatureSlotRecord& record) {
  return WorldCoordinate::FromPacked(record.PackedCoordinate).IsValid() &&
         CreatureScaling::IsValidLevel(record.Level) && record.Variant != CreatureVariant::None;
}

}  // namespace

WorldMap ToWorldMap(const Core::WorldMapDefinition& definition) {
  std::vector<MapObject> objects;
  objects.reserve(definition.objects.size());
  for (const Core::MapObjectRecord& record : definition.objects) {
    // A dropped record leaves a gap: the others keep their recorded ids and their order, which
    // decides who owns a shared cell.
    if (!Holds(record)) continue;
    objects.emplace_back(record.ObjectId, record.Kind, WorldCoordinate::FromPacked(record.PackedCoordinate),
                         record.OwnerId);
  }
  std::vector<CreatureSlot> slots;
  slots.reserve(definition.creatureSlots.size());
  for (const Core::CreatureSlotRecord& record : definition.creatureSlots) {
    if (!Holds(record)) continue;
    // The constructor takes no ready time, so it is restored on the new slot; a recorded -20 comes
    // out as 0.
    slots
        .emplace_back(record.ObjectId, WorldCoordinate::FromPacked(record.PackedCoordinate), record.Level,
                      record.Variant)
        .RestoreReadyAt(record.ReadyAtTimestamp);
  }
  return WorldMap(definition.seed, definition.algorithmVersion, std::move(objects), std::move(slots));
}

void CheckBuildsWorldMap(const Core::WorldMapDefinition& definition) {
  // The constructors hold the rules; an owner changes none of them.
  for (const Core::MapObjectRecord& record : definition.objects) {
    // The temporary is built only for the errors its constructor throws. Objects go before slots,
    // as in ToWorldMap, so the first error is the same.
    if (Holds(record))
      MapObject(record.ObjectId, record.Kind, WorldCoordinate::FromPacked(record.PackedCoordinate), std::nullopt);
  }
  for (const Core::CreatureSlotRecord& record : definition.creatureSlots) {
    if (Holds(record))
      CreatureSlot(record.ObjectId, WorldCoordinate::FromPacked(record.PackedCoordinate), record.Level, record.Variant);
  }
}

void Write(Core::WorldMapDefinition& definition, const WorldMap* map) {
  // Checked before the first assignment, so a refused call leaves the definition as it was.
  if (map == nullptr) throw Engine::ArgumentError("map", "Value cannot be null.");
  definition.seed = map->Seed();
  definition.algorithmVersion = map->AlgorithmVersion();
  definition.objects.clear();
  definition.objects.reserve(map->Objects().size());
  for (const auto& object : map->Objects()) {
    definition.objects.push_back(Core::MapObjectRecord{object->ObjectId(), object->Kind(),
                                                       object->Coordinate().PackedIndex(), object->OwnerId()});
  }
  definition.creatureSlots.clear();
  definition.creatureSlots.reserve(map->CreatureSlots().size());
  for (const auto& slot : map->CreatureSlots()) {
    definition.creatureSlots.push_back(Core::CreatureSlotRecord{
        slot->ObjectId(), slot->Coordinate().PackedIndex(), slot->Level(), slot->Variant(), slot->ReadyAtTimestamp()});
  }
}

}  // namespace QuarnHalvane::World
