/*
 * Exercises the ladder's runtime through a fake session whose fields each test sets directly. The
 * checks for opening, fighting and claiming are read back as booleans. Battles are built from
 * owned captains and run to their end. The commands are compared as compact JSON text, which fixes
 * both field names and slot order. Several tests also look at the session afterwards, since asking
 * or playing locally must leave its record alone.
 */
#include "dssa/dssa_runtime.h"

#include <gtest/gtest.h>

#include "combat/squad_slot.h"
#include "core/save/dssa_progress_state.h"
#include "dssa/dssa_combat.h"
#include "dssa/dssa_refusal_error.h"
#include "dssa/dssa_test_support.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Dssa {
namespace {

using Combat::Squads::SquadSlot;
using Testing::FakeDssaSession;
using Testing::Slots;

TEST(DssaRuntimeTest, TheLadderOpensAtCommandCentreTenWithABuiltArray) {
  const struct {
    int32_t commandCentre;
    bool built;
    bool open;
  } cases[] = {{9, true, false}, {10, false, false}, {10, true, true}, {14, true, true}};
  for (const auto& c : cases) {
    FakeDssaSession session;
    session.commandCentre = c.commandCentre;
    // Replaces the default list, which holds the array, so the level alone is put to the test.
    if (!c.built) session.builtBuildings = {"CommandCentre"};
    EXPECT_EQ(DssaRuntime::Unlocked(session), c.open) << c.commandCentre << " " << c.built;
    EXPECT_EQ(DssaRuntime::CanFight(session), c.open);
  }
}

TEST(DssaRuntimeTest, ARecordOfAnUnknownMaterialVersionKeepsTheActionsClosed) {
  FakeDssaSession session;
  session.state.HighestClearedStage = 20;
  session.state.AccruedXpMaterial = 50;
  session.state.MaterialRateVersion = 1;
  EXPECT_TRUE(DssaRuntime::CanFight(session));
  EXPECT_TRUE(DssaRuntime::CanClaim(session));
  // One value above and one below the known versions 0 and 1; the record is otherwise the one that
  // passed both checks above.
  for (int32_t version : {2, -1}) {
    session.state.MaterialRateVersion = version;
    EXPECT_FALSE(DssaRuntime::CanFight(session)) << version;
    EXPECT_FALSE(DssaRuntime::CanClaim(session)) << version;
    // Kept as read.
    EXPECT_EQ(session.state.MaterialRateVersion, version);
  }
  session.state.MaterialRateVersion = 0;
  // Version 0 is compatible again, so the refusal comes from the last stage, 750, having been
  // cleared.
  session.state.HighestClearedStage = 750;
  EXPECT_FALSE(DssaRuntime::CanFight(session));
}

TEST(DssaRuntimeTest, TheClaimIsOfferedOnlyOnceUnlockedWithAWholeUnitAccrued) {
  FakeDssaSession session;
  session.state.HighestClearedStage = 1;
  session.state.MaterialRateVersion = 1;
  session.state.AccruedXpMaterial = 0.6;
  // The two fractions add up to 1.0, yet the claim stays closed: each material needs a whole unit
  // of its own.
  session.state.AccruedMetal = 0.4;
  EXPECT_FALSE(DssaRuntime::CanClaim(session));
  session.state.AccruedMetal = 99.9999999999;
  EXPECT_TRUE(DssaRuntime::CanClaim(session));
  session.state.HasClaimed = true;
  // The Metal still holds whole units, so this refusal comes from the time since the last claim,
  // 599 seconds, and not from the amounts.
  session.state.LastSuccessfulClaimUnixSeconds = session.now - 599;
  EXPECT_FALSE(DssaRuntime::CanClaim(session));
  // The preview settles a copy.
  EXPECT_FALSE(session.state.HasSettled);
}

TEST(DssaRuntimeTest, AFiveEntryTeamWithTwoCaptainsFightsOnTwoSquads) {
  FakeDssaSession session;
  session.Own("CAP_B01", 5);
  session.Own("CAP_P02", 5);
  // The captains sit at indices 1 and 3, which become FrontRight and BackCenter. The empty string
  // at index 2 fields no squad but is still listed among the participants, while the two missing
  // entries are not.
  const Slots ids{std::nullopt, std::string("CAP_B01"), std::string(), std::string("CAP_P02"), std::nullopt};
  DssaRuntime runtime(session, 10, ids);
  EXPECT_EQ(runtime.Stage(), 10);
  EXPECT_EQ(runtime.Participants(), (std::vector<std::string>{"CAP_B01", "", "CAP_P02"}));
  const auto& player = runtime.Battle().Player();
  EXPECT_EQ(player.OwnerId(), "player");
  ASSERT_EQ(player.Squads().size(), 2u);
  EXPECT_EQ(player.Squads()[0]->Slot(), SquadSlot::FrontRight);
  EXPECT_EQ(player.Squads()[1]->Slot(), SquadSlot::BackCenter);
  EXPECT_EQ(runtime.Battle().Enemy().OwnerId(), "simulation");
  EXPECT_EQ(runtime.Battle().Enemy().Squads().size(), 4u);
  EXPECT_TRUE(runtime.Battle().IsAuto());
  EXPECT_EQ(runtime.Battle().Rules().MaxDurationSeconds, 180);
  EXPECT_EQ(DssaRuntime::Enemies(10).size(), 4u);
  // The battle runs to an end.
  const auto& result = runtime.Battle().Run();
  EXPECT_TRUE(runtime.Battle().IsFinished());
  EXPECT_LE(result.ElapsedSeconds, 180);
}

TEST(DssaRuntimeTest, TheBuildersRefusalsPassToTheCaller) {
  FakeDssaSession session;
  session.Own("CAP_B01");
  EXPECT_THROW(DssaRuntime(session, 1, Slots{std::string("CAP_B02")}), DssaRefusalError);
  EXPECT_THROW(DssaRuntime(session, 1, Slots{}), DssaRefusalError);
  session.withRoster = false;
  // Roster() now returns null, so the constructor falls back to its empty roster and the captain
  // owned above is refused.
  EXPECT_THROW(DssaRuntime(session, 1, Slots{std::string("CAP_B01")}), DssaRefusalError);
  session.withRoster = true;
  // The player's team is valid here, so the error comes from stage 751, one past the last, and has
  // a different type from a refusal.
  EXPECT_THROW(DssaRuntime(session, 751, Slots{std::string("CAP_B01")}), Engine::ArgumentOutOfRangeError);
}

TEST(DssaRuntimeTest, LocalPlayIsSwitchedOff) {
  FakeDssaSession session;
  session.Own("CAP_B01");
  session.state.AccruedXpMaterial = 40;
  session.state.HighestClearedStage = 3;
  // A full copy taken before any call, so the comparison at the end covers the whole record.
  const Core::DssaProgressState before = session.state;
  EXPECT_EQ(DssaRuntime::Start(session, Slots{std::string("CAP_B01")}), nullptr);
  EXPECT_FALSE(DssaRuntime::Claim(session).has_value());
  DssaRuntime runtime(session, 4, Slots{std::string("CAP_B01")});
  runtime.Battle().Run();
  EXPECT_FALSE(runtime.Complete().has_value());
  EXPECT_EQ(session.state, before);
  EXPECT_EQ(session.roster.TacticalReports, 0);
}

TEST(DssaRuntimeTest, TheCommandsCarryTheStageAndTheFiveSlotsInOrder) {
  // The first fight passes four entries, so its fifth slot is padded; the second passes six, so
  // "F" is cut off.
  const struct {
    const char* name;
    DssaCommand command;
    const char* action;
    const char* values;
  } cases[] = {
      {"fight",
       DssaRuntime::FightCommand(12,
                                 Slots{std::nullopt, std::string("CAP_B01"), std::string(), std::string("CAP_P02")}),
       "dssa-fight", R"({"stage":12,"slots":["","CAP_B01","","CAP_P02",""]})"},
      {"fight, six entries",
       DssaRuntime::FightCommand(1, Slots{std::string("A"), std::string("B"), std::string("C"), std::string("D"),
                                          std::string("E"), std::string("F")}),
       "dssa-fight", R"({"stage":1,"slots":["A","B","C","D","E"]})"},
      {"claim", DssaRuntime::ClaimCommand(), "dssa-claim", R"({})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.command.Action, c.action);
    EXPECT_EQ(Engine::Json::WriteCompact(c.command.Values), c.values);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Dssa
