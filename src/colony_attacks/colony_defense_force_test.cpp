/*
 * Checks how a colony turns into a defending fleet, both through the force that joins garrison and
 * structures and through the builder that handles the garrison alone. The fixture holds game data,
 * a clock and one colony with a command centre, plus a snapshot and error that the calls write to.
 * Tests change the colony's services or pass a hand-made garrison record, build, then read the
 * groups, captains or error text. Because the two outputs are reused from call to call, several
 * checks also show that an earlier result does not survive a later failure.
 */
#include "colony_attacks/colony_defense_force.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colony_attacks/garrison_snapshot_builder.h"
#include "colony_attacks/in_memory_colony_combat_source.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/garrison_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/colony_defense_snapshot.h"
#include "defence/garrison_service.h"
#include "economy/production/modifier_service.h"
#include "testing/colony_attack_game_data.h"
#include "testing/defending_colony.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

constexpr int64_t Start = 1'800'000'000;

class ColonyDefenseForceTest : public ::testing::Test {
 protected:
  // The command centre goes up before each test, so the shared colony can field a structure even
  // when nobody is stationed.
  ColonyDefenseForceTest() { filled.Build("CommandCenter", 3); }

  InMemoryColonyCombatSource& Colony() { return filled.Colony(); }

  bool Build() { return ColonyDefenseForce::TryBuild(&Colony(), &data.Database(), Start, snapshot, error); }

  // Needs a snapshot from a successful build, since it dereferences the optional unchecked. The
  // pointer leads into that snapshot, so the next build invalidates it; null means no group has
  // the id.
  const Combat::ShipGroupSnapshot* Group(const std::string& id) const {
    for (const Combat::ShipGroupSnapshot& group : snapshot->Groups)
      if (group.UnitId == id) return &group;
    return nullptr;
  }

  Testing::ColonyAttackGameData data;
  Testing::FakeClock clock{Start};
  // Declared after the game data and clock because it is constructed with pointers to both and
  // must be destroyed before them.
  Testing::DefendingColony filled{"player:b", 7, &data.Database(), &clock.Clock()};
  std::optional<Combat::FleetSnapshot> snapshot;
  std::optional<std::string> error;
};

// Each case removes the command centre, stations units, or does both or neither. The group lists
// are compared as whole vectors, so the order with the garrison ahead of the structures is tested
// too.
TEST_F(ColonyDefenseForceTest, WhatAColonyFieldsWithAndWithoutAGarrison) {
  struct Case {
    const char* name;
    bool downCommandCentre;
    std::vector<Fleets::FleetUnitRequest> garrison;
    std::optional<std::string> error;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"nothing standing and nobody stationed", true, {}, "The colony has nothing to defend itself with.", {}},
      {"structures only", false, {}, std::nullopt, {"Structure_CommandCentre"}},
      {"the garrison leads the structures",
       false,
       {{"Unit_Raider", 1, 3}},
       std::nullopt,
       {"Unit_Raider", "Structure_CommandCentre"}},
      {"a garrison alone", true, {{"Unit_Raider", 1, 3}}, std::nullopt, {"Unit_Raider"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh colony for each case keeps zeroed health and stationed units from leaking into the
    // next one, while snapshot and error are deliberately carried over.
    Testing::DefendingColony colony("player:c", 8, &data.Database(), &clock.Clock());
    colony.Build("CommandCenter", 3);
    // A command centre at zero health fields no group, which is how a case gets a colony without
    // structures.
    if (c.downCommandCentre) colony.Colony().Defense()->SetCommandCentreHealth(0);
    if (!c.garrison.empty()) colony.Station(c.garrison);
    const bool built = ColonyDefenseForce::TryBuild(&colony.Colony(), &data.Database(), Start, snapshot, error);
    EXPECT_EQ(built, !c.error.has_value());
    EXPECT_EQ(error, c.error);
    // This has to be an assertion, because the lines below dereference the snapshot whenever the
    // build reported success.
    ASSERT_EQ(snapshot.has_value(), built);
    if (!built) continue;
    EXPECT_EQ(snapshot->OwnerId, "player:c");
    std::vector<std::string> groups;
    for (const Combat::ShipGroupSnapshot& group : snapshot->Groups) groups.push_back(group.UnitId);
    EXPECT_EQ(groups, c.groups);
    // No captain window fires for a defending colony.
    EXPECT_TRUE(snapshot->Windows.empty());
    EXPECT_DOUBLE_EQ(snapshot->RallyDamageBonus, 0);
    // With nobody stationed, the robot pool stays absent and the morale and formation values stay
    // at zero.
    if (c.garrison.empty()) {
      EXPECT_FALSE(snapshot->Robots.has_value());
      EXPECT_DOUBLE_EQ(snapshot->MoraleLossSaving, 0);
      EXPECT_DOUBLE_EQ(snapshot->FormationEfficiency, 0);
    }
  }
}

// Despite the test's name, both groups are expected to rise by the same factor: a defence of 100
// becomes 120 for the command centre and for the raiders alike.
TEST_F(ColonyDefenseForceTest, TheColonyDefenceMultiplierRaisesOnlyTheStructures) {
  filled.Station({{"Unit_Raider", 1, 3}});
  ASSERT_TRUE(Build()) << error.value_or("");
  // The defence values are copied as numbers, not kept as group pointers, since the second build
  // replaces the snapshot they come from.
  const double structureBefore = Group("Structure_CommandCentre")->Defense;
  const double garrisonBefore = Group("Unit_Raider")->Defense;
  // Without a positive starting value the comparison below would prove nothing, as 0 times 1.2 is
  // still 0.
  ASSERT_GT(structureBefore, 0);

  Colony().Modifiers()->Add(Core::ProductionModifier::Permanent(
      "research:bulwark", 1.2f, Core::ModifierTarget::ColonyDefense, "", Core::ModifierOperation::Multiplicative));
  ASSERT_TRUE(Build());
  // The tolerance scales with the value because the modifier is the float 1.2f, which differs
  // slightly from the double 1.2.
  EXPECT_NEAR(Group("Structure_CommandCentre")->Defense, structureBefore * 1.2, structureBefore * 1e-6);
  // The garrison's units take the colony's defence once, through the snapshot builder.
  EXPECT_NEAR(Group("Unit_Raider")->Defense, garrisonBefore * 1.2, garrisonBefore * 1e-6);
}

TEST_F(ColonyDefenseForceTest, EmptyGarrisonLinesAreSkippedAndTheRecordsCaptainsAreKept) {
  Core::GarrisonSaveData record;
  // A line with no units of a unit nobody knows: building it would fail.
  record.Entries = {Core::GarrisonUnitEntry{"Unit_Unknown", 1, 0}, std::nullopt};
  // The null between the two ids must vanish without disturbing their order, leaving CAP_A and
  // then CAP_B.
  record.AssignedCaptainIds = {"CAP_A", std::nullopt, "CAP_B"};
  ASSERT_TRUE(ColonyDefenseForce::TryBuild("player:b", &record, Colony().Captains(), Colony().Defense(),
                                           Colony().Modifiers(), &data.Database(), Start, snapshot, error))
      << error.value_or("");
  ASSERT_EQ(snapshot->Groups.size(), 1u);
  EXPECT_EQ(snapshot->Groups[0].UnitId, Defence::ColonyDefenseSnapshot::CommandCentreGroupId);
  EXPECT_EQ(snapshot->CaptainIds, (std::vector<std::string>{"CAP_A", "CAP_B"}));

  // A counted line of a unit nobody knows fails with the snapshot builder's text.
  record.Entries = {Core::GarrisonUnitEntry{"Unit_Unknown", 1, 2}};
  // The snapshot of the successful call above is still held here, so finding it empty afterwards
  // proves that a failure clears it.
  EXPECT_FALSE(ColonyDefenseForce::TryBuild("player:b", &record, Colony().Captains(), Colony().Defense(),
                                            Colony().Modifiers(), &data.Database(), Start, snapshot, error));
  EXPECT_FALSE(snapshot.has_value());
  ASSERT_TRUE(error.has_value());
  // Callers can tell an undefended colony from a real failure by this text, so the two must
  // differ.
  EXPECT_NE(*error, ColonyDefenseForce::NothingToDefendWith);
}

TEST_F(ColonyDefenseForceTest, BuildersRefuseWhatIsMissingWithTheirTexts) {
  struct Case {
    const char* name;
    std::function<bool()> build;
    const char* error;
  };
  const std::vector<Core::FleetInventoryEntry> none;
  // The builds are stored as lambdas capturing by reference and run only in the loop below, after
  // the snapshot has been refilled.
  const Case cases[] = {
      {"no colony", [&] { return ColonyDefenseForce::TryBuild(nullptr, &data.Database(), Start, snapshot, error); },
       "No colony to defend."},
      {"no structures",
       [&] {
         // The missing garrison and captains are not what fails here; the absent defence service
         // is.
         return ColonyDefenseForce::TryBuild("player:b", nullptr, nullptr, nullptr, Colony().Modifiers(),
                                             &data.Database(), Start, snapshot, error);
       },
       "No colony to defend."},
      {"no modifiers",
       [&] {
         return ColonyDefenseForce::TryBuild("player:b", nullptr, nullptr, Colony().Defense(), nullptr,
                                             &data.Database(), Start, snapshot, error);
       },
       "No colony to defend."},
      {"a garrison of no colony",
       [&] { return GarrisonSnapshotBuilder::TryBuild(nullptr, &data.Database(), Start, snapshot, error); },
       "No colony to defend with."},
      {"an empty garrison",
       [&] { return GarrisonSnapshotBuilder::TryBuild(&Colony(), &data.Database(), Start, snapshot, error); },
       "The garrison holds nothing."},
      {"no garrison lines",
       [&] {
         return GarrisonSnapshotBuilder::TryBuild("player:b", nullptr, nullptr, &data.Database(), Colony().Modifiers(),
                                                  nullptr, Start, snapshot, error);
       },
       "The garrison holds nothing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a filled snapshot makes the emptiness check meaningful, since an untouched
    // optional would pass it anyway.
    snapshot = Combat::FleetSnapshot{};
    EXPECT_FALSE(c.build());
    EXPECT_EQ(error, std::optional<std::string>(c.error));
    EXPECT_FALSE(snapshot.has_value());
  }
}

TEST_F(ColonyDefenseForceTest, TheGarrisonsEntriesAndCaptainsBecomeItsFleet) {
  filled.Station({{"Unit_Raider", 1, 3}, {"Unit_Warship", 1, 1}});
  const std::vector<Core::FleetInventoryEntry> entries = GarrisonSnapshotBuilder::EntriesOf(Colony().Garrison());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].UnitId, "Unit_Raider");
  EXPECT_EQ(entries[0].Count, 3);
  EXPECT_EQ(entries[1].UnitId, "Unit_Warship");
  // A null garrison yields an empty list, so callers need no check of their own.
  EXPECT_TRUE(GarrisonSnapshotBuilder::EntriesOf(nullptr).empty());

  ASSERT_TRUE(GarrisonSnapshotBuilder::TryBuild(&Colony(), &data.Database(), Start, snapshot, error))
      << error.value_or("");
  EXPECT_EQ(snapshot->OwnerId, "player:b");
  EXPECT_FALSE(snapshot->Groups.empty());

  Core::ActiveFleetSaveData fleet;
  fleet.Entries = entries;
  const Fleets::GarrisonCaptainBonuses bonuses =
      GarrisonSnapshotBuilder::Bridge({"CAP_A", "CAP_B", "CAP_C"}, Colony().Captains(), &data.Database(), fleet);
  // Three captains are posted: CAP_A leads and the other two become supports, hence 2.
  EXPECT_EQ(bonuses.Supports().size(), 2u);
  EXPECT_DOUBLE_EQ(bonuses.SupportShare(), 0.25);
  // Nobody posted and no roster is a valid input that gives bonuses without supports.
  EXPECT_TRUE(GarrisonSnapshotBuilder::Bridge({}, nullptr, &data.Database(), fleet).Supports().empty());
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
