/*
 * Drives FrontierEcology through its public calls and checks the state it leaves against numbers
 * worked out from the rules. Most tests start from hand-built states: WithSerial fixes the draws,
 * FieldOf gives a lone field settled at T, and Spawn makes unplaced entries for rules that look at
 * counts, times and flags. Since draws depend on seed, serial and salt alone, exact levels and ids
 * can be expected. Pool and placement tests run Reconcile on the shared layout, and the gathering
 * tests follow a job from Arrive through Settle to Deliver.
 */
#include "frontier/frontier_ecology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "frontier/frontier_rules.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::FrontierEcologyState;
using Core::FrontierGatherJob;
using Core::FrontierSpawn;
using Engine::Decimal;

// The common start time. It must not be 0, because an EmptySince of 0 means that no countdown is
// running.
constexpr int64_t T = 1'700'000'000;

// An ecology keeps just a reference to its layout, so the tests borrow the shared one instead of
// passing a temporary.
const FrontierLayout& Layout() { return FrontierLayout::Shared(); }

// Create moves the serial before drawing, so to test the spawn of serial n a state starts at n -
// 1.
FrontierEcologyState WithSerial(int64_t serial, int32_t seed = FrontierEcologyState::DefaultSeed) {
  FrontierEcologyState state;
  state.Seed = seed;
  state.Serial = serial;
  return state;
}

// A spawn for the counting rules: placed nowhere in particular.
FrontierSpawn Spawn(const std::string& id, const std::string& kind, int32_t sector) {
  FrontierSpawn spawn;
  spawn.Id = id;
  spawn.Kind = kind;
  spawn.Sector = sector;
  // The same end for every kind, twice a creature's usual lifetime; tests that expect a ReadyAt
  // after expiry count from this value.
  spawn.ExpiresAt = T + 43'200;
  // Capacity and Remaining stay unset here, so a test that needs units in a field fills in both.
  if (kind == "resource") spawn.Resource = "Metal";
  return spawn;
}

// A free resource field of `units`, settled up to T.
FrontierEcologyState FieldOf(int64_t units, int64_t expiresAt = T + 43'200) {
  FrontierEcologyState state;
  // Settled at T, so a call with an earlier time throws.
  state.SettledAt = T;
  FrontierSpawn field = Spawn("frontier-resource-1", "resource", 0);
  field.Remaining = units;
  field.Capacity = units;
  field.ExpiresAt = expiresAt;
  state.Spawns.push_back(field);
  // Matches the number in the field's id, so the next spawn made would be number 2 and cannot
  // clash with it.
  state.Serial = 1;
  return state;
}

// Counts spent spawns and search targets alike, whereas the pools leave search targets out.
int64_t CountKind(const FrontierEcologyState& state, const std::string& kind) {
  return std::count_if(state.Spawns.begin(), state.Spawns.end(),
                       [&kind](const FrontierSpawn& s) { return s.Kind == kind; });
}

// The pointer reaches into the ecology's own list, so look the spawn up again after a call that
// may add or erase.
const FrontierSpawn* FindSpawn(const FrontierEcology& ecology, const std::string& id) {
  for (const FrontierSpawn& spawn : ecology.State().Spawns) {
    if (spawn.Id == id) return &spawn;
  }
  return nullptr;
}

// Pins the hash to fixed values; a changed constant or shift would move levels, places and sector
// choices in every state. The all-zero case stays 0 because xor, shift and multiplication all keep
// 0.
TEST(FrontierEcologyTest, RandomIsTheSeededHashOnUint32) {
  // Worked out from the formula by hand (with a calculator for the 32-bit products).
  struct Case {
    int32_t seed;
    int64_t serial;
    uint32_t salt;
    uint32_t expected;
  } cases[] = {
      {0, 0, 0, 0},
      {1049, 0, 1, 725'558'703u},
      {1049, 1, 1, 487'566'045u},
      {1049, 12, 11, 2'930'685'365u},
      {1049, 5, 4, 2'849'467'716u},
      // Seed and serial enter by their low 32 bits.
      {-1, 5, 4, 1'024'149'738u},
      {-1, (int64_t{1} << 32) + 5, 4, 1'024'149'738u},
      {7, -3, 10'019, 1'615'072'878u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seed << " " << c.serial << " " << c.salt);
    // Random is const and reads the serial as given, so here the state starts at the case's serial
    // itself and not one below.
    const FrontierEcology ecology(Layout(), WithSerial(c.serial, c.seed));
    EXPECT_EQ(ecology.Random(c.salt), c.expected);
  }
}

// Two ecologies given the same calls must agree in full, places and levels included.
TEST(FrontierEcologyTest, EqualStatesCreateTheSameSpawns) {
  const std::vector<int32_t> open = {0, 9, 18, 27, 36};
  const std::vector<int32_t> levels = {4, 17, 25};
  FrontierEcology first(Layout(), FrontierEcologyState{});
  FrontierEcology second(Layout(), FrontierEcologyState{});
  // Players, members and levels are all set, so the pools beyond their minimums and the draw from
  // the level list take part too.
  first.Reconcile(T, &open, 12, 30, &levels);
  second.Reconcile(T, &open, 12, 30, &levels);
  ASSERT_FALSE(first.State().Spawns.empty());
  EXPECT_EQ(first.State(), second.State());
  EXPECT_EQ(first.State().Spawns.front().Id, "frontier-resource-1");
  // Holds because each Create used one serial, none failed and nothing was removed.
  EXPECT_EQ(first.State().Serial, static_cast<int64_t>(first.State().Spawns.size()));

  // Another seed walks elsewhere.
  FrontierEcology reseeded(Layout(), WithSerial(0, 1050));
  reseeded.Reconcile(T, &open, 12, 30, &levels);
  // The seed enters the place draws, so the very first field already lands at another x.
  EXPECT_NE(reseeded.State().Spawns.front().X, first.State().Spawns.front().X);
}

// Checks places from outside, against the layout and against each other, without using Create's
// own test.
TEST(FrontierEcologyTest, SpawnsLieOnFreeGroundOfTheirSector) {
  const std::vector<int32_t> open = {0, 27};
  FrontierEcology ecology(Layout(), FrontierEcologyState{});
  ecology.Reconcile(T, &open, 0, 0, nullptr);
  const auto& spawns = ecology.State().Spawns;
  for (std::size_t i = 0; i < spawns.size(); ++i) {
    const FrontierSpawn& a = spawns[i];
    SCOPED_TRACE(a.Id);
    // Repeats the sides that Create keeps clear, 5 for a colossal and 3 for the rest; a change
    // there must be made here too.
    const double size = a.Kind == "colossal" ? 5 : 3;
    EXPECT_TRUE(Layout().CanPlace(a.X, a.Y, size, true));
    EXPECT_EQ(FrontierLayout::SectorAt(a.X, a.Y), a.Sector);
    // Looking at earlier spawns alone covers each pair once.
    for (std::size_t j = 0; j < i; ++j) {
      const FrontierSpawn& b = spawns[j];
      const double half = (size + (b.Kind == "colossal" ? 5 : 3)) / 2;
      // Strict like Create's own test: a colossal and a creature need 4 between centres on at
      // least one axis, and exactly 4 passes.
      EXPECT_FALSE(std::abs(a.X - b.X) < half && std::abs(a.Y - b.Y) < half) << b.Id;
    }
  }
}

// Three ways to have no open sector: numbers outside 0 to 63, an empty list and a null pointer.
TEST(FrontierEcologyTest, ReconcileWithoutAnOpenSectorOnlySettles) {
  const std::vector<int32_t> outside = {-1, 64, 500};
  const std::vector<int32_t> none;
  // The cast gives all three entries one type, without which the braced list could not be deduced.
  for (const std::vector<int32_t>* open : {&outside, &none, static_cast<const std::vector<int32_t>*>(nullptr)}) {
    // The field ends at T + 50, so settling at T + 100 must spend it, which proves that Settle
    // ran.
    FrontierEcology ecology(Layout(), FieldOf(100, T + 50));
    ecology.Reconcile(T + 100, open, 40, 40, nullptr);
    EXPECT_EQ(ecology.State().SettledAt, T + 100);
    ASSERT_EQ(ecology.State().Spawns.size(), 1u);
    EXPECT_TRUE(ecology.State().Spawns[0].Spent);
    // Still 1 although 40 players would call for large pools: nothing was created.
    EXPECT_EQ(ecology.State().Serial, 1);
  }
}

// Sector 0 is listed twice and must count once, or the pool would be sized for two sectors.
TEST(FrontierEcologyTest, OneOpenSectorWithoutPlayersFillsToTheMinimumPools) {
  const std::vector<int32_t> open = {0, 0};
  FrontierEcology ecology(Layout(), FrontierEcologyState{});
  ecology.Reconcile(T, &open, 0, 0, nullptr);
  const FrontierEcologyState& state = ecology.State();
  // Two fields of each of the four resources; with 50 creatures and 4 colossals that makes the 62
  // spawns expected below.
  EXPECT_EQ(CountKind(state, "resource"), 8);
  EXPECT_EQ(CountKind(state, "creature"), 50);
  EXPECT_EQ(CountKind(state, "colossal"), 4);
  // Two of each resource first, in the resources' order.
  const char* order[] = {"Metal", "Metal", "Ionex", "Ionex", "Water", "Water", "EnergyCrystal", "EnergyCrystal"};
  // Fixes the order of creation, on which the serial and so the draws of each field depend.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(state.Spawns[i].Resource, order[i]);
  for (const FrontierSpawn& spawn : state.Spawns) {
    EXPECT_EQ(spawn.Sector, 0);
    EXPECT_EQ(spawn.BornAt, T);
    // Creatures live half as long as fields and colossals.
    EXPECT_EQ(spawn.ExpiresAt, T + (spawn.Kind == "creature" ? 21'600 : 43'200));
  }
  // A second pass finds the pools full.
  ecology.Reconcile(T + 1, &open, 0, 0, nullptr);
  EXPECT_EQ(ecology.State().Spawns.size(), 62u);
}

TEST(FrontierEcologyTest, PoolsGrowWithThePlayers) {
  // Sectors 0 and 1 share ring 0 and sector 9 lies in ring 1: three sectors for the field pool,
  // two rings for the colossal pool.
  const std::vector<int32_t> open = {0, 1, 9};
  FrontierEcology ecology(Layout(), FrontierEcologyState{});
  // The floor gives 3 x 8 = 24 fields and the pool loop the other 126. For colossals, 4 in each
  // ring make 8 and the shared pool adds 3.
  ecology.Reconcile(T, &open, 40, 60, nullptr);
  const FrontierEcologyState& state = ecology.State();
  EXPECT_EQ(CountKind(state, "resource"), FrontierRules::ResourcePool(3, 40));  // 150
  EXPECT_EQ(CountKind(state, "creature"), FrontierRules::CreaturePool(40));     // 52
  EXPECT_EQ(CountKind(state, "colossal"), FrontierRules::ColossalPool(2, 60));  // 11
  // The pool fills the emptiest sectors, so no sector ends more than one field ahead.
  int64_t perSector[3] = {};
  for (const FrontierSpawn& spawn : state.Spawns) {
    // Maps sectors 0, 1 and 9 to slots 0, 1 and 2.
    if (spawn.Kind == "resource") ++perSector[spawn.Sector == 0 ? 0 : spawn.Sector == 1 ? 1 : 2];
  }
  EXPECT_LE(*std::max_element(perSector, perSector + 3) - *std::min_element(perSector, perSector + 3), 1);
}

// Ties a draw to its level in several rings, so that a shifted band or a reordered weight shows up
// as a wrong level.
TEST(FrontierEcologyTest, ResourceLevelsFollowTheRingsWeights) {
  // Serial, the draw d = Random(1) mod 100 worked out by hand, and the level it lands on.
  struct Case {
    int32_t sector;
    int64_t serial;
    int32_t d;
    int32_t level;
  } cases[] = {
      {27, 30, 99, 10},  // the last band of the core
      {27, 29, 41, 10}, {27, 7, 37, 9}, {27, 5, 10, 9},
      {0, 21, 0, 1},    {0, 1, 45, 3},  {0, 4, 98, 4},  // 98 - 15 - 25 - 35 = 23 < 25
      {9, 20, 34, 5},   {18, 2, 75, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sector " << c.sector << " serial " << c.serial);
    // One below the case's serial, as Create adds 1 before it draws.
    FrontierEcology ecology(Layout(), WithSerial(c.serial - 1));
    const FrontierSpawn& spawn = ecology.Create("resource", c.sector, std::string("Water"), T, nullptr);
    // Asking again after Create gives the same number, because the serial has not moved since.
    EXPECT_EQ(ecology.Random(1) % 100, static_cast<uint32_t>(c.d));  // drawn with the new serial
    EXPECT_EQ(spawn.Id, "frontier-resource-" + std::to_string(c.serial));
    // In ring 0, serial 21 draws 0, under the first weight of 15, and gives level 1; serial 1
    // draws 45, and 45 - 15 - 25 = 5 is under 35, which gives level 3.
    EXPECT_EQ(spawn.Level, c.level);
    EXPECT_EQ(spawn.Capacity, FrontierRules::Reserve(c.level, "Water"));
    EXPECT_EQ(spawn.Remaining, spawn.Capacity);
  }
}

// First the exact outcome for chosen serials, then the spread over many creatures.
TEST(FrontierEcologyTest, CreatureLevelsAndTheOneInFivePlayerLevel) {
  // One level inside the allowed range, one above and one below it, so both ends of the clamp are
  // reached.
  const std::vector<int32_t> players = {7, 40, 0};
  // An empty list must act like a null one; picking from it would take a remainder by zero.
  const std::vector<int32_t> none;
  // Worked out by hand: serial 15 draws 9 from ring 0's 1..12 and picks player 1 (40, held to
  // 30); serial 8 picks player 2 (0, raised to 1); serial 2 keeps its own draw of 9.
  struct Case {
    int64_t serial;
    const std::vector<int32_t>* levels;
    int32_t level;
  } cases[] = {
      {15, nullptr, 9}, {15, &none, 9}, {15, &players, 30}, {8, &players, 1}, {2, &players, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    FrontierEcology ecology(Layout(), WithSerial(c.serial - 1));
    // For serial 15 the same draw gives 9 without a list and 30 with one, so the list replaces the
    // level and does not shift the other draws.
    EXPECT_EQ(ecology.Create("creature", 0, std::nullopt, T, c.levels).Level, c.level);
  }

  // Many creatures of ring 0: their own band, or an active player's level.
  FrontierEcology ecology(Layout(), FrontierEcologyState{});
  // Held to 30, which lies outside ring 0's 1 to 12, so a 30 can only have come from the list.
  const std::vector<int32_t> high = {40};
  int32_t matched = 0;
  for (int i = 0; i < 50; ++i) {
    const int32_t level = ecology.Create("creature", 0, std::nullopt, T, &high).Level;
    if (level == 30) {
      ++matched;
    } else {
      EXPECT_GE(level, 1);
      EXPECT_LE(level, 12);
    }
  }
  // One in five of 50 is about 10. The bounds are loose, but the outcome is fixed by the seed, so
  // this cannot fail now and then.
  EXPECT_GT(matched, 2);
  EXPECT_LT(matched, 25);
}

// Each case makes one step of the choice decide: ring load first, then sector count, then quadrant
// count. The seeded draw is tested last.
TEST(FrontierEcologyTest, NextSectorKeys) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int32_t>> spawns;  // kind, sector
    std::string kind;
    std::vector<int32_t> sectors;
    int32_t expected;
  } cases[] = {
      // Ring 0 holds 3 creatures over two sectors, ring 1 one in its one sector.
      {"least dense ring",
       {{"creature", 0}, {"creature", 0}, {"creature", 1}, {"creature", 9}},
       "creature",
       {0, 1, 9},
       9},
      // 2 over two sectors against 1 over one: equal densities, the lower ring.
      {"density ties to the lower ring", {{"creature", 0}, {"creature", 0}, {"creature", 9}}, "creature", {0, 1, 9}, 1},
      // Colossals compare plain counts: 3 in ring 0 against 2 in ring 1.
      {"colossals by count",
       {{"colossal", 0}, {"colossal", 0}, {"colossal", 1}, {"colossal", 9}, {"colossal", 9}},
       "colossal",
       {0, 1, 9},
       9},
      {"lower ring on a tie", {}, "creature", {9, 0}, 0},
      {"fewest in the sector", {{"creature", 0}, {"creature", 0}, {"creature", 1}}, "creature", {0, 1}, 1},
      // Sectors 3 and 4 hold one each; 3 shares quadrant 0 with a full sector 2.
      {"fewest in the quadrant",
       {{"creature", 3}, {"creature", 4}, {"creature", 2}, {"creature", 2}},
       "creature",
       {3, 4},
       4},
      {"other kinds and search targets do not count",
       {{"resource", 1}, {"colossal", 1}, {"creature", 0}, {"searched", 1}},
       "creature",
       {0, 1},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierEcologyState state;
    // Numbers the ids, since the constructor refuses a state that lists one twice.
    int n = 0;
    for (const auto& [kind, sector] : c.spawns) {
      FrontierSpawn spawn = Spawn("s" + std::to_string(++n), kind == "searched" ? "creature" : kind, sector);
      if (kind == "searched") {
        for (int k = 0; k < 3; ++k) {
          spawn.Id = "searched-" + std::to_string(k);
          spawn.SearchOwner208 = "player";
          state.Spawns.push_back(spawn);
        }
        continue;
      }
      state.Spawns.push_back(spawn);
    }
    const FrontierEcology ecology(Layout(), state);
    EXPECT_EQ(ecology.NextSector(c.kind, c.sectors), c.expected);
  }

  // Equal on every count, the seeded draw decides.
  const FrontierEcology empty(Layout(), WithSerial(3));
  // The corners also share a ring; otherwise the lower ring would win before any draw was
  // compared.
  const std::vector<int32_t> tied = {0, 7, 56, 63};  // one corner in each quadrant
  int32_t expected = tied[0];
  for (const int32_t sector : tied) {
    // Repeats the tie-break by hand: the smallest draw wins, with 10000 plus the sector as salt.
    if (empty.Random(sector + 10'000) < empty.Random(expected + 10'000)) expected = sector;
  }
  EXPECT_EQ(empty.NextSector("creature", tied), expected);
  EXPECT_EQ(FrontierEcology::Quarter(0), 0);
  EXPECT_EQ(FrontierEcology::Quarter(4), 1);
  // Sector 32 is the first of row 4 and sector 31 the last of row 3, so these two pin the step
  // between upper and lower half.
  EXPECT_EQ(FrontierEcology::Quarter(32), 2);
  EXPECT_EQ(FrontierEcology::Quarter(63), 3);
  EXPECT_EQ(FrontierEcology::Quarter(31), 1);
}

// Follows one field through its whole round: gathered, left, spent, waited for and replaced.
TEST(FrontierEcologyTest, PartialFieldLeftAloneReturnsInItsSectorLater) {
  const std::vector<int32_t> open = {0};
  FrontierEcology ecology(Layout(), FrontierEcologyState{});
  ecology.Reconcile(T, &open, 0, 0, nullptr);
  // A copy of the id, because the spawn it belongs to is gone by the end.
  const std::string fieldId = ecology.State().Spawns[0].Id;
  // 3600 an hour is one unit a second, which makes units and seconds the same number.
  ASSERT_EQ(ecology.Arrive("fleet-1", fieldId, T, 10'000, Decimal(3'600), true), std::nullopt);
  ecology.Recall("fleet-1", T + 10);  // takes 10 units and leaves
  const FrontierSpawn* field = FindSpawn(ecology, fieldId);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Capacity - field->Remaining, 10);
  // The countdown starts when the fleet leaves, not at a later settling.
  EXPECT_EQ(field->EmptySince, T + 10);

  // Left at T + 10 with 120 seconds to go, so T + 129 is the last second of the field and T + 130
  // its end.
  ecology.Settle(T + 129);
  EXPECT_FALSE(FindSpawn(ecology, fieldId)->Spent);
  ecology.Settle(T + 130);
  EXPECT_TRUE(FindSpawn(ecology, fieldId)->Spent);
  // The end at T + 130 plus 600 seconds.
  EXPECT_EQ(FindSpawn(ecology, fieldId)->ReadyAt, T + 730);

  const int64_t serial = ecology.State().Serial;
  ecology.Reconcile(T + 729, &open, 0, 0, nullptr);
  // One second short of ReadyAt the spent field is still listed, and it still fills its place, so
  // no other is made for it.
  EXPECT_NE(FindSpawn(ecology, fieldId), nullptr);
  ecology.Reconcile(T + 730, &open, 0, 0, nullptr);
  EXPECT_EQ(FindSpawn(ecology, fieldId), nullptr);
  // The replacement is the one spawn this pass makes, so it must carry the very next serial.
  const std::string newId = "frontier-resource-" + std::to_string(serial + 1);
  const FrontierSpawn* back = FindSpawn(ecology, newId);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Resource, "Metal");
  EXPECT_EQ(back->Sector, 0);
  EXPECT_EQ(back->BornAt, T + 730);
  // Still 62: one went and one came.
  EXPECT_EQ(ecology.State().Spawns.size(), 62u);
}

// A spent spawn whose sector is closed is kept, however long it has been ready.
TEST(FrontierEcologyTest, SpentSpawnsOfClosedSectorsWait) {
  const std::vector<int32_t> open = {0, 1};
  const std::vector<int32_t> onlyOne = {1};
  FrontierEcologyState state;
  FrontierSpawn spent = Spawn("old", "creature", 0);
  spent.Spent = true;
  // Ready from the first call on, so only the closed sector can hold the replacement back.
  spent.ReadyAt = T;
  state.Spawns.push_back(spent);
  FrontierEcology ecology(Layout(), state);
  ecology.Reconcile(T, &onlyOne, 0, 0, nullptr);
  EXPECT_NE(FindSpawn(ecology, "old"), nullptr);
  // Opening sector 0 is the one thing that changes in the spawn's favour, and it is now replaced.
  ecology.Reconcile(T + 1, &open, 0, 0, nullptr);
  EXPECT_EQ(FindSpawn(ecology, "old"), nullptr);
}

// The table covers when a search target is dropped; the part after it covers that Reconcile leaves
// one alone.
TEST(FrontierEcologyTest, SearchTargetsAreNeverReplacedAndGoWhenIdle) {
  struct Case {
    const char* name;
    std::function<void(FrontierSpawn&)> edit;
    // The answer the ecology gets when it asks whether a dispatch targets the spawn.
    bool inUse;
    bool removed;
  } cases[] = {
      {"idle creature", [](FrontierSpawn&) {}, false, true},
      {"creature before its idle time", [](FrontierSpawn& s) { s.SearchIdleAt208 = T + 101; }, false, false},
      {"creature targeted", [](FrontierSpawn&) {}, true, false},
      {"creature in combat", [](FrontierSpawn& s) { s.InCombat = true; }, false, false},
      {"spent creature waits for no ReadyAt", [](FrontierSpawn& s) { s.Spent = true; }, false, true},
      {"untouched field",
       [](FrontierSpawn& s) {
         s.Kind = "resource";
         s.Resource = "Ionex";
         // Remaining equals Capacity, which is what makes the field untouched and lets its idle
         // time apply.
         s.Remaining = s.Capacity = 50;
       },
       false, true},
      {"untouched field with a fleet on it",
       [](FrontierSpawn& s) {
         s.Kind = "resource";
         s.Resource = "Ionex";
         s.Remaining = s.Capacity = 50;
         // Same field as in the case before, so the fleet alone is what keeps it.
         s.Occupant = "fleet";
       },
       false, false},
      {"gathered field stays until spent",
       [](FrontierSpawn& s) {
         s.Kind = "resource";
         s.Resource = "Ionex";
         s.Capacity = 50;
         s.Remaining = 20;
         // Idle since T + 50, so the countdown runs to T + 170 and the field is not spent at T +
         // 100.
         s.EmptySince = T + 50;
       },
       false, false},
      {"spent field before its idle time",
       [](FrontierSpawn& s) {
         s.Kind = "resource";
         s.Resource = "Ionex";
         s.Capacity = 50;
         s.Spent = true;
         // Far in the future, to show that a spent field does not wait for its idle time.
         s.SearchIdleAt208 = T + 1'000;
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierEcologyState state;
    FrontierSpawn target = Spawn("found", "creature", 0);
    target.SearchOwner208 = "player-1";
    // Exactly the time of the settling below, so the idle case also shows that the bound is
    // inclusive.
    target.SearchIdleAt208 = T + 100;
    c.edit(target);
    state.Spawns.push_back(target);
    // The callback holds a reference to the case, which outlives the ecology made in the same
    // round.
    FrontierEcology ecology(Layout(), state, {}, [&c](const std::string& id) { return c.inUse && id == "found"; });
    ecology.Settle(T + 100);
    EXPECT_EQ(FindSpawn(ecology, "found") == nullptr, c.removed);
  }

  // Spent, ready and in an open sector, a search target is still not replaced.
  FrontierEcologyState state;
  // A colossal, because for this kind the ring count and the pool count treat search targets
  // differently.
  FrontierSpawn target = Spawn("found", "colossal", 0);
  target.SearchOwner208 = "player-1";
  target.SearchIdleAt208 = T + 10'000;
  target.Spent = true;
  target.ReadyAt = T;
  state.Spawns.push_back(target);
  const std::vector<int32_t> open = {0};
  // Always in use, so settling cannot drop the target and what Reconcile does with it stays
  // visible.
  FrontierEcology ecology(Layout(), state, {}, [](const std::string&) { return true; });
  ecology.Reconcile(T, &open, 0, 0, nullptr);
  EXPECT_NE(FindSpawn(ecology, "found"), nullptr);
  // It counts toward the ring's four colossals but in no pool, which takes one more.
  EXPECT_EQ(CountKind(ecology.State(), "colossal"), 5);
}

// Several cases break two rules at once, so the text that comes back shows which is tested first.
TEST(FrontierEcologyTest, BeginHuntRefusesInOrder) {
  struct Case {
    const char* name;
    std::string id;
    std::function<void(FrontierEcologyState&)> edit;
    // The case in combat uses level 1 on a creature of level 12, so the fight must be reported
    // ahead of the level.
    int32_t commandLevel;
    bool ringOpen;
    bool validRally;
    // Empty when the hunt may begin.
    std::optional<std::string> refusal;
  } cases[] = {
      {"unknown", "nothing", {}, 30, true, true, "Hedef artık burada değil."},
      {"spent", "creature", [](FrontierEcologyState& s) { s.Spawns[0].Spent = true; }, 30, false, true,
       "Hedef artık burada değil."},
      {"resource", "field", {}, 30, true, true, "Hedef artık burada değil."},
      {"closed ring before combat", "creature", [](FrontierEcologyState& s) { s.Spawns[0].InCombat = true; }, 30, false,
       true, "Halka kapalı."},
      {"in combat", "creature", [](FrontierEcologyState& s) { s.Spawns[0].InCombat = true; }, 1, true, true,
       "Hedefte çatışma sürüyor."},
      {"command level short", "creature", {}, 11, true, true, "Komuta Merkezi seviyesi bu hedefe yetmiyor."},
      {"level held to 30", "creature", [](FrontierEcologyState& s) { s.Spawns[0].Level = 31; }, 40, true, true,
       "Komuta Merkezi seviyesi bu hedefe yetmiyor."},
      {"creature needs no rally", "creature", {}, 12, true, false, std::nullopt},
      {"colossal without rally", "colossal", {}, 1, true, false, "Colossal için uygun rally gerekiyor; HQ şartı yok."},
      {"colossal with rally", "colossal", {}, 1, true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierEcologyState state;
    // One of each kind, with the creature at index 0, where the edits reach it.
    state.Spawns = {Spawn("creature", "creature", 0), Spawn("colossal", "colossal", 0), Spawn("field", "resource", 0)};
    // Command level 11 falls one short of this and 12 just suffices, so the bound is tested from
    // both sides.
    state.Spawns[0].Level = 12;
    state.Spawns[1].Level = 10;
    // A field with units left, so it is refused for its kind and not for being empty.
    state.Spawns[2].Remaining = state.Spawns[2].Capacity = 10;
    // Cases written with {} carry an empty function, which must not be called.
    if (c.edit) c.edit(state);
    FrontierEcology ecology(Layout(), state);
    EXPECT_EQ(ecology.BeginHunt(c.id, T, c.commandLevel, c.ringOpen, c.validRally), c.refusal);
    if (!c.refusal) {
      EXPECT_TRUE(FindSpawn(ecology, c.id)->InCombat);
    }
  }
}

// Crosses victory and defeat with a spawn still in its time and one past its end. CompleteHunt
// does not settle, so the case's time is passed to it directly.
TEST(FrontierEcologyTest, CompleteHuntOnDefeatAndVictory) {
  struct Case {
    const char* name;
    std::function<void(FrontierSpawn&)> edit;
    int64_t at;
    bool victory;
    bool result;
    bool spent;
    // 0 where the spawn is not spent by the call and ReadyAt must stay as it was.
    int64_t readyAt;
  } cases[] = {
      {"won", {}, T + 10, true, true, true, T + 1'810},
      {"lost while alive", {}, T + 10, false, false, false, 0},
      {"lost after its end", {}, T + 50'000, false, false, true, T + 43'200 + 1'800},
      {"won after its end", {}, T + 50'000, true, true, true, T + 50'000 + 1'800},
      {"not in combat after its end", [](FrontierSpawn& s) { s.InCombat = false; }, T + 50'000, true, false, false, 0},
      {"search target lost after its end", [](FrontierSpawn& s) { s.SearchOwner208 = "p"; }, T + 50'000, false, false,
       false, 0},
      {"already spent",
       [](FrontierSpawn& s) {
         s.Spent = true;
         s.InCombat = false;
       },
       T + 10, true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierEcologyState state;
    state.Spawns = {Spawn("c", "creature", 0)};
    // Set before the edit, so cases about a spawn outside combat can clear it again.
    state.Spawns[0].InCombat = true;
    if (c.edit) c.edit(state.Spawns[0]);
    FrontierEcology ecology(Layout(), state);
    // A fight lost after the spawn's end returns false although the spawn is spent, so result and
    // spent are checked apart.
    EXPECT_EQ(ecology.CompleteHunt("c", c.at, c.victory), c.result);
    const FrontierSpawn& spawn = ecology.State().Spawns[0];
    // Holds for refused and lost cases too; a flag left set would keep the spawn from ever
    // expiring.
    EXPECT_FALSE(spawn.InCombat);
    EXPECT_EQ(spawn.Spent, c.spent);
    // A win counts 1800 from the win, a late defeat from the spawn's own end: T + 51'800 against T
    // + 45'000 for the same call time.
    EXPECT_EQ(spawn.ReadyAt, c.readyAt);
  }
  FrontierEcology ecology(Layout(), FieldOf(10));
  // A field can never be hunted down, and an unknown id is simply false.
  EXPECT_FALSE(ecology.CompleteHunt("frontier-resource-1", T, true));
  EXPECT_FALSE(ecology.CompleteHunt("nothing", T, true));
}

TEST(FrontierEcologyTest, SettleNeverExpiresASpawnInCombat) {
  FrontierEcologyState state;
  state.Spawns = {Spawn("c", "creature", 0), Spawn("d", "creature", 0)};
  // Two spawns alike but for this flag, so it alone explains why one expires and the other does
  // not.
  state.Spawns[0].InCombat = true;
  FrontierEcology ecology(Layout(), state);
  ecology.Settle(T + 100'000);
  EXPECT_FALSE(ecology.State().Spawns[0].Spent);
  EXPECT_TRUE(ecology.State().Spawns[1].Spent);
  // Counted from the end at T + 43'200, although the settling came much later.
  EXPECT_EQ(ecology.State().Spawns[1].ReadyAt, T + 43'200 + 1'800);
  EXPECT_TRUE(ecology.CompleteHunt("c", T + 100'000, true));
  // The fight outlived the spawn's end, yet the win still counts and the wait starts at the win.
  EXPECT_EQ(ecology.State().Spawns[0].ReadyAt, T + 100'000 + 1'800);
}

TEST(FrontierEcologyTest, SettlingBackwardsIsRefusedAndChangesNothing) {
  FrontierEcology ecology(Layout(), FieldOf(10));
  // Settles at T + 5, which becomes the earliest time later calls may name.
  ASSERT_EQ(ecology.Arrive("f", "frontier-resource-1", T + 5, 100, Decimal(3'600), true), std::nullopt);
  // A copy, since State returns a reference that would follow any change.
  const FrontierEcologyState before = ecology.State();
  EXPECT_THROW(ecology.Settle(T + 4), Engine::ArgumentOutOfRangeError);
  // Even with no sector list, because Reconcile settles before it looks at the list.
  EXPECT_THROW(ecology.Reconcile(T, nullptr, 0, 0, nullptr), Engine::ArgumentOutOfRangeError);
  EXPECT_EQ(ecology.State(), before);
}

TEST(FrontierEcologyTest, ASectorWithoutFreeGroundIsAnError) {
  // Refuses all ground, so each of the 4096 tries fails and Create reaches its throw.
  FrontierEcology closed(Layout(), FrontierEcologyState{}, [](double, double, double) { return false; });
  try {
    closed.Create("creature", 19, std::nullopt, T, nullptr);
    FAIL() << "placed on closed ground";
  } catch (const Engine::InvalidOperationError& error) {
    // Sector 19 is row 2, column 3 counted from 0, which the text names C4.
    EXPECT_STREQ(error.what(), "No safe dynamic spawn in C4");
  }
  // The failed call used up its serial and listed nothing.
  EXPECT_EQ(closed.State().Serial, 1);
  EXPECT_TRUE(closed.State().Spawns.empty());

  // Sector 1 is closed; Reconcile keeps what it made before it and passes the error on.
  FrontierEcology ecology(Layout(), FrontierEcologyState{}, [](double x, double, double) { return x < 125; });
  // Given out of order on purpose: the list is sorted, so sector 0 gets its eight fields before
  // sector 1 fails.
  const std::vector<int32_t> open = {1, 0};
  EXPECT_THROW(ecology.Reconcile(T, &open, 0, 0, nullptr), Engine::InvalidOperationError);
  EXPECT_EQ(ecology.State().Spawns.size(), 8u);
  // Eight fields made and a ninth tried. Creatures and colossals come after the fields and were
  // never reached.
  EXPECT_EQ(ecology.State().Serial, 9);
  for (const FrontierSpawn& spawn : ecology.State().Spawns) EXPECT_EQ(spawn.Sector, 0);
}

// Gathering.

TEST(FrontierEcologyTest, ArriveRefusesInOrder) {
  struct Case {
    const char* name;
    std::string spawn;
    std::function<void(FrontierEcologyState&)> edit;
    // The spent case has no room either, so it also shows that a field gone is reported ahead of
    // poor cargo.
    int64_t capacity;
    Decimal perHour;
    bool unlocked;
    std::optional<std::string> refusal;
  } cases[] = {
      {"unknown", "nothing", {}, 10, 60, true, "Kaynak artık burada değil; filo dönüşe geçmeli."},
      {"creature", "c", {}, 10, 60, true, "Kaynak artık burada değil; filo dönüşe geçmeli."},
      {"spent", "frontier-resource-1", [](FrontierEcologyState& s) { s.Spawns[0].Spent = true; }, 0, 60, true,
       "Kaynak artık burada değil; filo dönüşe geçmeli."},
      {"no room", "frontier-resource-1", {}, 0, 60, true, "Uygun kargo ve kaynak erişimi gerekiyor."},
      {"locked", "frontier-resource-1", {}, 10, 60, false, "Uygun kargo ve kaynak erişimi gerekiyor."},
      {"no rate", "frontier-resource-1", {}, 10, 0, true, "Uygun kargo ve kaynak erişimi gerekiyor."},
      {"occupied", "frontier-resource-1", [](FrontierEcologyState& s) { s.Spawns[0].Occupant = "other"; }, 10, 60, true,
       "Kaynağı başka bir filo topluyor; toplama emri saldırıya dönüşmez."},
      {"returning, not delivered", "frontier-resource-1",
       [](FrontierEcologyState& s) {
         FrontierGatherJob job;
         job.Fleet = "fleet";
         job.Spawn = "gone";
         // Still undelivered, and that is what keeps the fleet busy. The field named is unknown,
         // which is allowed for a returning job.
         job.Returning = true;
         s.Gathering.push_back(job);
       },
       10, 60, true, "Filo başka bir görevde."},
      {"delivered before", "frontier-resource-1",
       [](FrontierEcologyState& s) {
         FrontierGatherJob job;
         job.Fleet = "fleet";
         job.Spawn = "gone";
         // The same job once delivered no longer holds the fleet, so the new one is accepted.
         job.Returning = job.Delivered = true;
         s.Gathering.push_back(job);
       },
       10, 60, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierEcologyState state = FieldOf(500);
    state.Spawns.push_back(Spawn("c", "creature", 0));
    if (c.edit) c.edit(state);
    FrontierEcology ecology(Layout(), state);
    // The field is settled up to T already and Arrive comes at T, so a refusal must leave the
    // state exactly equal.
    const FrontierEcologyState before = ecology.State();
    EXPECT_EQ(ecology.Arrive("fleet", c.spawn, T, c.capacity, c.perHour, c.unlocked), c.refusal);
    if (c.refusal) {
      EXPECT_EQ(ecology.State(), before);
    } else {
      EXPECT_EQ(ecology.State().Spawns[0].Occupant, "fleet");
      // The last job, as a delivered one may be listed before it.
      const FrontierGatherJob& job = ecology.State().Gathering.back();
      EXPECT_EQ(job.Resource, "Metal");
      // 60 an hour over 3600 seconds, rounded at the 28th decimal place.
      EXPECT_EQ(job.PerSecond.ToString(), "0.0166666666666666666666666667");
    }
  }
}

TEST(FrontierEcologyTest, AFieldEmptiesAtTheSecondItRunsOut) {
  // 1,000 room at one unit a second on 400 units: all of it at the 400th second, in one
  // settlement or in many.
  for (const int64_t stride : {int64_t{1000}, int64_t{7}, int64_t{1}}) {
    SCOPED_TRACE(stride);
    FrontierEcology ecology(Layout(), FieldOf(400));
    ASSERT_EQ(ecology.Arrive("f", "frontier-resource-1", T, 1'000, Decimal(3'600), true), std::nullopt);
    // Stops short of the final settling: with a stride of 1000 this does nothing, and the single
    // call below covers the whole span.
    for (int64_t at = T + stride; at < T + 1'000; at += stride) ecology.Settle(at);
    ecology.Settle(T + 1'000);
    const FrontierGatherJob& job = ecology.State().Gathering[0];
    const FrontierSpawn& field = ecology.State().Spawns[0];
    EXPECT_EQ(job.Cargo, 400);
    // With a stride of 7 the call at T + 399 leaves one unit and the next comes at T + 406, yet
    // the job must still end at T + 400.
    EXPECT_EQ(job.LastAt, T + 400);
    EXPECT_TRUE(job.Returning);
    EXPECT_TRUE(field.Spent);
    // 600 seconds after the field ran dry, whichever settling noticed it.
    EXPECT_EQ(field.ReadyAt, T + 1'000);
    EXPECT_FALSE(field.Occupant.has_value());
  }
}

TEST(FrontierEcologyTest, GatheringStopsAtTheHoldAndCarriesTheFraction) {
  FrontierEcology ecology(Layout(), FieldOf(5'000));
  // Half a unit a second into a hold of 30.
  ASSERT_EQ(ecology.Arrive("f", "frontier-resource-1", T, 30, Decimal(1'800), true), std::nullopt);
  ecology.Recall("f", T + 1);
  const FrontierGatherJob& recalled = ecology.State().Gathering[0];
  // One second is worth 0.5, which floors to 0; the half stays on the job.
  EXPECT_EQ(recalled.Cargo, 0);
  EXPECT_EQ(recalled.Fraction.ToString(), "0.5");
  EXPECT_TRUE(recalled.Returning);
  // Untouched, the field is free and not counting down.
  EXPECT_EQ(ecology.State().Spawns[0].EmptySince, 0);

  std::map<std::string, int64_t> depot = {{"Metal", 5}};
  // An empty hold can be delivered too. It adds nothing to the 5, but it frees the fleet for the
  // next job.
  EXPECT_TRUE(ecology.Deliver("f", depot));
  EXPECT_FALSE(ecology.Deliver("f", depot));
  EXPECT_EQ(depot["Metal"], 5);

  // A full hold ends the job at the second it filled.
  ASSERT_EQ(ecology.Arrive("f", "frontier-resource-1", T + 2, 30, Decimal(1'800), true), std::nullopt);
  // Far past the second the hold filled, so the times below must come from the calculation and not
  // from the call.
  ecology.Settle(T + 500);
  const FrontierGatherJob& full = ecology.State().Gathering[1];
  EXPECT_EQ(full.Cargo, 30);
  // 30 units at 0.5 a second take 60 seconds from T + 2. The half unit of the first job is not
  // carried over.
  EXPECT_EQ(full.LastAt, T + 62);
  EXPECT_TRUE(full.Returning);
  // The countdown also starts when the hold filled, not when the settling noticed.
  EXPECT_EQ(ecology.State().Spawns[0].EmptySince, T + 62);
  EXPECT_TRUE(ecology.Deliver("f", depot));
  // The 5 from the start plus the full hold of 30.
  EXPECT_EQ(depot["Metal"], 35);
}

TEST(FrontierEcologyTest, CombatOnTheFieldPausesGathering) {
  FrontierEcology ecology(Layout(), FieldOf(5'000));
  ASSERT_EQ(ecology.Arrive("f", "frontier-resource-1", T, 1'000, Decimal(3'600), true), std::nullopt);
  ecology.Settle(T + 10);
  // BeginHunt refuses fields, so the test sets the flag on a copy of the state and builds a new
  // ecology from it.
  FrontierEcologyState state = ecology.State();
  state.Spawns[0].InCombat = true;
  FrontierEcology fighting(Layout(), state);
  fighting.Settle(T + 60);
  EXPECT_EQ(fighting.State().Gathering[0].Cargo, 10);
  // Moved on without any pay. Had it stayed at T + 10, the 50 seconds of fighting would be paid
  // after the fight.
  EXPECT_EQ(fighting.State().Gathering[0].LastAt, T + 60);
  state = fighting.State();
  state.Spawns[0].InCombat = false;
  FrontierEcology resumed(Layout(), state);
  resumed.Settle(T + 65);
  // 10 from before and 5 for the five seconds since.
  EXPECT_EQ(resumed.State().Gathering[0].Cargo, 15);
}

TEST(FrontierEcologyTest, ARateOfZeroKeepsTheJobUntilTheFieldEnds) {
  // A field that ends after 1000 seconds, long before the hold could fill at the starting rate.
  FrontierEcology ecology(Layout(), FieldOf(5'000, T + 1'000));
  ASSERT_EQ(ecology.Arrive("f", "frontier-resource-1", T, 1'000, Decimal(3'600), true), std::nullopt);
  // A negative rate counts as zero. Settling comes first, so the ten seconds before it still pay
  // the old rate.
  ecology.ChangeRate("f", T + 10, Decimal(-50));
  EXPECT_TRUE(ecology.State().Gathering[0].PerSecond.IsZero());
  ecology.Settle(T + 999);
  EXPECT_EQ(ecology.State().Gathering[0].Cargo, 10);
  // No rate is not the same as a full hold: the job waits on the field.
  EXPECT_FALSE(ecology.State().Gathering[0].Returning);
  ecology.Settle(T + 1'005);
  EXPECT_TRUE(ecology.State().Gathering[0].Returning);
  // Ends with the field at T + 1'000, not at the settling five seconds later.
  EXPECT_EQ(ecology.State().Gathering[0].LastAt, T + 1'000);
  EXPECT_TRUE(ecology.State().Spawns[0].Spent);
}

// Two jobs at opposite extremes, to show that huge and tiny amounts end at their bounds and throw
// nothing.
TEST(FrontierEcologyTest, AbsurdAmountsTakeTheirBounds) {
  FrontierEcologyState state = FieldOf(500);
  FrontierGatherJob job;
  job.Fleet = "f";
  job.Spawn = "frontier-resource-1";
  job.Resource = "Metal";
  job.LastAt = T;
  job.Capacity = std::numeric_limits<int64_t>::max();
  // Rate times ten seconds, plus a fraction that is itself the largest value, is far more than a
  // Decimal holds.
  job.PerSecond = Decimal::MaxValue();
  job.Fraction = Decimal::MaxValue();
  state.Gathering.push_back(job);
  state.Spawns[0].Occupant = "f";
  FrontierGatherJob tiny = job;
  tiny.Fleet = "g";
  tiny.Spawn = "frontier-resource-2";
  // The smallest step at 28 decimal places. Dividing by it is what could make the fill time too
  // large.
  tiny.PerSecond = Decimal::FromScaled(1, 28);
  tiny.Fraction = Decimal();
  tiny.Capacity = 0;
  state.Gathering.push_back(tiny);
  // Copied after the field got its occupant, so id and occupant both have to be replaced.
  FrontierSpawn other = state.Spawns[0];
  other.Id = "frontier-resource-2";
  other.Occupant = "g";
  state.Spawns.push_back(other);
  FrontierEcology ecology(Layout(), state);
  ASSERT_NO_THROW(ecology.Settle(T + 10));
  EXPECT_EQ(ecology.State().Gathering[0].Cargo, 500);
  // The fraction alone already covers all 500 units, so the field ran out after 0 seconds.
  EXPECT_EQ(ecology.State().Gathering[0].LastAt, T);
  EXPECT_TRUE(ecology.State().Spawns[0].Spent);
  // No room: the job ends taking nothing, and the fill second never runs past the span.
  EXPECT_TRUE(ecology.State().Gathering[1].Returning);
  EXPECT_EQ(ecology.State().Gathering[1].Cargo, 0);
  // With no room nothing is needed, and nothing divided by the tiny rate is 0 seconds.
  EXPECT_EQ(ecology.State().Gathering[1].LastAt, T);

  // Room for 100 more, while the job brings 500: the depot stops at the largest value and does not
  // wrap.
  std::map<std::string, int64_t> depot = {{"Metal", std::numeric_limits<int64_t>::max() - 100}};
  EXPECT_TRUE(ecology.Deliver("f", depot));
  EXPECT_EQ(depot["Metal"], std::numeric_limits<int64_t>::max());
}

// The job was last paid after its field's end, which would give a negative span if the field's end
// were used as it is.
TEST(FrontierEcologyTest, AJobReadPastItsFieldsEndEndsWhereItStands) {
  FrontierEcologyState state = FieldOf(500, T + 50);
  state.SettledAt = T + 100;
  state.Spawns[0].Occupant = "f";
  FrontierGatherJob job;
  job.Fleet = "f";
  job.Spawn = "frontier-resource-1";
  // 50 seconds past the field's end. The later of the two is taken, so the span paid is 0 and not
  // -50.
  job.LastAt = T + 100;
  job.Capacity = 1'000;
  job.PerSecond = Decimal(1);
  state.Gathering.push_back(job);
  FrontierEcology ecology(Layout(), state);
  ecology.Settle(T + 200);
  const FrontierGatherJob& ended = ecology.State().Gathering[0];
  EXPECT_TRUE(ended.Returning);
  EXPECT_EQ(ended.LastAt, T + 100);
  EXPECT_EQ(ended.Cargo, 0);
  // A negative take would have pushed this above 500.
  EXPECT_EQ(ecology.State().Spawns[0].Remaining, 500);
  // Freed by the ending job, the field is then spent in the same settling.
  EXPECT_TRUE(ecology.State().Spawns[0].Spent);
}

// Each case breaks one rule of an otherwise sound state; the last part reads a sound state back.
TEST(FrontierEcologyTest, ReadStateRefusesAStateTheRulesCannotPlay) {
  using Edit = std::function<void(FrontierEcologyState&)>;
  struct Case {
    const char* name;
    Edit edit;
    // When given, this text is parsed in place of an edited state, for faults that a typed state
    // cannot hold.
    std::string text;
    const char* reason;
  } cases[] = {
      {"sector 64", [](FrontierEcologyState& s) { s.Spawns[0].Sector = 64; }, "",
       "spawn frontier-resource-1 lies in sector 64"},
      {"negative sector", [](FrontierEcologyState& s) { s.Spawns[0].Sector = -1; }, "",
       "spawn frontier-resource-1 lies in sector -1"},
      {"more left than made", [](FrontierEcologyState& s) { s.Spawns[0].Remaining = 501; }, "",
       "spawn frontier-resource-1 has 501 of 500 left"},
      {"negative left", [](FrontierEcologyState& s) { s.Spawns[0].Remaining = -1; }, "",
       "spawn frontier-resource-1 has -1 of 500 left"},
      {"twice", [](FrontierEcologyState& s) { s.Spawns.push_back(s.Spawns[0]); }, "",
       "spawn id frontier-resource-1 is listed twice"},
      {"unknown field", [](FrontierEcologyState& s) { s.Gathering[0].Spawn = "gone"; }, "",
       "job of f gathers unknown spawn gone"},
      {"two jobs",
       [](FrontierEcologyState& s) {
         s.Gathering.push_back(s.Gathering[0]);
         // The first job is returning but not delivered, so it still counts and the fleet has two.
         s.Gathering[0].Returning = true;
       },
       "", "fleet f has two undelivered jobs"},
      {"overfull hold", [](FrontierEcologyState& s) { s.Gathering[0].Cargo = 11; }, "",
       "job of f holds more than its cargo room"},
      {"rate as text", nullptr, R"({"Gathering":[{"PerSecond":"fast"}]})",
       "Gathering[0].PerSecond: expected a number, found a string"},
      {"not an object", nullptr, "[1]", "not an ecology state object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Json::Value json;
    if (c.text.empty()) {
      FrontierEcologyState state = FieldOf(500);
      FrontierGatherJob job;
      job.Fleet = "f";
      job.Spawn = "frontier-resource-1";
      // Room for 10, so a cargo of 11 is the first that is too much.
      job.Capacity = 10;
      state.Gathering.push_back(job);
      c.edit(state);
      json = Engine::Json::ToJson(state, Engine::Json::Profile::Server);
    } else {
      json = Engine::Json::Parse(c.text).Value;
    }
    Engine::LogCapture log;
    const FrontierEcologyStateRead read = FrontierEcology::ReadState(json);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, c.reason);
    // A refused read hands back a default state, never a half-read one.
    EXPECT_EQ(read.State, FrontierEcologyState{});
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[FrontierEcology] Refused an ecology state"), 1);
    // One entry in all, so the refusal is not logged a second time elsewhere.
    EXPECT_EQ(log.Entries().size(), 1u);
  }

  // A played state reads back whole; a returning job may outlive its replaced field.
  FrontierEcology ecology(Layout(), FrontierEcologyState{});
  const std::vector<int32_t> open = {0, 27};
  ecology.Reconcile(T, &open, 3, 3, nullptr);
  const std::string fieldId = ecology.State().Spawns[0].Id;
  // 1000 units a second, to have a job with a real history in the state.
  ASSERT_EQ(ecology.Arrive("f", fieldId, T, 100'000'000, Decimal(3'600'000), true), std::nullopt);
  // Past the field's 43'200 seconds and the 600 it waits, so even a field that lasted to its end
  // has been replaced.
  ecology.Reconcile(T + 50'000, &open, 3, 3, nullptr);
  ASSERT_EQ(FindSpawn(ecology, fieldId), nullptr);
  const FrontierEcologyStateRead read =
      FrontierEcology::ReadState(Engine::Json::ToJson(ecology.State(), Engine::Json::Profile::Server));
  // The job now names a field that no longer exists. That is accepted because the job is
  // returning.
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.State, ecology.State());
  // The constructor runs the same check but throws where ReadState reports.
  EXPECT_THROW(FrontierEcology(Layout(), FieldOf(-1)), Engine::ArgumentError);
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
