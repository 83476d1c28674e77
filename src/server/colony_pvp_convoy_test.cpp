/*
 * Runs the colony merge on small JSON documents and checks what becomes of the convoy section. The
 * helpers write JSON members as text, Doc joins two of them into a colony, and Merge takes the
 * baseline, the local and the server colony in that order. Floors are checked against the merged
 * stock they depend on, and refusals are told apart by their error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using namespace PvpTesting;

// floors and received are member lists without their braces, and active is raw JSON whose default
// is the literal null. The result is a member, not a whole document.
std::string Convoy(const std::string& floors, const std::string& received, const std::string& active = "null") {
  return "\"Convoy\": {\"Active\": " + active + ", \"History\": [], \"OverflowFloor\": {" + floors +
         "}, \"Received\": {" + received + "}}";
}
// std::to_string writes a double with six decimals, so 500 reaches the merge as 500.000000.
std::string Stock(double metal) { return "\"Resources\": {\"Amounts\": {\"Metal\": " + std::to_string(metal) + "}}"; }
std::string Doc(const std::string& a, const std::string& b) { return "{" + a + ", " + b + "}"; }

// Null when there is no merged convoy or no floor for the id. A merged convoy must carry
// OverflowFloor, since its lookup is used directly.
const Engine::Json::Value* FloorOf(const MergeOutcome& outcome, const char* id) {
  return outcome.At("Convoy") ? outcome.At("Convoy")->Find("OverflowFloor")->Find(id) : nullptr;
}

TEST(ColonyPvpConvoy, ADeliveryLiftsTheFloorAboveTheLocalStock) {
  // 300 Metal delivered since the baseline; the stock merge credits it whatever the capacity.
  const MergeOutcome outcome = Merge(Doc(Convoy("\"Metal\": 0", "\"Metal\": 100"), Stock(500)),
                                     Doc(Convoy("\"Metal\": 0", "\"Metal\": 100"), Stock(1000)),
                                     Doc(Convoy("\"Metal\": 800", "\"Metal\": 400"), Stock(800)));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  ASSERT_NE(FloorOf(outcome, "Metal"), nullptr);
  EXPECT_EQ(FloorOf(outcome, "Metal")->TryGetDouble(), 1300.0);
  // The local 1000 plus the server's change of 800 - 500 = 300.
  EXPECT_EQ(outcome.merged.Find("Resources")->Find("Amounts")->Find("Metal")->TryGetDouble(), 1300.0);
}

// The server alone lists "Water": 0 as received, which has to count as no delivery. Merged Metal
// is 700 + (1000 - 1000) = 700, so the floor of 600 fits below it.
TEST(ColonyPvpConvoy, WithoutADeliveryTheLowerFloorStaysAndFloorsFollowTheMergedStock) {
  // The phone lowered its Metal floor to 600 as it spent; the server still shows 900. No Water
  // is stocked at all, so its floor falls to nothing.
  const MergeOutcome outcome =
      Merge(Doc(Convoy("\"Metal\": 900, \"Water\": 500", "\"Metal\": 100"), Stock(1000)),
            Doc(Convoy("\"Metal\": 600, \"Water\": 500", "\"Metal\": 100"), Stock(700)),
            Doc(Convoy("\"Metal\": 900, \"Water\": 500", "\"Metal\": 100, \"Water\": 0"), Stock(1000)));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(FloorOf(outcome, "Metal")->TryGetDouble(), 600.0);
  EXPECT_EQ(FloorOf(outcome, "Water")->TryGetDouble(), 0.0);
}

TEST(ColonyPvpConvoy, ConflictsNameTheConvoysRecords) {
  // The local account changed beyond its floors.
  EXPECT_EQ(Merge(Doc(Convoy("", "\"Metal\": 100"), Stock(0)), Doc(Convoy("", "\"Metal\": 150"), Stock(0)),
                  Doc(Convoy("", "\"Metal\": 200"), Stock(0)))
                .error,
            Conflict("Kervan kayıtları"));
  // Receipts that went down cannot be a delivery.
  EXPECT_EQ(Merge(Doc(Convoy("", "\"Metal\": 100"), Stock(0)), Doc(Convoy("", "\"Metal\": 100"), Stock(0)),
                  Doc(Convoy("\"Metal\": 5", "\"Metal\": 40"), Stock(0)))
                .error,
            Conflict("Kervan teslimatı"));
  // The difference of these receipts is twice the int64 maximum, so the overflow text is expected
  // instead of a delivery conflict.
  EXPECT_EQ(Merge(Doc(Convoy("", "\"Metal\": -9223372036854775807"), Stock(0)),
                  Doc(Convoy("", "\"Metal\": -9223372036854775807"), Stock(0)),
                  Doc(Convoy("\"Metal\": 5", "\"Metal\": 9223372036854775807"), Stock(0)))
                .error,
            ColonyPvpReconcile::OverflowText);
}

std::string Order(int64_t reserved) {
  return "{\"Id\": \"o1\", \"Source\": \"Metal\", \"Reserved\": " + std::to_string(reserved) + "}";
}

TEST(ColonyPvpConvoy, AnOpenOrdersReservesMustStayInTheMergedColony) {
  const std::string base =
      "{" + Convoy("", "", Order(400)) + ", " + Stock(1000) + ", \"Diamond\": {\"Balance\": 20000}}";
  // 700 Metal plundered: 300 left, below the 400 the order holds.
  const std::string plundered =
      "{" + Convoy("", "", Order(400)) + ", " + Stock(300) + ", \"Diamond\": {\"Balance\": 20000}}";
  EXPECT_EQ(Merge(base, base, plundered).error, Conflict("Kervan rezervi"));
  // The Velix fee is held back too.
  const std::string spent =
      "{" + Convoy("", "", Order(400)) + ", " + Stock(1000) + ", \"Diamond\": {\"Balance\": 9999}}";
  EXPECT_EQ(Merge(base, base, spent).error, Conflict("Kervan rezervi"));
  // Both limits are inclusive: 400 Metal covers the reserve of 400, and a balance of 10000 passes
  // where 9999 was refused.
  const MergeOutcome fine =
      Merge(base, base, "{" + Convoy("", "", Order(400)) + ", " + Stock(400) + ", \"Diamond\": {\"Balance\": 10000}}");
  EXPECT_TRUE(fine.ok) << fine.error;
}

}  // namespace
}  // namespace QuarnHalvane::Server
