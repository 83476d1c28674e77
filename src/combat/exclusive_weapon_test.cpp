/*
 * Pins the bonus and price tables on hand-made weapons, then drives Raise through a fixture with a
 * fake wallet. The wallet logs each credit request, so the tests can tell whether and in what
 * order credits were asked for. The last test sends a save through JSON and back.
 */
#include "combat/exclusive_weapon.h"

#include <gtest/gtest.h>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat {
namespace {

TEST(ExclusiveWeaponRulesTest, Bonuses) {
  const ExclusiveWeapon starred{"CAP_O01", 40, 4};
  EXPECT_EQ(ExclusiveWeaponRules::Attack(&starred), 0.06);
  EXPECT_EQ(ExclusiveWeaponRules::Health(&starred), 0.04);
  EXPECT_EQ(ExclusiveWeaponRules::Interval(&starred), 0.97);
  EXPECT_EQ(ExclusiveWeaponRules::Salvo(&starred), 1.0);
  const ExclusiveWeapon mid{"CAP_O02", 25, 0};
  // 1 + 24 * 4 / 39 is 3.4615 percent; the interpolated value has no short decimal form, hence the
  // tolerance.
  EXPECT_NEAR(ExclusiveWeaponRules::Attack(&mid), 0.0346, 1e-4);
  EXPECT_EQ(ExclusiveWeaponRules::Health(&mid), 0.0);
  EXPECT_EQ(ExclusiveWeaponRules::Interval(&mid), 1.0);
  EXPECT_EQ(ExclusiveWeaponRules::Salvo(&mid), 1.03);
  const ExclusiveWeapon first{"CAP_O02", 1, 0};
  EXPECT_DOUBLE_EQ(ExclusiveWeaponRules::Attack(&first), 0.01);
  // The fifth star adds nothing here: both values are those a weapon with four stars already gets.
  const ExclusiveWeapon top{"CAP_O02", 40, 5};
  EXPECT_EQ(ExclusiveWeaponRules::Interval(&top), 0.95);
  EXPECT_EQ(ExclusiveWeaponRules::Salvo(&top), 1.08);
  EXPECT_EQ(ExclusiveWeaponRules::NextCost(&top), (WeaponCost{0, 0}));
  // Stars below level 40 make the record invalid, so additive bonuses fall to 0.0 and factors to
  // 1.0.
  const ExclusiveWeapon broken{"CAP_O01", 12, 1};
  EXPECT_FALSE(ExclusiveWeaponRules::Valid(&broken));
  EXPECT_EQ(ExclusiveWeaponRules::Attack(&broken), 0.0);
  EXPECT_EQ(ExclusiveWeaponRules::Interval(&broken), 1.0);
  EXPECT_EQ(ExclusiveWeaponRules::NextCost(&broken), (WeaponCost{0, 0}));
  // Null is not treated as invalid: it stands for a weapon yet to be acquired and has a real
  // price.
  EXPECT_EQ(ExclusiveWeaponRules::NextCost(nullptr), (WeaponCost{50, 0}));
  EXPECT_EQ(ExclusiveWeaponRules::Name("CAP_O02"), "Zafer Hükmü");
  EXPECT_FALSE(ExclusiveWeaponRules::Name("CAP_B01"));
}

class ExclusiveWeaponRaiseTest : public ::testing::Test {
 protected:
  // Logs the amount before deciding, so declined requests show up in asked too. credits_ is read
  // at call time and never reduced; it acts as a limit per request, not a running balance.
  std::function<bool(int64_t)> Wallet() {
    return [this](int64_t credits) {
      asked.push_back(credits);
      return credits <= credits_;
    };
  }
  ExclusiveWeaponSave save;
  std::vector<int64_t> asked;
  int64_t credits_ = 10'000'000;
};

TEST_F(ExclusiveWeaponRaiseTest, FirstRaiseAcquiresWithTheCaptainsSeals) {
  save.Seals = {{"CAP_O01", 60}, {"universal", 500}};
  // 500 universal seals would cover the price of 50, so the refusal comes from the acquisition
  // rule.
  EXPECT_FALSE(save.Raise("r0", "CAP_O01", true, true, Wallet()));
  EXPECT_TRUE(save.Owned.empty());
  EXPECT_TRUE(save.Raise("r1", "CAP_O01", true, false, Wallet()));
  EXPECT_EQ(save.Owned.at("CAP_O01"), (ExclusiveWeapon{"CAP_O01", 1, 0}));
  EXPECT_EQ(save.Seals.at("CAP_O01"), 10);
  // The first acquisition costs 0 credits, and Raise skips the wallet for that.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(save.Receipts.at("raise:r1"), "CAP_O01:False");
  // The same request again: success, nothing changes; with the other flag: refused.
  EXPECT_TRUE(save.Raise("r1", "CAP_O01", true, false, Wallet()));
  EXPECT_FALSE(save.Raise("r1", "CAP_O01", true, true, Wallet()));
  // Had the replay counted as a new raise, it would have taken 2 more seals, leaving 8 and level
  // 2.
  EXPECT_EQ(save.Seals.at("CAP_O01"), 10);
  EXPECT_EQ(save.Owned.at("CAP_O01").Level, 1);
}

TEST_F(ExclusiveWeaponRaiseTest, StepsThroughLevelsAndStars) {
  // Level 9 is the last step at the lowest price: 2 seals and 5'000 credits, so 1000 becomes 998.
  save.Owned["CAP_O02"] = {"CAP_O02", 9, 0};
  save.Seals = {{"universal", 1000}};
  EXPECT_TRUE(save.Raise("a", "CAP_O02", true, true, Wallet()));
  EXPECT_EQ(save.Owned.at("CAP_O02").Level, 10);
  EXPECT_EQ(save.Seals.at("universal"), 998);
  // Overwrites the record to jump ahead; the fifth star costs 300 seals, so 998 becomes 698.
  save.Owned["CAP_O02"] = {"CAP_O02", 40, 4};
  EXPECT_TRUE(save.Raise("b", "CAP_O02", true, true, Wallet()));
  EXPECT_EQ(save.Owned.at("CAP_O02").Stars, 5);
  EXPECT_EQ(save.Seals.at("universal"), 698);
  EXPECT_EQ(asked, (std::vector<int64_t>{5'000, 1'600'000}));
  // 698 seals are left, so the star limit is what refuses this.
  EXPECT_FALSE(save.Raise("c", "CAP_O02", true, true, Wallet()));
}

TEST_F(ExclusiveWeaponRaiseTest, RefusalsChangeNothing) {
  save.Owned["CAP_O01"] = {"CAP_O01", 20, 0};
  // Level 20 needs 5 seals, one more than held. The 100 seals of CAP_B01 show that an unknown
  // captain is refused despite a full balance.
  save.Seals = {{"CAP_O01", 4}, {"CAP_B01", 100}};
  EXPECT_FALSE(save.Raise("", "CAP_O01", true, false, Wallet()));
  EXPECT_FALSE(save.Raise("x", "CAP_O01", false, false, Wallet()));
  EXPECT_FALSE(save.Raise("x", "CAP_B01", true, false, Wallet()));
  EXPECT_FALSE(save.Raise("x", "CAP_O01", true, false, Wallet()));  // needs 5 seals
  EXPECT_FALSE(save.Raise("x", "CAP_O01", true, true, Wallet()));   // no universal balance
  // With enough seals, the next call gets as far as the wallet, which declines 20'000 credits
  // against a limit of 100.
  save.Seals["CAP_O01"] = 5;
  credits_ = 100;
  EXPECT_FALSE(save.Raise("x", "CAP_O01", true, false, Wallet()));  // credits declined
  EXPECT_FALSE(save.Raise("x", "CAP_O01", true, false, nullptr));
  EXPECT_EQ(save.Seals.at("CAP_O01"), 5);
  EXPECT_EQ(save.Owned.at("CAP_O01").Level, 20);
  EXPECT_TRUE(save.Receipts.empty());
  // A damaged record is not raised for free.
  save.Owned["CAP_O01"] = {"CAP_O01", 12, 1};
  EXPECT_FALSE(save.Raise("y", "CAP_O01", true, false, Wallet()));
}

TEST_F(ExclusiveWeaponRaiseTest, SaveRoundTripsAsJson) {
  save.Seals = {{"CAP_O01", 60}};
  // One real raise puts an entry in each of the three maps, so no comparison below is between
  // empty maps.
  ASSERT_TRUE(save.Raise("r1", "CAP_O01", true, false, Wallet()));
  const std::string text = Engine::Json::ToJsonText(save, Engine::Json::Profile::Save);
  EXPECT_NE(text.find("\"raise:r1\": \"CAP_O01:False\""), std::string::npos) << text;
  ExclusiveWeaponSave back;
  ASSERT_TRUE(Engine::Json::FromJsonText(text, back).ok);
  EXPECT_EQ(back.Owned, save.Owned);
  EXPECT_EQ(back.Seals, save.Seals);
  EXPECT_EQ(back.Receipts, save.Receipts);
}

}  // namespace
}  // namespace QuarnHalvane::Combat
