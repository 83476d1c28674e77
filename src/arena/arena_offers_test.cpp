/*
 * Checks the offer rules, for the most part through a running engine. A test builds an ArenaState
 * by hand around the player "me", starts an ArenaAuthority on it, refreshes, and compares the
 * defenders' ids in offer order. The fixture's now is the engine's clock, so a test moves time by
 * changing that field between refreshes. Where the engine would only add noise, the tests call
 * RecentAlliance, Candidates, MakeOffer and StillValid directly with a time of their own.
 */
#include "arena/arena_offers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_rules.h"
#include "arena/arena_test_support.h"
#include "core/save/arena_state.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Arena {
namespace {

using Core::ArenaOffer;
using Core::ArenaProfile;
using Core::ArenaRefusal;
using Core::ArenaState;

constexpr int64_t Day = 86'400;
constexpr int64_t Hour = 3'600;
// The week the states stand in; W - 1 and W - 2 serve as earlier weeks for offers and profiles.
constexpr int64_t W = 2'900;
// Wednesday of week W, 10:00 UTC.
const int64_t Midweek = ArenaRules::WeekEnd(W - 1) + 2 * Day + 10 * Hour;
// A standard team's power: five squads of 300 + 80 + 1000 / 10.
constexpr double TeamPower = 2'400;

// A published profile of server s1 in week W with its account; "me" attacks the others.
ArenaProfile& AddPlayer(ArenaState& state, const std::string& player, int32_t points = 1000) {
  // Starts from the support profile and sets the fields the rules read, so that the player is
  // eligible until a test changes one thing. The returned profile is the one in the state, so a
  // caller can go on editing it in place.
  ArenaProfile profile = Testing::ArenaProfileOf(player);
  profile.RuleVersion = ArenaRules::Version;
  profile.Version = 1;
  profile.PublishedWeek = W;
  profile.HasEnteredPool = true;
  profile.StrongestPower = TeamPower;
  state.Profiles[player] = profile;
  state.Accounts[player].Points = points;
  // Books the account on the test's own day, so that an Opponents list put into it counts as
  // today's attacks.
  state.Accounts[player].Day = ArenaRules::Day(Midweek);
  return state.Profiles[player];
}

// A defence of the standard shape whose power is `power` (attack varied).
Core::ArenaTeam DefenceOfPower(const std::string& player, double power) {
  // Each of the five squads must give power / 5, of which defence and health already give 80 + 100
  // = 180; attack supplies the rest. A power of 2400 gives 480 - 180 = 300, the standard attack,
  // and 1000 gives 20. Below 900 the attack would turn negative.
  return Testing::ArenaTeamOf(player + "-d", power / 5 - 180);
}

// The smallest state a refresh works on: the week, a clock reading and "me" with 1000 points. With
// no other player in it, a refresh finds no opponent.
ArenaState World() {
  ArenaState state;
  state.Week = W;
  state.LastClock = Midweek;
  AddPlayer(state, "me");
  return state;
}

// Holds the clock and the engine for one test. A test with several cases shares one fixture, so a
// case that moves now has to set it back for the next.
struct ArenaOffersTest : ::testing::Test {
  int64_t now = Midweek;
  std::unique_ptr<ArenaAuthority> engine;

  // Replaces the engine of the case before. The clock is read through this fixture at each call,
  // so a later change of now reaches an engine that is already running.
  void Start(const ArenaState& state) {
    engine = std::make_unique<ArenaAuthority>([this] { return now; }, &state);
  }
  std::vector<ArenaOffer> Refresh(ArenaRefusal* refusal = nullptr, const std::string& actor = "me") {
    // Starts at Locked, so that a success has to be reported by the engine and cannot come from
    // the initial value.
    ArenaRefusal got = ArenaRefusal::Locked;
    auto offers = engine->Refresh(actor, got);
    if (refusal != nullptr) *refusal = got;
    return offers;
  }
  // The defenders' ids in offer order, with "(synthetic)" for an offer that has none. It makes a
  // real refresh: calling it twice within ten seconds gives the standing offers again.
  std::vector<std::string> Offered() {
    std::vector<std::string> defenders;
    for (const ArenaOffer& offer : Refresh()) defenders.push_back(offer.DefenderId.value_or("(synthetic)"));
    return defenders;
  }
};

// Each case breaks one condition of an otherwise playable state. A refusal must leave no offer
// behind, not even the synthetic one, and must not start the cooldown, so that a player who mends
// the cause can refresh at once.
TEST_F(ArenaOffersTest, TheGateRefusesWhoMayNotPlayRankedAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(ArenaState&)> change;
    ArenaRefusal refusal;
  } cases[] = {
      {"no profile", [](ArenaState& s) { s.Profiles = {}; }, ArenaRefusal::UnknownPlayer},
      {"another rule version", [](ArenaState& s) { s.Profiles["me"].RuleVersion = "arena-1.0"; },
       ArenaRefusal::StaleOffer},
      {"Command Centre 7", [](ArenaState& s) { s.Profiles["me"].CommandCentre = 7; }, ArenaRefusal::Locked},
      {"a hologram attack", [](ArenaState& s) { s.Profiles["me"].Attack = ArenaCombat::Holograms(); },
       ArenaRefusal::InvalidTeam},
      {"no attack", [](ArenaState& s) { s.Profiles["me"].Attack.reset(); }, ArenaRefusal::InvalidTeam},
  };
  for (const Case& c : cases) {
    ArenaState state = World();
    AddPlayer(state, "rival");
    c.change(state);
    Start(state);
    // Starts at None, the one value that no case expects.
    ArenaRefusal refusal = ArenaRefusal::None;
    EXPECT_TRUE(Refresh(&refusal).empty()) << c.name;
    EXPECT_EQ(refusal, c.refusal) << c.name;
    const ArenaState after = engine->Capture();
    EXPECT_TRUE(after.Offers.empty()) << c.name;
    // The account is looked up only if present, because the first case empties the profiles and
    // this test makes no claim about what then becomes of the accounts.
    if (after.Accounts.contains("me")) {
      EXPECT_EQ(after.Accounts.at("me").RefreshAt, 0) << c.name;
    }
  }
}

// Follows one list over its cooldown: made at 0 seconds, returned unchanged at 5 with
// RefreshCooldown, replaced at 10. The cooldown refusal still carries offers, unlike the refusals
// of the gate.
TEST_F(ArenaOffersTest, ARefreshWithinTenSecondsReturnsTheStandingOffersAndAfterThemANewList) {
  ArenaState state = World();
  for (const char* player : {"a", "b", "c"}) AddPlayer(state, player);
  Start(state);
  ArenaRefusal refusal = ArenaRefusal::Locked;
  const std::vector<ArenaOffer> first = Refresh(&refusal);
  EXPECT_EQ(refusal, ArenaRefusal::None);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(engine->Account("me")->RefreshAt, Midweek + 10);

  now += 5;
  const std::vector<ArenaOffer> again = Refresh(&refusal);
  EXPECT_EQ(refusal, ArenaRefusal::RefreshCooldown);
  ASSERT_EQ(again.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(again[i].Id, first[i].Id) << "in the first refresh's order";

  // Now exactly RefreshAt: the cooldown's end is already outside it, so this refresh makes new
  // offers.
  now += 5;
  const std::vector<ArenaOffer> fresh = Refresh(&refusal);
  EXPECT_EQ(refusal, ArenaRefusal::None);
  ASSERT_EQ(fresh.size(), 3u);
  const ArenaState after = engine->Capture();
  // Three and not six: the new list takes the place of the old one in the state, so an id from the
  // first list can no longer be found.
  EXPECT_EQ(after.Offers.size(), 3u);
  for (const ArenaOffer& old : first) EXPECT_FALSE(after.Offers.contains(*old.Id));
  for (const ArenaOffer& offer : fresh) {
    EXPECT_EQ(offer.ExpiresAt, now + 120);
    EXPECT_EQ(offer.Week, W);
    EXPECT_EQ(offer.Id->size(), 32u);
  }
}

// The only other player is on another server, which leaves no candidate. The synthetic offer then
// takes the attacker's own 1000 points for the defender, has version 0 and no defender id, and
// carries the hologram team as its preview.
TEST_F(ArenaOffersTest, WithNobodyEligibleOneSyntheticOfferStandsInForTheOpponents) {
  ArenaState state = World();
  AddPlayer(state, "other-server").ServerId = "s2";
  Start(state);
  const std::vector<ArenaOffer> offers = Refresh();
  ASSERT_EQ(offers.size(), 1u);
  const ArenaOffer& offer = offers[0];
  EXPECT_TRUE(offer.Synthetic);
  EXPECT_EQ(offer.DefenderId, std::nullopt);
  EXPECT_EQ(offer.DefenderPoints, 1000);
  EXPECT_EQ(offer.DefenderVersion, 0);
  EXPECT_EQ(offer.AttackerId, "me");
  EXPECT_EQ(offer.AttackerPoints, 1000);
  EXPECT_EQ(offer.Notice(), ArenaOffer::SyntheticNotice);
  // Compares the teams as JSON text, which covers their nested squads in one check.
  EXPECT_EQ(Engine::Json::ToJsonText(offer.Preview, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(ArenaCombat::Holograms(), Engine::Json::Profile::Server));
  // The synthetic opponent is not remembered as offered, so it has no part in the freshness rule
  // of the next refresh.
  EXPECT_TRUE(engine->Account("me")->PreviousList.empty());
}

// Gaps -200 to -51 take two, -50 to 50 two, 51 to 200 one; the nearest power decides in a band
// before the id does.
TEST_F(ArenaOffersTest, BandsTakeTwoBelowTwoLevelAndOneAbove) {
  // With 1000 points for "me", the ids spell the gaps: 800 is -200 and 949 is -51, the ends of the
  // lower band; 950 and 1050 are the ends of the level one; 1051 and 1200 those of the upper one.
  // 1201 and 1500 lie in none. The bands alone fill all five places, so those two are not reached.
  ArenaState state = World();
  for (int points : {800, 949, 950, 1050, 1051, 1200, 1201, 1500})
    AddPlayer(state, "p" + std::to_string(points), points);
  // Out of the power window: p1051 loses its place to p1200 though its id sorts first.
  state.Profiles["p1051"].Defense = DefenceOfPower("p1051", 1'400);
  Start(state);
  // Ids compare by character: "p1050" before "p950".
  EXPECT_EQ(Offered(), (std::vector<std::string>{"p800", "p949", "p1050", "p950", "p1200"}));
}

// No candidate within 200 points, so the fill alone orders them: within 400 first, then the
// power window (0.7 to 1.4 of my 2400, both ends in), then the distance to my power.
TEST_F(ArenaOffersTest, WithNoBandFilledTheFillTakesTheNearWithin400FirstThenByPower) {
  // Each case turns on one limit. In the first, p1300 is 300 points away and leads in spite of its
  // weak team; p1450 and p1600 are both over 400 away, so the power window puts p1600, at exactly
  // my power, before p1450, at 0.42 of it.
  struct Player {
    const char* id;
    int points;
    double power;
  };
  struct Case {
    const char* name;
    std::vector<Player> players;
    std::vector<std::string> offered;
  } cases[] = {
      {"1300, 1450 and 1600",
       {{"p1300", 1300, 900}, {"p1450", 1450, 1'000}, {"p1600", 1600, TeamPower}},
       {"p1300", "p1600", "p1450"}},
      {"400 points above is near, 401 far", {{"p1400", 1400, 1'000}, {"p1401", 1401, TeamPower}}, {"p1400", "p1401"}},
      {"400 points below is near, 401 far", {{"p599", 599, TeamPower}, {"p600", 600, 1'000}}, {"p600", "p599"}},
      {"exactly 0.7 of my power is in the window", {{"edge", 1300, 1'680}, {"other", 1300, 3'240}}, {"edge", "other"}},
      {"just under 0.7 is out", {{"edge", 1300, 1'675}, {"other", 1300, 3'240}}, {"other", "edge"}},
      {"exactly 1.4 of my power is in the window", {{"edge", 1300, 3'360}, {"other", 1300, 1'560}}, {"edge", "other"}},
      {"just over 1.4 is out", {{"edge", 1300, 3'365}, {"other", 1300, 1'560}}, {"other", "edge"}},
  };
  // In the window cases the other player is chosen so that distance alone would not explain the
  // result. At 1675 the edge is 725 from 2400 and the other, at 3240, is 840 away, yet the other
  // leads because it is inside the window. At 3360 the edge leads although it is 960 away and the
  // other only 840.
  for (const Case& c : cases) {
    ArenaState state = World();
    for (const Player& p : c.players) AddPlayer(state, p.id, p.points).Defense = DefenceOfPower(p.id, p.power);
    Start(state);
    EXPECT_EQ(Offered(), c.offered) << c.name;
  }
}

// Three newcomers replace, in place, the last three players offered before; more newcomers
// than that take no fourth place.
TEST_F(ArenaOffersTest, AtLeastThreeOfFiveOffersGoToPlayersNotOfferedLastTime) {
  // The first newcomer in order takes the last place, the next the one before it. With x, y and z
  // the places of e, d and c go to x, y and z, which reads a, b, z, y, x.
  struct Case {
    std::vector<std::string> newcomers;
    std::vector<std::string> offered;
  } cases[] = {
      {{"x", "y", "z"}, {"a", "b", "z", "y", "x"}},
      {{"v", "w", "x", "y", "z"}, {"a", "b", "x", "w", "v"}},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.newcomers.size()) + " newcomers";
    // The case before moved the clock on by ten seconds; this one starts at midweek again.
    now = Midweek;
    ArenaState state = World();
    for (const char* player : {"a", "b", "c", "d", "e"}) AddPlayer(state, player);
    Start(state);
    const std::vector<std::string> last = Offered();
    ASSERT_EQ(last, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << name;

    // Carries the account's memory of the last list into the next engine. Starting from the
    // hand-built state instead would lose it, and the freshness rule would have nothing to compare
    // with.
    state = engine->Capture();
    // Newcomers whose power lies further off, so that without the freshness rule none is taken.
    for (const std::string& player : c.newcomers) AddPlayer(state, player).Defense = DefenceOfPower(player, 1'000);
    Start(state);
    // The captured state also holds the running cooldown, so time must pass before the second
    // refresh makes a new list.
    now += 10;
    const std::vector<std::string> next = Offered();
    EXPECT_EQ(next, c.offered) << name;
    // Counts the offered players who were not in the first list: three, even where five newcomers
    // were to be had.
    const auto fresh = std::count_if(next.begin(), next.end(), [&](const std::string& p) {
      return std::find(last.begin(), last.end(), p) == last.end();
    });
    EXPECT_EQ(fresh, 3) << name;
  }
}

TEST_F(ArenaOffersTest, AlliesAndPlayersWhoseSharedAllianceEndedWithin72HoursAreNotOffered) {
  struct Case {
    const char* name;
    std::optional<std::string> ownAlliance, rivalAlliance;
    int64_t sharedUntilAgo;  // hours; -1 for no shared history
    bool offered;
  } cases[] = {
      {"allied now", "A", "A", -1, false},
      {"both without an alliance", std::nullopt, std::nullopt, -1, true},
      {"an empty alliance id", "", "", -1, true},
      {"shared until 48 hours ago", "B", "C", 48, false},
      {"shared until 73 hours ago", "B", "C", 73, true},
  };
  for (const Case& c : cases) {
    ArenaState state = World();
    ArenaProfile& rival = AddPlayer(state, "rival");
    rival.AllianceId = c.rivalAlliance;
    state.Profiles["me"].AllianceId = c.ownAlliance;
    if (c.sharedUntilAgo >= 0) {
      // The shared time ends when the first of the two leaves. My membership ends the given hours
      // ago and the rival's one hour ago, so mine decides: 48 hours is within the 72, 73 is past
      // them.
      state.Profiles["me"].AllianceHistory.push_back({"old", Midweek - 30 * Day, Midweek - c.sharedUntilAgo * Hour});
      state.Profiles["rival"].AllianceHistory.push_back({"old", Midweek - 40 * Day, Midweek - Hour});
    }
    Start(state);
    EXPECT_EQ(Offered(), (std::vector<std::string>{c.offered ? "rival" : "(synthetic)"})) << c.name;
  }
}

// Changes one end of a membership at a time. First a leaves on day -8 and b joins on day -7, so
// they never met; then they share days -9 to -8, which is longer than 72 hours ago; then a stays
// on, and the shared time ends only when b leaves, an hour ago.
TEST_F(ArenaOffersTest, RecentAllianceNeedsOverlappingMemberships) {
  ArenaProfile a, b;
  a.AllianceHistory.push_back({"old", Midweek - 10 * Day, Midweek - 8 * Day});
  b.AllianceHistory.push_back({"old", Midweek - 7 * Day, Midweek - Hour});
  EXPECT_FALSE(ArenaOffers::RecentAlliance(a, b, Midweek)) << "members one after the other";
  b.AllianceHistory[0].JoinedAt = Midweek - 9 * Day;
  EXPECT_FALSE(ArenaOffers::RecentAlliance(a, b, Midweek)) << "together, but 8 days ago";
  // The largest and smallest int64 values also try the time arithmetic at its ends, where a plain
  // sum or difference with the 72 hours would leave the range.
  a.AllianceHistory[0].LeftAt = std::numeric_limits<int64_t>::max();
  EXPECT_TRUE(ArenaOffers::RecentAlliance(a, b, Midweek));
  EXPECT_FALSE(ArenaOffers::RecentAlliance(a, b, std::numeric_limits<int64_t>::min())) << "before either joined";
}

// Activity reaches back seven days with the limit included, so a fight exactly 7 days ago still
// counts. Beyond that only a defence published in the current week keeps a player in the pool. A
// last participation of 0 counts as idle.
TEST_F(ArenaOffersTest, AnIdlePlayerIsOfferedOnlyInTheWeekItsDefenceFirstBecameRanked) {
  struct Case {
    const char* name;
    int64_t lastParticipation;
    int64_t publishedWeek;
    bool offered;
  } cases[] = {
      {"idle 8 days, ranked in an earlier week", Midweek - 8 * Day, W - 2, false},
      {"idle 8 days, first ranked this week", Midweek - 8 * Day, W, true},
      {"fought 7 days ago", Midweek - 7 * Day, W - 2, true},
      {"never fought, ranked in an earlier week", 0, W - 1, false},
  };
  for (const Case& c : cases) {
    ArenaState state = World();
    ArenaProfile& rival = AddPlayer(state, "rival");
    rival.LastParticipation = c.lastParticipation;
    rival.PublishedWeek = c.publishedWeek;
    Start(state);
    EXPECT_EQ(Offered(), (std::vector<std::string>{c.offered ? "rival" : "(synthetic)"})) << c.name;
  }
}

TEST_F(ArenaOffersTest, APlayerAttackedTodayIsOfferedAgainTheNextDay) {
  ArenaState state = World();
  AddPlayer(state, "rival");
  AddPlayer(state, "other");
  state.Accounts["me"].Opponents = {"rival"};
  Start(state);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"other"}));
  // One day on, the attacks booked for the day before no longer bar the rival. The step also
  // passes the cooldown and stays within week W. Both players then stand level in points and
  // power, so their ids give the order.
  now += Day;
  EXPECT_EQ(Offered(), (std::vector<std::string>{"other", "rival"}));
}

// The engine keeps each defence's check and power beside the state: a publish must renew them.
TEST_F(ArenaOffersTest, APublishedDefenceIsJudgedAsItNowStands) {
  ArenaState state = World();
  AddPlayer(state, "a");
  AddPlayer(state, "b").Defense = DefenceOfPower("b", 1'000);
  state.Profiles["me"].StrongestPower = TeamPower;
  Start(state);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"a", "b"}));

  // Changes all three entries through Publish: a loses its ranked defence, b rises from 1000 to
  // the standard power, and c enters as a player the engine did not hold before. Stale entries
  // would still give a, b.
  ArenaProfile a = engine->Profile("a").value();
  a.Defense = ArenaCombat::Holograms();
  engine->Publish(&a);
  ArenaProfile b = engine->Profile("b").value();
  b.Defense = Testing::ArenaTeamOf("b-d");
  engine->Publish(&b);
  ArenaProfile c = Testing::ArenaProfileOf("c");
  c.Defense = DefenceOfPower("c", 1'000);
  engine->Publish(&c);
  now += 10;
  EXPECT_EQ(Offered(), (std::vector<std::string>{"b", "c"})) << "a's holograms are out, b's new power is near";
}

// Asks the rules directly, without an engine: the world holds one rival, and each change alone
// must be enough to leave it out.
TEST_F(ArenaOffersTest, CandidatesLeaveOutBrokenAndForeignProfiles) {
  struct Case {
    const char* name;
    std::function<void(ArenaProfile&, ArenaState&)> change;
  } cases[] = {
      {"another server", [](ArenaProfile& p, ArenaState&) { p.ServerId = "s2"; }},
      {"Command Centre 7", [](ArenaProfile& p, ArenaState&) { p.CommandCentre = 7; }},
      {"a hologram defence", [](ArenaProfile& p, ArenaState&) { p.Defense = ArenaCombat::Holograms(); }},
      {"an invalid defence", [](ArenaProfile& p, ArenaState&) { p.Defense->Groups.pop_back(); }},
      {"no rule version", [](ArenaProfile& p, ArenaState&) { p.RuleVersion.reset(); }},
      {"no account", [](ArenaProfile&, ArenaState& s) { s.Accounts.erase("rival"); }},
      {"a profile under another id", [](ArenaProfile& p, ArenaState&) { p.PlayerId = "someone"; }},
  };
  for (const Case& c : cases) {
    ArenaState state = World();
    // The rival is added first and then broken, in its profile or in the state around it; the
    // account case needs the state, since points are kept outside the profile.
    c.change(AddPlayer(state, "rival"), state);
    EXPECT_TRUE(ArenaOffers::Candidates(state, "me", Midweek).empty()) << c.name;
  }
}

// Infinite powers give distances that are not numbers; the order still takes them, last.
TEST_F(ArenaOffersTest, NonFiniteDistancesSortLastAndTheOrderStaysTotal) {
  ArenaState state = World();
  for (const char* player : {"a", "b", "c", "d", "e", "f", "g"}) AddPlayer(state, player);
  // Five squads of the largest double add up to infinity, so a and b lie infinitely far from 2400.
  // They fall behind the five players with finite distances and get no place, though their ids
  // come first.
  state.Profiles["a"].Defense = Testing::ArenaTeamOf("a-d", std::numeric_limits<double>::max());
  state.Profiles["b"].Defense = Testing::ArenaTeamOf("b-d", std::numeric_limits<double>::max());
  Start(state);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"c", "d", "e", "f", "g"}));

  // With my own power infinite, a and b give infinity minus infinity, which is not a number, and
  // the others give infinity. Comparing such values directly would break the strict order that
  // sorting needs; the ids decide instead. The second engine starts from the test's own state,
  // which has no earlier list in it.
  state.Profiles["me"].StrongestPower = std::numeric_limits<double>::infinity();
  Start(state);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "every distance non-finite: by id";
}

// Each case makes a good offer, changes one thing and asks again. Expiry is at 120 seconds with
// the end excluded: 119 holds and 120 does not. A synthetic offer holds only while there is no
// candidate, so its valid case first puts the rival below the Command Centre limit.
TEST(ArenaOfferValidityTest, AnOfferHoldsUntilAnyOfItsConditionsBreaks) {
  struct Case {
    const char* name;
    bool synthetic;
    std::function<void(ArenaState&, ArenaOffer&, int64_t&)> change;
    bool valid;
  } cases[] = {
      {"as made", false, [](ArenaState&, ArenaOffer&, int64_t&) {}, true},
      {"as made, synthetic", true, [](ArenaState& s, ArenaOffer&, int64_t&) { s.Profiles["rival"].CommandCentre = 1; },
       true},
      {"another attacker", false, [](ArenaState&, ArenaOffer& o, int64_t&) { o.AttackerId = "rival"; }, false},
      {"another rule version", false, [](ArenaState&, ArenaOffer& o, int64_t&) { o.RuleVersion = "arena-1.0"; }, false},
      {"expired", false, [](ArenaState&, ArenaOffer&, int64_t& t) { t += 120; }, false},
      {"a second before expiry", false, [](ArenaState&, ArenaOffer&, int64_t& t) { t += 119; }, true},
      {"another week", false, [](ArenaState&, ArenaOffer& o, int64_t&) { o.Week = W - 1; }, false},
      {"attacker republished", false, [](ArenaState& s, ArenaOffer&, int64_t&) { s.Profiles["me"].Version = 2; },
       false},
      {"attacker's points changed", false, [](ArenaState& s, ArenaOffer&, int64_t&) { s.Accounts["me"].Points = 1020; },
       false},
      {"synthetic with a candidate", true, [](ArenaState&, ArenaOffer&, int64_t&) {}, false},
      {"defender no longer a candidate", false,
       [](ArenaState& s, ArenaOffer&, int64_t&) { s.Accounts["me"].Opponents = {"rival"}; }, false},
      {"defender republished", false, [](ArenaState& s, ArenaOffer&, int64_t&) { s.Profiles["rival"].Version = 2; },
       false},
      {"defender's points changed", false,
       [](ArenaState& s, ArenaOffer&, int64_t&) { s.Accounts["rival"].Points = 990; }, false},
  };
  for (const Case& c : cases) {
    ArenaState state = World();
    AddPlayer(state, "rival");
    const ArenaProfile* target = c.synthetic ? nullptr : &state.Profiles["rival"];
    // A copy of the stored offer, so that a change to it leaves the state's own one as it was
    // made.
    ArenaOffer offer = ArenaOffers::MakeOffer(state, state.Profiles["me"], target, Midweek);
    int64_t now = Midweek;
    c.change(state, offer, now);
    // Taken after the change and at the changed time, because StillValid judges the defender by
    // this list.
    const auto candidates = ArenaOffers::Candidates(state, "me", now);
    EXPECT_EQ(ArenaOffers::StillValid(state, offer, "me", now, candidates), c.valid) << c.name;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Arena
