#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "combat/fleet_snapshot.h"
#include "combat/ship_class.h"
#include "core/map_object_kind.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::World {
class CreatureSlot;
}

namespace QuarnHalvane::Fleets {

// A creature's side of a hunt: one group of the first ship of its variant's class, as many hulls
// as its tonnage buys, at its tier's stats. No modifier, captain, robot or window applies.
struct CreatureFleetFactory {
  static constexpr std::string_view OwnerPrefix = "creature:";

  // A failure is an English text and leaves the snapshot empty.
  static bool TryBuild(const World::CreatureSlot* creature, const Core::GameDatabase* database,
                       std::optional<Combat::FleetSnapshot>& snapshot, std::optional<std::string>& error);
  // Raider, Guardian and Warship give the class of the same value; any other false and Any.
  static bool TryResolveClass(Core::CreatureVariant variant, Combat::ShipClass& shipClass);
};

}  // namespace QuarnHalvane::Fleets
