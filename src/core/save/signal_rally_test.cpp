/*
 * Checks the rally, rally member and reward records in three steps: their JSON text, their yes/no
 * readings and the load rules for faulty input. The sample texts are built once and must survive a
 * read and a write unchanged. RallyOf builds rallies in memory for the readings, so those cases do
 * not depend on the JSON code. The last test sends faulty lists through ReadSignalRallies and
 * ReadSignalRallyRewards and counts both the surviving records and the warnings, using one log
 * capture that is cleared between its blocks.
 */
#include "core/save/signal_rally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/save_record_test_support.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::RereadAs;
using Testing::ServerText;

// Must stay above Rally, whose initializer appends this string: strings at namespace scope in one
// source file are constructed in the order of their definitions.
const std::string Member =
    R"({"Player":"p-2","Slot":3,"ArrivesAt":1800000300,"ReturnAt":1800000900,"Returned":false,"PermanentLosses":4})";
// TargetPacked 412305 is row 412 times 1000 plus column 305, which the test below expects back as
// At(305, 412).
const std::string Rally =
    R"({"Id":"rally-7","Owner":"p-1","Alliance":"a-1","Mission":"server:signal:12","TargetPacked":412305,)"
    R"("OpenedAt":1800000000,"LaunchedAt":1800000100,"BattleAt":1800000300,"Resolved":false,)"
    R"("OwnerSettled":false,"Success":false,"Capacity":4,"Members":[)" +
    Member + R"(],"GiftRecipients":["p-3"]})";
// Claimed is true here, unlike the default, so a reread that lost the field would change the text.
const std::string Reward = R"({"Id":"rr-1","Item":"Metal","Count":250000,"ExpiresAt":1800086400,"Claimed":true})";

// The records as the server writes them; each reads back to the same text.
TEST(SignalRallyRecordsTest, ServerTextsReadBackTheSame) {
  struct Case {
    const char* Name;
    std::string Text;
    std::string Reread;
    std::string Default;
  };
  const Case cases[] = {
      {"member", Member, RereadAs<SignalRallyMember>(Member, Profile::Server), ServerText(SignalRallyMember{})},
      {"rally", Rally, RereadAs<SignalRally>(Rally, Profile::Server), ServerText(SignalRally{})},
      {"reward", Reward, RereadAs<SignalRallyReward>(Reward, Profile::Server), ServerText(SignalRallyReward{})},
  };
  // Paired with cases by index, so both arrays need the same order: member, rally, reward. The
  // texts are written out by hand, so a changed initial value, such as another Capacity than 5,
  // fails here.
  const std::string defaults[] = {
      R"({"Player":"","Slot":0,"ArrivesAt":0,"ReturnAt":0,"Returned":false,"PermanentLosses":0})",
      R"({"Id":"","Owner":"","Alliance":"","Mission":"","TargetPacked":0,"OpenedAt":0,"LaunchedAt":0,)"
      R"("BattleAt":0,"Resolved":false,"OwnerSettled":false,"Success":false,"Capacity":5,"Members":[],)"
      R"("GiftRecipients":[]})",
      R"({"Id":"","Item":"","Count":0,"ExpiresAt":0,"Claimed":false})",
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].Reread, cases[i].Text) << cases[i].Name;
    EXPECT_EQ(cases[i].Default, defaults[i]) << cases[i].Name;
  }

  // Equal text alone would not show that the values reached the right members, so the rally is
  // also read into a struct and its unpacked target and nested member are checked.
  SignalRally read;
  ASSERT_TRUE(Engine::Json::FromJsonText(Rally, read).ok);
  EXPECT_EQ(read.Target(), WorldCoordinate::At(305, 412));
  // An ASSERT, because the next line indexes Members[0] and must not run on an empty list.
  ASSERT_EQ(read.Members.size(), 1u);
  EXPECT_EQ(read.Members[0].PermanentLosses, 4);
}

// Builds a rally with the fields the readings depend on. Id and Mission are fixed; each name
// becomes a member with only Player set, the other member fields keeping their initial values. The
// names are moved out of the by-value list, so the caller's strings are untouched.
SignalRally RallyOf(int64_t launchedAt, bool resolved, int32_t capacity, std::vector<std::string> players) {
  SignalRally rally;
  rally.Id = "rally-1";
  rally.Mission = "server:signal:3";
  rally.LaunchedAt = launchedAt;
  rally.Resolved = resolved;
  rally.Capacity = capacity;
  for (std::string& player : players) rally.Members.push_back({std::move(player)});
  return rally;
}

TEST(SignalRallyRecordsTest, ReadingsOfTheScreens) {
  struct Case {
    const char* Name;
    SignalRally Rally;
    const char* Player;
    bool Pending;
    bool Joinable;
    bool Launched;
  };
  // Each row ends with the expected Pending, Joinable and Launched. Room means fewer members than
  // seats: two members with Capacity 2 are full, while with Capacity 3 a seat is left. A full
  // rally is still pending. The blank player needs a refusal of its own, since a blank id counts
  // as nobody's membership and "not in it yet" would let it through. Resolved overrides
  // LaunchedAt, so a resolved rally is neither pending nor launched, whether or not it was
  // launched.
  const Case cases[] = {
      {"pending with room", RallyOf(0, false, 5, {"p-1"}), "p-2", true, true, false},
      {"already a member", RallyOf(0, false, 5, {"p-1", "p-2"}), "p-2", true, false, false},
      {"full", RallyOf(0, false, 2, {"p-1", "p-3"}), "p-2", true, false, false},
      {"one seat left", RallyOf(0, false, 3, {"p-1", "p-3"}), "p-2", true, true, false},
      {"capacity zero", RallyOf(0, false, 0, {}), "p-2", true, false, false},
      {"capacity negative", RallyOf(0, false, -3, {}), "p-2", true, false, false},
      {"a blank player joins nothing", RallyOf(0, false, 5, {""}), "", true, false, false},
      {"a member without a player is no one", RallyOf(0, false, 5, {""}), "p-2", true, true, false},
      {"launched", RallyOf(1'800'000'100, false, 5, {"p-1"}), "p-2", false, false, true},
      {"resolved before launch", RallyOf(0, true, 5, {"p-1"}), "p-2", false, false, false},
      {"resolved after launch", RallyOf(1'800'000'100, true, 5, {"p-1"}), "p-2", false, false, false},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure of the three checks below.
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Rally.IsPending(), c.Pending);
    EXPECT_EQ(c.Rally.MayBeJoinedBy(c.Player), c.Joinable);
    EXPECT_EQ(c.Rally.IsLaunched(), c.Launched);
  }

  struct RewardCase {
    const char* Name;
    bool Claimed;
    int64_t ExpiresAt;
    int64_t ServerTime;
    bool Open;
  };
  // The expiry moment itself is already closed: with ExpiresAt 1000, server time 999 is open and
  // 1000 is not. A claimed reward is closed even before its expiry.
  const RewardCase rewards[] = {
      {"before expiry", false, 1000, 999, true},
      {"at expiry", false, 1000, 1000, false},
      {"after expiry", false, 1000, 1001, false},
      {"claimed", true, 1000, 999, false},
  };
  for (const RewardCase& c : rewards) {
    // Filled by position as Id, Item, Count, ExpiresAt, Claimed, so reordering the struct's
    // members means changing this line too.
    SignalRallyReward reward{"rr-1", "Metal", 10, c.ExpiresAt, c.Claimed};
    EXPECT_EQ(reward.IsOpenAt(c.ServerTime), c.Open) << c.Name;
  }
}

// Each fault gives one log line; only rallies without Id or Mission and invalid rewards go.
TEST(SignalRallyRecordsTest, BadRecordsAreLoggedOnceAndDroppedOrReadAsNothing) {
  const auto parse = [](const std::string& text) { return Engine::Json::Parse(text).Value; };
  // Has to exist before the read below, since the warnings are counted from it.
  Engine::LogCapture log;
  // Five entries: r-3 is sound, the first lacks an Id, the second a Mission, and the number 7 is
  // no record. The entry r-4 has three faults at once, no room, a blank member and a target off
  // the map, and is still kept.
  const std::vector<SignalRally> rallies = ReadSignalRallies(
      parse(R"([{"Id":"","Mission":"m-1"},{"Id":"r-2"},{"Id":"r-3","Mission":"m-3","TargetPacked":0},)"
            R"({"Id":"r-4","Mission":"m-4","Capacity":0,"TargetPacked":1000000,"Members":[{"Player":" "},)"
            R"({"Player":"p-1","Slot":2}]},7])"),
      "view");
  ASSERT_EQ(rallies.size(), 2u);
  EXPECT_EQ(rallies[0].Id, "r-3");
  // Packed index 0 is a real cell, so it must not be taken for a missing target.
  EXPECT_TRUE(rallies[0].Target().IsValid());
  EXPECT_EQ(rallies[1].Id, "r-4");
  EXPECT_FALSE(rallies[1].HasRoom());
  // 1000000 is the first index past a map of 1000 x 1000 cells, whose last index is 999999.
  EXPECT_FALSE(rallies[1].Target().IsValid());
  EXPECT_FALSE(rallies[1].HasMember(" "));
  EXPECT_TRUE(rallies[1].HasMember("p-1"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "without an id or a mission"), 2);
  // Only r-4 is counted. The r-3 entry has no Capacity key and keeps the default of 5, so it has
  // room.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no room"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "off the map"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "member without a player"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no record"), 1);
  // The total is 2 + 1 + 1 + 1 + 1, which rules out a further warning the checks above do not
  // name.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 6);

  // Counts add up over the life of the capture, so the six rally warnings must go before the
  // rewards are counted.
  log.Clear();
  // Counts 1 and 1000000 are the two ends of the valid range and stay. The other five fail on a
  // blank id, an empty item, and the counts 0, 1000001 and -4.
  const std::vector<SignalRallyReward> rewards =
      ReadSignalRallyRewards(parse(R"([{"Id":"a","Item":"Metal","Count":1},{"Id":"b","Item":"Metal","Count":1000000},)"
                                   R"({"Id":" ","Item":"Metal","Count":5},{"Id":"c","Item":"","Count":5},)"
                                   R"({"Id":"d","Item":"Metal","Count":0},{"Id":"e","Item":"Metal","Count":1000001},)"
                                   R"({"Id":"f","Item":"Metal","Count":-4}])"),
                             "view");
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].Id, "a");
  EXPECT_EQ(rewards[1].Id, "b");
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "invalid"), 5);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 5);

  log.Clear();
  // An object or a null in place of the list gives an empty result instead of a failure, and the
  // two calls together log a single "no list" line.
  EXPECT_TRUE(ReadSignalRallies(parse(R"({"Id":"r-1"})"), "view").empty());
  EXPECT_TRUE(ReadSignalRallyRewards(parse("null"), "view").empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no list"), 1);
}

}  // namespace
}  // namespace QuarnHalvane::Core
