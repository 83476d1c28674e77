/*
 * Builds and updates the two things that stand on the world map, placed objects and creature
 * slots. The constructors refuse bad arguments, so an instance that exists has a valid id, cell
 * and kind or level. Owners pass through one helper that turns empty text into no owner, and
 * respawn times pass through RestoreReadyAt, which keeps them from going below zero.
 */
#include "world_map/map_object.h"

#include "engine/core/argument_error.h"
#include "engine/text/saturating_math.h"
#include "world_map/creature_rules.h"

namespace QuarnHalvane::World {

namespace {

// IsClaimed only asks whether a value is present, so an empty owner kept as a value would count as
// a claim.
std::optional<std::string> NonEmpty(std::optional<std::string> owner) {
  if (owner && owner->empty()) return std::nullopt;
  return owner;
}

}  // namespace

MapObject::MapObject(int32_t objectId, MapObjectKind kind, WorldCoordinate coordinate,
                     std::optional<std::string> ownerId)
    : objectId(objectId), kind(kind), coordinate(coordinate) {
  if (objectId < 0) throw Engine::ArgumentOutOfRangeError("objectId", "Object ids start at zero.");
  if (kind == MapObjectKind::CentreStructure) {
    throw Engine::ArgumentError("kind", "The centre structure is a point, not a cell. Use CentrePoint.");
  }
  if (kind == MapObjectKind::None) throw Engine::ArgumentError("kind", "An object must have a kind.");
  if (!coordinate.IsValid()) {
    throw Engine::ArgumentError("coordinate", "An object must stand on a real square.");
  }
  // The parameter hides the field of the same name; without this-> the field would stay empty.
  this->ownerId = NonEmpty(std::move(ownerId));
}

// Replaces whatever owner was there without asking; a caller that must respect an existing claim
// has to test IsClaimed first.
void MapObject::Claim(std::optional<std::string> owner) { ownerId = NonEmpty(std::move(owner)); }

std::string MapObject::ToString() const {
  std::string text = "#" + std::to_string(objectId) + " " + Core::ToString(kind) + " " + coordinate.ToString();
  if (ownerId) text += " @" + *ownerId;
  return text;
}

CreatureSlot::CreatureSlot(int32_t objectId, WorldCoordinate coordinate, int32_t level, CreatureVariant variant)
    : objectId(objectId), coordinate(coordinate), level(level), tier(0), tonnage(0), variant(variant) {
  if (objectId < 0) throw Engine::ArgumentOutOfRangeError("objectId", "Object ids start at zero.");
  if (!coordinate.IsValid()) throw Engine::ArgumentError("coordinate", "A slot must sit on a real square.");
  // Must run before TonnageFor, which reports level 0 under the name commandCenterLevel instead of
  // level.
  CreatureScaling::RequireValidLevel(level);
  if (variant == CreatureVariant::None) throw Engine::ArgumentError("variant", "A slot must have a composition.");
  // Derived once from the level, which has no setter: level 5 gives tier 2 and tonnage 1239.
  tier = CreatureScaling::TierFor(level);
  tonnage = CreatureScaling::TonnageFor(level);
}

int64_t CreatureSlot::SecondsUntilReady(int64_t timestamp) const {
  // With a ready time of 5000, timestamp 4000 leaves 1000 seconds; from 5000 on the result is 0,
  // in step with IsOccupiedAt.
  const int64_t left = Engine::SaturatingSub(readyAtTimestamp, timestamp);
  return left > 0 ? left : 0;
}

// A kill at 1000 makes the slot ready at 3700. Occupancy is not checked, so a second call during
// the wait restarts it.
void CreatureSlot::MarkKilled(int64_t timestamp) { RestoreReadyAt(Engine::SaturatingAdd(timestamp, RespawnSeconds)); }

std::string CreatureSlot::ToString() const {
  return "#" + std::to_string(objectId) + " Slot Lv" + std::to_string(level) + " " + Core::ToString(variant) + " " +
         coordinate.ToString() + " ton" + std::to_string(tonnage);
}

}  // namespace QuarnHalvane::World
