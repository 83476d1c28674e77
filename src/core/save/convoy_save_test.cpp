/*
 * Checks what a convoy account reports as held back, how it reads overflow floors, and how the
 * server's view passes through JSON. The first two tests build accounts in memory and call the
 * accessors. The last one parses a view, compares its members and then the exact text written
 * back, so it also fixes member order and defaults.
 */
#include "core/save/convoy_save.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core {
namespace {

// The order keeps its defaults apart from source and reserve. An order counts as open merely by
// being in Active; the accessors do not look at Status.
ConvoySave WithOrder(const char* source, int64_t reserved) {
  ConvoySave account;
  account.Active.emplace();
  account.Active->Source = source;
  account.Active->Reserved = reserved;
  return account;
}

TEST(ConvoySaveTest, OnlyTheOpenOrderHoldsItsSourceAndTheFee) {
  struct Case {
    const char* name;
    ConvoySave account;
    const char* resource;
    int64_t reserved;
    int64_t velix;
  };
  ConvoySave closed = WithOrder("Metal", 5'000);
  // The copy into History must come before the reset, which destroys the order. The account then
  // holds a closed order with a reserve of 5,000 that must no longer count.
  closed.History.push_back(*closed.Active);
  closed.Active.reset();
  const Case cases[] = {
      {"the source", WithOrder("Metal", 5'000), "Metal", 5'000, 10'000},
      {"another resource", WithOrder("Metal", 5'000), "Ionex", 0, 10'000},
      {"ids match exactly", WithOrder("Metal", 5'000), "metal", 0, 10'000},
      {"a negative reserve", WithOrder("Metal", -5), "Metal", 0, 10'000},
      {"an order without a source", WithOrder("", 7), "Metal", 0, 10'000},
      {"no open order", ConvoySave(), "Metal", 0, 0},
      {"only closed orders", closed, "Metal", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.account.Reserved(c.resource), c.reserved) << c.name;
    EXPECT_EQ(c.account.VelixReserved(), c.velix) << c.name;
  }
}

TEST(ConvoySaveTest, AFloorIsItsEntryAndNothingBelowZero) {
  ConvoySave account;
  account.OverflowFloor["Metal"] = 1'300.5;
  account.OverflowFloor["Ionex"] = -4;
  // Every comparison with NaN is false, so the floor's test for a value above 0 fails and NaN
  // yields 0, like a negative or missing entry.
  account.OverflowFloor["Water"] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_DOUBLE_EQ(account.Floor("Metal"), 1'300.5);
  EXPECT_DOUBLE_EQ(account.Floor("Ionex"), 0);
  EXPECT_DOUBLE_EQ(account.Floor("Water"), 0);
  EXPECT_DOUBLE_EQ(account.Floor("EnergyCrystal"), 0);
}

TEST(ConvoySaveTest, ANewOrderIsPendingAndTheViewReadsTheServersForm) {
  EXPECT_EQ(ConvoyOrder().Status, "pending");
  ConvoyView view;
  Engine::Json::ReadContext context;
  const auto json = Engine::Json::Parse(
      R"({"NextAt": 1767398400, "Supply": 0.7150, "Account": {"Active": {"Id": "c-1", "Source": "Water"},
          "Received": {"Metal": 12000}}})");
  ASSERT_TRUE(Engine::Json::FromJson(json.Value, view, context));
  EXPECT_FALSE(context.HasIssues());
  EXPECT_EQ(view.NextAt, 1'767'398'400);
  // The trailing zero shows that the share is kept as a decimal with its scale; a double would
  // lose it.
  EXPECT_EQ(view.Supply.ToString(), "0.7150");
  ASSERT_TRUE(view.Account.Active.has_value());
  // Members the server left out keep a new order's values.
  EXPECT_EQ(view.Account.Active->Status, "pending");
  EXPECT_EQ(view.Account.Received.at("Metal"), 12'000);
  // The exact share is written back as it came.
  EXPECT_EQ(
      Engine::Json::WriteCompact(Engine::Json::ToJson(view, Engine::Json::Profile::Server)),
      R"({"NextAt":1767398400,"Supply":0.7150,"Account":{"Active":{"Id":"c-1","Owner":null,"Alliance":null,)"
      R"("Source":"Water","Target":null,"Status":"pending","Sequence":0,"AcceptedAt":0,"VisitAt":0,"Requested":0,)"
      R"("Reserved":0,"Delivered":0,"Paid":0,"FeePaid":0,"ClosedAt":0,"Numerator":0,"Denominator":0},)"
      R"("History":[],"OverflowFloor":{},"Received":{"Metal":12000}}})");
  // A null account is a new empty one.
  ConvoyView cleared = view;
  ASSERT_TRUE(Engine::Json::FromJson(Engine::Json::Parse(R"({"Account": null})").Value, cleared, context));
  EXPECT_EQ(cleared.Account, ConvoySave());
  // NextAt is absent from the second JSON text, so it keeps the value read earlier while Account
  // is emptied.
  EXPECT_EQ(cleared.NextAt, view.NextAt);
}

}  // namespace
}  // namespace QuarnHalvane::Core
