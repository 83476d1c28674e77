/*
 * Checks how ArenaAuthority keeps profiles, accounts, matches and store purchases while a
 * hand-moved clock runs. Some tests build state by publishing into the fixture's engine; others
 * fill an ArenaState directly and construct a second engine from it, which reaches states such as
 * a stale rule version or a month-old match. Results are read back through Profile, Account,
 * Records and Capture. Account moves the engine's clock forward while Profile and Capture leave
 * it, so the order of reads matters where LastClock is checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_refusal_error.h"
#include "arena/arena_rules.h"
#include "arena/arena_test_support.h"
#include "core/save/arena_state.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Arena {
namespace {

using Core::ArenaMatch;
using Core::ArenaProfile;
using Core::ArenaState;

constexpr int64_t Day = 86'400;
constexpr int64_t W = 2'900;
// The end of week W - 1 is the first second of week W, so this lies two days and ten hours into W.
// Adding one day stays in week W, adding 604'800 seconds lands in W + 1.
const int64_t Midweek = ArenaRules::WeekEnd(W - 1) + 2 * Day + 10 * 3'600;

// The engine asks the lambda for the time, so assigning to now is enough to move its clock. now is
// declared before engine and is therefore set before the engine is constructed.
struct ArenaProfileTest : ::testing::Test {
  int64_t now = Midweek;
  ArenaAuthority engine{[this] { return now; }};

  // Taking a reference lets a test pass a temporary: it lives until the call returns, although the
  // engine itself wants a pointer.
  void Publish(const ArenaProfile& profile) { engine.Publish(&profile); }
  // value() throws when the player has no profile, so a missing publish fails the test here.
  ArenaProfile Stored(const std::string& player) const { return engine.Profile(player).value(); }
};

// Turns a refusal into its text for comparison. A call that returns normally yields "(none)", so a
// missing refusal shows up as a mismatch; exceptions of other types pass through and fail the
// test.
std::string RefusalOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ArenaRefusalError& error) {
    return error.what();
  }
  return "(none)";
}

TEST_F(ArenaProfileTest, TheFirstPublishOpensTheAccountAndWhatTheEngineOwnsIsReplaced) {
  ArenaProfile profile = Testing::ArenaProfileOf("p");
  // These five fields are filled with values the engine must not take over: version 41 is stored
  // as 1, week 7 as W, participation 99 as 0, and the pool flag comes out true.
  profile.RuleVersion = "arena-0.9";
  profile.Version = 41;
  profile.PublishedWeek = 7;
  profile.HasEnteredPool = false;
  profile.LastParticipation = 99;
  Publish(profile);

  const auto account = engine.Account("p");
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(account->Points, 1000);
  EXPECT_EQ(account->PointsReachedAt, Midweek);
  EXPECT_EQ(account->Day, ArenaRules::Day(Midweek));
  const ArenaProfile stored = Stored("p");
  EXPECT_EQ(stored.RuleVersion, "arena-1.1");
  EXPECT_EQ(stored.Version, 1);
  EXPECT_EQ(stored.LastParticipation, 0);
  EXPECT_TRUE(stored.HasEnteredPool);
  EXPECT_EQ(stored.PublishedWeek, W);
  EXPECT_EQ(stored.DisplayName, "p");

  // The engine's profile is its own copy.
  profile.DisplayName = "changed";
  EXPECT_EQ(Stored("p").DisplayName, "p");
  // One day later an account opened anew would show a later PointsReachedAt, and unchanged content
  // must leave the version at 1.
  now += Day;
  Publish(Testing::ArenaProfileOf("p"));
  EXPECT_EQ(Stored("p").Version, 1);
  EXPECT_EQ(engine.Account("p")->PointsReachedAt, Midweek) << "a second publish opens no new account";
}

TEST_F(ArenaProfileTest, AVersionRisesByOneWhenAnythingAnOfferDependsOnChanged) {
  struct Case {
    const char* change;
    std::function<void(ArenaProfile&)> apply;
    // The version expected after the second publish: 2 if the change counts, 1 if it does not.
    int64_t version;
  };
  const std::vector<Case> cases{
      {"defence", [](ArenaProfile& p) { p.Defense->Groups[1].Attack += 1; }, 2},
      {"attack", [](ArenaProfile& p) { p.Attack->EquipmentIds.push_back("ring"); }, 2},
      {"no attack", [](ArenaProfile& p) { p.Attack.reset(); }, 2},
      {"alliance", [](ArenaProfile& p) { p.AllianceId = "A"; }, 2},
      {"command centre", [](ArenaProfile& p) { p.CommandCentre = 9; }, 2},
      {"source revision", [](ArenaProfile& p) { p.SourceRevision = 5; }, 2},
      {"all at once",
       [](ArenaProfile& p) {
         // Four relevant changes in one publish still raise the version by a single step, from 1
         // to 2 and not to 5.
         p.Defense->Groups[0].Health = 1;
         p.AllianceId = "A";
         p.CommandCentre = 9;
         p.SourceRevision = 5;
       },
       2},
      {"display name", [](ArenaProfile& p) { p.DisplayName = "new name"; }, 1},
      {"strongest power", [](ArenaProfile& p) { p.StrongestPower = 123'456; }, 1},
      {"nothing", [](ArenaProfile&) {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // The cases share one engine, so a player id of its own lets each case start at version 1.
    const std::string player = std::string("p-") + c.change;
    ArenaProfile profile = Testing::ArenaProfileOf(player);
    Publish(profile);
    c.apply(profile);
    Publish(profile);
    EXPECT_EQ(Stored(player).Version, c.version);
  }
}

// The content is the same, yet the differing rule version raises 6 to 7. That publish also stores
// the current rule version, so the next one finds nothing changed and stays at 7.
// LastParticipation comes from the saved profile, not from the published one.
TEST_F(ArenaProfileTest, AProfileOfAnotherRuleVersionIsStaleAndGetsANewVersion) {
  ArenaState saved;
  saved.Profiles["p"] = Testing::ArenaProfileOf("p");
  saved.Profiles["p"].RuleVersion = "arena-1.0";
  saved.Profiles["p"].Version = 6;
  saved.Profiles["p"].LastParticipation = 1234;
  ArenaAuthority restored([this] { return now; }, &saved);
  const ArenaProfile same = Testing::ArenaProfileOf("p");
  restored.Publish(&same);
  EXPECT_EQ(restored.Profile("p")->Version, 7);
  EXPECT_EQ(restored.Profile("p")->LastParticipation, 1234);
  restored.Publish(&same);
  EXPECT_EQ(restored.Profile("p")->Version, 7);
}

// Until the pool is entered, PublishedWeek stays NoWeek even as weeks pass. The entry one week
// after Midweek records W + 1, and a later publish with false neither clears the flag nor moves
// that week.
TEST_F(ArenaProfileTest, TheFirstRankedDefenceEntersThePoolForGood) {
  Publish(Testing::ArenaProfileOf("p", "s1", false));
  EXPECT_FALSE(Stored("p").HasEnteredPool);
  EXPECT_EQ(Stored("p").PublishedWeek, ArenaRules::NoWeek);
  now += 604'800;
  Publish(Testing::ArenaProfileOf("p", "s1", false));
  EXPECT_EQ(Stored("p").PublishedWeek, ArenaRules::NoWeek);

  Publish(Testing::ArenaProfileOf("p"));
  EXPECT_TRUE(Stored("p").HasEnteredPool);
  EXPECT_EQ(Stored("p").PublishedWeek, W + 1);
  now += 604'800;
  Publish(Testing::ArenaProfileOf("p", "s1", false));
  EXPECT_TRUE(Stored("p").HasEnteredPool);
  EXPECT_EQ(Stored("p").PublishedWeek, W + 1);
}

TEST_F(ArenaProfileTest, TheWeeksStrongestPowerOnlyRisesUntilTheWeekEnds) {
  ArenaProfile profile = Testing::ArenaProfileOf("p");
  profile.StrongestPower = 500;
  Publish(profile);
  profile.StrongestPower = 300;
  Publish(profile);
  EXPECT_EQ(engine.Account("p")->WeeklyStrongestPower, 500);
  // Infinity would win a plain maximum against 500, so it has to be rejected before the
  // comparison.
  profile.StrongestPower = std::numeric_limits<double>::infinity();
  Publish(profile);
  EXPECT_EQ(engine.Account("p")->WeeklyStrongestPower, 500) << "the save could not hold it";
  // The end is exclusive: at exactly this second the old week's 500 is gone, without a publish,
  // and the lower 300 then counts afresh.
  now = ArenaRules::WeekEnd(W);
  EXPECT_EQ(engine.Account("p")->WeeklyStrongestPower, 0);
  profile.StrongestPower = 300;
  Publish(profile);
  EXPECT_EQ(engine.Account("p")->WeeklyStrongestPower, 300);
}

TEST_F(ArenaProfileTest, APublishWithoutATrustedIdentityIsRefusedAndChangesNothing) {
  ArenaProfile noPlayer = Testing::ArenaProfileOf("");
  ArenaProfile emptyServer = Testing::ArenaProfileOf("p", "");
  ArenaProfile nullServer = Testing::ArenaProfileOf("p");
  nullServer.ServerId.reset();
  // Four ways to lack an identity: no profile, an empty player id, an empty server id and an
  // absent one. They share one refusal text.
  const std::vector<const ArenaProfile*> profiles{nullptr, &noPlayer, &emptyServer, &nullServer};
  for (const ArenaProfile* profile : profiles) {
    EXPECT_EQ(RefusalOf([&] { engine.Publish(profile); }), "Trusted player identity required");
  }
  // Publishing writes to both maps, so both are checked for a half-finished entry.
  const ArenaState state = engine.Capture();
  EXPECT_TRUE(state.Profiles.empty());
  EXPECT_TRUE(state.Accounts.empty());
  EXPECT_EQ(state.LastClock, Midweek);
}

// A save may hold one without the other; neither loses what it has.
TEST_F(ArenaProfileTest, AnAccountWithoutAProfileOrTheReverseIsTakenAsItStands) {
  ArenaState saved;
  saved.Accounts["no profile"].Tokens = 500;
  saved.Accounts["no profile"].RealMatches = 9;
  saved.Profiles["no account"] = Testing::ArenaProfileOf("no account");
  saved.Profiles["no account"].Version = 3;
  // With a differing rule version the publish below would raise 3 to 4; equal versions and equal
  // content keep it at 3.
  saved.Profiles["no account"].RuleVersion = "arena-1.1";
  ArenaAuthority restored([this] { return now; }, &saved);
  EXPECT_TRUE(restored.Standings("s1").empty());
  const ArenaProfile first = Testing::ArenaProfileOf("no profile");
  restored.Publish(&first);
  EXPECT_EQ(restored.Account("no profile")->Tokens, 500);
  EXPECT_EQ(restored.Profile("no profile")->Version, 1);
  const ArenaProfile again = Testing::ArenaProfileOf("no account");
  restored.Publish(&again);
  EXPECT_EQ(restored.Profile("no account")->Version, 3);
  EXPECT_EQ(restored.Account("no account")->Points, 1000);
}

TEST_F(ArenaProfileTest, AccountAdvancesAndProfileDoesNot) {
  Publish(Testing::ArenaProfileOf("p"));
  EXPECT_FALSE(engine.Account("q").has_value());
  EXPECT_FALSE(engine.Profile("q").has_value());
  now += 3 * Day;
  // Profile and the Capture after it leave LastClock three days behind. Account then moves it,
  // even for a player it does not know.
  engine.Profile("p");
  EXPECT_EQ(engine.Capture().LastClock, Midweek);
  engine.Account("q");
  EXPECT_EQ(engine.Capture().LastClock, Midweek + 3 * Day);
}

TEST_F(ArenaProfileTest, RecordsListTheFiftyNewestFullMatchesOfTheActor) {
  ArenaState saved;
  saved.LastClock = Midweek;
  // Sequence numbers run against the keys' order, and the actor attacks, defends and practises.
  for (int i = 0; i < 60; ++i) {
    ArenaMatch match;
    match.Id = "m" + std::to_string(i);
    // Sequence falls from 1000 for m0 to 657 for m49 and 587 for m59, so the fifty newest are m0
    // to m49, newest first, and m50 to m59 drop out.
    match.Sequence = 1000 - i * 7;
    match.AcceptedAt = Midweek - i * 600;
    if (i % 3 == 0) {
      match.AttackerId = "rival";
      match.DefenderId = "p";
    } else {
      match.AttackerId = "p";
      match.DefenderId = "rival";
      match.Practice = i % 3 == 2;
    }
    saved.Matches[Core::ArenaRequestKey("x", std::to_string(i))] = match;
  }
  ArenaMatch others;
  others.AttackerId = "rival";
  others.DefenderId = "third";
  // The highest sequence among the matches would put this one first if Records did not filter by
  // player.
  others.Sequence = 5000;
  others.AcceptedAt = Midweek;
  saved.Matches["others"] = others;
  // A slim receipt alone is no record.
  saved.Receipts["receipt only"] = ArenaMatch{};
  saved.Receipts["receipt only"].AttackerId = "p";
  // 9000 would head the list if receipts were read as records.
  saved.Receipts["receipt only"].Sequence = 9000;
  ArenaAuthority restored([this] { return now; }, &saved);

  const std::vector<ArenaMatch> records = restored.Records("p");
  ASSERT_EQ(records.size(), 50u);
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].Id, "m" + std::to_string(i));
  EXPECT_EQ(restored.Records("third").size(), 1u);
  EXPECT_TRUE(restored.Records("nobody").empty());
}

TEST_F(ArenaProfileTest, PruningKeepsTheSlimReceiptOfAMonthOldMatch) {
  ArenaMatch match;
  match.AttackerId = "p";
  match.Attack = Testing::ArenaTeamOf("a");
  match.Defense = ArenaCombat::Holograms();
  // Resolving first gives the match frames; otherwise the checks for empty frames would pass
  // without any pruning.
  ArenaCombat::Resolve(match);
  ArenaState saved;
  saved.LastClock = Midweek;
  const std::string old = Core::ArenaRequestKey("p", "31 days");
  const std::string recent = Core::ArenaRequestKey("p", "29 days");
  match.Id = "old";
  match.AcceptedAt = Midweek - 31 * Day;
  // The map holds its own copy, so match can be given a new id and time below for the second
  // entry.
  saved.Matches[old] = match;
  match.Id = "recent";
  match.AcceptedAt = Midweek - 29 * Day;
  saved.Matches[recent] = match;
  ArenaAuthority restored([this] { return now; }, &saved);
  EXPECT_EQ(restored.Capture().Matches.size(), 2u) << "construction prunes nothing";

  restored.PruneMatchDetails();
  const ArenaState state = restored.Capture();
  EXPECT_FALSE(state.Matches.contains(old));
  ASSERT_TRUE(state.Receipts.contains(old));
  const ArenaMatch& slim = state.Receipts.at(old);
  EXPECT_EQ(slim.Id, "old");
  EXPECT_EQ(slim.Outcome, match.Outcome);
  EXPECT_EQ(slim.Reason, match.Reason);
  EXPECT_TRUE(slim.Frames.empty());
  EXPECT_FALSE(slim.Attack.has_value());
  EXPECT_FALSE(slim.Defense.has_value());
  ASSERT_TRUE(state.Matches.contains(recent));
  EXPECT_TRUE(state.Matches.at(recent).Attack.has_value());
  EXPECT_TRUE(state.Matches.at(recent).Frames.empty()) << "older than 7 days";
  // The older match survives as a receipt, which Records does not list.
  const std::vector<ArenaMatch> records = restored.Records("p");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Id, "recent");
}

// Only the pruning itself takes full matches away: the other operations leave a month-old
// match whole until it runs.
TEST_F(ArenaProfileTest, FullMatchesGiveWayToReceiptsOnlyWhenPruned) {
  ArenaState saved;
  ArenaMatch match;
  match.AttackerId = "p";
  match.AcceptedAt = Midweek - 31 * Day;
  match.Attack = Testing::ArenaTeamOf("a");
  saved.Matches["old"] = match;
  ArenaAuthority restored([this] { return now; }, &saved);
  // Account advances the clock and Records reads the matches, two places where old matches could
  // have been dropped as a side effect.
  restored.Account("anyone");
  restored.Records("p");
  EXPECT_TRUE(restored.Capture().Matches.contains("old"));
  restored.PruneMatchDetails();
  EXPECT_TRUE(restored.Capture().Matches.empty());
  EXPECT_TRUE(restored.Capture().Receipts.contains("old"));
}

TEST_F(ArenaProfileTest, BuyStoreNeedsAnAccountAndAProfileAndChargesTheAccount) {
  const auto buy = [&](const std::string& actor, const std::string& id) {
    return engine.BuyStore(
        actor, "flux-10", id, 2, W, 80, -1, -1, [](const ArenaStoreProduct&, const Core::ArenaStoreReceipt&) {},
        nullptr);
  };
  EXPECT_EQ(RefusalOf([&] { buy("p", "r1"); }), "Arena hesabı bulunamadı.");

  ArenaState saved;
  saved.Accounts["account only"].Tokens = 1'000;
  saved.Profiles["profile only"] = Testing::ArenaProfileOf("profile only");
  saved.Profiles["low"] = Testing::ArenaProfileOf("low");
  // One level below the 8 named in the refusal. The tokens would cover the price, so the level
  // alone decides.
  saved.Profiles["low"].CommandCentre = 7;
  saved.Accounts["low"].Tokens = 1'000;
  saved.Profiles["p"] = Testing::ArenaProfileOf("p");
  saved.Accounts["p"].Tokens = 1'000;
  ArenaAuthority restored([this] { return now; }, &saved);
  // The request id r1 can serve several actors because receipts are kept within each account.
  const auto buyThere = [&](const std::string& actor) {
    return restored.BuyStore(
        actor, "flux-10", "r1", 2, W, 80, -1, -1, [](const ArenaStoreProduct&, const Core::ArenaStoreReceipt&) {},
        nullptr);
  };
  EXPECT_EQ(RefusalOf([&] { buyThere("account only"); }), "Arena hesabı bulunamadı.");
  EXPECT_EQ(RefusalOf([&] { buyThere("profile only"); }), "Arena hesabı bulunamadı.");
  EXPECT_EQ(RefusalOf([&] { buyThere("low"); }), "Arena mağazası için Komuta Merkezi 8 gerekiyor.");
  const Core::ArenaStoreReceipt receipt = buyThere("p");
  EXPECT_EQ(receipt.BoughtAt, Midweek);
  // The 80 passed in is the whole charge: 1'000 - 80 = 920.
  EXPECT_EQ(restored.Account("p")->Tokens, 920);
  EXPECT_EQ(restored.Capture().Accounts.at("p").Store.Receipts.at("r1").Price, 80);

  // The delivery runs under the lock: calling back into the engine is a wiring error.
  EXPECT_THROW(restored.BuyStore(
                   "p", "flux-10", "r2", 2, W, 80, -1, -1,
                   [&](const ArenaStoreProduct&, const Core::ArenaStoreReceipt&) { restored.Account("p"); }, nullptr),
               Engine::InvalidOperationError);
  // The purchase that threw took nothing, or the balance would be 840. That this read succeeds
  // also shows the engine accepts calls again after the exception.
  EXPECT_EQ(restored.Account("p")->Tokens, 920);
}

}  // namespace
}  // namespace QuarnHalvane::Arena
