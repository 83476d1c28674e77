/*
 * Checks the registry's lookups and the rules by which ColonyTargetLiveness judges a fleet's leg.
 * The registry test runs one registry through registering, replacing, unregistering and clearing,
 * so each expectation builds on the steps before it. The liveness test builds a small world with a
 * colony and an outpost of the same owner, then varies one leg against it.
 */
#include "colony_attacks/colony_combat_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "colony_attacks/colony_target_liveness.h"
#include "colony_attacks/i_colony_combat_source.h"
#include "core/save/fleet_save_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

// Only the owner and the colony object matter to the registry.
class NamedColony final : public IColonyCombatSource {
 public:
  NamedColony(std::string owner, int32_t objectId) : owner(std::move(owner)), objectId(objectId) {}

  std::string OwnerId() const override { return owner; }
  int32_t ColonyObjectId() const override { return objectId; }
  Core::WorldCoordinate Coordinate() const override { return Core::WorldCoordinate::Invalid(); }
  int32_t CommandCentreLevel() const override { return 1; }
  Economy::ModifierService* Modifiers() const override { return nullptr; }
  Defence::GarrisonService* Garrison() const override { return nullptr; }
  Defence::ColonyDefenseService* Defense() const override { return nullptr; }
  Core::CaptainRosterSaveData* Captains() const override { return nullptr; }
  Defence::ShieldService* Shield() const override { return nullptr; }
  Defence::RecoveryProtectionService* Recovery() const override { return nullptr; }
  Economy::ResourceInventory* Resources() const override { return nullptr; }
  Economy::ProductionBuffer* ProductionBuffer() const override { return nullptr; }
  Economy::UnitProductionService* Units() const override { return nullptr; }
  Economy::BuildingManager* Buildings() const override { return nullptr; }
  Economy::ResourceTotals NetProductionPerHour() const override { return {}; }

  // Public, so that a test can change the values after the source has been registered.
  std::string owner;
  int32_t objectId;
};

TEST(ColonyCombatRegistryTest, FindsByOwnerAndColonyObjectAndIgnoresWhatHasNoOwner) {
  NamedColony local("player:local", 7);
  NamedColony other("player:other", 9);
  NamedColony replacement("player:other", 11);
  NamedColony unnamed("", 13);
  NamedColony placeless("player:placeless", IColonyCombatSource::NoColony);
  ColonyCombatRegistry registry;
  // The casts give the braced list one element type; without them the derived pointers and the
  // null would not agree on one.
  for (IColonyCombatSource* source :
       {static_cast<IColonyCombatSource*>(&local), static_cast<IColonyCombatSource*>(&other),
        static_cast<IColonyCombatSource*>(&unnamed), static_cast<IColonyCombatSource*>(nullptr),
        static_cast<IColonyCombatSource*>(&placeless)})
    registry.Register(source);
  // Five were offered and three kept: the source with an empty owner and the null pointer are
  // ignored. The one without a colony object still counts, as it has an owner.
  EXPECT_EQ(registry.Count(), 3u);
  EXPECT_EQ(registry.ByOwner("player:local"), &local);
  EXPECT_EQ(registry.ByOwner("Player:Local"), nullptr);
  EXPECT_EQ(registry.ByOwner(""), nullptr);
  EXPECT_EQ(registry.ByColonyObject(9), &other);
  // Object 13 belongs to the source without an owner, which was never stored.
  EXPECT_EQ(registry.ByColonyObject(13), nullptr);
  // A source without a colony object is never found as the colony of "no colony".
  EXPECT_EQ(registry.ByColonyObject(IColonyCombatSource::NoColony), nullptr);

  // A second source of an owner replaces the first.
  registry.Register(&replacement);
  EXPECT_EQ(registry.Count(), 3u);
  EXPECT_EQ(registry.ByOwner("player:other"), &replacement);
  // Object 9 was reported only by the replaced source, so it is gone together with it.
  EXPECT_EQ(registry.ByColonyObject(9), nullptr);
  EXPECT_EQ(registry.ByColonyObject(11), &replacement);

  // The registry asks a source for its colony object each time.
  local.objectId = 21;
  // The object changes from 7 to 21 without a new registration, and the lookup follows.
  EXPECT_EQ(registry.ByColonyObject(21), &local);

  EXPECT_FALSE(registry.Unregister(""));
  EXPECT_FALSE(registry.Unregister("player:nobody"));
  EXPECT_TRUE(registry.Unregister("player:other"));
  EXPECT_EQ(registry.ByOwner("player:other"), nullptr);
  // The local and the placeless source are left after the other owner is removed.
  EXPECT_EQ(registry.All().size(), 2u);
  registry.Clear();
  EXPECT_EQ(registry.Count(), 0u);
}

// A leg with just the three fields the cases vary; the rest keep their defaults.
Core::FleetTravelSaveData Leg(std::optional<Core::TargetKind> kind, int32_t objectId,
                              std::optional<std::string> owner) {
  Core::FleetTravelSaveData leg;
  leg.Kind = kind;
  leg.TargetObjectId = objectId;
  leg.TargetOwnerId = std::move(owner);
  return leg;
}

TEST(ColonyTargetLivenessTest, OnlyALegAtAnOwnedColonyIsAnAttackAndItLivesWhileTheColonyIsStillTheirs) {
  World::WorldMap world(1, 2);
  World::MapObject* colony =
      world.AddObject(Core::MapObjectKind::Colony, Core::WorldCoordinate::At(40, 40), "player:b");
  // It has the same owner as the colony, so in the outpost case only the kind of the object can
  // make the target fail.
  World::MapObject* outpost =
      world.AddObject(Core::MapObjectKind::Outpost, Core::WorldCoordinate::At(60, 60), "player:b");
  ASSERT_NE(colony, nullptr);
  ASSERT_NE(outpost, nullptr);
  const int32_t id = colony->ObjectId();

  // Attack is what the leg alone says, from its kind and its target owner; live also asks the
  // world about the object. A leg can therefore be an attack whose target is no longer live, but
  // no case is live without being an attack.
  struct Case {
    const char* name;
    Core::FleetTravelSaveData leg;
    bool attack;
    bool live;
  };
  const Case cases[] = {
      {"unset kind", Leg(std::nullopt, id, "player:b"), false, false},
      {"a creature", Leg(Core::TargetKind::Creature, id, "player:b"), false, false},
      {"no target owner", Leg(Core::TargetKind::Colony, id, std::nullopt), false, false},
      {"an empty target owner", Leg(Core::TargetKind::Colony, id, ""), false, false},
      {"the colony", Leg(Core::TargetKind::Colony, id, "player:b"), true, true},
      {"another owner's letter case", Leg(Core::TargetKind::Colony, id, "Player:B"), true, false},
      {"an outpost", Leg(Core::TargetKind::Colony, outpost->ObjectId(), "player:b"), true, false},
      {"a missing object", Leg(Core::TargetKind::Colony, 9999, "player:b"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColonyTargetLiveness::IsColonyAttack(&c.leg), c.attack);
    EXPECT_EQ(ColonyTargetLiveness::IsStillTheTarget(&c.leg, &world), c.live);
  }
  // The same values as the case that is live above, so the refusals below come from the missing
  // world and from the new owner.
  const Core::FleetTravelSaveData attack = Leg(Core::TargetKind::Colony, id, "player:b");
  EXPECT_FALSE(ColonyTargetLiveness::IsColonyAttack(nullptr));
  EXPECT_FALSE(ColonyTargetLiveness::IsStillTheTarget(&attack, nullptr));
  // A colony that changed hands is no longer the target.
  colony->Claim("player:c");
  EXPECT_FALSE(ColonyTargetLiveness::IsStillTheTarget(&attack, &world));
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
