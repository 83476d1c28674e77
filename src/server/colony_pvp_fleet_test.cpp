/*
 * Checks the fleet merge from whole JSON documents: slots, other properties and the unit stock.
 * Successful merges are compared with the exact JSON text, so member order and list order count as
 * well as values. Refusals run through two parameterized suites whose rows carry the full message,
 * which pins the wording and the label together. The text helpers build one slot or one stock
 * line, and FleetDoc puts the fleet into a colony.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using namespace PvpTesting;

std::string FleetDoc(const std::string& fleet) { return "{\"Fleet\": " + fleet + "}"; }

// extra is pasted in straight after State, so it has to begin with a comma, as in ", \"Note\": 1".
std::string Slot(int index, int state, const char* extra = "") {
  return "{\"SlotIndex\": " + std::to_string(index) + ", \"State\": " + std::to_string(state) + extra + "}";
}

TEST(ColonyPvpFleet, AServerChangedSlotIsTakenWholeWhenTheLocalSlotIsTheBaselines) {
  const std::string base = FleetDoc("{\"Slots\": [" + Slot(0, 0) + ", " + Slot(2, 2) + "]}");
  // Locally slot 0 changed and a local-only slot 4 exists; the server brought slot 2 home.
  const std::string local = FleetDoc("{\"Slots\": [" + Slot(0, 1) + ", " + Slot(2, 2) + ", " + Slot(4, 1) + "]}");
  const std::string server = FleetDoc("{\"Slots\": [" + Slot(0, 0) + ", " + Slot(2, 5, ", \"Note\": 1") + "]}");
  const MergeOutcome outcome = Merge(base, local, server);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // Slot 0 keeps the local State 1 because the server left it alone. Slot 2 is replaced where it
  // stands, and its new Note shows that the whole slot was taken, not just State. Slot 4 stays
  // last.
  EXPECT_EQ(outcome.TextAt("Fleet"),
            R"({"Slots":[{"SlotIndex":0,"State":1},{"SlotIndex":2,"State":5,"Note":1},{"SlotIndex":4,"State":1}]})");
}

// One refusal: the three colonies as JSON text and the message expected for them. Name is used
// only when a row is printed.
struct FleetConflictCase {
  const char* Name;
  std::string Baseline;
  std::string Local;
  std::string Server;
  const char* Error;
};

// googletest finds this overload through the namespace of the row type, so the two must stay
// together. It makes a failing row show its name instead of the raw contents.
void PrintTo(const FleetConflictCase& row, std::ostream* out) { *out << row.Name; }

class FleetConflicts : public ::testing::TestWithParam<FleetConflictCase> {};

TEST_P(FleetConflicts, NameWhatConflicts) {
  const FleetConflictCase& row = GetParam();
  const MergeOutcome outcome = Merge(row.Baseline, row.Local, row.Server);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, row.Error);
}

// A label with a number is the slot's index plus one: index 2 reads "Filo 3" and index 0 reads
// "Filo 1". The plain "Filo" is expected where no slot can be named, because a list, an index or
// the fleet itself is missing. In the row without a local fleet MergeFleet stops before it
// compares any property.
INSTANTIATE_TEST_SUITE_P(
    Table, FleetConflicts,
    ::testing::Values(
        FleetConflictCase{"slot 2 changed on both sides", FleetDoc("{\"Slots\": [" + Slot(2, 2) + "]}"),
                          FleetDoc("{\"Slots\": [" + Slot(2, 4) + "]}"), FleetDoc("{\"Slots\": [" + Slot(2, 5) + "]}"),
                          "Yerel ve sunucu değişikliği çakışıyor: Filo 3. İki kayıt da korunuyor."},
        FleetConflictCase{"a slot the server added", FleetDoc("{\"Slots\": []}"), FleetDoc("{\"Slots\": []}"),
                          FleetDoc("{\"Slots\": [" + Slot(0, 5) + "]}"),
                          "Yerel ve sunucu değişikliği çakışıyor: Filo 1. İki kayıt da korunuyor."},
        FleetConflictCase{"local slot list missing while slots differ", FleetDoc("{\"Slots\": [" + Slot(1, 2) + "]}"),
                          FleetDoc("{}"), FleetDoc("{\"Slots\": [" + Slot(1, 5) + "]}"),
                          "Yerel ve sunucu değişikliği çakışıyor: Filo. İki kayıt da korunuyor."},
        FleetConflictCase{"server slot list missing", FleetDoc("{\"Slots\": [" + Slot(1, 2) + "]}"),
                          FleetDoc("{\"Slots\": [" + Slot(1, 2) + "]}"), FleetDoc("{\"Slots\": null}"),
                          "Yerel ve sunucu değişikliği çakışıyor: Filo. İki kayıt da korunuyor."},
        FleetConflictCase{"a server slot without an index", FleetDoc("{\"Slots\": []}"), FleetDoc("{\"Slots\": []}"),
                          FleetDoc("{\"Slots\": [{\"State\": 5}]}"),
                          "Yerel ve sunucu değişikliği çakışıyor: Filo. İki kayıt da korunuyor."},
        FleetConflictCase{"the fleet missing locally", FleetDoc("{\"Slots\": []}"), "{}",
                          FleetDoc("{\"Slots\": [" + Slot(0, 0) + "]}"),
                          "Yerel ve sunucu değişikliği çakışıyor: Filo. İki kayıt da korunuyor."},
        FleetConflictCase{"templates changed on both sides", FleetDoc("{\"Templates\": [1]}"),
                          FleetDoc("{\"Templates\": [2]}"), FleetDoc("{\"Templates\": [3]}"),
                          "Yerel ve sunucu değişikliği çakışıyor: Filo / Templates. İki kayıt da korunuyor."}));

// The server leaves "UnlockedTiers" at [1], so the local [1, 2] survives; only "ActiveFleet"
// differs between baseline and server.
TEST(ColonyPvpFleet, OtherPropertiesAreTakenFromTheServerWhenLocallyUnchanged) {
  const MergeOutcome outcome = Merge(FleetDoc(R"({"ActiveFleet": {"a": 1}, "UnlockedTiers": [1]})"),
                                     FleetDoc(R"({"ActiveFleet": {"a": 1}, "UnlockedTiers": [1, 2]})"),
                                     FleetDoc(R"({"ActiveFleet": {"a": 2}, "UnlockedTiers": [1]})"));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // "UnlockedTiers" was dropped by the server while the phone changed it: that is a conflict...
  EXPECT_FALSE(
      Merge(FleetDoc(R"({"UnlockedTiers": [1]})"), FleetDoc(R"({"UnlockedTiers": [1, 2]})"), FleetDoc("{}")).ok);
  // ...while the server's "ActiveFleet" is taken beside the local tiers.
  EXPECT_EQ(outcome.TextAt("Fleet"), R"({"ActiveFleet":{"a":2},"UnlockedTiers":[1,2]})");
}

// The counts are long long so that rows can go past 32 bits and up to the 64-bit limits.
std::string Line(const char* unit, int tier, long long ready, long long damaged) {
  return "{\"UnitId\": \"" + std::string(unit) + "\", \"Tier\": " + std::to_string(tier) +
         ", \"ReadyCount\": " + std::to_string(ready) + ", \"DamagedCount\": " + std::to_string(damaged) + "}";
}

// The local list has the frigates first, so lines must be matched by unit and tier, not by
// position. Corvette tier 1 becomes 12 + 7 - 10 = 9 ready and 2 + 3 - 2 = 3 damaged. Corvette tier
// 2 is a separate line, starts from zero and is appended after the local ones.
TEST(ColonyPvpFleet, TheInventoryGainsExactlyTheServersChange) {
  const std::string base =
      FleetDoc("{\"Inventory\": [" + Line("Corvette", 1, 10, 2) + ", " + Line("Frigate", 2, 5, 0) + "]}");
  const std::string local = FleetDoc("{\"Inventory\": [" + Line("Frigate", 2, 6, 0) + ", " +
                                     Line("Corvette", 1, 12, 2) + ", " + Line("Drone", 1, 3, 0) + "]}");
  // Three corvettes lost, one damaged; a unit neither side listed is new; the frigates are
  // not listed by the server and stay as local has them.
  const std::string server =
      FleetDoc("{\"Inventory\": [" + Line("Corvette", 1, 7, 3) + ", " + Line("Corvette", 2, 4, 1) + "]}");
  const MergeOutcome outcome = Merge(base, local, server);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.TextAt("Fleet"),
            "{\"Inventory\":[" + std::string(R"({"UnitId":"Frigate","Tier":2,"ReadyCount":6,"DamagedCount":0},)"
                                             R"({"UnitId":"Corvette","Tier":1,"ReadyCount":9,"DamagedCount":3},)"
                                             R"({"UnitId":"Drone","Tier":1,"ReadyCount":3,"DamagedCount":0},)"
                                             R"({"UnitId":"Corvette","Tier":2,"ReadyCount":4,"DamagedCount":1}]})"));
}

// The ReadyCount of the same stock line in each of the three colonies, and the message expected.
struct CountCase {
  long long Baseline;
  long long Local;
  long long Server;
  const char* Error;
};

void PrintTo(const CountCase& row, std::ostream* out) {
  *out << row.Baseline << " / " << row.Local << " / " << row.Server;
}

class InventoryBounds : public ::testing::TestWithParam<CountCase> {};

// The rows cover both limits: a result that fits 64 bits but not a count gives the inventory
// conflict, while arithmetic that leaves 64 bits gives the overflow text.
TEST_P(InventoryBounds, RefuseCountsOutsideThe32BitRange) {
  const CountCase& row = GetParam();
  // Unit and tier are fixed, so the three lines share one key and only ReadyCount decides the
  // outcome.
  auto doc = [](long long ready) { return FleetDoc("{\"Inventory\": [" + Line("Corvette", 1, ready, 0) + "]}"); };
  const MergeOutcome outcome = Merge(doc(row.Baseline), doc(row.Local), doc(row.Server));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, row.Error);
}

// Row by row: 2 + 7 - 10 = -1 is negative; 2147483647 + 1 is one above the 32-bit maximum; 0 + 5
// fits, but subtracting -9223372036854775807 does not; in the last row the addition itself
// overflows.
INSTANTIATE_TEST_SUITE_P(
    Table, InventoryBounds,
    ::testing::Values(
        CountCase{10, 2, 7, "Yerel ve sunucu değişikliği çakışıyor: Gemi envanteri. İki kayıt da korunuyor."},  // -1
        CountCase{0, 2147483647, 1, "Yerel ve sunucu değişikliği çakışıyor: Gemi envanteri. İki kayıt da korunuyor."},
        CountCase{-9223372036854775807LL, 0, 5, "Dönüş yükü kayıt sınırını aşıyor. İki kayıt da korunuyor."},
        CountCase{0, 9223372036854775807LL, 1, "Dönüş yükü kayıt sınırını aşıyor. İki kayıt da korunuyor."}));

// The first three inputs fail while the list is read: a string in place of the list, an entry that
// is no object, and a UnitId that is no string. The last has a good key and fails only when its
// count of 1.5 is read as an integer.
TEST(ColonyPvpFleet, AnInventoryThatIsNoListOfStockLinesIsRefused) {
  const std::string base = FleetDoc("{\"Inventory\": []}");
  for (const char* server : {R"({"Inventory": "x"})", R"({"Inventory": [7]})",
                             R"({"Inventory": [{"UnitId": 3, "Tier": 1, "ReadyCount": 1}]})",
                             R"({"Inventory": [{"UnitId": "A", "Tier": 1, "ReadyCount": 1.5}]})"})
    EXPECT_EQ(Merge(base, base, FleetDoc(server)).error, Conflict("Gemi envanteri")) << server;
}

}  // namespace
}  // namespace QuarnHalvane::Server
