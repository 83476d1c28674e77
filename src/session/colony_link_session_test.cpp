/*
 * Checks how the colony link's section of the save passes through a session: it is held as plain
 * JSON in GameSaveData, read into typed state when a colony is built and written back by Save. A
 * new colony makes its own profile, a valid section is restored as it was, and a section of the
 * wrong kind gives way to a new link.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "colony_link/colony_world_link.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"
#include "session/session_test_support.h"
#include "session/wiring/colony_link_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Value;

constexpr int64_t Start = 1'767'000'000;

// The database is loaded on the first call and shared by the tests that follow.
std::shared_ptr<const GameDatabase> Database() {
  Engine::Log::SetEchoToStderr(false);
  static std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  return database;
}

// One full round trip: the save is read into a new session, which then writes its own.
Core::GameSaveData Reloaded(const Core::GameSaveData& save) {
  Testing::SessionColony colony(*Database(), Start, save);
  return colony.Save();
}

TEST(ColonyLinkSession, ANewColonysLinkKeepsItsProfileThroughASaveAndRestore) {
  Testing::SessionColony fresh(*Database(), Start);
  const ColonyLink::ColonyWorldLink* link = ColonyLinkOf(fresh.services);
  ASSERT_NE(link, nullptr);
  const std::string profile = link->State().Profile;
  EXPECT_FALSE(profile.empty());

  const Core::GameSaveData saved = fresh.Save();
  ASSERT_TRUE(saved.ColonyLink.IsObject());
  Testing::SessionColony restored(*Database(), Start, saved);
  ASSERT_NE(ColonyLinkOf(restored.services), nullptr);
  // Equality shows that the profile was read from the save, since a colony without one makes its
  // own.
  EXPECT_EQ(ColonyLinkOf(restored.services)->State().Profile, profile);
  EXPECT_TRUE(ColonyLinkOf(restored.services)->State().IsComplete());
}

TEST(ColonyLinkSession, ThePendingOrdersOfTheSaveComeBackTyped) {
  Core::GameSaveData save = Testing::SessionColony(*Database(), Start).Save();
  // The order carries only three fields, so reading must accept an order with the others absent.
  save.ColonyLink =
      Engine::Json::Parse(R"({"Profile":"p1","Account":"acct","Pending":[{"Id":"a","Slot":2,"Operation":"gather"}],)"
                          R"("Applied":["x"],"AppliedBattleReports":[],"Recalls":[],"Unloaded":{"Metal":5.5},)"
                          R"("RewardClaims":[],"AppliedRewards":[],"StoredItems":{}})")
          .Value;
  Testing::SessionColony colony(*Database(), Start, save);
  const Core::ColonyLinkSave& state = ColonyLinkOf(colony.services)->State();
  ASSERT_TRUE(state.Pending && state.Pending->size() == 1);
  EXPECT_EQ((*state.Pending)[0].Slot, 2);
  EXPECT_TRUE(state.Applied->Contains("x"));

  // The save passes through two sessions, so the section checked here was written from typed state
  // and not carried over from the text above.
  const Core::GameSaveData again = Reloaded(colony.Save());
  const Value* pending = again.ColonyLink.Find("Pending");
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->AsArray().size(), 1u);
  EXPECT_EQ(*again.ColonyLink.Find("Account"), Value("acct"));
}

TEST(ColonyLinkSession, ASectionThatIsNoLinkStartsANewOne) {
  Core::GameSaveData save = Testing::SessionColony(*Database(), Start).Save();
  // A string stands where an object is expected. The session must still start, with a complete
  // link and a profile of its own.
  save.ColonyLink = Value("not a link");
  Testing::SessionColony colony(*Database(), Start, save);
  ASSERT_NE(ColonyLinkOf(colony.services), nullptr);
  EXPECT_TRUE(ColonyLinkOf(colony.services)->State().IsComplete());
  EXPECT_FALSE(ColonyLinkOf(colony.services)->State().Profile.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Session
