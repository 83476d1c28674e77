/*
 * Checks the wallet through its public methods: spending against a reservation, grants at the top
 * of the 64-bit range, and loading. Each test also counts change events or compares balances, so a
 * refused call that altered something would show.
 */
#include "economy/wallet/diamond_wallet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Economy {
namespace {

using Engine::LogLevel;

constexpr int64_t Largest = std::numeric_limits<int64_t>::max();

TEST(DiamondWalletTest, OnlyWhatIsNotReservedCanBeSpent) {
  // The field spent is the answer expected from both CanAfford and TrySpend, and expected is the
  // balance afterwards. In the first row 10,050 - 10,000 leaves 50, so 60 is refused.
  struct Case {
    const char* name;
    int64_t balance;
    int64_t reserved;
    int64_t spend;
    bool spent;
    int64_t expected;
  };
  const Case cases[] = {
      {"an active convoy holds 10,000", 10'050, 10'000, 60, false, 10'050},
      {"the part left over", 10'050, 10'000, 50, true, 10'000},
      {"nothing reserved", 80, 0, 80, true, 0},
      {"more reserved than held", 30, 100, 1, false, 30},
      {"a negative reservation frees nothing", 30, -1'000, 31, false, 30},
      {"spending nothing", 30, 100, 0, true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiamondWallet wallet(c.balance);
    wallet.SetReservedAmount([&c] { return c.reserved; });
    int changes = 0;
    wallet.Changed().Subscribe([&changes] { ++changes; });
    EXPECT_EQ(wallet.CanAfford(c.spend), c.spent);
    EXPECT_EQ(wallet.TrySpend(c.spend), c.spent);
    EXPECT_EQ(wallet.Balance(), c.expected);
    // Spending 0 succeeds but raises nothing, hence the second condition.
    EXPECT_EQ(changes, c.spent && c.spend > 0 ? 1 : 0);
  }
}

TEST(DiamondWalletTest, GrantsSaturateAndNegativeAmountsAreWiringErrors) {
  // Room for 5 more, so the grant of 10 below must stop at the limit.
  DiamondWallet wallet(Largest - 5);
  int changes = 0;
  wallet.Changed().Subscribe([&changes] { ++changes; });
  wallet.Grant(0);
  EXPECT_EQ(changes, 0);
  wallet.Grant(10);
  EXPECT_EQ(wallet.Balance(), Largest);
  wallet.Refund(Largest);
  EXPECT_EQ(wallet.Balance(), Largest);
  // A grant that finds the balance already at the limit still raises the event: one for Grant(10),
  // one for the refund.
  EXPECT_EQ(changes, 2);
  try {
    wallet.TrySpend(-1);
    // Reached only if the call did not throw; FAIL ends the test here.
    FAIL();
  } catch (const Engine::ArgumentOutOfRangeError& error) {
    EXPECT_EQ(error.ParamName(), "amount");
    EXPECT_EQ(error.Message(), "Diamond cannot be spent in negative amounts.");
  }
  try {
    wallet.Grant(-1);
    FAIL();
  } catch (const Engine::ArgumentOutOfRangeError& error) {
    EXPECT_EQ(error.Message(), "Diamond cannot be granted in negative amounts.");
  }
  // Neither rejected call touched the balance.
  EXPECT_EQ(wallet.Balance(), Largest);
  EXPECT_EQ(DiamondWallet(-40).Balance(), 0);
}

TEST(DiamondWalletTest, LoadingAndStartingNew) {
  struct Case {
    const char* name;
    bool present;
    int64_t saved;
    int64_t expected;
    int warnings;
  };
  for (const Case& c :
       {Case{"saved", true, 1'234, 1'234, 0}, Case{"negative", true, -50, 0, 1}, Case{"missing", false, 0, 0, 0}}) {
    SCOPED_TRACE(c.name);
    // 77 differs from every expected balance, so a load that left the old value in place would
    // fail.
    DiamondWallet wallet(77);
    int changes = 0;
    wallet.Changed().Subscribe([&changes] { ++changes; });
    Engine::LogCapture log;
    const Core::DiamondSaveData saved{c.saved};
    wallet.LoadFrom(c.present ? &saved : nullptr);
    EXPECT_EQ(wallet.Balance(), c.expected);
    EXPECT_EQ(wallet.Capture().Balance, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[DiamondWallet]"), c.warnings);
    // One event in each case, even when the value was missing or repaired.
    EXPECT_EQ(changes, 1);
  }
  DiamondWallet wallet(0);
  wallet.StartNew();
  EXPECT_EQ(wallet.Balance(), DiamondRules::StartingBalance);
  // The literal pins the constant itself, so changing the starting balance fails here.
  EXPECT_EQ(wallet.Balance(), 100);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
