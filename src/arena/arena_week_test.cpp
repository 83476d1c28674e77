/*
 * Runs one arena engine through a week on a clock the test sets by hand, with a battle callback it
 * supplies. Profiles go in first, then each simulated day spends the players' rights through
 * refresh and accept while the test books the granted tokens itself. State is captured in the
 * week's last second and again after the turn and a prune, and the second capture is checked
 * against the first and against those books.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_rules.h"
#include "arena/arena_test_support.h"
#include "core/save/arena_state.h"

namespace QuarnHalvane::Arena {
namespace {

using Core::ArenaMatch;
using Core::ArenaOffer;
using Core::ArenaRefusal;
using Core::ArenaReply;
using Core::ArenaState;

constexpr int64_t Day = 86'400;
constexpr int64_t W = 2'900;
// The end of week W - 1 serves as the start of week W, so all seven days fall before WeekEnd(W).
const int64_t Monday = ArenaRules::WeekEnd(W - 1);

// A week of ranked play on the fake clock: twelve players each refresh and accept five
// offers a day, the battles fought for real, one resolution breaking midweek. At the turn of
// the week every point, token and reward booked must add up, and nothing is queued twice.
TEST(ArenaWeekTest, AWeekOfTwelvePlayersSettlesWhatWasBookedOnce) {
  auto now = std::make_shared<std::atomic<int64_t>>(Monday + 9 * 3'600);
  auto calls = std::make_shared<std::atomic<int>>(0);
  constexpr int Breaking = 200;
  ArenaAuthority engine([now] { return now->load(); }, nullptr,
                        [calls](ArenaMatch& match) {
                          // Counts over all players: at 60 counted battles a day the first three
                          // days make 180, so the 200th falls on the fourth day.
                          if (++*calls == Breaking) throw std::runtime_error("the battle broke");
                          ArenaCombat::Resolve(match);
                        });

  std::vector<std::string> players;
  for (int i = 0; i < 12; ++i) {
    const std::string player = "p" + std::to_string(10 + i);
    players.push_back(player);
    Core::ArenaProfile profile = Testing::ArenaProfileOf(player);
    // Attack rises from 250 to 360 along the list while defence falls from 317 to 240, so the
    // strongest attacker has the weakest defence.
    profile.Attack = Testing::ArenaTeamOf(player + "-a", 250 + 10 * i);
    profile.Defense = Testing::ArenaTeamOf(player + "-d", 240 + 7 * (11 - i));
    profile.StrongestPower = ArenaCombat::Power(*profile.Attack);
    engine.Publish(&profile);
  }

  std::map<std::string, int64_t> tokensBooked;
  int invalid = 0;
  int request = 0;
  for (int day = 0; day < 7; ++day) {
    for (std::size_t i = 0; i < players.size(); ++i) {
      // Players start 1,000 seconds apart and each needs at most 70 (five matches, one broken, one
      // refused), so the clock never runs backwards.
      const std::string& player = players[i];
      *now = Monday + day * Day + 10 * 3'600 + static_cast<int64_t>(i) * 1'000;
      int accepted = 0;
      while (accepted < 5) {
        *now += 10;
        ArenaRefusal refusal = ArenaRefusal::None;
        const std::vector<ArenaOffer> offers = engine.Refresh(player, refusal);
        ASSERT_EQ(refusal, ArenaRefusal::None) << player << " day " << day;
        ASSERT_FALSE(offers.empty());
        ASSERT_FALSE(offers.front().Synthetic) << "eleven others stand in the pool";
        const ArenaReply reply = engine.Accept(player, *offers.front().Id, "r" + std::to_string(++request));
        ASSERT_EQ(reply.Refusal, ArenaRefusal::None) << player << " day " << day;
        // A broken battle is replaced by another: it enters neither the count nor the books, and
        // Used == 5 below checks that it cost no right.
        if (reply.Match->Invalid) {
          ++invalid;
          continue;
        }
        tokensBooked[player] += reply.Match->TokensGranted;
        ++accepted;
      }
      const Core::ArenaAccount account = engine.Account(player).value();
      EXPECT_EQ(account.Used, 5);
      EXPECT_EQ(account.Milestones, 7);
      ArenaRefusal refusal = ArenaRefusal::None;
      *now += 10;
      // With the five rights spent a refresh must still give an offer to try; it is Accept that
      // refuses.
      const std::vector<ArenaOffer> offers = engine.Refresh(player, refusal);
      EXPECT_EQ(engine.Accept(player, *offers.front().Id, "r" + std::to_string(++request)).Refusal,
                ArenaRefusal::NoRights);
    }
  }
  EXPECT_EQ(invalid, 1);

  // The last standings of the week, as the settlement will take them.
  *now = ArenaRules::WeekEnd(W) - 1;
  const std::vector<Core::ArenaStanding> expected = engine.Standings("s1");
  ASSERT_EQ(expected.size(), 12u) << "every player fought 35 real matches";
  const ArenaState before = engine.Capture();
  EXPECT_EQ(before.QuestEvents.size(), 12u * 35);

  *now = ArenaRules::WeekEnd(W) + 60;
  // The result is dropped; the call lets the engine see a clock past the week's end.
  engine.Standings("s1");
  *now += Day;
  engine.PruneMatchDetails();
  const ArenaState after = engine.Capture();
  const std::vector<Core::ArenaStanding>& settled = after.History.at(W);
  ASSERT_EQ(settled.size(), 12u);
  for (std::size_t i = 0; i < settled.size(); ++i) {
    const Core::ArenaStanding& standing = settled[i];
    EXPECT_EQ(standing.PlayerId, expected[i].PlayerId);
    EXPECT_EQ(standing.Points, before.Accounts.at(*standing.PlayerId).Points);
    EXPECT_EQ(standing.Tokens, ArenaRules::WeeklyTokens(standing.Rank, 12));
    const Core::ArenaAccount& account = after.Accounts.at(*standing.PlayerId);
    EXPECT_EQ(account.Points, 1000);
    EXPECT_EQ(account.RealMatches, 0);
    // Seven days of 20 + 30 + 50 make 700 tokens, on top of those the matches granted and the
    // weekly ones for the rank.
    EXPECT_EQ(account.Tokens, tokensBooked[*standing.PlayerId] + 7 * (20 + 30 + 50) + standing.Tokens);
  }
  for (std::size_t i = 1; i < settled.size(); ++i) EXPECT_GE(settled[i - 1].Points, settled[i].Points);

  std::set<std::string> ids;
  std::map<std::string, int> perPlayer;
  for (const Core::ArenaDelivery& delivery : after.Deliveries) {
    EXPECT_TRUE(ids.insert(*delivery.Id).second) << *delivery.Id << " queued twice";
    ++perPlayer[*delivery.PlayerId];
  }
  // Goes over the players, not the map, so one with no delivery at all reads as 0 and fails too.
  for (const std::string& player : players) {
    EXPECT_EQ(perPlayer[player], 7 * 3 + 2) << player << ": three milestones a day, two weekly rewards";
  }
}

}  // namespace
}  // namespace QuarnHalvane::Arena
