/*
 * Checks how captain passives are turned into permanent multipliers in a modifier service. The
 * fixture fills a database, a roster and an empty set of modifiers, and the tests call Republish
 * on them, then read back multipliers and count entries by source id. Republish is treated as a
 * full refresh: calling it again must neither double an entry nor leave one behind for a captain
 * who has left. Entries from other sources share the same service and must survive.
 */
#include "fleets/captain_modifier_publisher.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/resource_definition.h"
#include "fleets/snapshot_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::ModifierTarget;

// CAP_B01 is active and carries one passive for each way of being accepted or turned down:
// filtered to a resource, unfiltered, not economic, and tied to a window. CAP_O02 is set up as
// well but starts outside the active roster, so his gathering bonus must not show up until a test
// swaps him in.
class CaptainModifierPublisherTest : public ::testing::Test {
 protected:
  CaptainModifierPublisherTest() {
    auto metal = std::make_unique<Core::ResourceDefinition>();
    metal->id = "Metal";
    // The local variable hides the field of the same name and is empty after the move, so the
    // pointer handed back by the database goes into the field, and the filter below has to read it
    // through this.
    this->metal = data.database.AddResource(std::move(metal));
    Core::CaptainPassiveData production = Passive("metal", ModifierTarget::ResourceProduction, 0.02, 0.1);
    production.resourceFilter = this->metal;
    Core::CaptainPassiveData window = Passive("window", ModifierTarget::ResourceGathering, 0.1, 0.1);
    // Marking the passive as a window is what keeps it from being published; its target alone
    // would be accepted.
    window.window.isWindow = true;
    // The last list gives the ability levels in the order of the passives: production is at 2, the
    // other three at 5. With rank 3 the production passive is held back by its own level and the
    // loot passive by the rank.
    data.AddCaptain("CAP_B01",
                    {production, Passive("loot", ModifierTarget::CreatureLoot, 0.05, 0.2),
                     Passive("attack", ModifierTarget::UnitAttack, 0.1, 0.1), window},
                    1, 3, {2, 5, 5, 5});
    data.AddCaptain("CAP_O02", {Passive("plunder", ModifierTarget::PlunderReward, 0.1, 0.1),
                                Passive("gather", ModifierTarget::ResourceGathering, 0.1, 0.1)});
    data.roster.ActiveRoster = {"CAP_B01"};
  }

  // Asks with a resource id, because the production passive is filtered to Metal.
  float Metal() const { return data.modifiers.GetMultiplier(ModifierTarget::ResourceProduction, BattleTime, "Metal"); }
  // Counts entries rather than reading a multiplier, so a duplicate or a leftover shows up even
  // where its value would be hard to tell apart.
  int SourceCount(const std::string& source) const {
    int count = 0;
    for (const Core::ProductionModifier& modifier : data.modifiers.All()) count += modifier.SourceId() == source;
    return count;
  }

  SnapshotData data;
  const Core::ResourceDefinition* metal = nullptr;
};

TEST_F(CaptainModifierPublisherTest, TheEconomicPassivesOfActiveCaptainsBecomePermanentModifiers) {
  CaptainModifierPublisher::Republish(&data.roster, &data.database, &data.modifiers);
  // Two of the four passives get through, production and loot.
  ASSERT_EQ(SourceCount("captain:CAP_B01"), 2);
  // Level min(rank 3, ability 2) = 2: 0.02 + 0.02.
  EXPECT_FLOAT_EQ(Metal(), 1.04f);
  // The Metal filter has to travel with the modifier, or Water would rise to 1.04 too.
  EXPECT_FLOAT_EQ(data.modifiers.GetMultiplier(ModifierTarget::ResourceProduction, BattleTime, "Water"), 1.0f);
  // Rank 3 caps the level 5 ability at level 3, halfway from 0.05 to 0.2: 0.125.
  EXPECT_FLOAT_EQ(data.modifiers.GetMultiplier(ModifierTarget::CreatureLoot, BattleTime), 1.125f);
  // Stays at 1 for two reasons: the window passive of CAP_B01 is skipped, and CAP_O02, who also
  // has a gathering passive, is not active.
  EXPECT_FLOAT_EQ(data.modifiers.GetMultiplier(ModifierTarget::ResourceGathering, BattleTime), 1.0f);
  EXPECT_FLOAT_EQ(data.modifiers.GetMultiplier(ModifierTarget::UnitAttack, BattleTime), 1.0f);
  for (const Core::ProductionModifier& modifier : data.modifiers.All()) {
    EXPECT_TRUE(modifier.IsPermanent());
    EXPECT_EQ(modifier.Operation(), Core::ModifierOperation::Multiplicative);
  }

  // Published twice, still one entry each.
  CaptainModifierPublisher::Republish(&data.roster, &data.database, &data.modifiers);
  EXPECT_EQ(SourceCount("captain:CAP_B01"), 2);
}

// Stale entries must go by their source id, not by the roster: CAP_GONE is in neither the old nor
// the new active list and still has to disappear, while the vip entry, which has the same target
// and operation, stays.
TEST_F(CaptainModifierPublisherTest, LeavingTheRosterOrTheColonyTakesEveryCaptainEntryAway) {
  CaptainModifierPublisher::Republish(&data.roster, &data.database, &data.modifiers);
  // An entry of a captain no longer owned, as an old save or a server roster brings it back.
  data.modifiers.Add(Core::ProductionModifier::Permanent("captain:CAP_GONE", 1.5f, ModifierTarget::ResourceProduction,
                                                         "", Core::ModifierOperation::Multiplicative));
  data.modifiers.Add(Core::ProductionModifier::Permanent("vip:ladder", 1.1f, ModifierTarget::ResourceProduction, "",
                                                         Core::ModifierOperation::Multiplicative));
  data.roster.ActiveRoster = {"CAP_O02"};
  CaptainModifierPublisher::Republish(&data.roster, &data.database, &data.modifiers);
  EXPECT_EQ(SourceCount("captain:CAP_B01"), 0);
  EXPECT_EQ(SourceCount("captain:CAP_GONE"), 0);
  // One entry out of two economic passives: gathering is published, plunder is not, as its target
  // is not active in the current phase.
  EXPECT_EQ(SourceCount("captain:CAP_O02"), 1);
  EXPECT_EQ(SourceCount("vip:ladder"), 1);

  // A null roster counts as having no captains, so it clears their entries instead of leaving them
  // alone. The single entry left is the vip one.
  CaptainModifierPublisher::Republish(nullptr, &data.database, &data.modifiers);
  EXPECT_EQ(SourceCount("captain:CAP_O02"), 0);
  EXPECT_EQ(data.modifiers.Count(), 1);
}

TEST_F(CaptainModifierPublisherTest, ZeroUnknownUnownedAndNotFiniteValuesPublishNothing) {
  // Level 0 gives no bonus. The list is also shorter than the captain's four passives, so the last
  // two have no level at all.
  data.roster.Owned[0].PassiveAbilityLevels = {0, 0};
  // A NaN end value makes the computed bonus NaN, which must be dropped before it can spoil the
  // multipliers it would be combined with.
  data.AddCaptain("CAP_B03",
                  {Passive("nan", ModifierTarget::ResourceProduction, 0.1, std::numeric_limits<double>::quiet_NaN())});
  // An empty id and an unknown id stand between real ones, so the loop has to step over them and
  // carry on.
  data.roster.ActiveRoster = {"", "CAP_B01", "CAP_NOWHERE", "CAP_B03"};
  // Goes into the database only, not through the fixture helper, so the captain is known and
  // listed as active but has no owned entry to take a level from.
  auto unowned = std::make_unique<Core::CaptainDefinition>();
  unowned->id = "CAP_B04";
  unowned->passives.emplace_back(Passive("metal", ModifierTarget::ResourceProduction, 0.1, 0.1));
  data.database.AddCaptain(std::move(unowned));
  data.roster.ActiveRoster.push_back("CAP_B04");
  CaptainModifierPublisher::Republish(&data.roster, &data.database, &data.modifiers);
  EXPECT_EQ(data.modifiers.Count(), 0);

  // Without game data or a modifier service nothing happens at all.
  data.roster.ActiveRoster = {"CAP_O02"};
  // CAP_O02 would publish one entry if both services were there, so a count of 0 shows that the
  // calls did nothing.
  CaptainModifierPublisher::Republish(&data.roster, nullptr, &data.modifiers);
  CaptainModifierPublisher::Republish(&data.roster, &data.database, nullptr);
  EXPECT_EQ(data.modifiers.Count(), 0);
}

TEST(CaptainModifierPublisherNamesTest, SourceIdsAndEconomicTargets) {
  EXPECT_EQ(CaptainModifierPublisher::SourceIdFor("CAP_B01"), "captain:CAP_B01");
  for (ModifierTarget target :
       {ModifierTarget::ResourceProduction, ModifierTarget::ResourceGathering, ModifierTarget::CreatureLoot,
        ModifierTarget::PlunderReward, ModifierTarget::MissionReward})
    EXPECT_TRUE(CaptainModifierPublisher::IsEconomyTarget(target));
  EXPECT_FALSE(CaptainModifierPublisher::IsEconomyTarget(ModifierTarget::UnitAttack));
  // Economic and active in the current phase are separate tests: plunder and mission rewards pass
  // the first and fail the second.
  EXPECT_FALSE(CaptainModifierPublisher::IsActiveInCurrentPhase(ModifierTarget::PlunderReward));
  EXPECT_FALSE(CaptainModifierPublisher::IsActiveInCurrentPhase(ModifierTarget::MissionReward));
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
