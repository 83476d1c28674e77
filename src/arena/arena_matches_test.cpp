/*
 * Runs ranked and practice matches through ArenaAuthority with a scripted resolver and a clock the
 * tests move, so that outcomes, failures and time are in a test's hands. A test builds an
 * ArenaState with World and AddPlayer, passes it to Start, takes an offer, accepts it, and then
 * reads the reply, the account or a captured state. The Script is shared by the test thread, the
 * engine's clock and the resolver's worker, which is why its fields are atomics and latches.
 */
#include "arena/arena_matches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_rules.h"
#include "arena/arena_test_support.h"
#include "combat/squad_battle.h"
#include "core/save/arena_state.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Arena {
namespace {

using Combat::Squads::SquadBattleOutcome;
using Core::ArenaMatch;
using Core::ArenaOffer;
using Core::ArenaProfile;
using Core::ArenaRefusal;
using Core::ArenaReply;
using Core::ArenaState;
using namespace std::chrono_literals;

constexpr int64_t Day = 86'400;
constexpr int64_t W = 2'900;
// Two days and ten hours after the end of the week before W, so a test can add seconds or a whole
// day and still be in week W.
const int64_t Midweek = ArenaRules::WeekEnd(W - 1) + 2 * Day + 10 * 3'600;

// Makes a player whom ArenaOffers::Candidates accepts: entry for week W counts as active even with
// no participation yet, and the account is needed because a profile without one is not offered.
ArenaProfile& AddPlayer(ArenaState& state, const std::string& player, int32_t points = 1000) {
  ArenaProfile profile = Testing::ArenaProfileOf(player);
  profile.RuleVersion = ArenaRules::Version;
  profile.Version = 1;
  profile.PublishedWeek = W;
  profile.HasEnteredPool = true;
  state.Profiles[player] = profile;
  state.Accounts[player].Points = points;
  // Dated today, so that a daily counter a test presets, such as a DefenseLost of 55, is taken as
  // today's.
  state.Accounts[player].Day = ArenaRules::Day(Midweek);
  return state.Profiles[player];
}

// With one player there is nobody to fight, so a refresh offers the synthetic opponent; tests that
// want a real one add players before Start.
ArenaState World() {
  ArenaState state;
  state.Week = W;
  state.LastClock = Midweek;
  AddPlayer(state, "me");
  return state;
}

// What the scripted resolver does on each call; shared with the workers, which may outlive a
// test's engine.
struct Script {
  std::atomic<int> outcome{static_cast<int>(SquadBattleOutcome::Victory)};
  // Counts from 1 and is not reset by Start, so throwOn and holdOn number the calls over the life
  // of this Script. Their default of 0 matches no call.
  std::atomic<int> calls{0};
  std::atomic<int> throwOn{0};
  // Held on the latch, the resolver outruns the bound; the test releases it before it ends and
  // waits for the worker to be done with it.
  std::atomic<int> holdOn{0};
  // Both latches are single use: the test counts release down, then the worker counts finished
  // down. A second held match needs a new Script.
  std::latch release{1};
  std::latch finished{1};
  // A clock the worker may move while it runs, as a week turning during the wait.
  std::atomic<int64_t> now{Midweek};
  // Zero leaves the clock alone; another value becomes the time as soon as a resolution starts.
  std::atomic<int64_t> moveClockTo{0};
};

// The returned function owns a share of the script, so a worker still blocked after its engine is
// gone reads live memory.
ArenaAuthority::Resolver Scripted(const std::shared_ptr<Script>& script) {
  return [script](ArenaMatch& match) {
    const int call = ++script->calls;
    // Comes before the throw and the hold, so that the engine already sees the new time when it
    // deals with a failed or late battle.
    if (script->moveClockTo != 0) script->now = script->moveClockTo.load();
    if (call == script->throwOn) throw std::runtime_error("the battle broke");
    if (call == script->holdOn) {
      // Blocks until the test lets go, then leaves without writing to the match, which the engine
      // has stopped waiting for.
      script->release.wait();
      script->finished.count_down();
      return;
    }
    match.Outcome = static_cast<SquadBattleOutcome>(script->outcome.load());
    match.Reason = "scripted";
    // Two frames are enough to tell a full match from a pruned one, which has none.
    match.Frames.resize(2);
  };
}

// A test that loops over cases calls Start again, which replaces the engine but keeps the script
// with its clock and call count.
struct ArenaMatchesTest : ::testing::Test {
  std::shared_ptr<Script> script = std::make_shared<Script>();
  std::unique_ptr<ArenaAuthority> engine;
  int requests = 0;

  ~ArenaMatchesTest() override {
    // Covers a test that an ASSERT ended while the worker was held. If the held call was not
    // reached, nobody would count finished down and the wait would hang, hence the check on calls.
    if (script->holdOn != 0 && script->calls >= script->holdOn) {
      script->release.count_down();
      script->finished.wait();
    }
  }

  void Start(const ArenaState& state, std::chrono::milliseconds bound = ArenaResolution::ResolveTimeout) {
    // The clock function holds its own pointer to the script, so this engine keeps its clock even
    // after a test puts a new Script in the fixture.
    engine = std::make_unique<ArenaAuthority>([s = script] { return s->now.load(); }, &state, Scripted(script), bound);
  }
  void Restart() { Start(engine->Capture()); }
  void At(int64_t t) { script->now = t; }
  int64_t Now() const { return script->now; }

  std::vector<ArenaOffer> Offers(const std::string& actor = "me") {
    ArenaRefusal refusal = ArenaRefusal::None;
    return engine->Refresh(actor, refusal);
  }
  // The actor's offer against defender (null: the synthetic one), refreshed when needed.
  std::string OfferAgainst(const std::optional<std::string>& defender, const std::string& actor = "me") {
    for (const ArenaOffer& offer : Offers(actor)) {
      // Two empty optionals compare equal, so a null defender finds the synthetic offer, whose
      // DefenderId is unset.
      if (offer.DefenderId == defender) return *offer.Id;
    }
    // Not fatal, because gtest's fatal assertions need a function that returns void; the calling
    // test runs on.
    ADD_FAILURE() << "no offer against " << defender.value_or("(synthetic)");
    return "";
  }
  ArenaReply Accept(const std::optional<std::string>& defender, const std::string& request = "") {
    // A new id makes each call a request of its own; naming one is for tests that repeat it. The
    // offers are refreshed after this, so the one accepted carries current points and versions.
    const std::string id = request.empty() ? "req-" + std::to_string(++requests) : request;
    return engine->Accept("me", OfferAgainst(defender), id);
  }
  Core::ArenaAccount Account(const std::string& player = "me") { return engine->Account(player).value(); }
};

TEST_F(ArenaMatchesTest, ARepeatedRequestGetsTheFirstAnswerWhateverHappenedSince) {
  struct Case {
    const char* name;
    std::function<void(ArenaMatchesTest&)> meanwhile;
    // True where the repeated answer is expected without its frames and teams.
    bool slim;
  } cases[] = {
      {"at once", [](ArenaMatchesTest&) {}, false},
      {"after the offer expired", [](ArenaMatchesTest& t) { t.At(Midweek + 300); }, false},
      {"in the next week", [](ArenaMatchesTest& t) { t.At(ArenaRules::WeekEnd(W) + 5); }, false},
      {"after the match was pruned",
       [](ArenaMatchesTest& t) {
         t.At(Midweek + 31 * Day);
         t.engine->PruneMatchDetails();
       },
       true},
  };
  for (const Case& c : cases) {
    // The cases share one script, so the clock has to go back before the next world starts.
    At(Midweek);
    ArenaState state = World();
    AddPlayer(state, "rival");
    Start(state);
    const std::string offer = OfferAgainst("rival");
    const ArenaReply first = engine->Accept("me", offer, "once");
    ASSERT_TRUE(first.Match.has_value()) << c.name;
    c.meanwhile(*this);
    // Read after the clock has moved, because a new day or week may itself change the count; what
    // is tested is that the repeat leaves it alone.
    const int used = Account().Used;
    const int calls = script->calls;
    const ArenaReply again = engine->Accept("me", offer, "once");
    EXPECT_EQ(again.Refusal, ArenaRefusal::None) << c.name;
    ASSERT_TRUE(again.Match.has_value()) << c.name;
    EXPECT_EQ(again.Match->Id, first.Match->Id) << c.name;
    EXPECT_EQ(again.Match->PointsGained, first.Match->PointsGained) << c.name;
    EXPECT_EQ(Account().Used, used) << c.name;
    EXPECT_EQ(script->calls, calls) << c.name << ": no second resolution";
    EXPECT_EQ(again.Match->Frames.size(), c.slim ? 0u : 2u) << c.name;
    EXPECT_EQ(again.Match->Attack.has_value(), !c.slim) << c.name;
  }
}

TEST_F(ArenaMatchesTest, RequestIdsMustBeUsableAndBelongToTheirPlayer) {
  ArenaState state = World();
  AddPlayer(state, "other");
  Start(state);
  // A length of 129 is one too many; 128 of the same letter is accepted further down.
  for (const std::string& id : {std::string(), std::string("   "), std::string(129, 'r')}) {
    const ArenaReply reply = engine->Accept("me", OfferAgainst("other", "me"), id);
    EXPECT_EQ(reply.Refusal, ArenaRefusal::StaleOffer) << "'" << id << "'";
    EXPECT_EQ(engine->Practice("me", id, false).Refusal, ArenaRefusal::StaleOffer);
  }
  EXPECT_EQ(Account().Used, 0);

  // Each alone, so that the other is the only candidate; one request id, two requests.
  const ArenaReply mine = engine->Accept("me", OfferAgainst("other", "me"), std::string(128, 'r'));
  // This offer is made after the first match, so it holds the points as that victory left them,
  // 1020 and 990. One made earlier would be stale.
  const ArenaReply theirs = engine->Accept("other", OfferAgainst("me", "other"), std::string(128, 'r'));
  ASSERT_TRUE(mine.Match && theirs.Match);
  // A receipt is keyed by player and request together, so equal ids from two players do not meet.
  EXPECT_NE(mine.Match->Id, theirs.Match->Id);
  EXPECT_EQ(theirs.Match->AttackerId, "other");
}

TEST_F(ArenaMatchesTest, FiveRightsADayAndAFailedResolutionGivesItsRightBack) {
  Start(World());
  // Six requests for five rights: the third resolution throws and its right comes back, so the
  // sixth still gets through and a seventh is refused.
  script->throwOn = 3;
  for (int i = 1; i <= 6; ++i) {
    const ArenaReply reply = Accept(std::nullopt);
    ASSERT_TRUE(reply.Match.has_value()) << i;
    EXPECT_EQ(reply.Match->Invalid, i == 3) << i;
  }
  EXPECT_EQ(Account().Used, 5);
  EXPECT_EQ(Account().CompletedToday, 5);
  EXPECT_EQ(Accept(std::nullopt).Refusal, ArenaRefusal::NoRights);
}

TEST_F(ArenaMatchesTest, TheLastMinuteOfAWeekTakesNoAcceptance) {
  // Pins the edge of the closing minute: with 61 seconds left a match is accepted, with exactly 60
  // it is not.
  struct Case {
    int64_t before;
    ArenaRefusal refusal;
  } cases[] = {
      {61, ArenaRefusal::None},
      {60, ArenaRefusal::SeasonClosing},
      {59, ArenaRefusal::SeasonClosing},
  };
  for (const Case& c : cases) {
    // The offer is taken 100 seconds before the end and used at most 41 seconds later, so that
    // just the acceptance falls into the closing minute.
    At(ArenaRules::WeekEnd(W) - 100);
    Start(World());
    const std::string offer = OfferAgainst(std::nullopt);
    At(ArenaRules::WeekEnd(W) - c.before);
    const ArenaReply reply = engine->Accept("me", offer, "r");
    EXPECT_EQ(reply.Refusal, c.refusal) << c.before << " s before the week ends";
  }
}

TEST_F(ArenaMatchesTest, OffersGoStaleWhenEitherSidesPointsOrTheDefenceChange) {
  ArenaState state = World();
  for (const char* player : {"a", "b", "c"}) AddPlayer(state, player);
  Start(state);
  std::vector<ArenaOffer> offers = Offers();
  ASSERT_EQ(offers.size(), 3u);
  // Searches whatever list offers holds at the time of the call, so the old ids stay in use until
  // a test step assigns a new list.
  const auto against = [&](const char* defender) {
    for (const ArenaOffer& offer : offers) {
      if (offer.DefenderId == defender) return *offer.Id;
    }
    return std::string();
  };
  // A defeat moves no points, so the offer against b outlives the match with a. The victory over b
  // then takes me from 1000 to 1020, and the offer against c, made at 1000, no longer matches.
  script->outcome = static_cast<int>(SquadBattleOutcome::Defeat);
  ASSERT_EQ(engine->Accept("me", against("a"), "r1").Refusal, ArenaRefusal::None);
  EXPECT_EQ(engine->Accept("me", against("a"), "r2").Refusal, ArenaRefusal::DuplicateOpponent);
  script->outcome = static_cast<int>(SquadBattleOutcome::Victory);
  ASSERT_EQ(engine->Accept("me", against("b"), "r3").Refusal, ArenaRefusal::None);
  EXPECT_EQ(engine->Accept("me", against("c"), "r4").Refusal, ArenaRefusal::StaleOffer) << "my points changed";

  At(Midweek + 10);
  offers = Offers();
  // a and b have been fought today, which leaves c.
  ASSERT_EQ(offers.size(), 1u);
  ArenaProfile changed = engine->Profile("c").value();
  // StillValid notices a new defence through the profile's Version and does not compare teams, so
  // Publish has to give the changed profile a new one.
  changed.Defense = Testing::ArenaTeamOf("c-new");
  engine->Publish(&changed);
  EXPECT_EQ(engine->Accept("me", against("c"), "r5").Refusal, ArenaRefusal::StaleOffer) << "a new defence";
  EXPECT_EQ(engine->Accept("me", "no-such-offer", "r6").Refusal, ArenaRefusal::StaleOffer);
  At(Midweek + 20);
  offers = Offers();
  EXPECT_EQ(engine->Accept("me", against("c"), "r7").Refusal, ArenaRefusal::None);
  // r1, r3 and r7 were accepted; the four refused requests took no right.
  EXPECT_EQ(Account().Used, 3);
}

TEST_F(ArenaMatchesTest, AVictoryMovesPointsAndTheDefenderLosesAtMostSixtyADay) {
  // The loss is half the gain, rounded up, then cut to what is left of the daily 60 and to the
  // points the defender has. With 55 lost today, 10 becomes 5; with 3 points, half of 10 is 5 and
  // becomes 3. A saved loss of 75 or a balance of -5 gives 0, not a negative loss.
  struct Case {
    const char* name;
    int32_t defenderPoints;
    int32_t defenseLost;
    int32_t gained;
    int32_t lost;
  } cases[] = {
      {"1000 against 1000", 1000, 0, 20, 10},
      // An odd gain: the defender loses the larger half.
      {"1000 against 1010", 1010, 0, 21, 11},
      {"a defender who lost 55 today", 1000, 55, 20, 5},
      {"a defender who lost 60 today", 1000, 60, 20, 0},
      {"a 3-point defender", 3, 0, 10, 3},
      {"a saved loss above the cap", 1000, 75, 20, 0},
      {"saved negative points", -5, 0, 10, 0},
  };
  for (const Case& c : cases) {
    ArenaState state = World();
    AddPlayer(state, "rival", c.defenderPoints);
    state.Accounts["rival"].DefenseLost = c.defenseLost;
    // A marker time: it must survive when the defender loses nothing and give way to the match
    // time when points move.
    state.Accounts["rival"].PointsReachedAt = 7;
    Start(state);
    const ArenaReply reply = Accept("rival");
    ASSERT_TRUE(reply.Match.has_value()) << c.name;
    EXPECT_EQ(reply.Match->PointsGained, c.gained) << c.name;
    EXPECT_EQ(reply.Match->PointsLost, c.lost) << c.name;
    // 20 for the match and 10 for the victory. Milestone tokens go to the account and are not part
    // of this figure.
    EXPECT_EQ(reply.Match->TokensGranted, 30) << c.name;
    const Core::ArenaAccount me = Account();
    EXPECT_EQ(me.Points, 1000 + c.gained) << c.name;
    EXPECT_EQ(me.Wins, 1) << c.name;
    EXPECT_EQ(me.PointsReachedAt, Midweek) << c.name;
    const Core::ArenaAccount rival = Account("rival");
    EXPECT_EQ(rival.Points, c.defenderPoints - c.lost) << c.name;
    EXPECT_EQ(rival.DefenseLost, c.defenseLost + c.lost) << c.name;
    EXPECT_EQ(rival.PointsReachedAt, c.lost > 0 ? Midweek : 7) << c.name;
  }
}

TEST_F(ArenaMatchesTest, ADefeatOrADrawPaysTwentyTokensAndMovesNoPoints) {
  for (const SquadBattleOutcome outcome : {SquadBattleOutcome::Defeat, SquadBattleOutcome::Draw}) {
    script->outcome = static_cast<int>(outcome);
    ArenaState state = World();
    AddPlayer(state, "rival");
    Start(state);
    const ArenaReply reply = Accept("rival");
    ASSERT_TRUE(reply.Match.has_value());
    EXPECT_EQ(reply.Match->TokensGranted, 20);
    EXPECT_EQ(reply.Match->PointsGained, 0);
    const Core::ArenaAccount me = Account();
    EXPECT_EQ(me.Points, 1000);
    EXPECT_EQ(me.RealMatches, 1);
    EXPECT_EQ(me.CompletedToday, 1);
    EXPECT_EQ(me.Tokens, 20 + 20) << "the match and the first milestone";
    EXPECT_EQ(Account("rival").Points, 1000);
    EXPECT_EQ(engine->Profile("me")->LastParticipation, Midweek);
    // Being attacked counts as taking part, and Candidates reads this time to decide who is
    // active.
    EXPECT_EQ(engine->Profile("rival")->LastParticipation, Midweek);
  }
}

TEST_F(ArenaMatchesTest, ASyntheticOfferMayBeAcceptedAgainEachTimeUsingARight) {
  Start(World());
  // One offer serves both requests: a hologram match changes neither my points nor my version, and
  // StillValid keeps a synthetic offer while there are no real candidates.
  const std::string offer = OfferAgainst(std::nullopt);
  for (const char* request : {"r1", "r2"}) {
    const ArenaReply reply = engine->Accept("me", offer, request);
    ASSERT_TRUE(reply.Match.has_value());
    EXPECT_TRUE(reply.Match->Synthetic);
    EXPECT_EQ(reply.Match->DefenderId, std::nullopt);
    EXPECT_EQ(reply.Match->TokensGranted, 20) << "a victory over holograms pays no more";
    EXPECT_EQ(reply.Match->PointsGained, 0);
    EXPECT_EQ(reply.Match->EventCode, "ArenaFallbackCompleted");
  }
  const Core::ArenaAccount me = Account();
  EXPECT_EQ(me.Used, 2);
  EXPECT_EQ(me.RealMatches, 0);
  EXPECT_EQ(me.Points, 1000);
}

TEST_F(ArenaMatchesTest, MilestonesPayOnceADayAtOneThreeAndFiveMatches) {
  Start(World());
  const std::string day = std::to_string(ArenaRules::Day(Midweek));
  std::vector<int32_t> bits;
  for (int i = 0; i < 5; ++i) {
    Accept(std::nullopt);
    bits.push_back(Account().Milestones);
  }
  // The milestone bits add up: 1 after the first match, 1 + 2 after the third, 1 + 2 + 4 after the
  // fifth.
  EXPECT_EQ(bits, (std::vector<int32_t>{1, 1, 3, 3, 7}));
  EXPECT_EQ(Account().Tokens, 5 * 20 + 20 + 30 + 50);
  std::vector<std::string> deliveries;
  // The id is made of player, day, match count and item, so the two speedup rewards of one day
  // stay apart and the next day gets new ids.
  for (const Core::ArenaDelivery& d : engine->Capture().Deliveries) {
    deliveries.push_back(*d.Id + " x" + std::to_string(d.Count) + " @" + std::to_string(d.ExpiresAt));
  }
  EXPECT_EQ(deliveries, (std::vector<std::string>{"me:daily:" + day + ":1:GeneralSpeedup5Minutes x1 @0",
                                                  "me:daily:" + day + ":3:FluxTube10 x1 @0",
                                                  "me:daily:" + day + ":5:GeneralSpeedup5Minutes x3 @0"}));

  At(Midweek + Day);
  // A new day starts the count and the bits afresh, so one match earns the first milestone again,
  // and its delivery joins the three from the day before.
  Accept(std::nullopt);
  EXPECT_EQ(Account().Milestones, 1);
  EXPECT_EQ(engine->Capture().Deliveries.size(), 4u);
}

TEST_F(ArenaMatchesTest, AResolutionPastTheBoundCostsNothingAndIsAnsweredAgainAsInvalid) {
  struct Case {
    const char* name;
    bool weekTurns;
  } cases[] = {{"within the week", false}, {"while the week turns", true}};
  for (const Case& c : cases) {
    // The latches of the previous case are spent and its clock may have moved, so each case gets a
    // new script.
    script = std::make_shared<Script>();
    script->holdOn = 1;
    // The worker moves the clock past the week's end before it blocks, so the wait runs out in the
    // following week.
    if (c.weekTurns) script->moveClockTo = ArenaRules::WeekEnd(W) + 1;
    ArenaState state = World();
    AddPlayer(state, "rival");
    // The held resolver cannot finish before the release below, so the timeout comes however fast
    // the machine is; the short bound just keeps the test quick.
    Start(state, 20ms);
    const ArenaReply reply = Accept("rival", "late");
    ASSERT_TRUE(reply.Match.has_value()) << c.name;
    EXPECT_TRUE(reply.Match->Invalid) << c.name;
    EXPECT_EQ(reply.Match->Reason, "Sunucu simülasyon hatası; hak bir kez iade edildi") << c.name;
    EXPECT_EQ(reply.Match->TokensGranted, 0) << c.name;
    const ArenaState after = engine->Capture();
    const Core::ArenaAccount& me = after.Accounts.at("me");
    // The right is taken at acceptance and given back within the week; once the week has turned,
    // the captured count stays at 1. The opponent is freed either way.
    EXPECT_EQ(me.Used, c.weekTurns ? 1 : 0) << c.name;
    EXPECT_TRUE(me.Opponents.empty()) << c.name;
    EXPECT_EQ(me.Tokens, 0) << c.name;
    EXPECT_EQ(me.CompletedToday, 0) << c.name;
    EXPECT_TRUE(after.QuestEvents.empty()) << c.name;
    EXPECT_EQ(after.Profiles.at("rival").LastParticipation, 0) << c.name;

    // The made-up offer id does not matter: a known request is answered with its first match and
    // the offer plays no part.
    const ArenaReply again = engine->Accept("me", "whatever", "late");
    ASSERT_TRUE(again.Match.has_value()) << c.name;
    EXPECT_EQ(again.Match->Id, reply.Match->Id) << c.name;
    EXPECT_TRUE(again.Match->Invalid) << c.name;

    // Lets the abandoned worker finish before its script is replaced or the fixture ends.
    script->release.count_down();
    script->finished.wait();
    // Counting a latch below zero is undefined behaviour, so the destructor must not release this
    // script a second time.
    script->holdOn = 0;
  }
}

TEST_F(ArenaMatchesTest, AResolverThatThrowsGivesAnInvalidMatchAndFreesTheOpponent) {
  // Only the first call throws, so the retry, which is a new request with its own id, is resolved
  // normally.
  script->throwOn = 1;
  ArenaState state = World();
  AddPlayer(state, "rival");
  Start(state);
  const ArenaReply reply = Accept("rival");
  ASSERT_TRUE(reply.Match.has_value());
  EXPECT_TRUE(reply.Match->Invalid);
  EXPECT_EQ(Account().Used, 0);
  EXPECT_EQ(Account("rival").Points, 1000);
  // The opponent may be offered and attacked again today.
  const ArenaReply retry = Accept("rival");
  ASSERT_TRUE(retry.Match.has_value());
  EXPECT_FALSE(retry.Match->Invalid);
  EXPECT_EQ(Account().Used, 1);
}

TEST_F(ArenaMatchesTest, TenPracticeMatchesADayTheTutorialPaysOnceAndUsesNoRightFirst) {
  Start(World());
  const ArenaReply tutorial = engine->Practice("me", "t1", true);
  ASSERT_TRUE(tutorial.Match.has_value());
  EXPECT_EQ(tutorial.Match->TokensGranted, 50);
  EXPECT_TRUE(tutorial.Match->Practice);
  EXPECT_EQ(tutorial.Match->EventCode, "ArenaPracticeCompleted");
  // Comparing the JSON text checks the whole team at once, squad by squad.
  EXPECT_EQ(Engine::Json::ToJsonText(tutorial.Match->Defense, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(ArenaCombat::Holograms(), Engine::Json::Profile::Server));
  EXPECT_EQ(Account().PracticeUsed, 0);
  EXPECT_TRUE(Account().TutorialRewarded);

  // From the second tutorial on it is ordinary practice: no tokens, one right used. With the nine
  // matches below that makes ten, and the eleventh is refused with or without the tutorial flag.
  const ArenaReply second = engine->Practice("me", "t2", true);
  ASSERT_TRUE(second.Match.has_value());
  EXPECT_EQ(second.Match->TokensGranted, 0);
  EXPECT_EQ(Account().PracticeUsed, 1);
  for (int i = 0; i < 9; ++i) {
    const ArenaReply own = engine->Practice("me", "p" + std::to_string(i), false);
    ASSERT_TRUE(own.Match.has_value()) << i;
    // With no friend named, the player meets their own defence.
    EXPECT_EQ(own.Match->DefenderId, "me");
  }
  EXPECT_EQ(engine->Practice("me", "p-eleventh", false).Refusal, ArenaRefusal::NoRights);
  EXPECT_EQ(engine->Practice("me", "t-eleventh", true).Refusal, ArenaRefusal::NoRights);
  // Practice stays out of the ranked books: no right, no daily count, no points and no quest
  // event, and the 50 tokens are the tutorial's alone.
  const Core::ArenaAccount me = Account();
  EXPECT_EQ(me.Tokens, 50);
  EXPECT_EQ(me.Used, 0);
  EXPECT_EQ(me.CompletedToday, 0);
  EXPECT_EQ(me.Points, 1000);
  EXPECT_TRUE(engine->Capture().QuestEvents.empty());
}

TEST_F(ArenaMatchesTest, AFailedPracticeChangesNoRightAndNoReward) {
  script->throwOn = 1;
  Start(World());
  const ArenaReply reply = engine->Practice("me", "t1", true);
  ASSERT_TRUE(reply.Match.has_value());
  EXPECT_TRUE(reply.Match->Invalid);
  EXPECT_EQ(reply.Match->Reason, "Eğitim simülasyonu tamamlanamadı; hak ve ödül değişmedi");
  EXPECT_FALSE(Account().TutorialRewarded);
  EXPECT_EQ(Account().Tokens, 0);
  // The failed match keeps its answer under this id, although the resolver would succeed on a
  // second call; trying again takes a new request id.
  EXPECT_EQ(engine->Practice("me", "t1", true).Match->Id, reply.Match->Id);
}

TEST_F(ArenaMatchesTest, HologramsFillTheEmptySlotsOfATutorialAttack) {
  ArenaState state = World();
  Core::ArenaTeam& attack = *state.Profiles["me"].Attack;
  // The higher index goes first, since erasing index 1 would shift the squad at 3 down to 2.
  attack.Groups.erase(attack.Groups.begin() + 3);
  attack.Groups.erase(attack.Groups.begin() + 1);
  Start(state);
  EXPECT_EQ(engine->Practice("me", "own", false).Refusal, ArenaRefusal::InvalidTeam)
      << "only the tutorial fills the gaps";
  const ArenaReply reply = engine->Practice("me", "t", true);
  ASSERT_TRUE(reply.Match.has_value());
  std::vector<std::string> captains;
  for (const auto& squad : reply.Match->Attack->Groups) {
    captains.push_back(squad.CaptainId + "@" + std::to_string(static_cast<int>(squad.Slot)));
  }
  // The player's own squads stay in front and the holograms for slots 1 and 3 are appended, so the
  // list is not in slot order.
  EXPECT_EQ(captains, (std::vector<std::string>{"me-a0@0", "me-a2@2", "me-a4@4", "training_hologram_1@1",
                                                "training_hologram_3@3"}));
}

TEST_F(ArenaMatchesTest, PracticeAgainstAFriendNeedsAnAllianceMateWhoAllowsIt) {
  struct Case {
    const char* name;
    std::function<void(ArenaState&)> change;
    const char* friendId;
    ArenaRefusal refusal;
  } cases[] = {
      {"an alliance mate", [](ArenaState&) {}, "mate", ArenaRefusal::None},
      {"an empty friend is no friend", [](ArenaState&) {}, "", ArenaRefusal::None},
      {"another alliance", [](ArenaState& s) { s.Profiles["mate"].AllianceId = "other"; }, "mate",
       ArenaRefusal::InvalidPracticeTarget},
      {"another server", [](ArenaState& s) { s.Profiles["mate"].ServerId = "s2"; }, "mate",
       ArenaRefusal::InvalidPracticeTarget},
      {"practice not allowed", [](ArenaState& s) { s.Profiles["mate"].AllowAlliancePractice = false; }, "mate",
       ArenaRefusal::InvalidPracticeTarget},
      {"both without an alliance",
       [](ArenaState& s) {
         // Two blank alliance ids are equal, yet they do not make two players alliance mates.
         s.Profiles["me"].AllianceId = "";
         s.Profiles["mate"].AllianceId = "";
       },
       "mate", ArenaRefusal::InvalidPracticeTarget},
      {"nobody of that name", [](ArenaState&) {}, "ghost", ArenaRefusal::InvalidPracticeTarget},
  };
  for (const Case& c : cases) {
    ArenaState state = World();
    // The starting point is a mate who may be fought; the change comes after it, so a refusal can
    // be traced to what that case altered.
    state.Profiles["me"].AllianceId = "A";
    ArenaProfile& mate = AddPlayer(state, "mate");
    mate.AllianceId = "A";
    mate.AllowAlliancePractice = true;
    c.change(state);
    Start(state);
    const ArenaReply reply = engine->Practice("me", "f", false, c.friendId);
    EXPECT_EQ(reply.Refusal, c.refusal) << c.name;
    if (reply.Refusal != ArenaRefusal::None) {
      EXPECT_EQ(Account().PracticeUsed, 0) << c.name;
      continue;
    }
    ASSERT_TRUE(reply.Match.has_value()) << c.name;
    const std::string expected = *c.friendId != '\0' ? c.friendId : "me";
    EXPECT_EQ(reply.Match->DefenderId, expected) << c.name;
    // The d0 captain belongs to a defence team, while attack captains are named with a0, so this
    // also shows which of the two teams was put up.
    EXPECT_EQ(reply.Match->Defense->Groups[0].CaptainId, expected + "-d0") << c.name;
  }
}

TEST_F(ArenaMatchesTest, QuestEventsGoWithTheFullMatchAndTheReceiptStays) {
  ArenaState state = World();
  Start(state);
  const ArenaReply old = Accept(std::nullopt, "old");
  At(Midweek + 20 * Day);
  const ArenaReply recent = Accept(std::nullopt, "recent");
  // The old match is now 31 days old and the recent one 11, so pruning reaches just the first.
  At(Midweek + 31 * Day);
  engine->PruneMatchDetails();
  const ArenaState after = engine->Capture();
  EXPECT_FALSE(after.QuestEvents.contains(*old.Match->Id));
  EXPECT_FALSE(after.QuestEventKinds.contains(*old.Match->Id));
  EXPECT_EQ(after.QuestEvents.at(*recent.Match->Id), "me");
  EXPECT_EQ(after.QuestEventKinds.at(*recent.Match->Id), "ArenaFallbackCompleted");
  EXPECT_TRUE(after.Receipts.contains(Core::ArenaRequestKey("me", "old")));
  // The receipt alone leads back to the match; no offer is named.
  EXPECT_EQ(engine->Accept("me", "", "old").Match->Id, old.Match->Id);
}

}  // namespace
}  // namespace QuarnHalvane::Arena
