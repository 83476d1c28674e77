// The arena session over the composition: its formations, the profile it publishes, the tier it
// keeps and the section it captures for the save.
#include "arena/arena_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_profile_adapter.h"
#include "arena/arena_test_support.h"
#include "captains/captain_acquisition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/arena_server_client.h"
#include "session/session_arena_port.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arena_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Slots = Arena::ArenaSession::Slots;

// Builds colonies directly from a prepared save, without a file, and drives the arena session
// found in their services. A typical test puts a chosen arena section into a new colony's save,
// grants captains, then saves a lineup or synchronises and looks at three places: the session's
// own answers, the profile the engine holds and the captured section. Captains and buildings
// changed behind the session's back reach the engine's profile only through such a call, so the
// order of these steps matters. The colony clock starts at the constant below.
constexpr int64_t Start = 1'800'000'000;
// Five slots without a captain. A formation keeps its empty slots, so this differs from a list of
// length zero.
const Slots Empty(ArenaLocalSave::FormationSlots);
const Slots FirstFive{"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01"};
// Shares no captain with FirstFive, so a colony granted both owns ten.
const Slots OtherFive{"CAP_P02", "CAP_P03", "CAP_P04", "CAP_P05", "CAP_O01"};
// The gaps lie between and after the captains, so a session that closed them up would fail the
// comparison.
const Slots TwoOfThem{"CAP_B01", std::nullopt, "CAP_B02", std::nullopt, std::nullopt};

// Gives the tests ways to bend a colony that the game would change only through play: captains
// granted outright, a Command Centre set to a level and an arena section exchanged.
class ArenaSessionTest : public ::testing::Test {
 protected:
  ArenaSessionTest() { Engine::Log::SetEchoToStderr(false); }

  // Empty slots are skipped, so a lineup with gaps can serve as the list of captains to grant.
  static void Own(SessionServices& s, const Slots& captains) {
    for (const std::optional<std::string>& id : captains)
      if (id) Captains::CaptainAcquisition::GrantOwned(*s.captains, *id);
  }
  // Replaces the building in its old slot, which is read before the removal. A failed ASSERT
  // leaves only this helper; the calling test carries on.
  void SetCommandCentre(SessionServices& s, int32_t level) {
    Economy::BuildingInstance* centre = s.buildings->CommandCenterInstance();
    const GridCell slot = centre->SlotPosition();
    ASSERT_TRUE(s.buildings->Remove(centre));
    s.buildings->Create(database->CommandCenter(), slot, level, ConstructionState::Idle);
  }
  // A new colony's save with the arena section taken out, or replaced.
  GameSaveData SaveWith(std::optional<ArenaLocalSave> arena) {
    // The rest of the save comes from a real colony, so it is complete and only the arena part
    // varies. Passing nullopt removes the section altogether, which is not the same as passing a
    // default one.
    Testing::SessionColony fresh(*database, Start);
    GameSaveData save = fresh.Save();
    save.Arena = std::move(arena);
    return save;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(ArenaSessionTest, ASaveWithoutTheSectionGivesTheDefaults) {
  // The section is absent here and not merely empty, so each value below has to come from the
  // session itself.
  Testing::SessionColony colony(*database, Start, SaveWith(std::nullopt));
  Arena::ArenaSession* arena = ArenaOf(colony.services);
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(arena->Formation(false), Empty);
  EXPECT_EQ(arena->Formation(true), Empty);
  EXPECT_EQ(arena->RobotTier(), 0);
  EXPECT_FALSE(arena->ReducedAnimation());
  EXPECT_TRUE(arena->Authority().Capture().Profiles.empty());
  EXPECT_TRUE(arena->Authority().Capture().Accounts.empty());
  EXPECT_EQ(arena->Rewards().Capture(), Core::ArenaRewardSave());
  // The game's own client, over a record without address and token: it sends nothing.
  ASSERT_NE(dynamic_cast<Server::ArenaServerClient*>(arena->Remote()), nullptr);
  EXPECT_FALSE(arena->Remote()->Configured());
  EXPECT_FALSE(arena->HasRankedServer());
  // Even without a saved section Capture gives one to write, already carrying a device id of 32
  // characters while the address and token stay empty.
  const ArenaLocalSave& section = arena->Capture();
  EXPECT_FALSE(section.HasRegisteredTeam);
  EXPECT_TRUE(section.Connection.Url.empty());
  EXPECT_TRUE(section.Connection.ProtectedBearer.empty());
  EXPECT_EQ(section.Connection.DeviceId.size(), 32u) << "a new record is a new installation";
}

TEST_F(ArenaSessionTest, OnlyFiveSlotsAreStoredAndTheFirstFullLineupTakesBothSides) {
  Testing::SessionColony colony(*database, Start);
  Own(colony.services, FirstFive);
  Own(colony.services, OtherFive);
  Arena::ArenaSession& arena = *ArenaOf(colony.services);
  EXPECT_EQ(arena.OwnedCaptains(), 10);

  // Lengths 4, 6 and 1. The last names an owned captain, so the refusal rests on the number of
  // slots and not on who fills them.
  for (const Slots& wrong : {Slots(4), Slots(6), Slots{"CAP_B01"}}) {
    EXPECT_EQ(arena.SaveFormation(wrong, false), std::string(Arena::ArenaSession::FiveSlotsRequired));
  }
  EXPECT_EQ(arena.Formation(false), Empty);
  // Five slots, so the length passes; CAP_X99 was never granted, and that one entry refuses the
  // whole lineup, including the owned CAP_B01 beside it.
  EXPECT_EQ(arena.SaveFormation({"CAP_B01", "CAP_X99", std::nullopt, std::nullopt, std::nullopt}, true),
            std::string(Arena::ArenaProfileAdapter::CaptainRefusal));
  EXPECT_EQ(arena.Formation(true), Empty) << "a refused lineup stores nothing";

  // Empty slots are stored, but fewer than five squads register no team.
  EXPECT_EQ(arena.SaveFormation(TwoOfThem, true), std::nullopt);
  EXPECT_EQ(arena.Formation(true), TwoOfThem);
  EXPECT_EQ(arena.Formation(false), Empty);
  // Matters for the next step: as no team is registered yet, the following full lineup still
  // counts as the first.
  EXPECT_FALSE(arena.Capture().HasRegisteredTeam);

  // The first full lineup, on either side, becomes both; later ones change their own side.
  EXPECT_EQ(arena.SaveFormation(FirstFive, false), std::nullopt);
  EXPECT_EQ(arena.Formation(false), FirstFive);
  EXPECT_EQ(arena.Formation(true), FirstFive);
  EXPECT_TRUE(arena.Capture().HasRegisteredTeam);
  EXPECT_EQ(arena.SaveFormation(OtherFive, false), std::nullopt);
  EXPECT_EQ(arena.Formation(false), OtherFive);
  EXPECT_EQ(arena.Formation(true), FirstFive);

  // The engine holds the published lineups.
  const std::optional<Core::ArenaProfile> profile = arena.Authority().Profile(Arena::ArenaSession::LocalId);
  ASSERT_TRUE(profile.has_value());
  ASSERT_TRUE(profile->Attack.has_value());
  ASSERT_TRUE(profile->Defense.has_value());
  EXPECT_EQ(profile->Attack->Groups.size(), 5u);
  EXPECT_EQ(profile->Defense->Groups.front().CaptainId, "CAP_B01");
  EXPECT_EQ(profile->ServerId, "offline-training");
  EXPECT_EQ(profile->DisplayName, "Oyuncu");
  EXPECT_GT(profile->StrongestPower, 0);
  EXPECT_EQ(arena.ProfileProblem(), std::nullopt);
}

TEST_F(ArenaSessionTest, AFormationTheColonyCanNoLongerFieldPublishesNoTeams) {
  ArenaLocalSave saved;
  // Placed in the save directly, because SaveFormation would refuse captains the colony does not
  // own.
  saved.Attack = FirstFive;
  Testing::SessionColony colony(*database, Start, SaveWith(saved));
  // Two of the five are granted, so the stored attack lineup names three captains the colony
  // lacks.
  Own(colony.services, {"CAP_B01", "CAP_B02", std::nullopt, std::nullopt, std::nullopt});
  SetCommandCentre(colony.services, 9);
  Arena::ArenaSession& arena = *ArenaOf(colony.services);
  arena.Synchronize();
  // The stored formation is checked again on each synchronisation, and the reason is the same one
  // SaveFormation gives for a captain that is not owned.
  EXPECT_EQ(arena.ProfileProblem(), std::string(Arena::ArenaProfileAdapter::CaptainRefusal));
  const std::optional<Core::ArenaProfile> profile = arena.Authority().Profile(Arena::ArenaSession::LocalId);
  ASSERT_TRUE(profile.has_value());
  EXPECT_FALSE(profile->Attack.has_value());
  EXPECT_EQ(profile->CommandCentre, 9) << "the engine still learns the Command Centre";

  Own(colony.services, FirstFive);
  // With the missing captains granted, the next synchronisation clears the problem; the lineup
  // does not have to be saved again.
  arena.Synchronize();
  EXPECT_EQ(arena.ProfileProblem(), std::nullopt);
}

TEST_F(ArenaSessionTest, TheRobotTierNeverFalls) {
  ArenaLocalSave saved;
  saved.HighestRobotTier = 9;
  Testing::SessionColony colony(*database, Start, SaveWith(saved));
  Own(colony.services, FirstFive);
  const SessionArenaPort port(colony.services);
  // Guards the test itself: if this colony could unlock tier 9 on its own, the checks below would
  // pass without the saved tier being kept.
  ASSERT_LT(Arena::ArenaProfileAdapter::UnlockedRobotTier(port), 9) << "the colony unlocks less now";
  Arena::ArenaSession& arena = *ArenaOf(colony.services);
  arena.Synchronize();
  // Saving a lineup builds the squads anew, which is the second chance, after the synchronisation,
  // for the lower unlocked tier to replace the saved 9.
  EXPECT_EQ(arena.SaveFormation(FirstFive, true), std::nullopt);
  EXPECT_EQ(arena.RobotTier(), 9);
  EXPECT_EQ(arena.Capture().HighestRobotTier, 9);
  const std::optional<Core::ArenaProfile> profile = arena.Authority().Profile(Arena::ArenaSession::LocalId);
  ASSERT_TRUE(profile && profile->Defense);
  EXPECT_EQ(profile->Defense->RobotTier, 9) << "the squads are built with the kept tier";
}

TEST_F(ArenaSessionTest, CaptureTwiceGivesTheSameSectionWithTheLatestEngineState) {
  Testing::SessionColony colony(*database, Start);
  Own(colony.services, FirstFive);
  SetCommandCentre(colony.services, 9);
  Arena::ArenaSession& arena = *ArenaOf(colony.services);
  ASSERT_EQ(arena.SaveFormation(FirstFive, false), std::nullopt);
  const ArenaLocalSave* first = &arena.Capture();
  // Capture returns a reference to one section that it updates in place, as the pointer comparison
  // below shows. The old rewards are therefore copied and the old engine state turned into text
  // now; read through the pointer later, they would already be the new ones.
  const Core::ArenaRewardSave rewards = first->Rewards;
  const std::string engine = Engine::Json::ToJsonText(first->Authority, Engine::Json::Profile::Save);

  colony.clock.Advance(3'600);
  const ArenaLocalSave* second = &arena.Capture();
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->Rewards, rewards) << "nothing new was delivered";
  // The hour added to the clock shows in the section: 1,800,000,000 + 3,600 = 1,800,003,600. This
  // alone makes the engine's text differ from the earlier one.
  EXPECT_EQ(second->Authority.LastClock, Start + 3'600);
  EXPECT_NE(Engine::Json::ToJsonText(second->Authority, Engine::Json::Profile::Save), engine);
  EXPECT_EQ(Engine::Json::ToJsonText(second->Authority, Engine::Json::Profile::Save),
            Engine::Json::ToJsonText(arena.Authority().Capture(), Engine::Json::Profile::Save));
}

// Full matches were never slimmed before: the save's capture does it, and every receipt stays to
// answer a repeated request.
TEST_F(ArenaSessionTest, CaptureSlimsTheMatchesPastTheirKeeping) {
  ArenaLocalSave saved;
  // The state is built against the same Start as the colony's clock, so the ages of its matches
  // hold when Capture looks at them.
  saved.Authority = Arena::Testing::ArenaStateOfDays(40, Start);
  const std::size_t receipts = saved.Authority.Receipts.size();
  // Without receipts at the outset the equality at the end would compare 0 with 0 and prove
  // nothing.
  ASSERT_GT(receipts, 0u);
  Testing::SessionColony colony(*database, Start, SaveWith(saved));
  const ArenaLocalSave& section = ArenaOf(colony.services)->Capture();
  // An empty map would let the loop below pass without a single check, so some matches must
  // remain.
  ASSERT_FALSE(section.Authority.Matches.empty());
  // The bound is inclusive: a match accepted exactly MatchesKept before Start may still be there,
  // an older one may not.
  for (const auto& [key, match] : section.Authority.Matches)
    EXPECT_GE(match.AcceptedAt, Start - Arena::ArenaAuthority::MatchesKept) << key;
  EXPECT_EQ(section.Authority.Receipts.size(), receipts);
}

}  // namespace
}  // namespace QuarnHalvane::Session
