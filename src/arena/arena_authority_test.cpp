#include "arena/arena_authority.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_combat.h"
#include "arena/arena_rules.h"
#include "arena/arena_test_support.h"
#include "core/save/arena_state.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Arena {
namespace {

using Core::ArenaMatch;
using Core::ArenaOffer;
using Core::ArenaState;
using Core::ArenaTeam;

// What the copy once was: the record written to its JSON text and read back.
template <typename T>
T ThroughJson(const T& value) {
  T copy;
  Engine::Json::FromJsonText(Engine::Json::ToJsonText(value, Engine::Json::Profile::Server), copy);
  return copy;
}

template <typename T>
std::string Text(const T& value) {
  return Engine::Json::ToJsonText(value, Engine::Json::Profile::Server);
}

ArenaState StateWithAMatch() {
  ArenaState state;
  state.Week = ArenaRules::NoWeek;
  state.Accounts["player:local"].Points = 1040;
  state.Accounts["player:local"].Opponents = {"rival"};
  state.Accounts["player:local"].Store.Bought["flux-10"] = 1;
  ArenaMatch match;
  match.Id = "m1";
  match.AttackerId = "player:local";
  match.Attack = Testing::ArenaTeamOf("a");
  match.Defense = ArenaCombat::Holograms();
  ArenaCombat::Resolve(match);
  state.Matches[Core::ArenaRequestKey("player:local", "r1")] = match;
  ArenaOffer offer;
  offer.Synthetic = true;
  offer.Preview = ArenaCombat::Holograms();
  state.Offers["o1"] = offer;
  state.History[-2].push_back(Core::ArenaStanding{"player:local", 1, 1040, 2, 600});
  return state;
}

TEST(ArenaAuthorityTest, ACopySharesNothingWithItsOriginal) {
  const ArenaState original = StateWithAMatch();
  const std::string before = Text(original);
  ArenaState copy = ArenaAuthority::Copy(original);
  EXPECT_EQ(Text(copy), before);

  copy.Accounts["player:local"].Points = 1;
  copy.Accounts["player:local"].Opponents.push_back("another");
  copy.Accounts["player:local"].Store.Bought["flux-10"] = 5;
  auto& match = copy.Matches.begin()->second;
  ASSERT_FALSE(match.Frames.empty());
  match.Frames.front().Health[0] = -1;
  match.Frames.back().Attacks.clear();
  match.Attack->Groups[0].Attack = 0;
  match.Defense.reset();
  copy.Offers["o1"].Preview->Groups.clear();
  copy.History[-2].clear();
  EXPECT_EQ(Text(original), before);
  EXPECT_EQ(original.Accounts.at("player:local").Points, 1040);
}

// For finite data the value copy is what the round trip through the JSON form gave, and it is
// that on every record kind the engine hands out.
TEST(ArenaAuthorityTest, OnFiniteDataTheCopyEqualsARoundTripThroughJson) {
  const ArenaState state = StateWithAMatch();
  EXPECT_EQ(Text(ArenaAuthority::Copy(state)), Text(ThroughJson(state)));
  const ArenaMatch& match = state.Matches.begin()->second;
  EXPECT_EQ(Text(ArenaAuthority::Copy(match)), Text(ThroughJson(match)));
  const std::vector<ArenaMatch> matches{match, match};
  EXPECT_EQ(Text(ArenaAuthority::Copy(matches)), Text(ThroughJson(matches)));
  EXPECT_EQ(Text(ArenaAuthority::Copy(state.Accounts)), Text(ThroughJson(state.Accounts)));
  const Core::ArenaReply reply{Core::ArenaRefusal::None, match};
  EXPECT_EQ(Text(ArenaAuthority::Copy(reply)), Text(ThroughJson(reply)));
}

// The JSON form has no NaN (it is written as null, and null keeps the default 0 when read),
// so a round trip made a broken team look valid; the value copy keeps it broken.
TEST(ArenaAuthorityTest, ACopyKeepsANaNSoTheTeamStaysInvalid) {
  ArenaTeam team = Testing::ArenaTeamOf("a");
  team.Groups[2].Attack = std::numeric_limits<double>::quiet_NaN();
  ASSERT_FALSE(ArenaCombat::Valid(team));
  EXPECT_TRUE(ArenaCombat::Valid(ThroughJson(team))) << "the fault the value copy mends";
  const ArenaTeam copy = ArenaAuthority::Copy(team);
  EXPECT_TRUE(std::isnan(copy.Groups[2].Attack));
  EXPECT_FALSE(ArenaCombat::Valid(copy));
}

TEST(ArenaAuthorityTest, ACopiedSyntheticOfferCarriesTheSyntheticNotice) {
  ArenaOffer read;
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Synthetic":true,"Notice":"Gerçek dereceli rakip"})", read).ok);
  const ArenaOffer copy = ArenaAuthority::Copy(read);
  EXPECT_EQ(copy.Notice(), ArenaOffer::SyntheticNotice);
  EXPECT_NE(Text(copy).find(ArenaOffer::SyntheticNotice), std::string::npos);
}

// A capture assigned over the last one holds what a fresh capture holds, after the frames of old
// matches went, matches past their keeping were slimmed and a new one was played.
TEST(ArenaAuthorityTest, ACaptureOverTheLastOneEqualsAFreshOne) {
  int64_t now = 1'800'000'000;
  const ArenaState saved = Testing::ArenaStateOfDays(40, now);
  ArenaAuthority engine([&now] { return now; }, &saved);
  ArenaState kept;
  engine.CaptureInto(kept, false);
  EXPECT_EQ(Text(kept), Text(engine.Capture()));

  now += 8 * 86'400;
  const Core::ArenaProfile local = Testing::ArenaProfileOf("player:local");
  engine.Publish(&local);
  ASSERT_EQ(engine.Practice("player:local", "practice-new", false).Refusal, Core::ArenaRefusal::None);
  engine.PruneMatchDetails();
  const ArenaState fresh = engine.Capture();
  ASSERT_LT(fresh.Matches.size(), kept.Matches.size()) << "matches past their keeping were slimmed";
  engine.CaptureInto(kept, true);
  EXPECT_EQ(Text(kept), Text(fresh));
  EXPECT_EQ(Text(engine.Capture()), Text(fresh)) << "the engine keeps its own lists";
}

TEST(ArenaAuthorityTest, NullGivesNull) {
  EXPECT_FALSE(ArenaAuthority::Copy(std::optional<ArenaMatch>()).has_value());
  const Core::ArenaReply refused{Core::ArenaRefusal::NoRights, std::nullopt};
  EXPECT_FALSE(ArenaAuthority::Copy(refused).Match.has_value());
}

}  // namespace
}  // namespace QuarnHalvane::Arena
