/*
 * Builds a colony through the DefendingColony helper and reads it back through the accessors that
 * attacks use, then checks which constructor arguments are refused. The first test works on one
 * colony from start to end: it begins with the untouched state and only then adds a building and a
 * garrison, so the order of its steps matters.
 */
#include "colony_attacks/in_memory_colony_combat_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "defence/colony_defense_service.h"
#include "defence/colony_protection.h"
#include "defence/garrison_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"
#include "testing/colony_attack_game_data.h"
#include "testing/defending_colony.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

constexpr int64_t Start = 1'800'000'000;

TEST(InMemoryColonyCombatSourceTest, ANewColonyIsEstablishedEmptyAndAtFullStrength) {
  Testing::ColonyAttackGameData data;
  Testing::FakeClock clock{Start};
  // Declared after the data and the clock, so it is destroyed before them; the colony keeps using
  // both for as long as it lives.
  Testing::DefendingColony filled("player:b", 42, &data.Database(), &clock.Clock());
  InMemoryColonyCombatSource& colony = filled.Colony();

  EXPECT_EQ(colony.OwnerId(), "player:b");
  EXPECT_EQ(colony.ColonyObjectId(), 42);
  // The coordinate starts out invalid and stays so until SetCoordinate is called.
  EXPECT_FALSE(colony.Coordinate().IsValid());
  colony.SetCoordinate(Core::WorldCoordinate::At(120, 340));
  EXPECT_EQ(colony.Coordinate().X(), 120);
  // No Command Centre still counts as level 1.
  EXPECT_EQ(colony.CommandCentreLevel(), 1);
  filled.Build("CommandCenter", 5);
  EXPECT_EQ(colony.CommandCentreLevel(), 5);

  // Every service is its own, and they are joined to one another.
  ASSERT_NE(colony.Modifiers(), nullptr);
  EXPECT_EQ(colony.Modifiers(), &colony.Production().ModifierService());
  EXPECT_EQ(colony.ProductionBuffer(), &colony.Production().Buffer());
  // Compares addresses: production has to write to the very fleet the colony hands out, not to a
  // copy of it.
  EXPECT_EQ(&colony.Units()->Fleet(), &colony.Fleet());
  EXPECT_TRUE(colony.NetProductionPerHour().Empty());
  EXPECT_TRUE(colony.Captains()->Owned.empty());
  EXPECT_TRUE(colony.Garrison()->IsEmpty());
  // Structures stand at full health.
  ASSERT_NE(colony.Defense(), nullptr);
  EXPECT_DOUBLE_EQ(colony.Defense()->CommandCentreCurrentHealth(), colony.Defense()->CommandCentreMaxHealth());
  // Without this line, a maximum of 0 would let the full-health comparison above pass as 0 == 0.
  EXPECT_GT(colony.Defense()->CommandCentreMaxHealth(), 0);
  // Neither new-player protection, nor a shield, nor recovery.
  const Defence::ProtectedColony protection{colony.Shield(), colony.Recovery()};
  EXPECT_EQ(Defence::ColonyProtection::ReasonFor(protection, Start), Defence::ProtectionReason::None);
  EXPECT_EQ(Defence::ColonyProtection::BlockedUntil(protection, Start), 0);

  // A garrison stationed from its own stock.
  filled.Station({{"Unit_Raider", 1, 4}});
  EXPECT_EQ(colony.Garrison()->CountOf("Unit_Raider", 1), 4);
  // Stationing moves units instead of copying them: the 4 raiders now in the garrison have left
  // none ready in the stock.
  EXPECT_EQ(colony.Units()->ReadyOf("Unit_Raider", 1), 0);
}

TEST(InMemoryColonyCombatSourceTest, AColonyNeedsAnOwnerGameDataAndAClock) {
  Testing::ColonyAttackGameData data;
  Testing::FakeClock clock{Start};
  struct Case {
    const char* name;
    std::function<void()> build;
    std::string param;
    std::string message;
  };
  const Case cases[] = {
      {"no owner", [&] { InMemoryColonyCombatSource("", 1, &data.Database(), &clock.Clock()); }, "ownerId",
       "A colony needs an owner."},
      {"no game data", [&] { InMemoryColonyCombatSource("player:b", 1, nullptr, &clock.Clock()); }, "database",
       "database must not be null"},
      {"no clock", [&] { InMemoryColonyCombatSource("player:b", 1, &data.Database(), nullptr); }, "clock",
       "clock must not be null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Reaching the next line means the constructor accepted the bad argument.
      c.build();
      ADD_FAILURE() << "built";
    } catch (const Engine::ArgumentError& error) {
      // The single handler serves all three cases, so the null pointer errors have to be caught as
      // ArgumentError too.
      EXPECT_EQ(error.ParamName(), c.param);
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
