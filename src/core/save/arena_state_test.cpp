/*
 * Pins down the JSON form of the arena records and what becomes of input that does not fit.
 * Records are compared through their server text, so one string comparison covers a whole nested
 * state and a mismatch prints readably. The tests go from new records to a filled state in both
 * forms, then to misfits in a reply, a state and a list, and end with the offer's notice and the
 * request key. Misfits show up in two places: issues collect in the ReadContext, warnings in a
 * LogCapture, which must exist before the read that logs them.
 */
#include "core/save/arena_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;

// The extremes serve both as the records' own initial values and as a test of exact 64-bit
// reading: a double cannot hold Max and would round it up to 9223372036854775808.
constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr int64_t Max = std::numeric_limits<int64_t>::max();

// Compact text with enumerations as numbers, the yardstick for the comparisons below.
template <typename T>
std::string ServerText(const T& record) {
  return Engine::Json::ToJsonText(record, Profile::Server);
}

// A new record of every kind writes its initial values, one member per field in the listed
// order, nulls included.
TEST(ArenaStateTest, NewRecordsWriteTheirInitialValuesInTheListedOrder) {
  // The expected texts are complete, so a field that is added, renamed, moved or given another
  // initial value fails here. Several do not start at zero: an account has 1000 points, a
  // membership's LeftAt is the 64-bit maximum, and a store receipt's GrantedSet and GrantedSlot
  // are -1.
  struct Case {
    const char* name;
    std::string written;
    const char* expected;
  } cases[] = {
      {"ArenaState", ServerText(ArenaState{}),
       R"({"Week":-9223372036854775808,"LastClock":0,"Sequence":0,"QuestEvents":{},"QuestEventKinds":{},)"
       R"("Receipts":{},"Days":{},"Profiles":{},"Accounts":{},"Offers":{},"Matches":{},"Deliveries":[],"History":{}})"},
      {"ArenaAccount", ServerText(ArenaAccount{}),
       R"({"Points":1000,"Wins":0,"RealMatches":0,"PointsReachedAt":0,"Day":-9223372036854775808,"Used":0,)"
       R"("PracticeUsed":0,"DefenseLost":0,"CompletedToday":0,"Milestones":0,"Opponents":[],"Tokens":0,)"
       R"("Store":{"Week":-9223372036854775808,"Bought":{},"Receipts":{}},"WeeklyStrongestPower":0.0,)"
       R"("TutorialRewarded":false,"RefreshAt":0,"PreviousList":[]})"},
      {"ArenaStoreReceipt", ServerText(ArenaStoreReceipt{}),
       R"({"Id":null,"Product":null,"Catalog":0,"Set":0,"Slot":0,"GrantedSet":-1,"GrantedSlot":-1,"Week":0,)"
       R"("Price":0,"BoughtAt":0})"},
      {"ArenaProfile", ServerText(ArenaProfile{}),
       R"({"RuleVersion":null,"PlayerId":null,"ServerId":null,"DisplayName":null,"AllianceId":null,)"
       R"("AllianceHistory":[],"CommandCentre":0,"Attack":null,"Defense":null,"StrongestPower":0.0,"Version":0,)"
       R"("SourceRevision":0,"PublishedWeek":0,"HasEnteredPool":false,"LastParticipation":0,)"
       R"("AllowAlliancePractice":false})"},
      {"ArenaMembership", ServerText(ArenaMembership{}),
       R"({"AllianceId":null,"JoinedAt":0,"LeftAt":9223372036854775807})"},
      {"ArenaTeam", ServerText(ArenaTeam{}),
       R"({"Groups":[],"RobotTier":1,"EquipmentIds":[],"ScopeNotes":[],"Power":0.0,"Fingerprint":null})"},
      {"ArenaOffer", ServerText(ArenaOffer{}),
       R"({"RuleVersion":null,"Id":null,"AttackerId":null,"DefenderId":null,"AttackerSourceRevision":0,)"
       R"("DefenderSourceRevision":0,"AttackerVersion":0,"DefenderVersion":0,"AttackerPoints":0,)"
       R"("DefenderPoints":0,"ExpiresAt":0,"Week":0,"Synthetic":false,"Notice":"Gerçek dereceli rakip",)"
       R"("Preview":null})"},
      {"ArenaMatch", ServerText(ArenaMatch{}),
       R"({"Id":null,"RequestId":null,"AttackerId":null,"DefenderId":null,"RuleVersion":"arena-1.1","Sequence":0,)"
       R"("Week":0,"AcceptedAt":0,"AcceptedDay":0,"EventCode":null,"AttackerSourceRevision":0,)"
       R"("DefenderSourceRevision":0,"AttackerVersion":0,"DefenderVersion":0,"Attack":null,"Defense":null,)"
       R"("Outcome":0,"Reason":null,"Synthetic":false,"Practice":false,"Invalid":false,"PointsGained":0,)"
       R"("PointsLost":0,"TokensGranted":0,"Frames":[]})"},
      {"ArenaFrame", ServerText(ArenaFrame{}), R"({"Time":0.0,"Attacks":[],"Health":[],"Robots":[],"Shields":[]})"},
      {"ArenaAttack", ServerText(ArenaAttack{}), R"({"Source":0,"Target":0,"Damage":0.0,"Shield":false})"},
      {"ArenaDelivery", ServerText(ArenaDelivery{}),
       R"({"Id":null,"PlayerId":null,"Item":null,"Count":0,"Delivered":false,"ExpiresAt":0})"},
      {"ArenaStanding", ServerText(ArenaStanding{}), R"({"PlayerId":null,"Rank":0,"Points":0,"Wins":0,"Tokens":0})"},
      {"ArenaDayLedger", ServerText(ArenaDayLedger{}),
       R"({"Day":0,"Used":0,"PracticeUsed":0,"DefenseLost":0,"Completed":0,"Milestones":0,"Opponents":[]})"},
      {"ArenaReply", ServerText(ArenaReply{}), R"({"Refusal":0,"Match":null})"},
  };
  // EXPECT rather than ASSERT lets the remaining records be checked after a mismatch, and the
  // trace names the one that failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.written, c.expected);
  }
}

// A state with at least one entry in each of its maps and lists, built from values that are easy
// to lose on the way through JSON: both 64-bit extremes, negative numbers, fractions, non-ASCII
// text and an empty list.
ArenaState FilledState() {
  ArenaState state;
  state.Week = 2901;
  state.LastClock = 1'755'000'000;
  state.Sequence = 12;
  state.QuestEvents["m1"] = "player:local";
  state.QuestEventKinds["m1"] = "ArenaRankedCompleted";
  ArenaAccount account;
  account.Points = 1042;
  account.Day = Min;
  account.Opponents = {"rival", "friend"};
  // The last digits show whether the number went through a double anywhere between writing and
  // reading.
  account.Tokens = Max;
  account.Store.Bought["book-blue"] = 2;
  ArenaStoreReceipt receipt;
  receipt.Id = "buy-1";
  receipt.Product = "book-blue";
  receipt.Set = -1;
  receipt.Slot = -1;
  receipt.Week = 2901;
  receipt.Price = 120;
  account.Store.Receipts["buy-1"] = receipt;
  account.Store.Week = 2901;
  account.WeeklyStrongestPower = 12345.625;
  state.Accounts["player:local"] = account;
  ArenaProfile profile;
  profile.PlayerId = "player:local";
  profile.AllianceHistory.push_back(ArenaMembership{"al-1", 100, Max});
  profile.PublishedWeek = Min;
  ArenaTeam team;
  Combat::Squads::SquadSnapshot squad;
  squad.CaptainId = "CAP_B02";
  squad.Slot = Combat::Squads::SquadSlot::BackRight;
  // Unlike 12345.625 above, 0.1 has no exact binary form, so its text depends on the number
  // writer's rounding and must come out the same after a read.
  squad.Health = 0.1;
  squad.SimulationUnits = 12;
  team.Groups.push_back(squad);
  team.Fingerprint = "f00d";
  // Only Defense is set; Attack stays absent, so one profile covers both a written team and a
  // null.
  profile.Defense = team;
  state.Profiles["player:local"] = profile;
  ArenaOffer offer;
  offer.Id = "0123456789abcdef0123456789abcdef";
  offer.Synthetic = true;
  offer.Preview = team;
  // The map key repeats the offer's own id; the id is optional and must be set before it is
  // dereferenced here.
  state.Offers[*offer.Id] = offer;
  ArenaMatch match;
  match.Id = "m1";
  match.Attack = team;
  match.Defense = team;
  match.Outcome = Combat::Squads::SquadBattleOutcome::Draw;
  match.Reason = "Takım tükendi";
  // In order: the time, one attack (source 0, target 5, damage 33.25, on a shield), then the
  // health, robots and shields of two entries each.
  match.Frames.push_back(ArenaFrame{1.5, {ArenaAttack{0, 5, 33.25, true}}, {1, 2.5}, {12, 0}, {true, false}});
  const std::string key = ArenaRequestKey("player:local", "r1");
  state.Matches[key] = match;
  // The receipt is the same match without its teams and frames, filed under the same key, as a
  // state holds it while the full match is still listed.
  ArenaMatch slim = match;
  slim.Attack.reset();
  slim.Defense.reset();
  slim.Frames.clear();
  state.Receipts[key] = slim;
  ArenaDayLedger ledger;
  ledger.Day = -3;
  ledger.Opponents = {"rival"};
  // The key ends in the ledger's own day, so a negative day leaves a minus sign after the last
  // colon.
  state.Days["player:local:-3"] = ledger;
  // The id puts together the player "player:local", the reward "weekly:2900" and the item
  // "FluxTube10"; the first two contain colons themselves, so the id cannot simply be split at
  // them.
  state.Deliveries.push_back(
      ArenaDelivery{"player:local:weekly:2900:FluxTube10", "player:local", "FluxTube10", 2, true, 0});
  // Week numbers become member names, and the map keeps them in numeric order: the minimum first,
  // then -1, then 2900.
  state.History[Min].push_back(ArenaStanding{"a", 1, 1200, 9, 600});
  state.History[-1].push_back(ArenaStanding{"b", 2, 900, 1, 0});
  // A week without standings must come back as an empty list and not vanish.
  state.History[2900] = {};
  return state;
}

// Through both of the engine's forms and back, every member keeps its value: the 64-bit
// sentinels exactly, enumerations by name in the save and by number for the server.
TEST(ArenaStateTest, AFilledStateReadsBackFromBothForms) {
  const ArenaState state = FilledState();
  const std::string expected = ServerText(state);
  // The brace right before the minimum also proves that this week is written first.
  EXPECT_NE(expected.find(R"("History":{"-9223372036854775808":[{"PlayerId":"a")"), std::string::npos);
  EXPECT_NE(expected.find(R"("-1":[{"PlayerId":"b")"), std::string::npos);
  // The key is JSON text already, so as a member name its quotes are escaped once more.
  EXPECT_NE(expected.find(R"("Receipts":{"[\"player:local\",\"r1\"]":{)"), std::string::npos);
  EXPECT_NE(expected.find(R"("Tokens":9223372036854775807)"), std::string::npos);
  EXPECT_NE(expected.find(R"("Shields":[true,false])"), std::string::npos);

  // The save form puts a space after the colon, which is why the next two searches contain one and
  // those above do not.
  const std::string saved = Engine::Json::ToJsonText(state, Profile::Save);
  EXPECT_NE(saved.find(R"("Outcome": "Draw")"), std::string::npos);
  EXPECT_NE(saved.find(R"("Slot": "BackRight")"), std::string::npos);
  // The reader is not told which form it gets: it takes "Outcome" as the number 2 from the server
  // text and as "Draw" from the save.
  for (const std::string& text : {expected, saved}) {
    ArenaState read;
    Engine::Json::ReadContext context;
    const auto parsed = Engine::Json::Parse(text);
    ASSERT_TRUE(parsed.ok);
    ASSERT_TRUE(Engine::Json::FromJson(parsed.Value, read, context));
    EXPECT_FALSE(context.HasIssues());
    // The state read from the save is also written in the server form, so both rounds are held to
    // the same text.
    EXPECT_EQ(ServerText(read), expected);
  }
}

// One reply text and what reading it must leave behind. Both lists are compared whole, so an empty
// one demands that no issue was reported or no warning logged, and a case that leaves out the
// warnings makes that demand too.
struct BadInput {
  const char* json;
  std::function<bool(const ArenaReply&)> holds;
  std::vector<std::string> issuesAt;       // the paths of the issues reported
  std::vector<std::string> warnings = {};  // the warnings logged, whole
};

// A number that names no refusal or outcome reads as the record's default with one warning;
// every other misfit is an issue and keeps the value.
TEST(ArenaStateTest, BadInputIsReportedAndKeepsTheDefaults) {
  using Combat::Squads::SquadBattleOutcome;
  // Among the numbers, 10 still names UnknownPlayer, while 11 and -1 lie just outside the names
  // and give a warning. The warning repeats the path as the input spelled it, "refusal" in lower
  // case included. The unknown name "Busy" and the fraction 2.5 are issues instead, and known
  // names match in any case.
  const BadInput cases[] = {
      {R"({"Refusal":"StaleOffer"})", [](const ArenaReply& r) { return r.Refusal == ArenaRefusal::StaleOffer; }, {}},
      {R"({"refusal":"stALEoffer"})", [](const ArenaReply& r) { return r.Refusal == ArenaRefusal::StaleOffer; }, {}},
      {R"({"Refusal":10})", [](const ArenaReply& r) { return r.Refusal == ArenaRefusal::UnknownPlayer; }, {}},
      {R"({"Refusal":11})",
       [](const ArenaReply& r) { return r.Refusal == ArenaRefusal::None; },
       {},
       {"[ArenaReply] Refusal 11 at Refusal names no value; it reads as None."}},
      {R"({"refusal":-1})",
       [](const ArenaReply& r) { return r.Refusal == ArenaRefusal::None; },
       {},
       {"[ArenaReply] Refusal -1 at refusal names no value; it reads as None."}},
      {R"({"Refusal":"Busy"})", [](const ArenaReply& r) { return r.Refusal == ArenaRefusal::None; }, {"Refusal"}},
      {R"({"Refusal":2.5})", [](const ArenaReply& r) { return r.Refusal == ArenaRefusal::None; }, {"Refusal"}},
      {R"({"Match":{"Outcome":"Draw"}})",
       [](const ArenaReply& r) { return r.Match && r.Match->Outcome == SquadBattleOutcome::Draw; },
       {}},
      {R"({"Match":{"Outcome":1}})",
       [](const ArenaReply& r) { return r.Match && r.Match->Outcome == SquadBattleOutcome::Defeat; },
       {}},
      {R"({"Refusal":3,"Match":{"Outcome":9,"Reason":7}})",
       [](const ArenaReply& r) {
         // Three members side by side with three fates: Refusal 3 is read, Outcome 9 falls back to
         // Victory with a warning, and Reason 7 is an issue that leaves the text absent. A misfit
         // does not stop its neighbours from being read.
         return r.Refusal == ArenaRefusal::NoRights && r.Match && r.Match->Outcome == SquadBattleOutcome::Victory &&
                !r.Match->Reason;
       },
       {"Match.Reason"},
       {"[ArenaMatch] Outcome 9 at Match.Outcome names no value; it reads as Victory."}},
      {R"({"Match":{"Outcome":"Won"}})",
       [](const ArenaReply& r) { return r.Match && r.Match->Outcome == SquadBattleOutcome::Victory; },
       {"Match.Outcome"}},
      // Missing members keep the defaults of a new match.
      {R"({"Match":{"Id":"m"}})",
       [](const ArenaReply& r) {
         // RuleVersion starts as a text and not as null, so its absence from the input must not
         // clear it.
         return r.Match && r.Match->Id == "m" && r.Match->RuleVersion == "arena-1.1" && r.Match->Frames.empty();
       },
       {}},
      {R"({"Match":{"Sequence":-9223372036854775808,"Week":9223372036854775807}})",
       [](const ArenaReply& r) { return r.Match && r.Match->Sequence == Min && r.Match->Week == Max; },
       {}},
      {R"({"Match":{"Sequence":-9223372036854775809,"Week":9223372036854775808,"PointsGained":3000000000}})",
       [](const ArenaReply& r) {
         // The first two numbers lie one step beyond the 64-bit limits that the case above still
         // accepts, and 3000000000 exceeds the signed 32-bit limit of 2147483647. All three fields
         // keep 0; nothing wraps round or is clamped to the limit.
         return r.Match && r.Match->Sequence == 0 && r.Match->Week == 0 && r.Match->PointsGained == 0;
       },
       {"Match.Sequence", "Match.Week", "Match.PointsGained"}},
      {R"({"Match":{"Frames":[{"Shields":[true,1,false],"Robots":[12,"x"]},7]}})",
       [](const ArenaReply& r) {
         // An element that does not fit is left out and the rest close up: [true,1,false] becomes
         // two flags, as 1 does not pass for true, and the 7 leaves a single frame. The issue
         // paths still count positions in the input, hence Frames[1] for an element the result
         // does not have. The size is tested first so that Frames[0] exists.
         return r.Match && r.Match->Frames.size() == 1 && r.Match->Frames[0].Shields == BoolList{true, false} &&
                r.Match->Frames[0].Robots == std::vector<int32_t>{12};
       },
       {"Match.Frames[0].Shields[1]", "Match.Frames[0].Robots[1]", "Match.Frames[1]"}},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.json);
    const auto parsed = Engine::Json::Parse(c.json);
    ASSERT_TRUE(parsed.ok);
    ArenaReply reply;
    Engine::Json::ReadContext context;
    // A capture and a context of its own for each case keep one case's reports from being counted
    // in the next.
    Engine::LogCapture log;
    // Reading succeeds in spite of misfits inside the object; they show only in the issues and
    // warnings.
    ASSERT_TRUE(Engine::Json::FromJson(parsed.Value, reply, context));
    EXPECT_TRUE(c.holds(reply)) << ServerText(reply);
    std::vector<std::string> paths;
    for (const auto& issue : context.Issues()) paths.push_back(issue.Path);
    // The order counts as well: the frame case expects Shields before Robots, as the input has
    // them, although a frame is written with Robots first.
    EXPECT_EQ(paths, c.issuesAt);
    std::vector<std::string> warnings;
    for (const auto& entry : log.Entries(Engine::LogLevel::Warning)) warnings.push_back(entry.message);
    EXPECT_EQ(warnings, c.warnings);
  }
}

// Outcomes lying deeper than in a reply: the path in each warning has to lead through the map's
// key to the match concerned.
TEST(ArenaStateTest, UnnamedOutcomesInsideAStateAreReportedWhereTheyStand) {
  const auto parsed = Engine::Json::Parse(
      R"({"Matches":{"k1":{"Outcome":2},"k2":{"Outcome":3}},"Receipts":{"k2":{"Outcome":-4}},"Week":"soon"})");
  ASSERT_TRUE(parsed.ok);
  ArenaState state;
  Engine::Json::ReadContext context;
  Engine::LogCapture log;
  ASSERT_TRUE(Engine::Json::FromJson(parsed.Value, state, context));
  // "soon" is no number, so Week stays at its initial minimum, not at 0.
  EXPECT_EQ(state.Week, Min);
  EXPECT_EQ(state.Matches["k1"].Outcome, Combat::Squads::SquadBattleOutcome::Draw);
  // Draw is 2, the highest outcome with a name, so 3 falls back to the initial Victory just as -4
  // does in the receipt.
  EXPECT_EQ(state.Matches["k2"].Outcome, Combat::Squads::SquadBattleOutcome::Victory);
  EXPECT_EQ(state.Receipts["k2"].Outcome, Combat::Squads::SquadBattleOutcome::Victory);
  std::vector<std::string> paths;
  for (const auto& issue : context.Issues()) paths.push_back(issue.Path);
  // Only the text in Week is an issue; the two unnamed outcomes are reported as warnings and must
  // not appear here.
  EXPECT_EQ(paths, (std::vector<std::string>{"Week"}));
  std::vector<std::string> warnings;
  for (const auto& entry : log.Entries(Engine::LogLevel::Warning)) warnings.push_back(entry.message);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "[ArenaMatch] Outcome 3 at Matches.k2.Outcome names no value; it reads as Victory.",
                          "[ArenaMatch] Outcome -4 at Receipts.k2.Outcome names no value; it reads as Victory.",
                      }));

  // A list of matches, as a match history arrives.
  const auto list = Engine::Json::Parse(R"([{"Outcome":1},{"Outcome":8},null])");
  ASSERT_TRUE(list.ok);
  std::vector<ArenaMatch> matches;
  Engine::Json::ReadContext listContext;
  // The capture still holds the two warnings from the state; clearing it leaves only those of the
  // list.
  log.Clear();
  ASSERT_TRUE(Engine::Json::FromJson(list.Value, matches, listContext));
  // The null counts as an element and raises no issue, unlike the 7 among the frames above, which
  // was dropped. ASSERT stops the test here, since the lines below index into the list.
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].Outcome, Combat::Squads::SquadBattleOutcome::Defeat);
  EXPECT_EQ(matches[1].Outcome, Combat::Squads::SquadBattleOutcome::Victory);
  EXPECT_FALSE(listContext.HasIssues());
  // With a list at the root, the path begins with the index.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ArenaMatch] Outcome 8 at [1].Outcome names no value"), 1);

  // Not an object at all: nothing is read, nothing throws.
  ArenaState untouched;
  Engine::Json::ReadContext other;
  // FromJson returns false when the root itself has the wrong kind, and the issue is reported all
  // the same.
  EXPECT_FALSE(Engine::Json::FromJson(Engine::Json::Value("state"), untouched, other));
  EXPECT_TRUE(other.HasIssues());
}

// The notice follows Synthetic: written with the offer, and whatever the JSON said is ignored.
TEST(ArenaStateTest, TheOfferNoticeIsWrittenAndNeverRead) {
  // The first two inputs pair the flag with the other kind's notice, so a reader that took the
  // text from the JSON would fail. The 42 is not even a text, yet raises no issue because the
  // member is skipped, and an empty object gives the ranked notice, as Synthetic starts false.
  struct Case {
    const char* json;
    const char* notice;
  } cases[] = {
      {R"({"Synthetic":true,"Notice":"Gerçek dereceli rakip"})", ArenaOffer::SyntheticNotice},
      {R"({"Synthetic":false,"Notice":"Simülasyon rakibi — sıralama puanı yok. Günlük bir hak tüketir."})",
       ArenaOffer::RankedNotice},
      {R"({"Notice":42,"Synthetic":true})", ArenaOffer::SyntheticNotice},
      {R"({})", ArenaOffer::RankedNotice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    ArenaOffer offer;
    const auto result = Engine::Json::FromJsonText(c.json, offer);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.Issues.empty());
    EXPECT_EQ(offer.Notice(), c.notice);
    EXPECT_NE(ServerText(offer).find(std::string(R"("Notice":")") + c.notice + "\""), std::string::npos);
  }
}

TEST(ArenaStateTest, TheRequestKeyIsTheJsonTextOfActorAndRequestId) {
  // The backslash in the third actor must be doubled, or it would escape the quote that ends the
  // string; the empty request id keeps its place as "". The last two pairs would be the same text
  // if joined by a colon.
  struct Case {
    const char* actor;
    const char* requestId;
    const char* key;
  } cases[] = {
      {"player:local", "r1", R"(["player:local","r1"])"},
      {"player:local", "a\"b", R"(["player:local","a\"b"])"},
      {"p\\", "", R"(["p\\",""])"},
      {"a:b", "c", R"(["a:b","c"])"},
      {"a", "b:c", R"(["a","b:c"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ArenaRequestKey(c.actor, c.requestId), c.key);
  }
  // Here the ids themselves contain the text between two JSON strings: without escaping, both
  // pairs would read ["a","b","c"].
  EXPECT_NE(ArenaRequestKey("a\",\"b", "c"), ArenaRequestKey("a", "b\",\"c"));
}

}  // namespace
}  // namespace QuarnHalvane::Core
