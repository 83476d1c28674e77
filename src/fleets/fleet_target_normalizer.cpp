/*
 * Repairs the targets of fleet legs in flight so that kind, object id and cell agree with the
 * current world map. Normalize handles a loaded save: legs without a kind get one from their
 * object id, and legs at map objects are aimed again by their cell. Migrate handles a rebuilt map
 * and returns the slots it cannot place. Both change the save record in place.
 */
#include "fleets/fleet_target_normalizer.h"

#include <string>

#include "core/save/fleet_save_data.h"
#include "core/world_geometry.h"
#include "engine/log/log.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetTravelSaveData;
using Core::TargetKind;

// The arguments stand in the order of the finished sentence: first follows the slot number, second
// follows the object id. The fragments bring their own spaces and punctuation.
std::string SlotAndObject(const char* first, int32_t slot, const char* second, int32_t object, const char* rest) {
  return std::string("[FleetTargetNormalizer] Fleet slot ") + std::to_string(slot) + first + std::to_string(object) +
         second + rest;
}

// Not a pure lookup: an id that cannot be found is also cleared in the leg. Creature slots are
// asked before map objects. Without a map a nonzero id cannot be found either and ends as a plain
// square.
TargetKind KindOf(FleetTravelSaveData& leg, int32_t slot, const World::WorldMap* world) {
  if (leg.TargetObjectId == 0) return TargetKind::CoordinateOnly;
  if (world != nullptr) {
    if (world->FindSlot(leg.TargetObjectId) != nullptr) return TargetKind::Creature;
    if (world->FindObject(leg.TargetObjectId) != nullptr) return TargetKind::StaticMapObject;
  }
  // Logged before the id is cleared, because the text names it.
  Engine::Log::Warning(SlotAndObject(" was aimed at object ", slot, ", which is not on the map. ", leg.TargetObjectId,
                                     "Keeping the fleet, its journey and its crew, and treating the target as a "
                                     "plain square."));
  leg.TargetObjectId = 0;
  return TargetKind::CoordinateOnly;
}

// The first map object on the cell, in map order.
const World::MapObject* FirstObjectOn(const World::WorldMap& world, const Core::WorldCoordinate& cell) {
  // A packed value from a save may not describe a real cell; such a leg counts as having nothing
  // on its square.
  if (!cell.IsValid()) return nullptr;
  for (const auto& object : world.Objects())
    if (object->Coordinate() == cell) return object.get();
  return nullptr;
}

// Trusts the cell over the stored id: a leg at object 31 whose square now holds object 5 is aimed
// at 5. Creature and plain legs pass untouched.
void Revalidate(FleetTravelSaveData& leg, int32_t slot, const World::WorldMap* world) {
  if (world == nullptr || leg.Kind != TargetKind::StaticMapObject || leg.TargetObjectId == 0) return;
  if (const World::MapObject* standing = FirstObjectOn(*world, Core::WorldCoordinate::FromPacked(leg.TargetPacked))) {
    leg.TargetObjectId = standing->ObjectId();
    return;
  }
  Engine::Log::Warning(SlotAndObject(" was aimed at object ", slot,
                                     ", and nothing stands on the square it was flying to. ", leg.TargetObjectId,
                                     "Keeping the fleet, its journey and its crew, and treating the target as a "
                                     "plain square."));
  // Id and kind change together, so a later call returns early and does not warn again. The cell
  // stays, and the fleet keeps its destination.
  leg.TargetObjectId = 0;
  leg.Kind = TargetKind::CoordinateOnly;
}

}  // namespace

void FleetTargetNormalizer::Normalize(Core::FleetSaveData* fleet, const World::WorldMap* world) {
  if (fleet == nullptr) return;
  for (Core::FleetSlotSaveData& slot : fleet->Slots) {
    if (!slot.Travel) continue;
    // A leg gets one of the two treatments per call; a kind filled in just now is not checked
    // against the cell until the next call.
    if (!slot.Travel->Kind)
      slot.Travel->Kind = KindOf(*slot.Travel, slot.SlotIndex, world);
    else
      Revalidate(*slot.Travel, slot.SlotIndex, world);
  }
}

// Tries the remapping first and the old world's table second. Without a map neither can place
// anything, so each leg with an object id is listed.
std::vector<int32_t> FleetTargetNormalizer::Migrate(Core::FleetSaveData* fleet, const World::WorldMap* world,
                                                    const std::map<int32_t, int32_t>* remappedObjectIds,
                                                    const World::LegacyWorldTable* legacyWorld) {
  std::vector<int32_t> sendHome;
  if (fleet == nullptr) return sendHome;
  for (Core::FleetSlotSaveData& slot : fleet->Slots) {
    if (!slot.Travel || slot.Travel->TargetObjectId == 0) continue;
    FleetTravelSaveData& leg = *slot.Travel;
    const World::MapObject* carried = nullptr;
    // The remapping may name an object that the map lacks; carried then stays null and the table
    // gets its turn.
    if (world != nullptr && remappedObjectIds != nullptr) {
      if (const auto found = remappedObjectIds->find(leg.TargetObjectId); found != remappedObjectIds->end())
        carried = world->FindObject(found->second);
    }
    if (carried == nullptr && world != nullptr && legacyWorld != nullptr) {
      if (const auto found = legacyWorld->find(leg.TargetObjectId);
          found != legacyWorld->end() && !found->second.IsCreatureSlot) {
        const World::MapObject* standing = FirstObjectOn(*world, found->second.Coordinate);
        // The kind must match as well, so a fleet sent to a station does not arrive at something
        // else that was generated on the same cell.
        if (standing != nullptr && standing->Kind() == found->second.Kind) carried = standing;
      }
    }
    if (carried != nullptr) {
      leg.TargetObjectId = carried->ObjectId();
      // The cell is rewritten too, since the new object may stand elsewhere than the old target.
      leg.TargetPacked = carried->Coordinate().PackedIndex();
      leg.Kind = TargetKind::StaticMapObject;
      continue;
    }
    Engine::Log::Warning(SlotAndObject(" was flying at object ", slot.SlotIndex,
                                       ", which the new generation rules do not carry across. ", leg.TargetObjectId,
                                       "Sending it home with its fleet, its captain and its hold intact."));
    // The leg itself is left as it was; the caller has to act on the returned slot index.
    sendHome.push_back(slot.SlotIndex);
  }
  return sendHome;
}

}  // namespace QuarnHalvane::Fleets
