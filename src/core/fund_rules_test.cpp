/*
 * Checks the fund rules on small, hand-worked amounts, mostly in Metal. Two helpers build support
 * entries and read amounts, and a fixture sets up a complete war budget for the settlement tests.
 * Many cases sit right on a boundary, such as the expiry second or the last second before a full
 * day. Refusals are tested for the exception and also for the state left behind.
 */
#include "core/fund_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/item_economy_refusal.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Decimal;

// A fixed moment, so boundaries can be written as offsets and no test depends on the real clock.
constexpr int64_t Now = 1'800'000'000;

// Fills only Remaining, which is the field Quote, Spend and Expire read; Awarded stays empty.
FundSupport Support(std::string id, std::string unit, int32_t tier, int64_t expiresAt, int64_t metal) {
  FundSupport support;
  support.Id = std::move(id);
  support.Alliance = "A1";
  support.Unit = std::move(unit);
  support.Tier = tier;
  support.ExpiresAt = expiresAt;
  support.Remaining.insert_or_assign("Metal", metal);
  return support;
}

// A missing entry reads as 0, so an expected 0 does not show whether the entry exists.
int64_t Metal(const FundAmounts& amounts) {
  const int64_t* held = amounts.Find("Metal");
  return held ? *held : 0;
}

TEST(FundRulesTest, KeysAndMilitaryUnits) {
  EXPECT_EQ(FundRules::Key("Unit_Raider", 7), "Unit_Raider:7");
  EXPECT_FALSE(FundRules::Military("Unit_Hauler"));
  EXPECT_TRUE(FundRules::Military("Unit_Robot"));
}

TEST(FundRulesTest, EntitlementIsBoundByTheReferenceAndByWhatWasPaidLessCompensation) {
  struct Case {
    int64_t paid, reference, debris, other, expected;
  };
  const std::vector<Case> cases = {
      {1'000, 2'000, 100, 0, 300},  // 30 % of the payment
      {1'000, 500, 0, 0, 150},      // 30 % of the smaller reference
      {1'000, 2'000, 700, 200, 0},  // 80 % less compensation falls below zero
      {1'000, 2'000, 600, 0, 200},  // 800 − 600
      {-50, 2'000, 0, 0, 0},           {1'000, -5, 0, 0, 0},
      {1'000, 2'000, -500, -500, 300},  // negative compensation counts as none
  };
  // The message prints the inputs, since the loop would otherwise not tell which case failed.
  for (const Case& c : cases)
    EXPECT_EQ(FundRules::Entitlement(c.paid, c.reference, c.debris, c.other), c.expected)
        << c.paid << " " << c.reference << " " << c.debris << " " << c.other;
  // Exact decimals: 30 % of 0.5 Metal is 0.15, floored to 0; of 3.34, 1.002 → 1.
  EXPECT_EQ(FundRules::Entitlement(Decimal::FromScaled(334, 2), Decimal(10), 0, 0), 1);
}

TEST(FundRulesTest, CreditConsumeAndReconcileFollowThePaidUnits) {
  FundAccount account;
  for (const auto& [unit, count] :
       std::vector<std::pair<const char*, int64_t>>{{"Unit_Raider", 0}, {"Unit_Hauler", 5}}) {
    // The inner try checks the text and throws again, so that the outer macro can still check the
    // type.
    EXPECT_THROW(
        {
          try {
            FundRules::Credit(account, unit, 1, count, {});
          } catch (const ItemEconomyRefusal& refused) {
            EXPECT_STREQ(refused.what(), "Geçerli askerî üretim gerekli.");
            throw;
          }
        },
        ItemEconomyRefusal);
  }
  // Neither refusal may leave even an empty investment behind.
  EXPECT_TRUE(account.Investments.empty());

  FundAmounts paid;
  paid.insert_or_assign("Metal", 1'000);
  paid.insert_or_assign("Water", 500);  // never funded
  FundRules::Credit(account, "Unit_Raider", 2, 10, paid);
  const auto taken = FundRules::Consume(account, "Unit_Raider", 2, 4);
  ASSERT_NE(taken.Find("Metal"), nullptr);
  // 4 of the 10 units take 4/10 of the 1,000 paid.
  EXPECT_EQ(*taken.Find("Metal"), Decimal(400));
  const FundInvestment& left = *account.Investments.Find("Unit_Raider:2");
  EXPECT_EQ(left.Count, 6);
  EXPECT_EQ(*left.Paid.Find("Metal"), Decimal(600));
  EXPECT_EQ(left.Paid.Find("Water"), nullptr);
  // Tier 3 was never credited, and a loss of 0 units takes nothing; both give an empty result, not
  // entries of 0.
  EXPECT_TRUE(FundRules::Consume(account, "Unit_Raider", 3, 4).empty());
  EXPECT_TRUE(FundRules::Consume(account, "Unit_Raider", 2, 0).empty());

  // Down to 3 of 6 halves what was paid; up changes only the count.
  FundRules::Reconcile(account, "Unit_Raider:2", 3);
  // 600 * 3 / 6 = 300.
  EXPECT_EQ(*account.Investments.Find("Unit_Raider:2")->Paid.Find("Metal"), Decimal(300));
  FundRules::Reconcile(account, "Unit_Raider:2", 9);
  EXPECT_EQ(account.Investments.Find("Unit_Raider:2")->Count, 9);
  EXPECT_EQ(*account.Investments.Find("Unit_Raider:2")->Paid.Find("Metal"), Decimal(300));
  // An unknown key with a negative count creates an investment held at 0 units.
  FundRules::Reconcile(account, "Unit_Guardian:1", -4);
  EXPECT_EQ(account.Investments.Find("Unit_Guardian:1")->Count, 0);

  // A count past the 64-bit range refuses and keeps the investment.
  EXPECT_THROW(FundRules::Credit(account, "Unit_Raider", 2, std::numeric_limits<int64_t>::max(), paid),
               ItemEconomyRefusal);
  // The 9 units held plus the largest 64-bit number overflow; the old count shows that the sum was
  // checked before storing.
  EXPECT_EQ(account.Investments.Find("Unit_Raider:2")->Count, 9);
}

TEST(FundRulesTest, SupportCoversTheSameUnitAndTierUntilItExpiresAndIsSpentEarliestFirst) {
  FundAccount account;
  // Only "b" and "a" can be used: "c" has another tier, and "d" expires at this very second.
  account.Support = {Support("b", "Unit_Raider", 2, Now + 100, 500), Support("a", "Unit_Raider", 2, Now + 50, 300),
                     Support("c", "Unit_Raider", 3, Now + 100, 900), Support("d", "Unit_Raider", 2, Now, 900)};
  FundAmounts cost;
  cost.insert_or_assign("Metal", 1'000);
  // 500 + 300 = 800, less than the cost of 1,000, so the support is the limit here.
  EXPECT_EQ(Metal(FundRules::Quote(account, "Unit_Raider", 2, cost, Now)), 800);
  FundAmounts small;
  small.insert_or_assign("Metal", 400);
  EXPECT_EQ(Metal(FundRules::Spend(account, "Unit_Raider", 2, small, Now)), 400);
  // Indexes follow the stored order, which Spend leaves alone: 300 come from "a" and the missing
  // 100 from "b".
  EXPECT_EQ(Metal(account.Support[1].Remaining), 0);    // "a" expires first
  EXPECT_EQ(Metal(account.Support[0].Remaining), 400);  // then "b"
  EXPECT_EQ(Metal(account.Support[3].Remaining), 900);  // expired at now

  // Equal expiry goes by id.
  FundAccount tie;
  // "y" is stored before "x", so taking entries in stored order would fail this check.
  tie.Support = {Support("y", "Unit_Guardian", 1, Now + 9, 100), Support("x", "Unit_Guardian", 1, Now + 9, 100)};
  small.insert_or_assign("Metal", 50);
  FundRules::Spend(tie, "Unit_Guardian", 1, small, Now);
  EXPECT_EQ(Metal(tie.Support[1].Remaining), 50);
  EXPECT_EQ(Metal(tie.Support[0].Remaining), 100);
}

TEST(FundRulesTest, ExpiredSupportFlowsBackToItsAlliancesFund) {
  FundLedger ledger;
  // "a" ends exactly now and is returned; "b" has one more second and keeps its 200.
  FundRules::Account(ledger, "p1").Support = {Support("a", "Unit_Raider", 1, Now, 300),
                                              Support("b", "Unit_Raider", 1, Now + 1, 200)};
  FundRules::Account(ledger, "p2").Support = {Support("c", "Unit_Raider", 1, Now - 5, 50)};
  FundRules::Expire(ledger, Now);
  // 300 from p1 and 50 from p2 meet in the same alliance's fund, whose entry did not exist before
  // the call.
  EXPECT_EQ(Metal(FundRules::Treasury(ledger, "A1").Free), 350);
  EXPECT_EQ(Metal(ledger.Accounts.at("p1").Support[0].Remaining), 0);
  EXPECT_EQ(Metal(ledger.Accounts.at("p1").Support[1].Remaining), 200);

  // A fund the return would overflow refuses with nothing changed.
  FundLedger full;
  FundRules::Treasury(full, "A1").Free.insert_or_assign("Metal", std::numeric_limits<int64_t>::max());
  FundRules::Account(full, "p1").Support = {Support("a", "Unit_Raider", 1, Now, 1)};
  EXPECT_THROW(FundRules::Expire(full, Now), ItemEconomyRefusal);
  // The 1 Metal is still in the support, so the refusal came before any entry was cleared.
  EXPECT_EQ(Metal(full.Accounts.at("p1").Support[0].Remaining), 1);
}

// Two members with caps of 1,000 Metal and eligible losses of 800 and 1,200, beside losses that
// do not count, under a locked budget of 1,000 Metal that ends now.
struct SettleFixture {
  // The losses of 9,000 and 5,000 are large enough to shift the awards visibly if one of them were
  // counted by mistake.
  SettleFixture() {
    budget.Id = "B";
    budget.Alliance = "A1";
    budget.War = "W1";
    budget.LockedAt = Now - 1'000;
    budget.EndsAt = Now;
    budget.Resources.insert_or_assign("Metal", 1'000);
    for (const char* player : {"p1", "p2"}) {
      FundAmounts cap;
      cap.insert_or_assign("Metal", 1'000);
      budget.Caps.insert_or_assign(player, cap);
    }
    Loss("p1", 800);
    Loss("p2", 1'200);
    Loss("p3", 5'000);                // no cap: not a participant
    Loss("p1", 9'000, /*war=*/"W2");  // another war
    Loss("p2", 9'000, "W1", false);   // not processed
  }
  // The list's size goes into the id to keep ids apart. Unit and tier are the same for all losses,
  // so one owner's losses form a single group.
  void Loss(const char* owner, int64_t eligible, const char* war = "W1", bool processed = true) {
    FundLoss loss;
    loss.Id = owner + std::to_string(ledger.Losses.size());
    loss.Owner = owner;
    loss.Alliance = "A1";
    loss.War = war;
    loss.Unit = "Unit_Raider";
    loss.Tier = 2;
    loss.Count = 1;
    loss.Processed = processed;
    loss.Eligible.insert_or_assign("Metal", eligible);
    ledger.Losses.push_back(loss);
  }
  // Gives nullptr both for a missing account and for one without support. Looking at the first
  // entry is enough, as an owner gets at most one here.
  const FundSupport* SupportOf(const char* player) {
    const auto found = ledger.Accounts.find(player);
    if (found == ledger.Accounts.end() || found->second.Support.empty()) return nullptr;
    return &found->second.Support.front();
  }

  // The tests unpack these fields by position as ledger, treasury and budget, so a new order or an
  // added field has to be followed there.
  FundLedger ledger;
  FundTreasury treasury;
  FundBudget budget;
};

TEST(FundSettleTest, AwardsAreScaledToTheBudgetAndTheRestGoesBack) {
  SettleFixture f;
  auto& [ledger, treasury, budget] = f;
  FundRules::Settle(ledger, treasury, budget, Now);
  ASSERT_NE(f.SupportOf("p1"), nullptr);
  ASSERT_NE(f.SupportOf("p2"), nullptr);
  // p1 counts with 800 and p2 with its cap of 1,000, together 1,800. Scaled by 1,000 / 1,800 that
  // is 444.4 and 555.5, floored to 444 and 555.
  EXPECT_EQ(Metal(f.SupportOf("p1")->Remaining), 444);
  EXPECT_EQ(Metal(f.SupportOf("p2")->Remaining), 555);
  EXPECT_EQ(Metal(f.SupportOf("p2")->Awarded), 555);
  EXPECT_EQ(f.SupportOf("p1")->Id, "B:Unit_Raider:2");
  // Support lasts 14 days from the settlement, not from the end of the war.
  EXPECT_EQ(f.SupportOf("p1")->ExpiresAt, Now + 1'209'600);
  EXPECT_EQ(f.SupportOf("p3"), nullptr);
  // The two floored awards use 999 of the 1,000, and the last unit returns.
  EXPECT_EQ(Metal(treasury.Free), 1);
  EXPECT_EQ(budget.SettledAt, Now);
}

TEST(FundSettleTest, ABudgetUnlockedUnfinishedOrSettledChangesNothing) {
  SettleFixture f;
  auto& [ledger, treasury, budget] = f;
  struct Case {
    const char* what;
    int64_t lockedAt, settledAt, at;
  };
  const std::vector<Case> cases = {
      {"unlocked", 0, 0, Now},
      {"before its end", Now - 1'000, 0, Now - 1},
      {"settled", Now - 1'000, Now - 5, Now},
  };
  for (const Case& c : cases) {
    // A new fixture per case keeps a wrongly made settlement from spoiling the next one.
    SettleFixture fresh;
    fresh.budget.LockedAt = c.lockedAt;
    fresh.budget.SettledAt = c.settledAt;
    FundRules::Settle(fresh.ledger, fresh.treasury, fresh.budget, c.at);
    // Settle must return before it reaches Account, which would create an entry just by being
    // asked.
    EXPECT_TRUE(fresh.ledger.Accounts.empty()) << c.what;
    EXPECT_TRUE(fresh.treasury.Free.empty()) << c.what;
    EXPECT_EQ(fresh.budget.SettledAt, c.settledAt) << c.what;
  }
  // Twice: the second settles nothing more.
  FundRules::Settle(ledger, treasury, budget, Now);
  FundRules::Settle(ledger, treasury, budget, Now + 10);
  // A second settlement would return another 1 and make this 2, and would move SettledAt to the
  // later time.
  EXPECT_EQ(Metal(treasury.Free), 1);
  EXPECT_EQ(budget.SettledAt, Now);
}

TEST(FundRulesTest, TheAccessFlagCountsAfterADayWithoutABreak) {
  FundTreasury treasury;
  FundRules::Observe(treasury, Now, true);
  // The repeated flag must not restart the day, which still counts from the first observation.
  FundRules::Observe(treasury, Now + 5, true);
  EXPECT_EQ(treasury.Access.size(), 1u);
  // One second short of a day fails, and the full day passes.
  EXPECT_FALSE(FundRules::Continuous(treasury, Now + 86'399));
  EXPECT_TRUE(FundRules::Continuous(treasury, Now + 86'400));
  FundRules::Observe(treasury, Now + 90'000, false);
  // The latest entry is now a closed one, so no amount of later time makes the access continuous.
  EXPECT_FALSE(FundRules::Continuous(treasury, Now + 200'000));
  EXPECT_TRUE(FundRules::Continuous(treasury, Now + 89'999));  // read at a time before the break
  // A treasury that was never observed counts as closed.
  EXPECT_FALSE(FundRules::Continuous(FundTreasury{}, Now));

  EXPECT_TRUE(FundRules::Mature(Now - 2'592'000, Now));
  // One second short of the 2,592,000 required.
  EXPECT_FALSE(FundRules::Mature(Now - 2'591'999, Now));
  // A join time of 0 is refused although the distance to now is far more than thirty days.
  EXPECT_FALSE(FundRules::Mature(0, Now));
}

}  // namespace
}  // namespace QuarnHalvane::Core
