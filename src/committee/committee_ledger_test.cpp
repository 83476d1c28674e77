/*
 * Runs CommitteeLedger, CommitteeResearch and CommitteeItems against known numbers, with
 * GoogleTest. Most ledger tests go through LedgerFixture, which owns the save record, the research
 * levels and a queue of scripted rolls, while the ledger writes into that same record, so a test
 * can set a field directly and read the result back. A test usually creates a day first, then
 * feeds facts through Record, Quest or Production or sets a score and calls Evaluate, and last
 * looks at points, rewards, receipts or packs. Small made-up rules keep the sums easy to follow; a
 * few tests read the shipped rules and game data instead.
 */
#include "committee/committee_ledger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include "committee/committee_items.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/items/crate_catalog_179.h"
#include "economy/items/item_economy_refusal.h"
#include "engine/io/assets.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Committee {
namespace {

using Engine::Decimal;

// Monday 5 October 2026, the first week of operation 0.
constexpr int64_t Monday = 20731;
constexpr int64_t Hour = 3600;
// Seconds since the epoch for a day number and an offset into that day. The default is noon, well
// away from both midnights, so a test names an offset only when the time of day matters to it.
constexpr int64_t At(int64_t day, int64_t seconds = 12 * Hour) { return day * 86'400 + seconds; }

// Small rules with round numbers, so that expected scores can be worked out by hand. A day is
// given both as a name and as a number to cover the two spellings. Two events share the cap
// "Growth", and CreatureWin has a cap of its own. The four prices follow the order of
// CommitteeLedger::Resources. Changing a value here changes the expected numbers in many tests
// below.
constexpr std::string_view RulesText = R"({
  "rules": {
    "pointRules": [
      {"event": "Production", "day": "Monday", "unitCap": 24, "pointsPerUnit": 10},
      {"event": "Production", "day": "2", "unitCap": 24, "pointsPerUnit": 10},
      {"event": "BuildComplete", "day": "Monday", "unitCap": 100, "pointsPerUnit": 1, "sharedCap": "Growth"},
      {"event": "ResearchComplete", "day": "Monday", "unitCap": 100, "pointsPerUnit": 1, "sharedCap": "Growth"},
      {"event": "CreatureWin", "day": "Monday", "unitCap": 100, "pointsPerUnit": 1}
    ],
    "daily": {"thresholds": [5000,6000,7000,8000,9000,10000,11000,12000,13000],
              "eventTokens": [1,2,3,4,5,6,7,8,9], "medals": [1,1,1,1,1,1,1,1,1], "bags": [1,1,1,1,1,1,1,1,2]},
    "weekly": {"thresholds": [10,20,30,40,50], "eventTokens": [10,20,30,40,50], "medals": [1,2,3,4,5],
               "bags": [1,1,1,1,1], "velix": [0,0,0,0,10], "diamondKeys": [0,0,0,0,1]},
    "shop": []
  },
  "pricing": {"base": [100, 50, 80, 30], "growth": 1.1, "roofStep": 0.1,
              "anchors": {"7": [1, 2, 3, 4]}, "normalization": {"30": 0.5}}
})";

// The text is parsed once, and the same constant rules object is shared by every ledger that asks
// for it. A refusal is reported with the parser's own message.
std::shared_ptr<const CommitteeRules> TestRules() {
  static const auto rules = [] {
    auto read = CommitteeRules::ReadText(RulesText);
    EXPECT_TRUE(read.Rules) << read.Refusal;
    return std::make_shared<const CommitteeRules>(std::move(*read.Rules));
  }();
  return rules;
}

// The order of the members matters: the ledger is built last, because its constructor takes the
// address of save, and its callbacks read levels and rolls through this. The ledger keeps pointing
// at this very object, so a copied fixture would still work on the record of the first one.
struct LedgerFixture {
  std::map<std::string, int32_t> levels;
  std::deque<int32_t> rolls;  // scripted; 9999 once they run out, so that no chance passes
  Core::CommitteeSave save;
  CommitteeLedger ledger;

  // The save starts with a StartedAt of 0, so the ledger stamps it with now, by default Monday at
  // midnight. Facts dated earlier are refused, and a test that needs an earlier week must pass an
  // earlier now.
  explicit LedgerFixture(std::map<std::string, int32_t> research = {}, int64_t now = At(Monday, 0))
      : levels(std::move(research)),
        ledger(
            &save, TestRules(), [this] { return NextRoll(); }, now,
            [this](const std::string& id) {
              // An id that is not in the map counts as level 0, so a test lists only the
              // researches it cares about.
              const auto found = levels.find(id);
              return found == levels.end() ? 0 : found->second;
            },
            nullptr) {}

  int32_t NextRoll() {
    if (rolls.empty()) return 9999;
    const int32_t roll = rolls.front();
    rolls.pop_front();
    return roll;
  }

  // Creates the day as eligible with three daily chests, then replaces its rarities, so that
  // contract chests do not depend on rolls. With rarity 1 a finished contract also leaves a reward
  // of one bag; tests that want points alone pass zeros. The reference points into the ledger's
  // record, so writes through it take effect at once.
  Core::CommitteeDay& Day(int64_t day, int32_t cc = 10, std::vector<int32_t> rarities = {1, 1, 1, 1}) {
    Core::CommitteeDay& record = ledger.Ensure(day, cc, true, 3);
    record.Rarities = std::move(rarities);
    return record;
  }
};

TEST(CommitteeLedgerCalendarTest, WeekdaysWeeksAndOperations) {
  // Day 0 is 1 January 1970, a Thursday, hence 3. The negative days check that the remainder is
  // brought back into 0..6: day -4 is a Sunday and gives 6, where a plain % in C++ would give a
  // negative number for some of these days.
  EXPECT_EQ(CommitteeLedger::Weekday(0), 3);
  EXPECT_EQ(CommitteeLedger::Weekday(-1), 2);
  EXPECT_EQ(CommitteeLedger::Weekday(-4), 6);
  EXPECT_EQ(CommitteeLedger::Weekday(Monday), 0);
  EXPECT_EQ(CommitteeLedger::Week(Monday + 6), Monday);
  EXPECT_EQ(CommitteeLedger::Week(-1), -3);
  // The cycle of four weeks also runs backwards from the first week: the day before it belongs to
  // operation 3, and 28 days earlier it is operation 0 again.
  const struct {
    int64_t day;
    int32_t operation;
  } operations[] = {{Monday, 0},     {Monday + 6, 0},  {Monday - 1, 3},  {Monday - 7, 3},
                    {Monday + 7, 1}, {Monday + 21, 3}, {Monday + 28, 0}, {Monday - 28, 0}};
  for (const auto& c : operations) EXPECT_EQ(CommitteeLedger::Operation(c.day), c.operation) << c.day;
  const char* kinds[] = {"Production", "Construction", "Research", "General", "Production", "General", "General"};
  for (int64_t i = 0; i < 7; ++i) EXPECT_EQ(CommitteeLedger::DailySpeedup(Monday + i), kinds[i]) << i;
}

TEST(CommitteeLedgerReferenceTest, LevelsAreHeldToOneToThirtyAndAnchorsWin) {
  LedgerFixture f;
  // Base 100, growth over 29 steps, a whole factor of 4, the roof step 1 + 0.1 × 29 and the
  // normalization of 0.5 for level 30. The whole factor depends on the level: it is 2 at level 1,
  // where 100 × 2 gives the 200 below, and 3 at level 11.
  const double level30 = 100 * std::pow(1.1, 29) * 4 * (0.1 * 29 + 1) * 0.5;
  EXPECT_DOUBLE_EQ(f.ledger.Reference(0, "Metal"), 200);
  EXPECT_DOUBLE_EQ(f.ledger.Reference(1, "Metal"), 200);
  EXPECT_DOUBLE_EQ(f.ledger.Reference(35, "Metal"), level30);
  EXPECT_DOUBLE_EQ(f.ledger.Reference(30, "Metal"), level30);
  EXPECT_DOUBLE_EQ(f.ledger.Reference(11, "Ionex"), 50 * std::pow(1.1, 10) * 3 * 2);
  // Level 7 has an anchor, and its fourth entry is taken as it stands in place of the formula.
  EXPECT_DOUBLE_EQ(f.ledger.Reference(7, "EnergyCrystal"), 4);
  EXPECT_EQ(f.ledger.Reference(5, "Velix"), 0);
}

// Returns null after reporting the failure, since the ASSERT macros cannot be used in a function
// that returns a value. Callers must therefore check the pointer themselves before they build a
// ledger with it.
std::shared_ptr<const CommitteeRules> ShippedRules() {
  std::ifstream file(Engine::Assets::BuildRoot() / CommitteeRules::ResourcePath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  auto read = CommitteeRules::ReadText(text.str());
  if (!read.Rules) {
    ADD_FAILURE() << read.Refusal;
    return nullptr;
  }
  return std::make_shared<const CommitteeRules>(std::move(*read.Rules));
}

TEST(CommitteeLedgerReferenceTest, TheShippedPricingIsPositiveAndRising) {
  const auto rules = ShippedRules();
  ASSERT_TRUE(rules);
  // A bare nullptr picks the constructor that takes a plain pointer, so the ledger works on an
  // empty record of its own; pricing needs nothing from the record.
  const CommitteeLedger ledger(
      nullptr, rules, [] { return 9999; }, 1, nullptr, nullptr);
  for (std::string_view resource : CommitteeLedger::Resources) {
    EXPECT_GT(ledger.Reference(1, resource), 0) << resource;
    // Each level is compared with the one before it, so a normalization or an anchor that made a
    // single level dip would fail here by name.
    for (int32_t level = 2; level <= 30; ++level)
      EXPECT_GT(ledger.Reference(level, resource), ledger.Reference(level - 1, resource)) << resource << level;
  }
}

// A reference hour is meant to be an hour of the shipped mine at the Command Centre's level,
// so that supply packs and production points keep pace with the colony.
TEST(CommitteeLedgerReferenceTest, TheShippedPricingFollowsTheShippedMines) {
  const auto rules = ShippedRules();
  const auto database = Testing::ShippedDatabase();
  ASSERT_TRUE(rules && database);
  const CommitteeLedger ledger(
      nullptr, rules, [] { return 9999; }, 1, nullptr, nullptr);
  const struct {
    const char* resource;
    const char* mine;
  } mines[] = {{"Metal", "MetalMine"},
               {"Ionex", "IonexExtractor"},
               {"Water", "WaterFacility"},
               {"EnergyCrystal", "CrystalMine"}};
  for (const auto& m : mines) {
    const Core::BuildingDefinition* mine = database->GetBuilding(m.mine);
    ASSERT_NE(mine, nullptr) << m.mine;
    // The reference is held to 1..30, so a mine with another number of levels could not be
    // compared level by level.
    ASSERT_EQ(mine->MaxLevel(), 30) << m.mine;
    for (int32_t level = 1; level <= 30; ++level) {
      // A level may list the same resource more than once, so the amounts are added up; entries
      // that are not valid are passed over before their resource pointer is read.
      double output = 0;
      for (const Core::ResourceAmount& made : mine->GetLevel(level)->productionPerHour)
        if (made.IsValid() && made.resource->id == m.resource) output += made.amount;
      ASSERT_GT(output, 0) << m.mine << " " << level;
      // The ratio may be off by 5 % either way. Comparing the ratio rather than the difference
      // gives low and high levels the same tolerance, and the check above keeps the divisor from
      // being 0.
      EXPECT_NEAR(ledger.Reference(level, m.resource) / output, 1, 0.05) << m.mine << " " << level;
    }
  }
}

TEST(CommitteeResearchTest, ZeroResearchChangesNothing) {
  const CommitteeResearch none([](const std::string&) { return 0; });
  for (const char* kind : {"Quest", "Contract", "Production", "CreatureWin", "CaptainXp", "Unknown"})
    EXPECT_TRUE(none.Score(kind).IdenticalTo(Decimal(1)) || none.Score(kind) == Decimal(1)) << kind;
  EXPECT_EQ(none.Chests(), 3);
  EXPECT_EQ(none.Price(199), 199);
  // At level 0 a uniform roll gives 50 %, 35 %, 12 % and 3 %.
  const struct {
    int32_t roll, rarity;
  } rolls[] = {{-5, 0}, {4999, 0}, {5000, 1}, {8499, 1}, {8500, 2}, {9699, 2}, {9700, 3}, {20000, 3}};
  // The limits are the running sums 5000, 8500 and 9700, and a roll equal to a limit already
  // belongs to the next rarity. Rolls outside 0..9999 end up in the lowest or the highest rarity.
  for (const auto& c : rolls) EXPECT_EQ(none.Rarity(c.roll), c.rarity) << c.roll;
}

// Levels are looked up by the text of the id, and a reader like the fixture's answers 0 for an id
// it does not know. A research renamed in the catalogue would thus switch its branch off without
// any error, which this test catches.
TEST(CommitteeResearchTest, EveryBranchResearchIsInTheShippedCatalogue) {
  const auto database = Testing::ShippedDatabase();
  ASSERT_TRUE(database);
  for (const char* name : {"EventScore", "Mastery", "TaskScore", "BuildScore", "ResearchScore", "ProductionScore",
                           "CombatScore", "AdvancedRewards", "SuperiorRewards", "Intelligence", "DoubleToken",
                           "DoubleBag", "BonusChest", "Pioneer", "WeeklyCommittee", "EventShop"})
    EXPECT_NE(database->GetResearch(std::string("R2_") + name), nullptr) << name;
}

TEST(CommitteeResearchTest, LevelsAreReadUnderTheirPrefixAndHeld) {
  // The last entry lacks the R2_ prefix on purpose. If it were read, TaskScore would be 9 instead
  // of 3 and the Quest factor below would come out higher.
  const std::map<std::string, int32_t> levels = {
      {"R2_EventScore", 1},      {"R2_Mastery", 2},         {"R2_TaskScore", 3},
      {"R2_ProductionScore", 5}, {"R2_CombatScore", 40},    {"R2_EventShop", 10},
      {"R2_Intelligence", 10},   {"R2_AdvancedRewards", 1}, {"TaskScore", 9}};
  const CommitteeResearch research([&](const std::string& id) {
    const auto found = levels.find(id);
    return found == levels.end() ? 0 : found->second;
  });
  // The shares are added, not multiplied. EventScore 1 and Mastery 2 give 0.06 together, as
  // EquipmentCraft shows, which gets nothing else here. TaskScore 3 adds 0.09, ProductionScore 5
  // adds 0.20 and CombatScore, held to 10, adds 0.40, so 1 + 0.06 + 0.40 is 1.46, where a product
  // would be 1.484.
  EXPECT_EQ(research.Score("Quest").ToString(), "1.15");
  EXPECT_EQ(research.Score("Production").ToString(), "1.26");
  EXPECT_EQ(research.Score("ColossusContribution").ToString(), "1.46");  // 40 is held to 10
  EXPECT_EQ(research.Score("EquipmentCraft").ToString(), "1.06");
  // The first level of AdvancedRewards raises the daily chests from three to six.
  EXPECT_EQ(research.Chests(), 6);
  EXPECT_EQ(research.Price(200), 180);
  EXPECT_EQ(research.Price(199), 180);  // 179.1 rounds up
  // a = 1.25: b = 103.75 × roll / 10000 against 50, 85 and 100.
  EXPECT_EQ(research.Rarity(4819), 0);
  // Intelligence scales only the two upper weights: 12 and 3 become 15 and 3.75, and with 50 and
  // 35 they add up to 103.75. Roll 4819 gives about 49.997, still below 50, while 4820 gives
  // 50.0075 and passes into rarity 1.
  EXPECT_EQ(research.Rarity(4820), 1);
  EXPECT_EQ(research.Rarity(8192), 1);
  EXPECT_EQ(research.Rarity(8193), 2);
  EXPECT_EQ(research.Rarity(9638), 2);
  EXPECT_EQ(research.Rarity(9639), 3);
}

// Five kinds times five lengths in the plural make 25 ids, and the singular form of one minute
// adds five more. One minute is therefore accepted in both spellings.
TEST(CommitteeItemsTest, SpeedupIdsAreTheThirtyOfTheEconomy) {
  int32_t parsed = 0;
  for (const char* kind : {"General", "Construction", "Research", "Production", "Repair"}) {
    for (int32_t minutes : {1, 5, 10, 15, 60}) {
      std::optional<std::string> read;
      int32_t readMinutes = -1;
      ASSERT_TRUE(CommitteeItems::Speedup(std::string(kind) + "Speedup" + std::to_string(minutes) + "Minutes", read,
                                          readMinutes));
      EXPECT_EQ(read, kind);
      EXPECT_EQ(readMinutes, minutes);
      ++parsed;
    }
    std::optional<std::string> read;
    int32_t readMinutes = 0;
    ASSERT_TRUE(CommitteeItems::Speedup(std::string(kind) + "Speedup1Minute", read, readMinutes));
    EXPECT_EQ(readMinutes, 1);
    ++parsed;
  }
  EXPECT_EQ(parsed, 30);
  // Each id breaks one rule: a length that is not offered, a singular for more than one minute, a
  // lower-case start, a leading zero, an unknown kind, a trailing space, a missing kind, or no
  // text at all.
  for (const char* id :
       {"GeneralSpeedup30Minutes", "GeneralSpeedup5Minute", "generalSpeedup5Minutes", "GeneralSpeedup05Minutes",
        "CombatSpeedup5Minutes", "GeneralSpeedup5Minutes ", "GeneralSpeedup60Minute", "Speedup5Minutes", ""}) {
    // Both outputs start with leftover values, so the checks prove that a failed parse clears them
    // and that a caller never sees the result of an earlier one.
    std::optional<std::string> read = "stale";
    int32_t readMinutes = 7;
    EXPECT_FALSE(CommitteeItems::Speedup(id, read, readMinutes)) << id;
    EXPECT_FALSE(read);
    EXPECT_EQ(readMinutes, 0);
  }
}

TEST(CommitteeLedgerSharedRecordTest, ReadsTheSharedRecordAndCopiesItOnTheFirstChange) {
  LedgerFixture source;
  source.Day(Monday);
  ASSERT_TRUE(source.ledger.Record("hunt", "CreatureWin", At(Monday), 7));
  source.save.Medals = 5;
  const auto shared = std::make_shared<const Core::CommitteeSave>(source.save);
  const int64_t points = source.ledger.Points(Monday);

  // The shared record already has a StartedAt, so building the ledger changes nothing and makes no
  // copy. With a StartedAt of 0 the address check below would fail.
  CommitteeLedger ledger(
      shared, TestRules(), [] { return 9999; }, At(Monday + 1), nullptr, nullptr);
  // Reads must go through a const reference: on a ledger that is not const, State() picks the
  // writable overload, which makes the copy.
  const CommitteeLedger& reader = ledger;
  EXPECT_EQ(&reader.State(), shared.get()) << "reads need no copy";
  EXPECT_EQ(reader.Points(Monday), points);

  // Every kind of change lands in the ledger's own copy, never in the shared record.
  EXPECT_FALSE(ledger.Record("hunt", "CreatureWin", At(Monday), 7)) << "the copy keeps the spent receipts";
  ledger.Ensure(Monday + 1, 10, true, 3).Rarities = {1, 1, 1, 1};
  EXPECT_TRUE(ledger.Record("hunt-2", "CreatureWin", At(Monday), 3));
  // This overload of State() hands out the ledger's own copy, so adding a medal here takes it from
  // 5 to 6 while the shared record keeps 5.
  ledger.State().Medals += 1;
  EXPECT_NE(&reader.State(), shared.get());
  // The second fact brings its three units and no contract bonus on top of what the copy took
  // over.
  EXPECT_EQ(reader.Points(Monday), points + 3);
  EXPECT_TRUE(reader.State().Days.contains(Monday + 1));
  EXPECT_EQ(reader.State().Medals, 6);
  EXPECT_EQ(*shared, source.save) << "the shared record is never written";

  Core::CommitteeSave next;
  next.StartedAt = At(Monday);
  next.Medals = 9;
  const auto nextShared = std::make_shared<const Core::CommitteeSave>(next);
  // The new record also carries a StartedAt, so the ledger can read it in place, and its address
  // can be compared again.
  ledger.SetRecord(nextShared, At(Monday + 1));
  EXPECT_EQ(&reader.State(), nextShared.get()) << "the former copy is gone";
  EXPECT_EQ(reader.Points(Monday), 0);
  // Without a record the ledger starts an empty one and stamps it with the time passed in. The
  // record it held before keeps its medals.
  ledger.SetRecord(nullptr, At(Monday + 1));
  EXPECT_EQ(reader.State().StartedAt, At(Monday + 1));
  EXPECT_EQ(reader.State().Medals, 0);
  EXPECT_EQ(nextShared->Medals, 9);
}

TEST(CommitteeLedgerSharedRecordTest, ANewSharedRecordGetsItsStartInTheCopy) {
  const auto shared = std::make_shared<const Core::CommitteeSave>();
  const CommitteeLedger ledger(
      shared, TestRules(), [] { return 9999; }, At(Monday), nullptr, nullptr);
  // A StartedAt of 0 has to be filled in, and that is a change, so the copy is made during
  // construction even though this ledger is const.
  EXPECT_EQ(ledger.State().StartedAt, At(Monday));
  EXPECT_EQ(shared->StartedAt, 0);

  // The null pointer is given its type here because a bare nullptr would choose the other
  // constructor, and the path for shared records would go untested.
  const CommitteeLedger none(
      std::shared_ptr<const Core::CommitteeSave>(), TestRules(), [] { return 9999; }, At(Monday), nullptr, nullptr);
  EXPECT_EQ(none.State().StartedAt, At(Monday)) << "without a record the ledger keeps its own";
}

TEST(CommitteeLedgerRecordTest, ARetainedReceiptIsSpentOncePerKind) {
  LedgerFixture f;
  f.Day(Monday);
  f.Day(Monday + 1);
  EXPECT_TRUE(f.ledger.Record("job-1", "BuildComplete", At(Monday), 10));
  // The key is made of kind and receipt without the day, so the same job is refused on Tuesday as
  // well, while the same receipt under another kind is a different key.
  EXPECT_FALSE(f.ledger.Record("job-1", "BuildComplete", At(Monday + 1), 10));
  EXPECT_TRUE(f.ledger.Record("job-1", "ResearchComplete", At(Monday + 1), 10));
  EXPECT_EQ(f.ledger.Counter(Monday + 1, "BuildComplete"), Decimal());
  // Without retention the receipt is only tested.
  EXPECT_TRUE(f.ledger.Record("span", "CreatureWin", At(Monday), 1, false));
  // Both calls count, which makes two units. A caller that does not retain its receipts has to
  // keep repeats out by other means.
  EXPECT_TRUE(f.ledger.Record("span", "CreatureWin", At(Monday), 1, false));
  EXPECT_EQ(f.ledger.Counter(Monday, "CreatureWin"), Decimal(2));
}

TEST(CommitteeLedgerRecordTest, RefusalsChangeNothingAndLeaveTheReceiptUnspent) {
  const struct {
    const char* name;
    int64_t at;
    double amount;
    int32_t cc;
    bool closed;
  } cases[] = {
      {"Sunday", At(Monday + 6), 5, 10, false},
      {"before StartedAt", At(Monday, 0) - 1, 5, 10, false},
      {"closed day", At(Monday), 5, 10, true},
      {"Command Centre below 5", At(Monday), 5, 4, false},
      {"amount 0", At(Monday), 0, 10, false},
      {"amount NaN", At(Monday), std::nan(""), 10, false},
      {"amount beyond 10^15", At(Monday), 2e15, 10, false},
  };
  for (const auto& c : cases) {
    LedgerFixture f;
    const int64_t day = CommitteeLedger::Day(c.at);
    // The day is marked eligible even in the case of level 4, so the refusal there comes from the
    // Command Centre's level alone.
    f.Day(day, c.cc).Closed = c.closed;
    // The whole record is compared, so a refusal that spent the receipt, moved a counter or
    // changed a score would show up.
    const Core::CommitteeSave before = f.save;
    EXPECT_FALSE(f.ledger.Record("r", "BuildComplete", c.at, c.amount)) << c.name;
    EXPECT_EQ(f.save, before) << c.name;
    EXPECT_FALSE(f.ledger.Record("r", "BuildComplete", At(Monday + 7), 5)) << c.name;  // no day there
    // Once the day takes facts, the same receipt is still good.
    LedgerFixture g;
    g.Day(Monday);
    EXPECT_TRUE(g.ledger.Record("r", "BuildComplete", At(Monday), 5)) << c.name;
  }
  LedgerFixture f;
  f.Day(Monday);
  EXPECT_FALSE(f.ledger.Record("", "BuildComplete", At(Monday), 5));
}

TEST(CommitteeLedgerRecordTest, SharedCapsStopTogetherAndCountersKeepEverything) {
  LedgerFixture f;
  f.Day(Monday);
  ASSERT_TRUE(f.ledger.Record("b", "BuildComplete", At(Monday), 70));
  ASSERT_TRUE(f.ledger.Record("r", "ResearchComplete", At(Monday, 13 * Hour), 70));
  // The shared cap allows 100 units. Building takes 70 of them, so research scores only the 30
  // that are left, although its own counter keeps the full 70.
  EXPECT_EQ(f.save.Days[Monday].Score, Decimal(100));
  EXPECT_EQ(f.ledger.Counter(Monday, "cap:Growth"), Decimal(100));
  EXPECT_EQ(f.ledger.Counter(Monday, "ResearchComplete"), Decimal(70));
  EXPECT_EQ(f.save.Days[Monday].ScoreReachedAt, At(Monday, 13 * Hour));
  // A fact past the cap counts but does not move the time the score was reached.
  ASSERT_TRUE(f.ledger.Record("b2", "BuildComplete", At(Monday, 14 * Hour), 5));
  EXPECT_EQ(f.save.Days[Monday].ScoreReachedAt, At(Monday, 13 * Hour));
  EXPECT_EQ(f.ledger.Counter(Monday, "BuildComplete"), Decimal(75));
}

// Each quest scores 200 up to the tenth; contract 0 (more than four quests) adds 1,000.
TEST(CommitteeLedgerRecordTest, TheEleventhQuestScoresNothingButCounts) {
  const struct {
    int quests;
    int64_t points;
    bool contract;
  } cases[] = {{4, 800, false}, {5, 2000, true}, {11, 3000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quests);
    LedgerFixture f;
    f.Day(Monday, 10, {0, 0, 0, 0});
    for (int i = 0; i < c.quests; ++i) f.ledger.Quest("q" + std::to_string(i), At(Monday));
    // In the first case q3 is the latest quest, in the others an earlier one. Either way its id is
    // already in the day's list, so it neither scores nor counts again.
    f.ledger.Quest("q3", At(Monday));  // counted once
    // Five quests give 5 × 200 + 1,000 = 2,000. Eleven give 10 × 200 + 1,000 = 3,000, since the
    // last one adds no points.
    EXPECT_EQ(f.ledger.Points(Monday), c.points);
    EXPECT_EQ(f.save.Days[Monday].Quests.size(), static_cast<std::size_t>(c.quests));
    EXPECT_EQ(f.ledger.ContractComplete(Monday)[0], c.contract);
    EXPECT_FALSE(f.save.Rewards.contains("contract:" + std::to_string(Monday) + ":0"));  // rarity 0
  }
}

TEST(CommitteeLedgerRecordTest, AProductionSpanOverMidnightIsSplitAndNeverCountedTwice) {
  LedgerFixture f;
  // The two days get different Command Centre levels, so the halves of one span are divided by
  // different references. A split that used a single level for both would fail.
  const auto ensure = [&f](int64_t day) -> const Core::CommitteeDay& {
    return f.Day(day, day == Monday ? 5 : 11, {0, 0, 0, 0});
  };
  const double amount = 1200;
  f.ledger.Production("main", "Metal", At(Monday, 23 * Hour), At(Monday + 1, Hour), amount, ensure, false);
  // The span runs from 23:00 to 01:00, so half of the amount belongs to each day. The counter
  // holds reference hours, that is, the amount divided by one hour's production at that day's
  // level.
  const double monday = amount / 2 / f.ledger.Reference(5, "Metal");
  const double tuesday = amount / 2 / f.ledger.Reference(11, "Metal");
  EXPECT_EQ(f.ledger.Counter(Monday, "Production"), *Decimal::FromDouble(monday));
  EXPECT_EQ(f.ledger.Counter(Monday + 1, "Production"), *Decimal::FromDouble(tuesday));
  // The cursor is kept for each source and resource and stands at the end of the last counted
  // span. The repeated span and the one that ends at midnight both lie behind it, so they change
  // nothing.
  EXPECT_EQ(f.save.Cursors["main:Metal"], At(Monday + 1, Hour));
  const Core::CommitteeSave once = f.save;
  f.ledger.Production("main", "Metal", At(Monday, 23 * Hour), At(Monday + 1, Hour), amount, ensure, false);
  f.ledger.Production("main", "Metal", At(Monday, 22 * Hour), At(Monday + 1, 0), amount, ensure, false);
  EXPECT_EQ(f.save, once);
  // Velix is not in Resources and has a reference of 0. The call leaves the record as it was,
  // without even a cursor for it.
  f.ledger.Production("main", "Velix", At(Monday, 1 * Hour), At(Monday, 2 * Hour), amount, ensure, false);
  EXPECT_EQ(f.save, once);
}

TEST(CommitteeLedgerRecordTest, SteadyProductionOfTwoResourcesScoresOncePerDay) {
  LedgerFixture f;
  const auto ensure = [&f](int64_t day) -> const Core::CommitteeDay& { return f.Day(day, 5, {0, 0, 0, 0}); };
  const double metal = f.ledger.Reference(5, "Metal");
  const double ionex = f.ledger.Reference(5, "Ionex");
  // One hour of Metal alone is not steady; half an hour of Ionex beside it is.
  f.ledger.Production("main", "Metal", At(Monday, 0), At(Monday, Hour), metal, ensure, true);
  EXPECT_EQ(f.ledger.Counter(Monday, "StableProduction"), Decimal());
  f.ledger.Production("main", "Ionex", At(Monday, 0), At(Monday, Hour), ionex * 0.4, ensure, true);
  EXPECT_EQ(f.ledger.Counter(Monday, "StableProduction"), Decimal());
  // The day's Ionex now adds up to 0.4 + 0.2 = 0.6 reference hours, past the half hour that is
  // needed. The shares of separate spans are summed over the day.
  f.ledger.Production("main", "Ionex", At(Monday, Hour), At(Monday, 2 * Hour), ionex * 0.2, ensure, true);
  EXPECT_EQ(f.ledger.Counter(Monday, "StableProduction"), Decimal(1));
  f.ledger.Production("main", "Ionex", At(Monday, 2 * Hour), At(Monday, 3 * Hour), ionex * 5, ensure, true);
  EXPECT_EQ(f.ledger.Counter(Monday, "StableProduction"), Decimal(1));
  // This receipt names the day, which is what keeps a later span of the same day from scoring
  // steady production again.
  EXPECT_TRUE(f.save.Receipts.Contains("StableProduction:stable:" + std::to_string(Monday)));
}

TEST(CommitteeLedgerPointsTest, WeeklyPointsAreHeldTo200ADay) {
  const struct {
    const char* score;
    int64_t points, weekly;
  } cases[] = {{"9000", 9000, 200}, {"59", 59, 1}, {"59.99", 59, 1}, {"29.9", 29, 0}, {"6030", 6030, 200}};
  for (const auto& c : cases) {
    LedgerFixture f;
    // The score is set directly, since Points and WeeklyPoints read only what is stored. A score
    // of 59.99 is cut to 59 and gives one weekly point, and 6030 would give 201 but is held to
    // 200.
    f.Day(Monday).Score = Decimal::Parse(c.score).value;
    EXPECT_EQ(f.ledger.Points(Monday), c.points) << c.score;
    EXPECT_EQ(f.ledger.WeeklyPoints(Monday + 3), c.weekly) << c.score;
  }
  LedgerFixture f;
  f.Day(Monday).Score = Decimal(90);
  f.Day(Monday + 2).Score = Decimal(9000);
  f.Day(Monday + 7).Score = Decimal(9000);  // next week
  // Monday gives 90 / 30 = 3 and Wednesday is held to 200. The day in the next week is left out,
  // whichever day of this week is asked for.
  EXPECT_EQ(f.ledger.WeeklyPoints(Monday + 5), 203);
  f.save.Days[Monday].Score = Decimal::MaxValue();
  // The largest decimal does not fit into 64 bits, so the points stop at the largest integer. For
  // the week that day still counts only 200, beside Wednesday's 200.
  EXPECT_EQ(f.ledger.Points(Monday), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(f.ledger.WeeklyPoints(Monday), 400);
  EXPECT_EQ(f.ledger.Points(Monday - 1), 0);
}

TEST(CommitteeLedgerEvaluateTest, ContractsPayPointsAndAChestOnlyAboveRarityZero) {
  const struct {
    std::optional<std::vector<int32_t>> rarities;
    bool reward;
    int32_t bags;
  } cases[] = {{std::vector<int32_t>{0, 2, 0, 0}, true, 2},
               {std::vector<int32_t>{3, 0, 3, 3}, false, 0},
               {std::nullopt, false, 0},
               {std::vector<int32_t>{0, 7, 0, 0}, true, 3},
               {std::vector<int32_t>{0, -2, 0, 0}, false, 0}};
  for (const auto& c : cases) {
    LedgerFixture f;
    f.Day(Monday).Rarities = c.rarities;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.ledger.Record("c" + std::to_string(i), "CreatureWin", At(Monday), 1));
    // Three wins give three points, and the contract at index 1 adds 1,000 whatever its rarity.
    // The rarity at that same index decides the chest: it is the number of bags, held to 0..3, so
    // 7 gives three bags, while 0, a negative value or no rarities at all give no reward.
    EXPECT_EQ(f.ledger.Points(Monday), 1003);
    const auto reward = f.save.Rewards.find("contract:" + std::to_string(Monday) + ":1");
    ASSERT_EQ(reward != f.save.Rewards.end(), c.reward);
    if (c.reward) {
      EXPECT_EQ(reward->second.Bags, c.bags);
      EXPECT_EQ(reward->second.Speedup, "Production");
      ASSERT_TRUE(reward->second.Crate);
      EXPECT_EQ(reward->second.Crate->TypeId, "SND-007");
    }
    ASSERT_TRUE(f.ledger.Record("c3", "CreatureWin", At(Monday), 1));
    EXPECT_EQ(f.ledger.Points(Monday), 1004);  // paid once
  }
}

TEST(CommitteeLedgerEvaluateTest, TheFourthContractFollowsTheWeeksOperation) {
  const struct {
    int64_t day;
    const char* kind;
    double amount;
    bool complete;
  } cases[] = {
      {Monday, "ExplorationComplete", 2, true},
      {Monday, "BuildComplete", 1, false},
      {Monday + 7, "BuildComplete", 1, true},
      {Monday + 7, "QualifiedCargoReturn", 2, false},
      {Monday + 14, "QualifiedCargoReturn", 2, true},
      {Monday + 21, "ArenaWin", 1, true},
      {Monday - 7, "ArenaWin", 1, true},
      {Monday - 7, "ExplorationComplete", 2, false},
  };
  for (const auto& c : cases) {
    // The ledger starts a week early, because facts of the week before Monday would otherwise be
    // refused for lying before StartedAt.
    LedgerFixture f({}, At(Monday - 7, 0));
    f.Day(c.day);
    ASSERT_TRUE(f.ledger.Record("x", c.kind, At(c.day), c.amount));
    // The required kind changes with the operation: exploration, building, cargo, then arena wins.
    // The cases marked false use a kind that fits another week, and Record still accepts and
    // counts it.
    EXPECT_EQ(f.ledger.ContractComplete(c.day)[3], c.complete) << c.day << " " << c.kind;
  }
}

TEST(CommitteeLedgerEvaluateTest, ChestCountsOutsideThreeSixNineAreHeld) {
  for (const int32_t count : {12, -4, 0}) {
    LedgerFixture f;
    f.Day(Monday, 10, {0, 0, 0, 0}).ChestCount = count;
    // This lies above the highest daily threshold of 13000, so only the chest count can limit the
    // rewards.
    f.save.Days[Monday].Score = Decimal(20000);
    f.ledger.Evaluate(Monday);
    int32_t daily = 0;
    // Weekly rewards arise from the same score, so only ids that start with "day:" are counted.
    for (const auto& [id, reward] : f.save.Rewards) daily += id.starts_with("day:");
    EXPECT_EQ(daily, std::clamp(count, 0, 9)) << count;
  }
}

TEST(CommitteeLedgerRewardTest, AScriptedRollAdjustsUnrankedRewards) {
  LedgerFixture f({{"R2_WeeklyCommittee", 3},
                   {"R2_DoubleToken", 10},
                   {"R2_DoubleBag", 10},
                   {"R2_BonusChest", 10},
                   {"R2_Pioneer", 1}});
  const std::string week = std::to_string(Monday);
  // WeeklyCommittee 15 %: 10 tokens leave 0.5 over, the next 10 tokens pay 2 extra.
  f.rolls = {9999, 9999, 9999};
  f.ledger.Reward("week:" + week + ":0", Monday, 10, 10, 0, 1, 0, 0, "General", 0, false);
  EXPECT_EQ(f.save.Rewards["week:" + week + ":0"].Tokens, 11);
  EXPECT_EQ(f.save.WeeklyBonusRemainders["personal:" + week].ToString(), "0.50");
  f.rolls = {9999, 9999, 9999};
  // Thursday belongs to the same week, so the stored 0.5 is found again under the Monday's key: 10
  // × 0.15 + 0.5 is exactly 2 and leaves nothing over.
  f.ledger.Reward("week:" + week + ":1", Monday + 3, 10, 10, 0, 1, 0, 0, "General", 0, false);
  EXPECT_EQ(f.save.Rewards["week:" + week + ":1"].Tokens, 12);
  EXPECT_TRUE(f.save.WeeklyBonusRemainders["personal:" + week].IsZero());
  // DoubleToken (roll < 2000), DoubleBag (< 1500), BonusChest (< 1500), each its own roll.
  f.rolls = {1999, 1499, 1499};
  f.ledger.Reward("day:" + week + ":0", Monday, 10, 5, 1, 2, 0, 0, "Production", 0, false);
  EXPECT_EQ(f.save.Rewards["day:" + week + ":0"].Tokens, 10);
  // The bags are doubled first and the bonus chest is added afterwards: 2 × 2 + 1 = 5. The other
  // order would give 6.
  EXPECT_EQ(f.save.Rewards["day:" + week + ":0"].Bags, 5);
  // A roll equal to its limit fails, so these three values are the lowest that adjust nothing.
  f.rolls = {2000, 1500, 1500};
  f.ledger.Reward("day:" + week + ":1", Monday, 10, 5, 1, 2, 0, 0, "Production", 0, false);
  EXPECT_EQ(f.save.Rewards["day:" + week + ":1"].Tokens, 5);
  EXPECT_EQ(f.save.Rewards["day:" + week + ":1"].Bags, 2);
  EXPECT_TRUE(f.rolls.empty());
  // A contract without tokens and no chest: one roll only, for DoubleBag.
  f.rolls = {0, 0};
  f.ledger.Reward("contract:" + week + ":0", Monday, 10, 0, 0, 1, 0, 0, "Production", 0, false);
  EXPECT_EQ(f.save.Rewards["contract:" + week + ":0"].Bags, 2);
  EXPECT_EQ(f.rolls.size(), 1u);
  // With no script left every roll is 9999, so only Pioneer can raise the next three rewards.
  f.rolls.clear();
  // Pioneer: the ninth daily chest pays twice once a week.
  f.ledger.Reward("day:" + week + ":8", Monday, 10, 9, 1, 2, 0, 0, "Production", 0, false);
  f.ledger.Reward("day:" + std::to_string(Monday + 1) + ":8", Monday + 1, 10, 9, 1, 2, 0, 0, "Production", 0, false);
  f.ledger.Reward("day:" + std::to_string(Monday + 7) + ":8", Monday + 7, 10, 9, 1, 2, 0, 0, "Production", 0, false);
  EXPECT_EQ(f.save.Rewards["day:" + week + ":8"].Tokens, 18);
  EXPECT_EQ(f.save.Rewards["day:" + week + ":8"].Bags, 4);
  // Tuesday's ninth chest lies in the same week as Monday's and is paid once, while the one seven
  // days later starts a new week and is doubled again.
  EXPECT_EQ(f.save.Rewards["day:" + std::to_string(Monday + 1) + ":8"].Tokens, 9);
  EXPECT_EQ(f.save.Rewards["day:" + std::to_string(Monday + 7) + ":8"].Tokens, 18);
  // Ranked rewards are paid as given, without a roll.
  f.rolls = {0, 0, 0};
  f.ledger.Reward("alliance:" + week + ":A:0", Monday, 10, 10, 0, 1, 0, 0, "General", 0, true);
  EXPECT_EQ(f.save.Rewards["alliance:" + week + ":A:0"].Tokens, 10);
  EXPECT_EQ(f.save.Rewards["alliance:" + week + ":A:0"].Bags, 1);
  EXPECT_EQ(f.rolls.size(), 3u);
  // An id is granted once.
  f.ledger.Reward("day:" + week + ":0", Monday, 10, 500, 1, 2, 0, 0, "Production", 0, false);
  EXPECT_EQ(f.save.Rewards["day:" + week + ":0"].Tokens, 10);
}

// Without research even the luckiest roll adjusts nothing, and no remainder is carried.
TEST(CommitteeLedgerRewardTest, WithoutResearchNoRollAdjustsAReward) {
  LedgerFixture f;
  const std::string week = std::to_string(Monday);
  const struct {
    std::string id;
    int64_t day;
  } rewards[] = {{"day:" + week + ":8", Monday},
                 {"week:" + week + ":0", Monday},
                 {"alliance:" + week + ":A:0", Monday},
                 {"contract:" + week + ":1", Monday}};
  for (const auto& r : rewards) {
    // A roll of 0 would pass any chance above zero, and five of them are more than the three
    // chances can use. Without research each chance is zero, so even 0 has to fail.
    f.rolls = {0, 0, 0, 0, 0};
    f.ledger.Reward(r.id, r.day, 10, 7, 1, 3, 0, 0, "General", 0, false);
    EXPECT_EQ(f.save.Rewards[r.id].Tokens, 7) << r.id;
    EXPECT_EQ(f.save.Rewards[r.id].Bags, 3) << r.id;
  }
  for (const auto& [key, remainder] : f.save.WeeklyBonusRemainders) EXPECT_TRUE(remainder.IsZero()) << key;
  // The week's Pioneer receipt stays unspent as long as the research is missing, although the
  // ninth chest was granted.
  EXPECT_FALSE(f.save.Receipts.Contains("pioneer:" + week));
}

TEST(CommitteeLedgerRewardTest, ClosingClaimsDailyRewardsNextDayAndWeeklyOnesSundayAt0015) {
  LedgerFixture f;
  f.Day(Monday, 10, {0, 0, 0, 0}).Score = Decimal(5000);
  // The score was set by hand, so Evaluate has to be called to open the chests. 5000 just reaches
  // the first daily threshold, and 166 weekly points pass all five weekly ones.
  f.ledger.Evaluate(Monday);
  const std::string daily = "day:" + std::to_string(Monday) + ":0";
  const std::string weekly = "week:" + std::to_string(Monday) + ":4";
  ASSERT_TRUE(f.save.Rewards.contains(daily));
  ASSERT_TRUE(f.save.Rewards.contains(weekly));  // 166 weekly points

  f.ledger.ClosePeriods(At(Monday, 86'399));
  EXPECT_FALSE(f.save.Rewards[daily].Claimed);
  EXPECT_FALSE(f.save.Days[Monday].Closed);
  f.ledger.ClosePeriods(At(Monday + 1, 0));
  EXPECT_TRUE(f.save.Days[Monday].Closed);
  EXPECT_TRUE(f.save.Rewards[daily].Claimed);
  EXPECT_TRUE(f.save.Rewards[daily].Automatic);
  EXPECT_FALSE(f.save.Rewards[weekly].Claimed);
  // 900 seconds after midnight is 00:15. One second earlier the weekly rewards must still be open,
  // even though Sunday has begun.
  f.ledger.ClosePeriods(At(Monday + 6, 899));
  EXPECT_FALSE(f.save.Rewards[weekly].Claimed);
  f.ledger.ClosePeriods(At(Monday + 6, 900));
  EXPECT_TRUE(f.save.Rewards[weekly].Claimed);
  // The first daily chest pays 1 token and the five weekly ones pay 150 together, so each reward
  // was credited exactly once over the repeated calls.
  EXPECT_EQ(f.save.Tokens, 1 + 10 + 20 + 30 + 40 + 50);
  EXPECT_EQ(f.save.Medals, 1 + 1 + 2 + 3 + 4 + 5);
  EXPECT_EQ(f.save.Packs[weekly].Count, 1);
  // A closed day takes nothing more.
  EXPECT_FALSE(f.ledger.Record("late", "CreatureWin", At(Monday), 1));
  // A weekly reward at the end of time never falls due and never overflows.
  f.save.Rewards["week:x"].Day = std::numeric_limits<int64_t>::max() / 7;
  f.ledger.ClosePeriods(At(Monday + 6, 901));
  EXPECT_FALSE(f.save.Rewards["week:x"].Claimed);
}

TEST(CommitteeLedgerRewardTest, AClaimCreditsOnceAndMakesThePack) {
  LedgerFixture f;
  // The reward is passed as ranked, so the amounts stay exactly as given.
  f.ledger.Reward("day:1:0", 1, 12, 7, 3, 2, 5, 1, "Research", 2, true);
  const Core::CommitteeReward* claimed = f.ledger.Claim("day:1:0", false);
  ASSERT_NE(claimed, nullptr);
  EXPECT_FALSE(claimed->Automatic);
  EXPECT_EQ(f.save.Tokens, 7);
  EXPECT_EQ(f.save.Medals, 3);
  const Core::CommitteePack& pack = f.save.Packs["day:1:0"];
  EXPECT_EQ(pack.Count, 2);
  ASSERT_TRUE(pack.Crate);
  EXPECT_EQ(pack.Crate->CommandLevel, 12);
  EXPECT_EQ(pack.Resources, pack.Crate->Resources);
  EXPECT_FALSE(pack.Resources.empty());
  // A second claim and an unknown id both return null and leave the balances alone, so callers
  // must check the pointer.
  EXPECT_EQ(f.ledger.Claim("day:1:0", false), nullptr);
  EXPECT_EQ(f.ledger.Claim("day:1:9", false), nullptr);
  EXPECT_EQ(f.save.Tokens, 7);
  // A reward saved without its crate gets the built-in one at its level.
  f.save.Rewards["day:2:0"].Bags = 1;
  // The subscript above created this reward empty, so it has no crate of its own, as the claim
  // below needs.
  f.save.Rewards["day:2:0"].CommandLevel = 3;
  ASSERT_NE(f.ledger.Claim("day:2:0", true), nullptr);
  EXPECT_EQ(f.save.Packs["day:2:0"].Crate->CommandLevel, 3);
}

TEST(CommitteeLedgerRewardTest, PacksOfFiveAndThirtyMinutes) {
  LedgerFixture f;
  const Core::CommitteePack five = f.ledger.Pack(10, 5, 3);
  const Core::CommitteePack thirty = f.ledger.Pack(10, 30, 1);
  EXPECT_EQ(five.Crate->TypeId, "SND-007");
  EXPECT_EQ(thirty.Crate->TypeId, "SND-008");
  EXPECT_EQ(five.Count, 3);
  EXPECT_EQ(five.Resources, five.Crate->Resources);
  // 5 and 30 minutes of the reference production.
  EXPECT_NEAR(static_cast<double>(five.Resources.at("Metal")), f.ledger.Reference(10, "Metal") * 5 / 60, 1);
  EXPECT_NEAR(static_cast<double>(thirty.Resources.at("Metal")), f.ledger.Reference(10, "Metal") / 2, 1);
  // 15 and 60 are valid lengths for speedups but not for packs.
  for (const int32_t minutes : {0, 15, 60, -5}) {
    try {
      f.ledger.Pack(10, minutes, 1);
      // Reached only when Pack does not throw, so a length that is wrongly accepted fails with its
      // number.
      ADD_FAILURE() << minutes;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "Tedarik paketi türü geçersiz.");
    }
  }
}

TEST(CommitteeLedgerTest, AnInvalidCatalogueIsRefusedBeforeAnythingChanges) {
  Core::CommitteeSave save;
  Core::CrateCatalogState179 broken = Economy::CrateCatalog179::CreateDefault();
  broken.Definitions.clear();
  EXPECT_THROW(CommitteeLedger(
                   &save, TestRules(), [] { return 0; }, 500, nullptr, &broken),
               Economy::ItemEconomyRefusal);
  // A refusal must come before StartedAt is stamped, so the record is still usable afterwards: the
  // second ledger takes the same save and stamps it with 500.
  EXPECT_EQ(save.StartedAt, 0);
  const CommitteeLedger ledger(
      &save, TestRules(), [] { return 0; }, 500, nullptr, nullptr);
  EXPECT_EQ(save.StartedAt, 500);
  EXPECT_EQ(ledger.CrateCatalog(), Economy::CrateCatalog179::CreateDefault());
}

TEST(CommitteeLedgerBoundTest, ClosingDropsWhatLiesBeforeThePreviousWeek) {
  LedgerFixture f;
  f.Day(Monday, 10, {0, 0, 0, 0});
  ASSERT_TRUE(f.ledger.Record("old", "CreatureWin", At(Monday), 1));
  f.ledger.Reward("day:" + std::to_string(Monday) + ":0", Monday, 10, 1, 0, 0, 0, 0, "General", 0, true);
  f.ledger.Reward("day:" + std::to_string(Monday) + ":1", Monday, 10, 1, 0, 0, 0, 0, "General", 0, true);
  f.ledger.ClosePeriods(At(Monday + 1));
  // Both rewards were claimed when Monday closed, but only this one is marked as delivered. Being
  // claimed is not enough for a reward to be dropped.
  f.save.Rewards["day:" + std::to_string(Monday) + ":0"].Delivered = true;
  // Next week keeps last week; the week after drops it.
  f.ledger.ClosePeriods(At(Monday + 13));
  EXPECT_TRUE(f.save.Days.contains(Monday));
  f.ledger.ClosePeriods(At(Monday + 14));
  EXPECT_FALSE(f.save.Days.contains(Monday));
  EXPECT_FALSE(f.save.Rewards.contains("day:" + std::to_string(Monday) + ":0"));
  EXPECT_TRUE(f.save.Rewards.contains("day:" + std::to_string(Monday) + ":1"));  // not yet delivered
  // StartedAt moves up to the start of the oldest week that is kept. From then on it is what
  // refuses older facts, whatever happens to their receipts.
  EXPECT_EQ(f.save.StartedAt, At(Monday + 7, 0));
  // Its receipts may go; a replayed fact of that week is refused all the same.
  f.save.Receipts.clear();
  // The day is created again so that the refusal below comes from the time of the fact and not
  // from a missing day.
  f.ledger.Ensure(Monday, 10, true, 3);
  EXPECT_FALSE(f.ledger.Record("old", "CreatureWin", At(Monday), 1));
}

TEST(CommitteeLedgerBoundTest, ReceiptsKeepTheLatest4096) {
  LedgerFixture f({{"R2_Pioneer", 1}});
  f.Day(Monday, 10, {0, 0, 0, 0});
  // Receipts 0 to 4099 are four more than the limit, so 0 to 3 are pushed out and 4 becomes the
  // oldest.
  for (int i = 0; i < 4100; ++i) ASSERT_TRUE(f.ledger.Record(std::to_string(i), "CaptainXp", At(Monday), 1));
  EXPECT_EQ(f.save.Receipts.size(), 4096u);
  EXPECT_EQ(*f.save.Receipts.begin(), "CaptainXp:4");
  EXPECT_FALSE(f.save.Receipts.Contains("CaptainXp:3"));
  EXPECT_FALSE(f.ledger.Record("4099", "CaptainXp", At(Monday), 1));
  EXPECT_FALSE(f.ledger.Record("4", "CaptainXp", At(Monday), 1));
  // The week's Pioneer receipt is held to the same bound.
  f.ledger.Reward("day:" + std::to_string(Monday) + ":8", Monday, 10, 9, 1, 2, 0, 0, "Production", 0, false);
  EXPECT_EQ(f.save.Receipts.size(), 4096u);
  EXPECT_TRUE(f.save.Receipts.Contains("pioneer:" + std::to_string(Monday)));
  // The Pioneer receipt takes a place at the end, and the oldest receipt left to make room for it.
  EXPECT_EQ(*f.save.Receipts.begin(), "CaptainXp:5");
}

TEST(CommitteeLedgerBoundTest, CompactionRemovesOnlyCoveredProductionReceipts) {
  Core::CommitteeSave save;
  save.StartedAt = 100;
  save.Cursors["main:Metal"] = 500;
  save.Cursors["ally:north:Water"] = 900;
  // Two entries go: Metal 100 to 200, and Water 300 to 900, whose end equals its cursor. The rest
  // stay because the end lies past the cursor, the number has a leading zero, the start lies
  // before StartedAt, there is no cursor or no source, the resource is unknown, the span is empty,
  // the kind differs or a part is left over. The source "ally:north" holds a colon itself, so the
  // parts cannot simply be counted from the left.
  save.Receipts = {
      "Production:main:Metal:100:200", "Production:ally:north:Water:300:900", "Production:main:Metal:400:600",
      "Production:main:Metal:050:200", "Production:main:Metal:99:200",        "Production:main:Ionex:100:200",
      "Production::Metal:100:200",     "Production:main:Velix:100:200",       "Production:main:Metal:300:300",
      "Quest:main:Metal:100:200",      "Production:main:Metal:100:200:7"};
  EXPECT_EQ(CommitteeLedger::CompactProductionReceipts168(&save), 2);
  EXPECT_EQ(save.Receipts.size(), 9u);
  EXPECT_FALSE(save.Receipts.Contains("Production:ally:north:Water:300:900"));
  EXPECT_FALSE(save.Receipts.Contains("Production:main:Metal:100:200"));
  EXPECT_EQ(CommitteeLedger::CompactProductionReceipts168(nullptr), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Committee
