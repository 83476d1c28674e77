/*
 * Runs the stock merge over whole documents written as JSON text and checks the merged amounts,
 * the cargo put on fleet slots and the wording of refusals. Small builders assemble the baseline,
 * the phone's and the server's document, and the support header's Merge or MergeDocs takes them
 * through the full reconciliation. Two tables cover plain gains and losses and overflow without
 * receipts; single tests follow for convoy deliveries, receipts and direct calls to the helpers.
 * Merged amounts are read back with the production code's own Amount.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/save/arena_remote_view.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using namespace PvpTesting;

// std::to_string writes six decimals, so 110.6 enters the document as 110.600000 and finer digits
// do not get there.
std::string Num(double value) { return std::to_string(value); }

// Resources and buffer of one resource, with optional capacity and convoy receipts.
std::string Stock(const char* id, double stock, double buffer, double capacity = -1, int64_t received = -1,
                  const std::string& fleet = "") {
  // The outer brace stays open until the return, so that the optional sections can be appended.
  // The id goes in unescaped and must be plain text.
  std::string text = std::string("{\"Resources\": {\"Amounts\": {\"") + id + "\": " + Num(stock) +
                     "}}, \"ProductionBuffer\": {\"Amounts\": {\"" + id + "\": " + Num(buffer) + "}}";
  // A negative capacity or receipt count leaves its section out, while zero is written as a real
  // value.
  if (capacity >= 0)
    text += std::string(", \"ColonyPvpEconomy\": {\"Capacity\": {\"") + id + "\": " + Num(capacity) + "}}";
  if (received >= 0)
    text += std::string(", \"Convoy\": {\"Active\": null, \"History\": [], \"OverflowFloor\": {}, \"Received\": {\"") +
            id + "\": " + std::to_string(received) + "}}";
  if (!fleet.empty()) text += ", \"Fleet\": " + fleet;
  return text + "}";
}

// A resource missing from the merged document reads as 0 here, not as an error.
double AmountOf(const MergeOutcome& outcome, const char* section, const std::string& id) {
  return ColonyPvpReconcile::Amount(outcome.merged, section, id);
}

// One row of the table. A NaN in Stock marks a row that must be refused; Error is compared only
// then, and Buffer is ignored.
struct StockCase {
  const char* Name;
  std::string Baseline;
  std::string Local;
  std::string Server;
  double Stock;  // merged Metal; NaN when refused
  double Buffer;
  const char* Error;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes, so it must stay in the namespace of StockCase.
void PrintTo(const StockCase& row, std::ostream* out) { *out << row.Name; }

class StockMerge : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockMerge, AddsTheServersNetChangeToTheLocalStock) {
  const StockCase& row = GetParam();
  const MergeOutcome outcome = Merge(row.Baseline, row.Local, row.Server);
  // NaN is not equal even to itself, so the marker has to be tested with isnan.
  if (std::isnan(row.Stock)) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, row.Error);
    return;
  }
  // ASSERT ends the test here, since the amounts of a refused merge would only add misleading
  // failures.
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_DOUBLE_EQ(AmountOf(outcome, "Resources", "Metal"), row.Stock);
  EXPECT_DOUBLE_EQ(AmountOf(outcome, "ProductionBuffer", "Metal"), row.Buffer);
}

// Stands in the Stock column of rows that expect a refusal.
const double Refused = std::nan("");

// The phone's amounts decide the outcome. A loss of 300 turns 1200 into 900; from a stock of 200
// it takes everything and then 100 of the 150 buffered; against 100 + 100 it is refused. A gain of
// 300 on 1200 gives 1500, well below the capacity of 5000. In the last row the convoy receipts
// fall from 400 to 100, which is refused although the gain itself would fit.
INSTANTIATE_TEST_SUITE_P(
    Table, StockMerge,
    ::testing::Values(
        // 300 plundered.
        StockCase{"plunder from the stock", Stock("Metal", 1000, 0), Stock("Metal", 1200, 50), Stock("Metal", 700, 0),
                  900, 50, ""},
        StockCase{"plunder reaching the buffer", Stock("Metal", 1000, 0), Stock("Metal", 200, 150),
                  Stock("Metal", 700, 0), 0, 50, ""},
        StockCase{"plunder beyond the holdings", Stock("Metal", 1000, 0), Stock("Metal", 100, 100),
                  Stock("Metal", 700, 0), Refused, 0,
                  "Yerel ve sunucu değişikliği çakışıyor: Metal. İki kayıt da korunuyor."},
        StockCase{"a server change the phone cannot hold", Stock("Metal", 1000, 0), Stock("Metal", 1000, 0),
                  R"({"Resources": {"Amounts": {"Metal": "lots"}}, "ProductionBuffer": {"Amounts": {"Metal": 0}}})",
                  Refused, 0, "Yerel ve sunucu değişikliği çakışıyor: Metal. İki kayıt da korunuyor."},
        StockCase{"no change keeps the local amounts", Stock("Metal", 1000, 0), Stock("Metal", 1234.5, 6),
                  Stock("Metal", 1000.0000000001, 0), 1234.5, 6, ""},
        StockCase{"a gain within storage", Stock("Metal", 1000, 0, 5000), Stock("Metal", 1200, 0, 5000),
                  Stock("Metal", 1300, 0, 5000), 1500, 0, ""},
        StockCase{"receipts that went down", Stock("Metal", 1000, 0, 5000, 400), Stock("Metal", 1000, 0, 5000, 400),
                  Stock("Metal", 1300, 0, 5000, 100), Refused, 0,
                  "Yerel ve sunucu değişikliği çakışıyor: Kervan teslimat makbuzu. İki kayıt da korunuyor."}));

std::string Slots(const std::string& slots) { return "{\"Slots\": [" + slots + "]}"; }
// Writes a slot in whatever state is given, not just at home. Entries and cargo are raw JSON, so a
// row can pass an empty list, units or a partial cargo object.
std::string HomeSlot(int index, int state, const char* entries, const char* cargo = "null") {
  return "{\"SlotIndex\": " + std::to_string(index) + ", \"State\": " + std::to_string(state) +
         ", \"Entries\": " + entries + ", \"Cargo\": " + cargo + "}";
}
// To the stock merge only the list being non-empty matters: it marks a fleet with units aboard.
constexpr const char* Units = R"([{"UnitId": "Corvette", "Tier": 1, "Count": 5}])";

TEST(ColonyPvpStock, AConvoyDeliveryIsCreditedBeyondCapacityAndTheRestRidesHome) {
  // 500 Water gained, 400 of it by convoy; 50 fits; 50 goes onto the fleet that came home.
  const std::string fleetOut = Slots(HomeSlot(1, 4, Units));
  const std::string fleetHome = Slots(HomeSlot(1, 0, "[]"));
  // The receipts grow from 100 to 500, so 400 is credited first: 1000 + 400 leaves 50 of room
  // below 1450. The server's own total of 2500 plays no part beyond the difference of 500.
  const MergeOutcome outcome =
      Merge(Stock("Water", 2000, 0, 1450, 100, fleetOut), Stock("Water", 1000, 0, 1450, 100, fleetOut),
            Stock("Water", 2500, 0, 1450, 500, fleetHome));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_DOUBLE_EQ(AmountOf(outcome, "Resources", "Water"), 1450);
  // The server sent state 0; loading the 50 Water turned it into 5 and replaced the null cargo
  // with a full object.
  EXPECT_EQ(
      Text(outcome.At("Fleet")),
      R"({"Slots":[{"SlotIndex":1,"State":5,"Entries":[],"Cargo":{"Metal":0,"Ionex":0,"Crystal":0,"Water":50}}]})");
}

TEST(ColonyPvpStock, OnlyWholeUnitsOfFreeRoomAreCredited) {
  // Room for 10.6 more: 10 credited, 10 of the 20 ride home on top of the cargo already there.
  const std::string fleetOut = Slots(HomeSlot(0, 4, Units));
  // Still unloading 7 Metal from before, and a slot in this state may take more.
  const std::string fleetHome = Slots(HomeSlot(0, 5, "[]", R"({"Metal": 7, "Ionex": 0, "Crystal": 0, "Water": 0})"));
  const MergeOutcome outcome =
      Merge(Stock("Metal", 100, 0, 110.6, -1, fleetOut), Stock("Metal", 100, 0, 110.6, -1, fleetOut),
            Stock("Metal", 120, 0, 110.6, -1, fleetHome));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_DOUBLE_EQ(AmountOf(outcome, "Resources", "Metal"), 110);
  // 7 already aboard plus the 10 that did not fit.
  EXPECT_EQ(outcome.At("Fleet")->Find("Slots")->TryGetArray()->at(0).Find("Cargo")->Find("Metal")->TryGetInt64(), 17);
}

// One refusal without receipts. Gain is what the server adds to a colony that is already full, so
// all of it overflows.
struct OverflowCase {
  const char* Name;
  std::string Resource;
  std::string ServerFleet;
  double Gain;
  const char* Error;
};

void PrintTo(const OverflowCase& row, std::ostream* out) { *out << row.Name; }

class OverflowWithoutReceipts : public ::testing::TestWithParam<OverflowCase> {};

// Baseline and phone have both fleets out with units, and a row varies only the resource, the gain
// and the fleets the server reports. Stock and capacity are both 100, which leaves no room.
TEST_P(OverflowWithoutReceipts, NeedsExactlyOneFleetJustHome) {
  const OverflowCase& row = GetParam();
  const std::string fleetOut = Slots(HomeSlot(0, 4, Units) + ", " + HomeSlot(1, 4, Units));
  const char* id = row.Resource.c_str();
  const MergeOutcome outcome = Merge(Stock(id, 100, 0, 100, -1, fleetOut), Stock(id, 100, 0, 100, -1, fleetOut),
                                     Stock(id, 100 + row.Gain, 0, 100, -1, row.ServerFleet));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, row.Error);
}

// Two empty slots at home give two candidates. In the second row slot 0 still has units and slot 1
// is empty but in state 3, so there is none. The remaining rows do have a single candidate and
// fail later: 37.5 is not whole, Plasma has no cargo field, and 2147483600 + 100 exceeds the
// int32_t maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, OverflowWithoutReceipts,
    ::testing::Values(
        OverflowCase{"two fleets just home", "Metal", Slots(HomeSlot(0, 0, "[]") + ", " + HomeSlot(1, 5, "[]")), 50,
                     "Yerel ve sunucu değişikliği çakışıyor: Metal dönüş yükü. İki kayıt da korunuyor."},
        OverflowCase{"no fleet home", "Metal", Slots(HomeSlot(0, 4, Units) + ", " + HomeSlot(1, 3, "[]")), 50,
                     "Yerel ve sunucu değişikliği çakışıyor: Metal dönüş yükü. İki kayıt da korunuyor."},
        OverflowCase{"not a whole number", "Metal", Slots(HomeSlot(0, 0, "[]") + ", " + HomeSlot(1, 4, Units)), 37.5,
                     "Yerel ve sunucu değişikliği çakışıyor: Metal dönüş yükü. İki kayıt da korunuyor."},
        OverflowCase{"a resource no hold carries", "Plasma", Slots(HomeSlot(0, 0, "[]") + ", " + HomeSlot(1, 4, Units)),
                     50, "Bilinmeyen dönüş kaynağı."},
        OverflowCase{"more than a cargo field holds", "Metal",
                     Slots(HomeSlot(0, 5, "[]", R"({"Metal": 2147483600})") + ", " + HomeSlot(1, 4, Units)), 100,
                     "Dönüş yükü kayıt sınırını aşıyor. İki kayıt da korunuyor."}));

// Deposits Metal only; the tests rely on that when they ask for another resource.
Core::ArenaPvpReturn Receipt(const char* id, int32_t slot, int64_t revision, int32_t metal) {
  Core::ArenaPvpReturn receipt;
  receipt.Id = id;
  receipt.Slot = slot;
  receipt.Revision = revision;
  receipt.Deposited.Metal = metal;
  return receipt;
}

// The receipts are handed over as b, a, c, so the expected result comes about only if they are
// sorted.
TEST(ColonyPvpStock, ReceiptsPlaceTheOverflowInRevisionThenIdOrder) {
  const std::string fleetOut =
      Slots(HomeSlot(0, 4, Units) + ", " + HomeSlot(1, 4, Units) + ", " + HomeSlot(2, 4, Units));
  const std::string fleetHome = Slots(HomeSlot(0, 0, "[]") + ", " + HomeSlot(1, 0, "[]") + ", " + HomeSlot(2, 5, "[]"));
  // 50 over capacity; receipt c (revision 11) first, then a and b (revision 12) by id.
  const std::vector<Core::ArenaPvpReturn> receipts = {Receipt("b", 2, 12, 30), Receipt("a", 1, 12, 30),
                                                      Receipt("c", 0, 11, 30)};
  const MergeOutcome outcome =
      MergeDocs(Json(Stock("Metal", 100, 0, 100, -1, fleetOut)), Json(Stock("Metal", 100, 0, 100, -1, fleetOut)),
                Json(Stock("Metal", 150, 0, 100, -1, fleetHome)), &receipts);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const Engine::Json::Array& slots = *outcome.At("Fleet")->Find("Slots")->TryGetArray();
  // Receipt c has the lowest revision and takes its full 30.
  EXPECT_EQ(Text(slots[0].Find("Cargo")), R"({"Metal":30,"Ionex":0,"Crystal":0,"Water":0})");
  // Receipt a comes before b by id and takes the remaining 20 of its possible 30.
  EXPECT_EQ(Text(slots[1].Find("Cargo")), R"({"Metal":20,"Ionex":0,"Crystal":0,"Water":0})");
  // Nothing is left for b, so its slot is not touched at all.
  EXPECT_EQ(Text(slots[2].Find("Cargo")), "null");
  EXPECT_EQ(slots[0].Find("State")->TryGetInt64(), 5);
}

TEST(ColonyPvpStock, ReceiptsThatCannotHoldTheOverflowAreRefused) {
  const std::string fleetOut = Slots(HomeSlot(0, 4, Units));
  const std::string fleetHome = Slots(HomeSlot(0, 0, "[]"));
  // The colony is full and gains 50 while the fleet comes home empty; only the resource and the
  // receipts differ between the calls.
  auto merge = [&](const char* id, const std::vector<Core::ArenaPvpReturn>& receipts) {
    return MergeDocs(Json(Stock(id, 100, 0, 100, -1, fleetOut)), Json(Stock(id, 100, 0, 100, -1, fleetOut)),
                     Json(Stock(id, 150, 0, 100, -1, fleetHome)), &receipts);
  };
  // A deposit of 20 takes 20 of the 50, and the 30 left over refuse the merge.
  EXPECT_EQ(merge("Metal", {Receipt("a", 0, 1, 20)}).error, Conflict("Metal dönüş makbuzu"));
  // Either receipt alone could take the 50, but the repeated id is refused before deposits are
  // looked at.
  EXPECT_EQ(merge("Metal", {Receipt("a", 0, 1, 60), Receipt("a", 0, 2, 60)}).error, Conflict("Dönüş makbuzu"));
  // A resource no cargo field carries: the receipts hold nothing of it.
  EXPECT_EQ(merge("Plasma", {Receipt("a", 0, 1, 60)}).error, Conflict("Plasma dönüş makbuzu"));
  // A receipt's slot that still holds units takes nothing.
  const std::vector<Core::ArenaPvpReturn> receipts = {Receipt("a", 0, 1, 60)};
  EXPECT_EQ(MergeDocs(Json(Stock("Metal", 100, 0, 100, -1, fleetOut)), Json(Stock("Metal", 100, 0, 100, -1, fleetOut)),
                      Json(Stock("Metal", 150, 0, 100, -1, Slots(HomeSlot(0, 0, Units)))), &receipts)
                .error,
            Conflict("Metal dönüş makbuzu"));
}

// Calls HoldCargo directly. Two slots of index 1, no slot of index 2 and a fleet without slots all
// end in the same fleet conflict.
TEST(ColonyPvpStock, HoldCargoRefusesAnAmbiguousSlot) {
  Engine::Json::Object result = Doc(R"({"Fleet": {"Slots": [{"SlotIndex": 1}, {"SlotIndex": 1}]}})");
  EXPECT_EQ(ColonyPvpReconcile::HoldCargo(result, 1, "Metal", 5), Conflict("Filo"));
  EXPECT_EQ(ColonyPvpReconcile::HoldCargo(result, 2, "Metal", 5), Conflict("Filo"));
  Engine::Json::Object bare = Doc(R"({"Fleet": {}})");
  EXPECT_EQ(ColonyPvpReconcile::HoldCargo(bare, 1, "Metal", 5), Conflict("Filo"));
}

TEST(ColonyPvpStock, AServerChangeBesideTheAmountsIsRefused) {
  const std::string base = R"({"Resources": {"Amounts": {"Metal": 5.0}, "Version": 1}})";
  // The amounts are equal, so the version beside them is what conflicts.
  EXPECT_EQ(Merge(base, base, R"({"Resources": {"Amounts": {"Metal": 5.0}, "Version": 2}})").error,
            Conflict("Resources"));
  // The gain in Metal passes the check of the first section; the conflict comes from a section the
  // baseline lacks, even though it is empty.
  EXPECT_EQ(
      Merge(base, base, R"({"Resources": {"Amounts": {"Metal": 9.0}, "Version": 1}, "ProductionBuffer": {}})").error,
      Conflict("ProductionBuffer"));
  // The amounts alone may change.
  EXPECT_TRUE(Merge(base, base, R"({"Resources": {"Amounts": {"Metal": 3.0}, "Version": 1}})").ok);
}

// Pins down the difference between absent, which reads as 0, and malformed, which reads as NaN.
TEST(ColonyPvpStock, AmountAndSetAmount) {
  Engine::Json::Object world = Doc(R"({"Resources": {"Amounts": {"Metal": 12.5, "Bad": "x"}}, "ProductionBuffer": 3})");
  EXPECT_EQ(ColonyPvpReconcile::Amount(world, "Resources", "Metal"), 12.5);
  EXPECT_EQ(ColonyPvpReconcile::Amount(world, "Resources", "Water"), 0);
  EXPECT_EQ(ColonyPvpReconcile::Amount(world, "Missing", "Metal"), 0);
  EXPECT_TRUE(std::isnan(ColonyPvpReconcile::Amount(world, "Resources", "Bad")));
  EXPECT_TRUE(std::isnan(ColonyPvpReconcile::Amount(world, "ProductionBuffer", "Metal")));
  // Neither the section nor its "Amounts" exists yet; both are created on the way.
  EXPECT_TRUE(ColonyPvpReconcile::SetAmount(world, "Stock2", "Metal", 4));
  EXPECT_EQ(ColonyPvpReconcile::Amount(world, "Stock2", "Metal"), 4);
  // A number stands where the section should be, and it is not overwritten.
  EXPECT_FALSE(ColonyPvpReconcile::SetAmount(world, "ProductionBuffer", "Metal", 4));
}

}  // namespace
}  // namespace QuarnHalvane::Server
