/*
 * Turns a creature into the side it fights with. The variant picks a ship class, the first
 * non-robot unit of that class in the database gives the hull, and the creature's tier and tonnage
 * give the stats and the count. Each step depends on the one before, and the first that fails ends
 * the build with its reason. The snapshot is assigned only once the group is complete, so a caller
 * sees a whole side or none.
 */
#include "fleets/creature_fleet_factory.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/game_database.h"
#include "core/unit_definition.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::Fleets {

bool CreatureFleetFactory::TryResolveClass(Core::CreatureVariant variant, Combat::ShipClass& shipClass) {
  switch (variant) {
    case Core::CreatureVariant::Raider:
    case Core::CreatureVariant::Guardian:
    case Core::CreatureVariant::Warship:
      shipClass = static_cast<Combat::ShipClass>(static_cast<int32_t>(variant));
      return true;
    default:
      shipClass = Combat::ShipClass::Any;
      return false;
  }
}

bool CreatureFleetFactory::TryBuild(const World::CreatureSlot* creature, const Core::GameDatabase* database,
                                    std::optional<Combat::FleetSnapshot>& snapshot, std::optional<std::string>& error) {
  // Both outputs are cleared first, so a reused variable cannot carry an older answer into this
  // one.
  snapshot.reset();
  error.reset();
  const auto fail = [&error](std::string text) {
    error = std::move(text);
    return false;
  };
  if (creature == nullptr) return fail("No creature slot.");
  if (database == nullptr) return fail("No unit database, so nothing can be resolved.");
  Combat::ShipClass shipClass = Combat::ShipClass::Any;
  if (!TryResolveClass(creature->Variant(), shipClass))
    return fail(fmt::format("Creature variant {0} has no ship class.", Core::ToString(creature->Variant())));
  const Core::UnitDefinition* hull = nullptr;
  // Database order decides between several hulls of one class: the first wins.
  for (const Core::UnitDefinition* unit : database->Units())
    if (unit != nullptr && !unit->IsRobot() && unit->shipClass == shipClass) {
      hull = unit;
      break;
    }
  if (hull == nullptr) return fail(fmt::format("No {0} unit in this build.", Core::ToString(creature->Variant())));
  // Written as a negated comparison so that NaN is refused along with zero and below.
  if (!(hull->tonnage > 0)) return fail("'" + hull->id + "' has no tonnage, so a hull count cannot be derived.");
  const Core::UnitTierData* tier = hull->GetTier(creature->Tier());
  if (tier == nullptr) return fail(fmt::format("'{0}' has no tier {1}.", hull->id, creature->Tier()));
  // Part hulls are dropped: 684 t at 250 t each is 2.736, so 2 hulls.
  const double hulls = std::trunc(creature->Tonnage() / hull->tonnage);
  if (!(hulls > 0))
    return fail(fmt::format("Tonnage {0} buys no {1} at {2} per hull.", creature->Tonnage(), hull->id, hull->tonnage));
  Combat::ShipGroupSnapshot group;
  group.UnitId = hull->id;
  group.ShipClass = shipClass;
  group.Tier = creature->Tier();
  // Capped before the cast, since converting a double too large for int is undefined.
  group.Count = hulls >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(hulls);
  group.Attack = tier->attack;
  group.Defense = tier->defense;
  group.Health = tier->health;
  group.Tonnage = hull->tonnage;
  group.AttackIntervalSeconds = hull->attackIntervalSeconds;
  Combat::FleetSnapshot built;
  built.OwnerId = std::string(OwnerPrefix) + std::to_string(creature->ObjectId());
  built.Groups.push_back(std::move(group));
  snapshot = std::move(built);
  return true;
}

}  // namespace QuarnHalvane::Fleets
