/*
 * Exercises the key hall through a fake session whose roster is set up directly and whose random
 * answers come from a script. The fake also records the bound of each random request and the
 * number of saves, so the tests can check how a result was reached as well as what it was. The
 * expected figures rest on the approved rules, under which rolls below 20 recruit and 30 shards
 * buy a captain.
 */
#include "captains/captain_hall_runtime.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "captains/captain_acquisition.h"
#include "core/beta_recruitment_rules.h"
#include "core/save/captain_roster_save_data.h"
#include "testing/fake_captain_draw_session.h"

namespace QuarnHalvane::Captains {
namespace {

using Testing::FakeCaptainDrawSession;

const Core::BetaRecruitmentRules* const Rules = &Core::BetaRecruitmentRules::Approved();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// Owns every other pool captain at rank 3, so a lower rankOfB03 makes CAP_B03 the single lowest.
// An id outside the pool leaves all of the pool owned.
void OwnFreePoolBut(FakeCaptainDrawSession& session, std::string_view unowned, int32_t rankOfB03 = 1) {
  // The std::string copy supplies the terminating null that a string_view does not promise; it
  // lives until the Own call returns.
  for (std::string_view id : CaptainAcquisition::FreeDrawPool)
    if (id != unowned) session.Own(std::string(id).c_str(), id == "CAP_B03" ? rankOfB03 : 3);
}

TEST(CaptainHallOddsTest, WithoutAGuaranteeEachUnownedCaptainIsRecruitedAtFourAndShardedAtSixteen) {
  FakeCaptainDrawSession session;
  const std::vector<CaptainHallOutcome> odds = CaptainHallRuntime::Odds(&session.roster, 0, "", Rules);
  // Five pool captains with two lines each.
  ASSERT_EQ(odds.size(), 10u);
  // Even positions hold the recruit line and the next one the shard line, so i / 2 is the
  // captain's place in the pool.
  for (std::size_t i = 0; i < odds.size(); i += 2) {
    EXPECT_EQ(odds[i], (CaptainHallOutcome{std::string(CaptainAcquisition::FreeDrawPool[i / 2]), true, 4}));
    EXPECT_EQ(odds[i + 1], (CaptainHallOutcome{odds[i].CaptainId, false, 16}));
  }
  // An owned captain is only ever sharded; the tenth draw's guarantee shows only its captains.
  session.Own("CAP_B02");
  // Owning the captain moves its 4 points of recruit chance onto the shard line, which then holds
  // the full 20.
  EXPECT_EQ(CaptainHallRuntime::Odds(&session.roster, 0, "", Rules)[0], (CaptainHallOutcome{"CAP_B02", true, 0}));
  EXPECT_EQ(CaptainHallRuntime::Odds(&session.roster, 0, "", Rules)[1], (CaptainHallOutcome{"CAP_B02", false, 20}));
  // Nine completed draws price the tenth. Four unowned captains share it at 100 / 4 = 25 each, and
  // the owned one drops out with zero on both lines.
  const std::vector<CaptainHallOutcome> tenth = CaptainHallRuntime::Odds(&session.roster, 9, "", Rules);
  EXPECT_EQ(tenth[0], (CaptainHallOutcome{"CAP_B02", true, 0}));
  EXPECT_EQ(tenth[1], (CaptainHallOutcome{"CAP_B02", false, 0}));
  EXPECT_EQ(tenth[2], (CaptainHallOutcome{"CAP_B03", true, 25}));
  EXPECT_EQ(tenth[3], (CaptainHallOutcome{"CAP_B03", false, 0}));
  // The draw after Max would not fit the counter, so there is nothing to price.
  EXPECT_TRUE(CaptainHallRuntime::Odds(&session.roster, Max, "", Rules).empty());
  EXPECT_TRUE(CaptainHallRuntime::Odds(&session.roster, 0, "", nullptr).empty());
  EXPECT_TRUE(CaptainHallRuntime::Odds(nullptr, 0, "", Rules).empty());
}

TEST(CaptainHallDrawTest, TheTenthDrawRecruitsTheOnlyUnownedCaptainWhateverTheRoll) {
  // The second scripted number would decide an ordinary draw; running both extremes shows that it
  // has no influence here.
  for (const int32_t roll : {0, 99}) {
    FakeCaptainDrawSession session;
    OwnFreePoolBut(session, "CAP_B04");
    session.roster.Hall.Draws = 9;
    session.roster.Hall.Keys = 1;
    session.script = {0, roll};
    ASSERT_TRUE(CaptainHallRuntime::Draw(&session, 9, Rules, session.Random()));
    EXPECT_TRUE(session.Owns("CAP_B04"));
    // One request with bound 1: the pick among a single candidate, and no percent roll after it.
    EXPECT_EQ(session.asked, std::vector<int32_t>{1});
    // The receipt carries the number of the draw being made, 10, and not the 9 completed before
    // it.
    EXPECT_EQ(session.roster.AcquisitionReceipts.at("beta-hall:10"), "gacha:CAP_B04");
    EXPECT_EQ(session.roster.Hall.Draws, 10);
    EXPECT_EQ(session.roster.Hall.Keys, 0);
    EXPECT_TRUE(session.roster.Hall.LastWasRecruit);
    EXPECT_EQ(session.roster.Hall.LastSeals, 0);
    EXPECT_EQ(session.saves, 1);
  }
}

TEST(CaptainHallDrawTest, TheTenthDrawWithEveryCaptainOwnedShardsTheLowestRank) {
  FakeCaptainDrawSession session;
  OwnFreePoolBut(session, "", 2);
  session.roster.Hall.Draws = 9;
  session.roster.Hall.Keys = 1;
  ASSERT_TRUE(CaptainHallRuntime::Draw(&session, 9, Rules, session.Random()));
  // A forced shard takes the only pool entry without asking for a random number.
  EXPECT_TRUE(session.asked.empty());
  EXPECT_EQ(session.ShardsOf("CAP_B03"), 1);
  EXPECT_EQ(session.roster.Hall.LastCaptainId, "CAP_B03");
  EXPECT_EQ(session.roster.Hall.LastSeals, 1);
}

// Rolls 19 and 20 sit on either side of the 20 percent limit. Roll 0 on the owned captain shows
// that ownership beats a winning roll, and pick 4 reaches the last pool entry.
TEST(CaptainHallDrawTest, ARolledDrawRecruitsBelowTheRecruitPercent) {
  struct Case {
    int32_t pick;
    int32_t roll;
    const char* captain;
    bool recruit;
  };
  // "CAP_B02" is owned.
  for (const Case& c : {Case{1, 19, "CAP_B03", true}, Case{1, 20, "CAP_B03", false}, Case{0, 0, "CAP_B02", false},
                        Case{4, 0, "CAP_P03", true}}) {
    SCOPED_TRACE(testing::Message() << "pick " << c.pick << " roll " << c.roll);
    FakeCaptainDrawSession session;
    session.Own("CAP_B02");
    session.roster.Hall.Keys = 2;
    session.roster.Hall.Draws = 3;
    session.script = {c.pick, c.roll};
    ASSERT_TRUE(CaptainHallRuntime::Draw(&session, 3, Rules, session.Random()));
    // The order matters: first the pick among five captains, then the percent roll.
    EXPECT_EQ(session.asked, (std::vector<int32_t>{5, 100}));
    // CAP_B02 is owned before the draw, so it stays owned although its case recruits nobody.
    EXPECT_EQ(session.Owns(c.captain), true == c.recruit || std::string(c.captain) == "CAP_B02");
    EXPECT_EQ(session.ShardsOf(c.captain), c.recruit ? 0 : 1);
    EXPECT_EQ(session.roster.Hall.LastWasRecruit, c.recruit);
    EXPECT_EQ(session.roster.Hall.Keys, 1);
    EXPECT_EQ(session.roster.Hall.Draws, 4);
  }
}

// Each case starts from one key and three draws and then upsets one condition, so a draw that goes
// through points at the check that failed.
TEST(CaptainHallDrawTest, RefusedDrawsChangeNothing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*arrange)(FakeCaptainDrawSession&);
    int32_t expected;
    const Core::BetaRecruitmentRules* rules;
  };
  const Case cases[] = {
      {"no generic key, only Platinum keys",
       [](FakeCaptainDrawSession& s) {
         s.roster.Hall.Keys = 0;
         // Platinum keys do not pay for this draw, even when five are held.
         s.roster.Hall.PlatinumKeys = 5;
       },
       3, Rules},
      {"the gate closed", [](FakeCaptainDrawSession& s) { s.toolsOpen = false; }, 3, Rules},
      {"no rules", [](FakeCaptainDrawSession&) {}, 3, nullptr},
      {"a stale count", [](FakeCaptainDrawSession&) {}, 2, Rules},
      {"the counter at its limit", [](FakeCaptainDrawSession& s) { s.roster.Hall.Draws = Max; }, Max, Rules},
      {"a pick out of range",
       [](FakeCaptainDrawSession& s) {
         // Valid picks among five captains are 0 to 4, so 5 is the first one past the end.
         s.script = {5, 0};
       },
       3, Rules},
      {"a roll out of range",
       [](FakeCaptainDrawSession& s) {
         s.script = {0, -1};
       },
       3, Rules},
      {"a shard count at its limit",
       [](FakeCaptainDrawSession& s) {
         s.Own("CAP_B02");
         s.roster.Shards.push_back({"CAP_B02", Max});
         // Ownership alone already leads this draw to the shard branch, where the full record
         // stops it.
         s.script = {0, 50};
       },
       3, Rules},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCaptainDrawSession session;
    session.roster.Hall.Keys = 1;
    session.roster.Hall.Draws = 3;
    c.arrange(session);
    // The copies are taken after arrange, so its own changes are not mistaken for effects of the
    // draw.
    const Core::CaptainHallSaveData hall = session.roster.Hall;
    const auto shards = session.roster.Shards;
    const auto owned = session.roster.Owned.size();
    EXPECT_FALSE(CaptainHallRuntime::Draw(&session, c.expected, c.rules, session.Random()));
    EXPECT_EQ(session.roster.Hall, hall);
    EXPECT_EQ(session.roster.Shards, shards);
    EXPECT_EQ(session.roster.Owned.size(), owned);
    EXPECT_EQ(session.roster.GrowthRevision, 0);
    EXPECT_EQ(session.saves, 0);
  }
}

// 29 shards fall one short of the price, and 31 leave 1 behind, which shows that the price is
// deducted and the record not cleared. The two cases with 40 shards show that having enough of
// them is not sufficient by itself.
TEST(CaptainHallRecruitTest, ThirtyShardsOfAFreePoolCaptainRecruitIt) {
  struct Case {
    const char* captain;
    int32_t shards;
    bool recruited;
  };
  for (const Case& c : {Case{"CAP_P03", 29, false}, Case{"CAP_P03", 31, true}, Case{"CAP_B01", 40, false},
                        Case{"CAP_P05", 40, false}}) {
    SCOPED_TRACE(testing::Message() << c.captain << " with " << c.shards);
    FakeCaptainDrawSession session;
    session.roster.Shards.push_back({c.captain, c.shards});
    EXPECT_EQ(CaptainHallRuntime::RecruitWithSeals(&session, c.captain, Rules), c.recruited);
    EXPECT_EQ(session.Owns(c.captain), c.recruited);
    EXPECT_EQ(CaptainHallRuntime::Seals(&session, c.captain), c.recruited ? c.shards - 30 : c.shards);
    if (c.recruited) {
      EXPECT_EQ(session.roster.AcquisitionReceipts.count(std::string("beta-hall-seals:") + c.captain), 1u);
    }
  }
  // Without a shard record the lookup yields null, which must end in a refusal and not in a
  // dereference.
  FakeCaptainDrawSession none;
  EXPECT_FALSE(CaptainHallRuntime::RecruitWithSeals(&none, "CAP_P03", Rules));
}

TEST(CaptainHallRuntimeTest, KeysFocusAndVipLevels) {
  FakeCaptainDrawSession session;
  ASSERT_TRUE(CaptainHallRuntime::GrantKey(&session));
  EXPECT_EQ(CaptainHallRuntime::State(&session)->Keys, 1);
  EXPECT_EQ(session.saves, 1);
  session.roster.Hall.Keys = Max;
  EXPECT_FALSE(CaptainHallRuntime::GrantKey(&session));
  // Moves the count off its limit, so that only the closed gate can explain the next refusal.
  session.roster.Hall.Keys = 0;
  session.toolsOpen = false;
  EXPECT_FALSE(CaptainHallRuntime::GrantKey(&session));
  EXPECT_EQ(session.roster.Hall.Keys, 0);

  session.roster.Hall.FocusCaptainId = "CAP_B03";
  EXPECT_FALSE(CaptainHallRuntime::SetFocus(&session, "CAP_P03"));
  EXPECT_EQ(session.roster.Hall.FocusCaptainId, "CAP_B03");
  EXPECT_EQ(CaptainHallRuntime::RequiredVip("CAP_O01"), 1);
  EXPECT_EQ(CaptainHallRuntime::RequiredVip("CAP_O02"), 6);
  EXPECT_EQ(CaptainHallRuntime::RequiredVip("CAP_B01"), Max);
  // Without a roster the readers still answer: null, not owned and zero shards.
  session.hasRoster = false;
  EXPECT_EQ(CaptainHallRuntime::State(&session), nullptr);
  EXPECT_FALSE(CaptainHallRuntime::Owns(&session, "CAP_B01"));
  EXPECT_EQ(CaptainHallRuntime::Seals(&session, "CAP_B01"), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Captains
