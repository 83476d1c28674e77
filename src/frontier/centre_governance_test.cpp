/*
 * Tests the centre's terms and its officers on hand-built states, with times written as offsets
 * from one fixed round. Small builders make terms, rounds and appointments that are valid by
 * default, so each case states only what it changes. The refusal tables often break several rules
 * at once in order to pin which check comes first. Other tests step over a limit by one second, or
 * count how often and with what range the random function was asked.
 */
#include "frontier/centre_governance.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frontier/frontier_war_schedule.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::CentreOfficer;
using Core::CentreTerm;
using Core::FrontierCentreState;
using Core::ModifierTarget;
using Core::ProductionModifier;
using G = CentreGovernance;
using O = CentreOfficers;

// A Saturday's centre round, 18:00 to 20:00 UTC.
constexpr int64_t RoundStart = 1'700'330'400;
// A term starts when its round ends, two hours after the round began, here 1,700,337,600.
constexpr int64_t S = RoundStart + 7'200;  // the term's start
constexpr int64_t Day = 86'400;
const std::string A = "alpha";
const std::string B = "beta";

// With the last two arguments left out the term is undecided, the state in which Settle leaves a
// term it has just opened.
CentreTerm Term(std::string id, std::string alliance, int64_t startedAt, std::optional<std::string> decision = {},
                int64_t selectedAt = 0) {
  CentreTerm term;
  term.Id = std::move(id);
  term.Alliance = std::move(alliance);
  term.StartedAt = startedAt;
  term.Decision = std::move(decision);
  term.SelectedAt = selectedAt;
  return term;
}

// The id is the key that FrontierWarSchedule gives for this site and start, as the settling test
// confirms.
FrontierCentreState OneTerm() {
  FrontierCentreState state;
  state.Terms.push_back(Term("centre:1700330400", A, S));
  return state;
}

// Each call notes the range it was asked for, which reveals how many decisions were still free.
// The function keeps the bare pointer, so the vector has to outlive it.
CentreRandom Answer(int32_t index, std::vector<int32_t>* asked = nullptr) {
  return [index, asked](int32_t n) {
    if (asked != nullptr) asked->push_back(n);
    return index;
  };
}

TEST(CentreGovernanceTest, TitlesAndBenefitsWithTheirFallbacks) {
  struct Case {
    std::optional<std::string_view> decision;
    const char* title;
    const char* benefit;
  };
  // The last three cases cover no decision, a wrong capital and an empty id. Title and Benefit
  // fall back differently for them: one says that a decision is awaited, the other gives the
  // industry text.
  const std::vector<Case> cases = {
      {"harvest", "Hasat", "Toplama hızı"},
      {"science", "Bilim", "Araştırma hızı"},
      {"construction", "İmar", "İnşaat hızı"},
      {"industry", "Sanayi", "Gemi ve robot üretim hızı"},
      {std::nullopt, "Karar bekleniyor", "Gemi ve robot üretim hızı"},
      {"Science", "Karar bekleniyor", "Gemi ve robot üretim hızı"},
      {"", "Karar bekleniyor", "Gemi ve robot üretim hızı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decision.value_or("(none)"));
    EXPECT_EQ(G::Title(c.decision), c.title);
    EXPECT_EQ(G::Benefit(c.decision), c.benefit);
  }
}

TEST(CentreGovernanceTest, ReadersOfTermsAndDerivedTimes) {
  FrontierCentreState state;
  EXPECT_EQ(G::Current(state), nullptr);
  state.Terms.push_back(Term("a", A, S, "science", S + 10));
  // The second and third term start at the same second, so the listed order has to decide between
  // them. The fourth is last in the list but starts earlier, which rules out simply taking the
  // last.
  state.Terms.push_back(Term("b", B, S + Day * 7, "science", S + Day * 7 + 5));
  state.Terms.push_back(Term("c", A, S + Day * 7));
  state.Terms.push_back(Term("d", A, S + 1, "harvest", S + 20));
  ASSERT_NE(G::Current(state), nullptr);
  EXPECT_EQ(G::Current(state)->Id, "b") << "the greatest start, the earliest listed among equals";
  // Science was chosen in two terms, and the later choice sets the time: S + 604,805 + 1,209,600.
  EXPECT_EQ(G::AvailableAt(state, "science"), S + Day * 7 + 5 + G::EffectSeconds);
  EXPECT_EQ(G::AvailableAt(state, "harvest"), S + 20 + G::EffectSeconds);
  EXPECT_EQ(G::AvailableAt(state, "industry"), 0);
  EXPECT_EQ(G::Deadline(state.Terms[0]), S + 86'400);
  EXPECT_EQ(G::EndsAt(state.Terms[0]), S + 10 + 1'209'600);
  EXPECT_EQ(G::EndsAt(state.Terms[2]), 0) << "undecided";

  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  // Both sums would pass the largest 64-bit value, max - 5 plus a day and max - 1 plus 14 days,
  // and have to stop there instead of wrapping to a negative time.
  const CentreTerm late = Term("late", A, max - 5, "science", max - 1);
  EXPECT_EQ(G::Deadline(late), max);
  EXPECT_EQ(G::EndsAt(late), max);
}

TEST(CentreGovernanceTest, ChooseRefusesInOrder) {
  // The defaults describe a choice that succeeds one hour into the term. A case without a refusal
  // expects exactly that success.
  struct Case {
    const char* name;
    std::function<void(FrontierCentreState&)> prepare;
    std::string termId = "centre:1700330400";
    std::string alliance = A;
    int32_t rank = 5;
    std::string decision = "science";
    int64_t now = S + 3'600;
    std::optional<std::string> refusal;
  };
  const auto none = [](FrontierCentreState&) {};
  const auto decided = [](FrontierCentreState& s) { s.Terms[0].Decision = "harvest"; };
  // The older term goes to the front and starts earlier, so it never becomes the current one. Its
  // choice of science was made at S - 7 days + 10 s and blocks until S + 7 days + 10 s, well after
  // the default time of the cases.
  const auto blocked = [](FrontierCentreState& s) {
    s.Terms.insert(s.Terms.begin(), Term("centre:old", B, S - Day * 7, "science", S - Day * 7 + 10));
  };
  const std::string changed = "Yönetim dönemi değişti. Ekranı yenile.";
  const std::string leader = "Genel kararı yönetimdeki Birliğin R5 lideri seçer.";
  const std::string taken = "Bu yönetim döneminin kararı zaten seçildi.";
  const std::string late = "24 saatlik karar süresi doldu.";
  const std::string invalid = "Geçerli bir genel karar seç.";
  const std::string lock = "Bu karar türünün 14 günlük süresi henüz dolmadı.";
  // A case that breaks several rules expects the text of the earliest check. The first full row
  // breaks all of them but one and must still report the changed term; an unknown decision at the
  // deadline must report the lateness.
  std::vector<Case> cases = {
      {.name = "no term", .prepare = [](FrontierCentreState& s) { s.Terms.clear(); }, .refusal = changed},
      {"another term id, before every other check", decided, "centre:1", B, 4, "x", S - 1, changed},
      {.name = "an older term's id", .prepare = blocked, .termId = "centre:old", .refusal = changed},
      {.name = "rank 4 before a taken decision", .prepare = decided, .rank = 4, .refusal = leader},
      {.name = "another alliance", .prepare = none, .alliance = B, .refusal = leader},
      {.name = "decided before a late or unknown choice",
       .prepare = decided,
       .decision = "x",
       .now = S + Day,
       .refusal = taken},
      {.name = "before the start", .prepare = none, .now = S - 1, .refusal = late},
      {.name = "at the deadline", .prepare = none, .decision = "x", .now = S + 86'400, .refusal = late},
      {.name = "the window's last second", .prepare = none, .now = S + 86'399, .refusal = std::nullopt},
      {.name = "the window's first second", .prepare = none, .now = S, .refusal = std::nullopt},
      {.name = "unknown decision before the lock", .prepare = blocked, .decision = "Science", .refusal = invalid},
      {.name = "locked since a choice 7 days ago", .prepare = blocked, .refusal = lock},
      {.name = "another decision is free", .prepare = blocked, .decision = "industry", .refusal = std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierCentreState state = OneTerm();
    c.prepare(state);
    // The copy is taken after the preparation, so it shows what Choose alone has changed.
    const FrontierCentreState before = state;
    EXPECT_EQ(G::Choose(state, c.termId, c.alliance, c.rank, "leader-1", c.decision, c.now), c.refusal);
    if (c.refusal) {
      EXPECT_EQ(state.Terms.size(), before.Terms.size());
      // A refusal must leave every term as it was, the older ones included.
      for (std::size_t i = 0; i < state.Terms.size(); ++i) {
        EXPECT_EQ(state.Terms[i].Decision, before.Terms[i].Decision);
        EXPECT_EQ(state.Terms[i].SelectedAt, before.Terms[i].SelectedAt);
      }
      continue;
    }
    // Current finds the right term also in the cases where an older one stands in front of it.
    const CentreTerm& term = *G::Current(state);
    EXPECT_EQ(term.Decision, c.decision);
    EXPECT_EQ(term.SelectedBy, "leader-1");
    EXPECT_EQ(term.SelectedAt, c.now);
    // The flag is what tells a leader's choice from one drawn by lot.
    EXPECT_FALSE(term.Automatic);
  }
}

TEST(CentreGovernanceTest, AChosenDecisionIsFreeAgainFourteenDaysLaterToTheSecond) {
  const int64_t chosenAt = S + 600;
  // The second term starts at S + 1,206,600, so the two tested times fall 3,599 and 3,600 seconds
  // into it. Both lie inside its 24-hour window, which leaves the 14-day lock as the only rule
  // that can refuse.
  const int64_t next = chosenAt + G::EffectSeconds - 3'600;  // the next term opens an hour before
  for (const auto& [now, refusal] : std::vector<std::pair<int64_t, std::optional<std::string>>>{
           {chosenAt + G::EffectSeconds - 1, "Bu karar türünün 14 günlük süresi henüz dolmadı."},
           {chosenAt + G::EffectSeconds, std::nullopt}}) {
    // The state is rebuilt for each time, because a successful choice would make the next attempt
    // fail for another reason.
    FrontierCentreState state = OneTerm();
    ASSERT_EQ(G::Choose(state, "centre:1700330400", A, 5, "p", "science", chosenAt), std::nullopt);
    state.Terms.push_back(Term("centre:next", A, next));
    EXPECT_EQ(G::Choose(state, "centre:next", A, 5, "p", "science", now), refusal) << now - chosenAt;
  }
}

TEST(CentreGovernanceTest, AutoSelectDrawsAmongTheDecisionsAvailableAtTheDeadline) {
  struct Case {
    const char* name;
    std::vector<std::string> blocked;  // chosen by earlier terms a week ago
    int32_t answer;
    std::optional<std::string> decision;
    std::vector<int32_t> asked;
  };
  // The answer indexes the list of free decisions and not the full list. With four free, 5 wraps
  // to 1, science, and -1 to 3, industry; with only construction left, 7 wraps to 0. With none
  // left the function must not be called at all.
  const std::vector<Case> cases = {
      {"all four free", {}, 2, "construction", {4}},
      {"an answer past the end wraps", {}, 5, "science", {4}},
      {"a negative answer wraps from the end", {}, -1, "industry", {4}},
      {"one left", {"harvest", "science", "industry"}, 0, "construction", {1}},
      {"one left, any answer", {"harvest", "science", "industry"}, 7, "construction", {1}},
      {"all blocked", {"harvest", "science", "construction", "industry"}, 0, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierCentreState state;
    // These choices are free again at S + 7 days, and the deadline under test is S + 1 day, so
    // each of them is still blocked then.
    for (const std::string& d : c.blocked) state.Terms.push_back(Term("old:" + d, B, S - Day * 8, d, S - Day * 7));
    state.Terms.push_back(Term("centre:1700330400", A, S));
    std::vector<int32_t> asked;
    // One second before the deadline nothing may be drawn. The same vector serves both calls, so
    // an early draw would also show up as an extra entry in the count below.
    G::AutoSelect(state, S + 86'399, Answer(c.answer, &asked));
    EXPECT_FALSE(state.Terms.back().Decision) << "still inside its window";
    G::AutoSelect(state, S + 86'400, Answer(c.answer, &asked));
    const CentreTerm& term = state.Terms.back();
    EXPECT_EQ(term.Decision, c.decision);
    EXPECT_EQ(asked, c.asked);
    if (c.decision) {
      EXPECT_TRUE(term.Automatic);
      // The time written is the deadline itself, from which the 14 days of the bonus count.
      EXPECT_EQ(term.SelectedAt, S + 86'400);
    }
  }
}

// The defaults give a round that Settle accepts once its end has passed; the callers then spoil
// one property at a time.
Core::FrontierWarRound Round(std::string site, int64_t start, std::optional<std::string> winner, bool closed = true) {
  Core::FrontierWarRound round;
  round.Site = std::move(site);
  round.StartsAt = start;
  round.EndsAt = start + 7'200;
  round.Initialized = true;
  round.Closed = closed;
  round.Winner = std::move(winner);
  return round;
}

TEST(CentreGovernanceTest, SettleOpensOneTermPerWonCentreRound) {
  Core::FirstOccurrenceMap<Core::FrontierWarRound> rounds;
  const int64_t week = FrontierWarSchedule::Week;
  // The map key is built the same way as the id Settle gives to the term.
  const auto add = [&](Core::FrontierWarRound round) {
    rounds.insert_or_assign(FrontierWarSchedule::Key(round.Site, round.StartsAt), std::move(round));
  };
  // Listed out of order: terms open by the rounds' ends.
  add(Round("centre", RoundStart + week, B));
  // This round ended a week before the one added above it, so its term must come first although
  // the map lists it second.
  add(Round("centre", RoundStart, A));
  add(Round("centre", RoundStart + 2 * week, ""));            // nobody won
  add(Round("centre", RoundStart + 3 * week, std::nullopt));  // nobody won
  add(Round("castle-1", RoundStart + 4 * week, A));           // another site
  add(Round("centre", RoundStart + 5 * week, A, false));      // still open
  add(Round("centre", RoundStart + 6 * week, A));             // ends after now
  // The flag has no parameter in the helper and is cleared by hand; everything else about the
  // round would be accepted. Its end also lies after now.
  Core::FrontierWarRound uninitialised = Round("centre", RoundStart + 7 * week, A);
  uninitialised.Initialized = false;
  add(uninitialised);
  // This is one second before the round of week 6 ends at RoundStart + 6 weeks + 7,200, so that
  // round must not open a term yet.
  const int64_t now = RoundStart + 6 * week + 7'199;

  FrontierCentreState state;
  std::vector<int32_t> asked;
  G::Settle(state, rounds, "centre", now, Answer(1, &asked));
  // Of the eight rounds only the first two added qualify.
  ASSERT_EQ(state.Terms.size(), 2u);
  EXPECT_EQ(state.Terms[0].Id, "centre:1700330400");
  EXPECT_EQ(state.Terms[0].Alliance, A);
  EXPECT_EQ(state.Terms[0].StartedAt, S);
  EXPECT_EQ(state.Terms[1].Id, FrontierWarSchedule::Key("centre", RoundStart + week));
  EXPECT_EQ(state.Terms[1].Alliance, B);
  // The term starts at the end of its round and not at now, though settling happens weeks later.
  EXPECT_EQ(state.Terms[1].StartedAt, S + week);
  // Alpha's overdue term was decided when beta's opened, beta's by the last pass; the second
  // draw had three decisions left.
  EXPECT_EQ(state.Terms[0].Decision, "science");
  EXPECT_EQ(state.Terms[0].SelectedAt, S + 86'400);
  // Alpha took science at S + 1 day, and beta's deadline is only seven days after that, so science
  // is still blocked. That leaves harvest, construction and industry, where index 1 is
  // construction.
  EXPECT_EQ(state.Terms[1].Decision, "construction");
  EXPECT_EQ(asked, (std::vector<int32_t>{4, 3}));

  // Settling again opens nothing more and draws no more.
  G::Settle(state, rounds, "centre", now, Answer(1, &asked));
  EXPECT_EQ(state.Terms.size(), 2u);
  EXPECT_EQ(asked.size(), 2u);
}

TEST(CentreGovernanceTest, EffectsGiveOneRowPerDecidedTerm) {
  // Two of the six terms give a row. The others are undecided, carry an unknown decision, were
  // chosen so late that the end saturates to the start, or were chosen a second before the term
  // began.
  FrontierCentreState state;
  state.Terms.push_back(Term("centre:1", A, S, "harvest", S + 100));
  state.Terms.push_back(Term("centre:2", A, S + 1));
  state.Terms.push_back(Term("centre:3", A, S + 2, "unknown", S + 200));
  state.Terms.push_back(Term("centre:4", A, S + 3, "industry", S + 300));
  state.Terms.push_back(Term("centre:5", A, S + 4, "science", std::numeric_limits<int64_t>::max()));
  state.Terms.push_back(Term("centre:6", A, S + 5, "science", S + 4));  // chosen before it began
  const std::vector<ProductionModifier> rows = G::Effects(state);
  ASSERT_EQ(rows.size(), 2u);
  // The word centre appears twice because the source prefix ends with it and the term's id begins
  // with it.
  EXPECT_EQ(rows[0].SourceId(), "alliance:frontier:centre:centre:1");
  EXPECT_EQ(rows[0].Target(), ModifierTarget::ResourceGathering);
  EXPECT_EQ(rows[0].RawMultiplier(), 1.15f);
  EXPECT_EQ(rows[0].StartTimestamp(), S + 100);
  EXPECT_EQ(rows[0].EndTimestamp(), S + 100 + 1'209'600);
  // An empty resource id is what makes the bonus count for every resource.
  EXPECT_TRUE(rows[0].AppliesToAllResources());
  EXPECT_EQ(rows[0].Operation(), Core::ModifierOperation::Additive);
  EXPECT_TRUE(rows[0].Scope().IsNone());
  EXPECT_EQ(rows[1].SourceId(), "alliance:frontier:centre:centre:4");
  EXPECT_EQ(rows[1].Target(), ModifierTarget::UnitProductionSpeed);
}

// Alpha governs from S; the candidate joined alpha 40 days ago.
struct Appointment {
  // The defaults make a valid appointment one hour into the term, with a membership of 40 days
  // against the 30 required. Tests name only the fields they change.
  std::string id = "req-1";
  std::string alliance = A;
  int32_t rank = 5;
  std::string office = "science";
  std::string player = "p1";
  std::string memberAlliance = A;
  int64_t joinedAt = S - 40 * Day;
  int64_t now = S + 3'600;

  // The display name is built from the player's id, so a mix-up of the two adjacent text arguments
  // would be noticed.
  std::optional<std::string> Run(FrontierCentreState& state) const {
    return O::Assign(state, id, alliance, rank, "leader", office, player, "Name " + player, memberAlliance, joinedAt,
                     now);
  }
};

TEST(CentreOfficersTest, AssignRefusesInOrder) {
  const std::string repeated = "Bu atama işlemi zaten işlendi.";
  const std::string leader = "Subayları yönetimdeki Birliğin R5 lideri atar.";
  const std::string invalid = "Geçerli bir subaylık seç.";
  const std::string member = "Aday aynı Birlikte kesintisiz 30 gününü doldurmalı.";
  const std::string lock = "Bu makamın 7 günlük kilidi henüz dolmadı.";
  const std::string single = "Bir komutan aynı anda yalnız bir subaylık üstlenebilir.";
  // Already there: p0 holds industry since S.
  const auto seeded = [] {
    // The lambda returns a value, so it must use EXPECT, as a fatal ASSERT works only in functions
    // returning void. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    FrontierCentreState state = OneTerm();
    EXPECT_EQ((Appointment{.id = "req-0", .office = "industry", .player = "p0", .now = S}.Run(state)), std::nullopt);
    return state;
  };
  struct Case {
    const char* name;
    Appointment appointment;
    std::optional<std::string> refusal;
    bool noTerm = false;
  };
  // Most refused cases also break a later rule to prove the order. The pair around 2,592,000
  // seconds shows that exactly 30 days of membership is enough and one second less is not.
  const std::vector<Case> cases = {
      {"the same request again, before every other check",
       {.id = "req-0", .rank = 4, .office = "x", .player = "", .now = S - 1},
       repeated},
      {"rank 4 before a bad office", {.rank = 4, .office = "harvest"}, leader},
      {"no term", {}, leader, true},
      {"another alliance", {.alliance = B, .memberAlliance = B}, leader},
      {"before the term", {.now = S - 1}, leader},
      {"harvest is no office, before a bad candidate", {.office = "harvest", .player = ""}, invalid},
      {"no player", {.player = ""}, member},
      {"a member of another alliance", {.memberAlliance = B}, member},
      {"no join time", {.joinedAt = 0}, member},
      {"joined 2,591,999 s ago", {.joinedAt = S + 3'600 - 2'591'999}, member},
      {"joined 2,592,000 s ago", {.joinedAt = S + 3'600 - 2'592'000}, std::nullopt},
      {"the office is locked, before the holder check", {.office = "industry", .player = "p0"}, lock},
      {"a commander already in a post", {.office = "construction", .player = "p0"}, single},
      {"a free office and commander", {.office = "construction"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierCentreState state = seeded();
    // Removing the term leaves the seeded officer in place, so the refusal comes from there being
    // nobody who governs.
    if (c.noTerm) state.Terms.clear();
    const std::size_t before = state.Officers.size();
    EXPECT_EQ(c.appointment.Run(state), c.refusal);
    if (c.refusal) {
      EXPECT_EQ(state.Officers.size(), before);
      continue;
    }
    ASSERT_EQ(state.Officers.size(), before + 1);
    const CentreOfficer& officer = state.Officers.back();
    EXPECT_EQ(officer.Id, c.appointment.id);
    EXPECT_EQ(officer.Office, c.appointment.office);
    EXPECT_EQ(officer.Player, "p1");
    EXPECT_EQ(officer.Name, "Name p1");
    EXPECT_EQ(officer.Alliance, A);
    EXPECT_EQ(officer.AppointedBy, "leader");
    EXPECT_EQ(officer.StartedAt, S + 3'600);
    // The post runs for seven days from the appointment, not from the start of the term.
    EXPECT_EQ(officer.EndsAt, S + 3'600 + 604'800);
    EXPECT_EQ(officer.RevokedAt, 0);
  }
}

// Two rules read different ends of the same post: the office lock goes by the planned end, the
// one-post rule by the revoked one.
TEST(CentreOfficersTest, ARevokedPostStillLocksItsOfficeForSevenDays) {
  FrontierCentreState state = OneTerm();
  ASSERT_EQ((Appointment{.player = "p1", .now = S}.Run(state)), std::nullopt);
  O::Revoke(state, "p1", S + 2 * Day);
  EXPECT_EQ(state.Officers[0].RevokedAt, S + 2 * Day);
  EXPECT_EQ(O::EffectiveEnd(state.Officers[0]), S + 2 * Day);
  // The holder is free again at once; the office only after its seven days.
  EXPECT_EQ((Appointment{.id = "r2", .office = "industry", .player = "p1", .now = S + 2 * Day}.Run(state)),
            std::nullopt);
  // The planned end is S + 7 days although the post was cut on day 2; one second before it the
  // office is still closed, and at that second it opens.
  EXPECT_EQ((Appointment{.id = "r3", .player = "p2", .now = S + 7 * Day - 1}.Run(state)),
            "Bu makamın 7 günlük kilidi henüz dolmadı.");
  EXPECT_EQ((Appointment{.id = "r4", .player = "p2", .now = S + 7 * Day}.Run(state)), std::nullopt);
  ASSERT_NE(O::Latest(state, "science"), nullptr);
  // Both science posts remain in the list, and the newer start decides which one is the latest.
  EXPECT_EQ(O::Latest(state, "science")->Id, "r4");
  EXPECT_EQ(O::Latest(state, "harvest"), nullptr);
}

TEST(CentreOfficersTest, RevokeCutsRunningPostsNeverBeforeTheirStart) {
  FrontierCentreState state = OneTerm();
  ASSERT_EQ((Appointment{.id = "early", .player = "p1", .now = S + Day}.Run(state)), std::nullopt);
  // The requested time lies a day before the start, so it is moved up to the start. The post then
  // has no length and gives no row.
  O::Revoke(state, "p1", S);  // before the post started
  EXPECT_EQ(state.Officers[0].RevokedAt, S + Day);
  EXPECT_TRUE(O::Effects(state, "p1").empty()) << "the post never gave a bonus";

  // An ended post, another player's post and an earlier revocation stay as they are.
  FrontierCentreState other = OneTerm();
  ASSERT_EQ((Appointment{.id = "a", .player = "p1", .now = S}.Run(other)), std::nullopt);
  ASSERT_EQ((Appointment{.id = "b", .office = "industry", .player = "p2", .now = S}.Run(other)), std::nullopt);
  // This is exactly the planned end, when the post is already over, so no revocation is written.
  O::Revoke(other, "p1", S + 604'800);
  EXPECT_EQ(other.Officers[0].RevokedAt, 0);
  O::Revoke(other, "p1", S + 100);
  // The second call names an earlier time than the first, yet the first one stands.
  O::Revoke(other, "p1", S + 50);
  EXPECT_EQ(other.Officers[0].RevokedAt, S + 100);
  EXPECT_EQ(other.Officers[1].RevokedAt, 0);
}

TEST(CentreOfficersTest, SettleEndsPostsWhenTheCentreChangesHandsOrTheHolderLeaves) {
  FrontierCentreState state = OneTerm();
  ASSERT_EQ((Appointment{.id = "stays", .player = "p1", .now = S}.Run(state)), std::nullopt);
  ASSERT_EQ((Appointment{.id = "leaves", .office = "industry", .player = "p2", .now = S}.Run(state)), std::nullopt);
  ASSERT_EQ((Appointment{.id = "ended", .office = "construction", .player = "p3", .now = S - 0}.Run(state)),
            std::nullopt);
  // Shortening the record by hand gives a post that ended long before settling. Its holder has no
  // alliance in the membership function below, so only the end check keeps it from being revoked.
  state.Officers[2].EndsAt = S + 10;  // already over at settling
  const auto membership = [](std::string_view player) { return player == "p1" ? A : std::string(); };
  O::Settle(state, membership, S + Day);
  EXPECT_EQ(state.Officers[0].RevokedAt, 0);
  // The departure carries the time of settling, as the membership function tells who is in the
  // alliance but not since when.
  EXPECT_EQ(state.Officers[1].RevokedAt, S + Day);
  EXPECT_EQ(state.Officers[2].RevokedAt, 0);

  // Beta takes the centre on day 5 and again on day 6: posts end at the first hand-over.
  state.Terms.push_back(Term("centre:b2", B, S + 6 * Day));
  state.Terms.push_back(Term("centre:b1", B, S + 5 * Day));
  state.Terms.push_back(Term("centre:later", B, S + 9 * Day));  // after now
  O::Settle(state, membership, S + 8 * Day);
  EXPECT_EQ(state.Officers[0].RevokedAt, S + 5 * Day);
  // A hand-over is written even to a post that had run out. Its effective end stays S + 10,
  // because the earlier of the two times counts.
  EXPECT_EQ(state.Officers[2].RevokedAt, S + 5 * Day);
}

TEST(CentreOfficersTest, EffectsGiveThePlayersPostsThatRanAWhile) {
  FrontierCentreState state = OneTerm();
  // Writing the records directly allows states that Assign never creates, such as a harvest post
  // or one that ends before it starts.
  const auto post = [&](std::string id, std::string office, std::string player, int64_t start, int64_t end,
                        int64_t revoked) {
    CentreOfficer officer;
    officer.Id = std::move(id);
    officer.Office = std::move(office);
    officer.Player = std::move(player);
    officer.StartedAt = start;
    officer.EndsAt = end;
    officer.RevokedAt = revoked;
    state.Officers.push_back(officer);
  };
  post("o1", "science", "p1", S, S + 604'800, 0);
  // Revoked 60 seconds after its start, this post still counts, and its row must end with the
  // revocation.
  post("o2", "construction", "p1", S + 604'800, S + 2 * 604'800, S + 604'800 + 60);
  post("o3", "industry", "p2", S, S + 604'800, 0);
  post("o4", "harvest", "p1", S, S + 604'800, 0);       // no such office
  post("o5", "industry", "p1", S, S - 1, 0);            // runs backwards
  post("o6", "industry", "p1", S, S + 604'800, S - 5);  // revoked before it started
  const std::vector<ProductionModifier> rows = O::Effects(state, "p1");
  // Only the first two posts of this player qualify. The industry post that ran its full time
  // belongs to the other player and is asked for separately.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].SourceId(), "alliance:frontier:officer:o1");
  EXPECT_EQ(rows[0].Target(), ModifierTarget::ResearchSpeed);
  EXPECT_EQ(rows[0].RawMultiplier(), 1.15f);
  EXPECT_EQ(rows[0].StartTimestamp(), S);
  EXPECT_EQ(rows[0].EndTimestamp(), S + 604'800);
  EXPECT_EQ(rows[1].SourceId(), "alliance:frontier:officer:o2");
  EXPECT_EQ(rows[1].Target(), ModifierTarget::ConstructionSpeed);
  EXPECT_EQ(rows[1].EndTimestamp(), S + 604'800 + 60);
  ASSERT_EQ(O::Effects(state, "p2").size(), 1u);
  EXPECT_EQ(O::Effects(state, "p2")[0].Target(), ModifierTarget::UnitProductionSpeed);
}

// Negative times stand for dates before 1970. AvailableAt answers 0 for a decision never chosen,
// which is later than every time used here, so a plain comparison with it would block them all.
TEST(CentreGovernanceTest, DecisionsNeverChosenAreFreeBefore1970Too) {
  constexpr int64_t old = -1'000'000;
  FrontierCentreState state;
  // This choice was made at -3,419,200 and its lock ended at -2,209,600, long before the second
  // term began.
  state.Terms.push_back(Term("centre:a", A, old - 2 * G::EffectSeconds, "science", old - 2 * G::EffectSeconds));
  state.Terms.push_back(Term("centre:b", A, old));
  // Harvest appears in no term and must be accepted at -999,990.
  EXPECT_EQ(G::Choose(state, "centre:b", A, 5, "p", "harvest", old + 10), std::nullopt);

  FrontierCentreState overdue;
  overdue.Terms.push_back(Term("centre:c", A, old));
  std::vector<int32_t> asked;
  // The deadline is -913,600. All four decisions must count as free there, so the draw is asked
  // for a range of 4 and index 0 gives harvest.
  G::AutoSelect(overdue, old + G::SelectionSeconds, Answer(0, &asked));
  EXPECT_EQ(overdue.Terms[0].Decision, "harvest");
  EXPECT_EQ(asked, (std::vector<int32_t>{4}));
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
