/*
 * Drives capture, restore and the two lookup helpers against small hand-built maps, and against
 * worlds rebuilt from a seed where version-1 ids matter. Most tests follow one path: build a map,
 * write a save section by hand, restore it, then check both the returned counts and the map
 * itself. Restore changes the map it is given, so table-driven tests build a new one for each
 * case. A section with the map's seed and version is applied by id, while one with the same seed
 * and another version goes by square and kind. The helpers at the top keep cases short by leaving
 * unmentioned counts at zero.
 */
#include "world_map/world_map_persistence.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "engine/json/json_record.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::World {
namespace {

using Core::CreatureSlotStateSaveData;
using Core::MapOwnershipSaveData;
using Core::WorldMapSaveData;

// Fixed rather than read from the clock, because the capture test compares JSON that holds
// timestamps worked out from it: Now - 1 is 1699999999 and Now + 2700 is 1700002700.
constexpr int64_t Now = 1'700'000'000;
// The capture test spells this owner out as "player:local" in its expected JSON, so changing the
// constant's value changes the save format as well.
const std::string Player = LocalOwnerId;

WorldCoordinate At(int32_t x, int32_t y) { return WorldCoordinate::At(x, y); }

// Colony sites 0 and 1, settlement site 2, station 3; creature slots 10 and 11.
WorldMap SmallMap(int32_t seed = 41, int32_t version = 3) {
  // Several tests lean on these numbers. Objects and slots draw on one range of ids without
  // overlap, and the largest is 11, so the first object a restore creates on this map gets 12.
  return WorldMap(seed, version,
                  {MapObject(0, MapObjectKind::Colony, At(10, 10)), MapObject(1, MapObjectKind::Colony, At(20, 10)),
                   MapObject(2, MapObjectKind::Outpost, At(30, 10)), MapObject(3, MapObjectKind::Station, At(40, 10))},
                  {CreatureSlot(10, At(50, 10), 1, CreatureVariant::Raider),
                   CreatureSlot(11, At(60, 10), 2, CreatureVariant::Guardian)});
}

// The -1 defaults mean the row records neither square nor kind, which is how version-1 claims
// look. Such a row can be applied by id, or across versions only with the help of the version-1
// table.
MapOwnershipSaveData Claim(int32_t id, std::optional<std::string> owner, int32_t packed = -1, int32_t kind = -1) {
  return MapOwnershipSaveData{id, std::move(owner), packed, kind};
}

// A row that can be placed without any table. The packed square is y * 1000 + x, so (20, 10) is
// stored as 10020.
MapOwnershipSaveData ClaimAt(int32_t id, const WorldCoordinate& square, MapObjectKind kind,
                             const std::string& owner = Player) {
  return Claim(id, owner, square.PackedIndex(), static_cast<int32_t>(kind));
}

WorldMapSaveData Section(int32_t seed, int32_t version) {
  WorldMapSaveData data;
  data.Seed = seed;
  data.AlgorithmVersion = version;
  return data;
}

// Fields a case leaves out are expected to be exactly zero, so naming only some counts still
// checks that the others did not move. The outcome has no default member value and is named in
// each case.
struct Counts {
  WorldMapRestoreOutcome outcome;
  int32_t slots = 0;
  int32_t owners = 0;
  int32_t ignored = 0;
  int32_t preserved = 0;
  int32_t carried = 0;
  int32_t relocated = 0;
  int32_t displaced = 0;
};

// Uses EXPECT rather than ASSERT, so one run shows every count that differs. Failures are reported
// at these lines, which is why looping callers add a SCOPED_TRACE to tell which case was running.
void ExpectCounts(const WorldMapRestoreResult& result, const Counts& expected) {
  EXPECT_EQ(result.Outcome, expected.outcome) << ToString(result.Outcome);
  EXPECT_EQ(result.SlotsRestored, expected.slots);
  EXPECT_EQ(result.OwnersRestored, expected.owners);
  EXPECT_EQ(result.EntriesIgnored, expected.ignored);
  EXPECT_EQ(result.OwnersPreserved, expected.preserved);
  EXPECT_EQ(result.OwnersCarried, expected.carried);
  EXPECT_EQ(result.OwnersRelocated, expected.relocated);
  EXPECT_EQ(result.ObjectsDisplaced, expected.displaced);
}

// True for a map still in its freshly built state: no object has an owner and each slot's ready
// time is 0, the value of a slot that was never beaten.
bool NothingClaimedOrBeaten(const WorldMap& map) {
  for (const auto& object : map.Objects()) {
    if (object->IsClaimed()) return false;
  }
  for (const auto& slot : map.CreatureSlots()) {
    if (slot->ReadyAtTimestamp() != 0) return false;
  }
  return true;
}

// The order of the checks matters here. An all-default section on a seed-0 map has a matching seed
// and still gives NoData, so emptiness is decided before the seeds are compared. With one row
// added, the same section counts as written: it is a seed mismatch on map 41 and a version
// mismatch on map 0.
TEST(WorldMapPersistenceTest, SectionsThatDoNotBelongToTheMapApplyNothing) {
  struct Case {
    const char* name;
    int32_t mapSeed;
    int32_t mapVersion;
    WorldMapSaveData data;
    Counts counts;
  };
  WorldMapSaveData neverWritten;
  WorldMapSaveData unwrittenWithRows;
  unwrittenWithRows.Ownership.push_back(Claim(0, Player));
  WorldMapSaveData otherSeed = Section(42, 3);
  otherSeed.Ownership.push_back(Claim(0, Player));
  // Id 10 is a real slot of the map and the claim above names a real object, so both rows would
  // apply if the seed were not compared first.
  otherSeed.CreatureSlots.push_back(CreatureSlotStateSaveData{10, Now + 100});
  const std::vector<Case> cases{
      {"seed 0, version 0, no rows, on a map of seed 0",
       0,
       3,
       neverWritten,
       {.outcome = WorldMapRestoreOutcome::NoData}},
      {"seed 0, version 0 with a row, on a map of seed 41",
       41,
       3,
       unwrittenWithRows,
       {.outcome = WorldMapRestoreOutcome::SeedMismatch}},
      {"another seed", 41, 3, otherSeed, {.outcome = WorldMapRestoreOutcome::SeedMismatch}},
      // Goes across versions, where a row without square and kind and no version-1 table
      // names nothing.
      {"seed 0, version 0 with a row, on a map of seed 0",
       0,
       3,
       unwrittenWithRows,
       {.outcome = WorldMapRestoreOutcome::VersionMismatch, .ignored = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldMap map = SmallMap(c.mapSeed, c.mapVersion);
    const WorldMapRestoreResult result = WorldMapPersistence::Restore(&map, &c.data, Now);
    ExpectCounts(result, c.counts);
    EXPECT_EQ(result.LegacyWorld, nullptr);
    // The remapping is present on the cross-version path even when no claim was placed, so callers
    // can tell "nothing moved" from "ids are unchanged".
    EXPECT_EQ(result.RemappedObjectIds.has_value(), c.counts.outcome == WorldMapRestoreOutcome::VersionMismatch);
    EXPECT_TRUE(NothingClaimedOrBeaten(map));
  }

  WorldMap map = SmallMap();
  // With either pointer null there is nothing to apply, and the result is NoData instead of a
  // crash. The second call passes a section that does have rows, so it is the absent map that
  // decides.
  ExpectCounts(WorldMapPersistence::Restore(&map, nullptr, Now), {.outcome = WorldMapRestoreOutcome::NoData});
  ExpectCounts(WorldMapPersistence::Restore(nullptr, &otherSeed, Now), {.outcome = WorldMapRestoreOutcome::NoData});
}

// A saved time is held between 0 and now + 2700, the length of one respawn. Now + 10,000 becomes
// Now + 2700, whereas Now - 5 is in range and stays, although that slot has already respawned.
// Without the upper bound, a save written under a later clock could keep a slot empty far too
// long.
TEST(WorldMapPersistenceTest, RespawnTimesAreClampedToOneRespawnFromNow) {
  struct Case {
    int64_t saved;
    int64_t now;
    int64_t restored;
  };
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  const std::vector<Case> cases{
      {Now + 10'000, Now, Now + 2700},
      {Now + 100, Now, Now + 100},
      {Now - 5, Now, Now - 5},
      {-50, Now, 0},
      {max, max - 10, max},
      {std::numeric_limits<int64_t>::min(), Now, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    WorldMap map = SmallMap();
    WorldMapSaveData data = Section(41, 3);
    data.CreatureSlots.push_back(CreatureSlotStateSaveData{11, c.saved});
    const WorldMapRestoreResult result = WorldMapPersistence::Restore(&map, &data, c.now);
    // A clamped row still counts as restored, even when its time ends up as 0.
    ExpectCounts(result, {.outcome = WorldMapRestoreOutcome::Applied, .slots = 1});
    EXPECT_EQ(map.FindSlot(11)->ReadyAtTimestamp(), c.restored);
    // The neighbouring slot has no row, so it must keep its built value.
    EXPECT_EQ(map.FindSlot(10)->ReadyAtTimestamp(), 0);
  }
}

// Ignored rows from both lists go into one count. Here three slot rows (0, 77 and the null) and
// five claims (0, 2, 10, 77 and the null) make 8, while the two claims on object 1 and the one on
// object 3 make 3 owners.
TEST(WorldMapPersistenceTest, SameRulesApplyRowsByIdAndCountWhatNamesNothing) {
  WorldMap map = SmallMap();
  WorldMapSaveData data = Section(41, 3);
  data.CreatureSlots = {CreatureSlotStateSaveData{10, Now + 60},
                        CreatureSlotStateSaveData{0, Now + 60},  // a colony site, not a slot
                        CreatureSlotStateSaveData{77, Now + 60}, std::nullopt};
  data.Ownership = {
      Claim(1, "remote:a"),
      Claim(1, "remote:b"),     // the later row wins, and both count
      Claim(0, std::string()),  // empty owner
      Claim(2, std::nullopt),   // no owner
      Claim(10, Player),        // a slot, not an object
      Claim(77, Player),        // unknown id
      std::nullopt,
      // Square and kind are not compared on this path.
      Claim(3, "settlement:1", At(900, 900).PackedIndex(), static_cast<int32_t>(MapObjectKind::Temple)),
  };
  const WorldMapRestoreResult result = WorldMapPersistence::Restore(&map, &data, Now);
  ExpectCounts(result, {.outcome = WorldMapRestoreOutcome::Applied, .slots = 1, .owners = 3, .ignored = 8});
  EXPECT_TRUE(result.Applied());
  // No remapping on this path: saved ids and map ids are the same, so callers can go on using the
  // ids they hold.
  EXPECT_FALSE(result.RemappedObjectIds.has_value());
  EXPECT_EQ(result.LegacyWorld, nullptr);
  EXPECT_EQ(map.FindSlot(10)->ReadyAtTimestamp(), Now + 60);
  EXPECT_EQ(map.FindSlot(11)->ReadyAtTimestamp(), 0);
  EXPECT_EQ(map.FindObject(1)->OwnerId(), "remote:b");
  EXPECT_FALSE(map.FindObject(0)->IsClaimed());
  EXPECT_FALSE(map.FindObject(2)->IsClaimed());
  EXPECT_EQ(map.FindObject(3)->OwnerId(), "settlement:1");
  // The row's square was (900, 900), yet the station stays where the map built it. With equal
  // versions the map is the authority on places and the save only on owners.
  EXPECT_EQ(map.FindObject(3)->Coordinate(), At(40, 10));
  EXPECT_EQ(map.Objects().size(), 4u);
}

// Saved under rules v2, built under v3: one claim of a colony on square S, with whatever the
// new map has put there.
TEST(WorldMapPersistenceTest, ClaimsCrossVersionsBySquare) {
  // The cases share one claim and differ only in what the new map holds on this square, so any
  // difference in the result comes from the occupant.
  const WorldCoordinate s = At(100, 100);
  const WorldCoordinate beside = At(99, 99);  // the first free cell of ring 1
  struct Case {
    const char* name;
    // Adds the occupant before the map is constructed. The ids used, 5 and 6, lie below 11 so that
    // they do not change which id a created object gets.
    std::function<void(std::vector<MapObject>&, std::vector<CreatureSlot>&)> occupy;
    Counts counts;
    std::optional<int32_t> carrierId;  // id now carrying the claim
    std::optional<MapObjectKind> onS;  // kind of the object on S afterwards
    std::optional<MapObjectKind> onBeside;
  };
  // The map's largest id is 11, so a created object takes 12.
  const std::vector<Case> cases{
      {"a colony site on S is claimed",
       [&](auto& objects, auto&) { objects.emplace_back(5, MapObjectKind::Colony, s); },
       {.outcome = WorldMapRestoreOutcome::VersionMismatch, .owners = 1, .preserved = 1},
       5,
       MapObjectKind::Colony,
       std::nullopt},
      {"a settlement site on S stays and the colony goes beside it",
       [&](auto& objects, auto&) { objects.emplace_back(5, MapObjectKind::Outpost, s); },
       {.outcome = WorldMapRestoreOutcome::VersionMismatch, .owners = 1, .relocated = 1},
       12,
       MapObjectKind::Outpost,
       MapObjectKind::Colony},
      {"a station on S moves aside and the colony is re-created on S",
       [&](auto& objects, auto&) { objects.emplace_back(5, MapObjectKind::Station, s); },
       {.outcome = WorldMapRestoreOutcome::VersionMismatch, .owners = 1, .carried = 1, .displaced = 1},
       12,
       MapObjectKind::Colony,
       MapObjectKind::Station},
      {"an empty S receives the colony",
       [](auto&, auto&) {},
       {.outcome = WorldMapRestoreOutcome::VersionMismatch, .owners = 1, .carried = 1},
       12,
       MapObjectKind::Colony,
       std::nullopt},
      {"a creature slot on S refuses the claim",
       [&](auto&, auto& slots) { slots.emplace_back(6, s, 3, CreatureVariant::Warship); },
       {.outcome = WorldMapRestoreOutcome::VersionMismatch, .ignored = 1},
       std::nullopt,
       std::nullopt,
       std::nullopt},
  };
  // Each claim ends in one of four ways: same kind on the square is preserved, a settlement site
  // sends it beside, a movable object is pushed aside, and a creature slot refuses it. Owners is
  // the sum of preserved, carried and relocated, and a displaced object is counted apart from that
  // sum.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands far from the tested square and exists for its id, 11, which makes 12 the next free
    // one.
    std::vector<MapObject> objects{MapObject(11, MapObjectKind::Temple, At(600, 600))};
    std::vector<CreatureSlot> slots{CreatureSlot(10, At(50, 10), 1, CreatureVariant::Raider)};
    c.occupy(objects, slots);
    WorldMap map(41, 3, std::move(objects), std::move(slots));
    WorldMapSaveData data = Section(41, 2);
    // Id 900 belongs to nothing on the new map, so only the square and kind can lead to the right
    // object. The carrier gets id 5 or 12, which also shows that a saved id is not reused.
    data.Ownership.push_back(ClaimAt(900, s, MapObjectKind::Colony));
    data.CreatureSlots.push_back(CreatureSlotStateSaveData{10, Now + 100});  // never carried across

    const WorldMapRestoreResult result = WorldMapPersistence::Restore(&map, &data, Now);
    // The slot row added above is left out of the counts altogether: it is neither restored nor
    // ignored, so an ignored count of 1 in the last case comes from the claim alone.
    ExpectCounts(result, c.counts);
    EXPECT_EQ(result.LegacyWorld, nullptr);
    EXPECT_EQ(map.FindSlot(10)->ReadyAtTimestamp(), 0);
    ASSERT_TRUE(result.RemappedObjectIds.has_value());
    if (c.carrierId) {
      // Compares the whole map, so an extra pair fails as well as a wrong one. Code that holds
      // saved object ids needs this pair to find its object again.
      EXPECT_EQ(*result.RemappedObjectIds, (std::map<int32_t, int32_t>{{900, *c.carrierId}}));
      const MapObject* carrier = map.FindObject(*c.carrierId);
      ASSERT_NE(carrier, nullptr);
      EXPECT_EQ(carrier->Kind(), MapObjectKind::Colony);
      EXPECT_EQ(carrier->OwnerId(), Player);
    } else {
      EXPECT_TRUE(result.RemappedObjectIds->empty());
    }
    // Looks the objects up by square rather than by id, which also checks that the map's square
    // lookup was kept up to date after a create or a move. In the creature-slot case the answer is
    // null, since a slot is not an object.
    const MapObject* onS = map.ObjectAt(s);
    EXPECT_EQ(onS ? std::optional(onS->Kind()) : std::nullopt, c.onS);
    const MapObject* onBeside = map.ObjectAt(beside);
    EXPECT_EQ(onBeside ? std::optional(onBeside->Kind()) : std::nullopt, c.onBeside);
    // Only the claim's carrier is owned: a settlement site or displaced station stays free.
    EXPECT_EQ(map.OwnedBy(Player).size(), c.carrierId ? 1u : 0u);
  }
}

// The one good row comes last, after eight bad ones, so a restore that stopped at the first bad
// row would fail here. Its saved id 8 does not exist on the map; the square (20, 10) leads it to
// colony 1.
TEST(WorldMapPersistenceTest, RowsThatCannotBePlacedAreIgnoredAndTheRestGoesOn) {
  WorldMap map = SmallMap(41, 3);
  const WorldCoordinate station = At(40, 10);
  WorldMapSaveData data = Section(41, 2);
  // The bad kinds aim at the station's square on purpose. The kind has to be judged before room is
  // made, or the station would be moved for an object that is then refused.
  data.Ownership = {
      std::nullopt,
      ClaimAt(1, station, MapObjectKind::Colony, ""),  // no owner
      ClaimAt(2, station, MapObjectKind::None),
      ClaimAt(3, station, MapObjectKind::CentreStructure),
      ClaimAt(4, station, MapObjectKind::CreatureSlot),
      ClaimAt(5, station, static_cast<MapObjectKind>(99)),
      Claim(6, Player, 1'000'000, static_cast<int32_t>(MapObjectKind::Colony)),  // no such cell
      Claim(7, Player, -1, static_cast<int32_t>(MapObjectKind::Colony)),         // square unknown, no table
      ClaimAt(8, At(20, 10), MapObjectKind::Colony),                             // still placed
  };
  const WorldMapRestoreResult result = WorldMapPersistence::Restore(&map, &data, Now);
  ExpectCounts(result, {.outcome = WorldMapRestoreOutcome::VersionMismatch, .owners = 1, .ignored = 8, .preserved = 1});
  // The station was not pushed aside for objects that could never be created.
  EXPECT_EQ(map.FindObject(3)->Coordinate(), station);
  // Still the four objects the map was built with: the ignored rows created nothing.
  EXPECT_EQ(map.Objects().size(), 4u);
  EXPECT_EQ(map.FindObject(1)->OwnerId(), Player);
  EXPECT_EQ(*result.RemappedObjectIds, (std::map<int32_t, int32_t>{{8, 1}}));
}

// Rows are handled in order and new ids count up from the largest on the map: the fortress gets 12
// and the facility 13. The last row repeats id 500 and replaces the pair 500 → 12 with 500 → 1.
// Both rows still count as owners, and the fortress created for the first one stays on the map.
TEST(WorldMapPersistenceTest, CreatedObjectsTakeIdsAboveTheMapInRowOrderAndLaterRowsOverwriteTheirPair) {
  WorldMap map = SmallMap(41, 3);
  WorldMapSaveData data = Section(41, 2);
  data.Ownership = {
      ClaimAt(500, At(300, 300), MapObjectKind::Fortress, "remote:a"),
      ClaimAt(501, At(301, 300), MapObjectKind::Facility, "remote:a"),
      ClaimAt(0, At(10, 10), MapObjectKind::Colony),  // same id and place: the pair 0 → 0 is kept too
      ClaimAt(500, At(20, 10), MapObjectKind::Colony, "remote:b"),
  };
  const WorldMapRestoreResult result = WorldMapPersistence::Restore(&map, &data, Now);
  ExpectCounts(result, {.outcome = WorldMapRestoreOutcome::VersionMismatch, .owners = 4, .preserved = 2, .carried = 2});
  EXPECT_EQ(*result.RemappedObjectIds, (std::map<int32_t, int32_t>{{0, 0}, {500, 1}, {501, 13}}));
  EXPECT_EQ(map.FindObject(12)->Kind(), MapObjectKind::Fortress);
  EXPECT_EQ(map.FindObject(12)->Coordinate(), At(300, 300));
  EXPECT_EQ(map.FindObject(13)->Kind(), MapObjectKind::Facility);
  EXPECT_EQ(map.FindObject(1)->OwnerId(), "remote:b");
}

// A row is believed only when it records both square and kind; with just one of them, the table
// answers for both. That is why the row with (8, 9) but no kind resolves to the table's (3, 4).
TEST(WorldMapPersistenceTest, ResolveLegacyReadsTheRowOrTheVersionOneTable) {
  const LegacyWorldTable table{
      {1500, LegacyMapEntry{MapObjectKind::Outpost, At(3, 4), false}},
      {3558, LegacyMapEntry{MapObjectKind::None, At(5, 6), true}},
      {7, LegacyMapEntry{MapObjectKind::Colony, WorldCoordinate::Invalid(), false}},
  };
  struct Case {
    const char* name;
    MapOwnershipSaveData row;
    const LegacyWorldTable* legacy;
    bool resolved;
    MapObjectKind kind;
    WorldCoordinate square;
  };
  const int32_t colony = static_cast<int32_t>(MapObjectKind::Colony);
  // On failure the outputs depend on the source. A row with both fields leaves its own kind and an
  // invalid square, while a failed table lookup leaves Outpost and an invalid square, even when
  // the entry itself says Colony. Kind 99 resolves as true because only the square is checked
  // here; refusing such kinds is left to the restore.
  const std::vector<Case> cases{
      {"the row records both", Claim(1500, Player, At(8, 9).PackedIndex(), colony), &table, true, MapObjectKind::Colony,
       At(8, 9)},
      {"the row records a square that is no cell", Claim(1, Player, 1'000'000, colony), &table, false,
       MapObjectKind::Colony, WorldCoordinate::Invalid()},
      {"the row records a kind of no object", Claim(1, Player, 0, 99), nullptr, true, static_cast<MapObjectKind>(99),
       At(0, 0)},
      {"square without kind: the table", Claim(1500, Player, At(8, 9).PackedIndex(), -1), &table, true,
       MapObjectKind::Outpost, At(3, 4)},
      {"kind without square: the table", Claim(1500, Player, -1, colony), &table, true, MapObjectKind::Outpost,
       At(3, 4)},
      {"a version-1 creature slot", Claim(3558, Player), &table, false, MapObjectKind::Outpost,
       WorldCoordinate::Invalid()},
      {"an id the table lacks", Claim(4158, Player), &table, false, MapObjectKind::Outpost, WorldCoordinate::Invalid()},
      {"an entry without a cell", Claim(7, Player), &table, false, MapObjectKind::Outpost, WorldCoordinate::Invalid()},
      {"no table", Claim(1500, Player), nullptr, false, MapObjectKind::Outpost, WorldCoordinate::Invalid()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting values that no case expects, so an output that was left unwritten shows up as a
    // failure.
    MapObjectKind kind = MapObjectKind::Temple;
    WorldCoordinate square = At(999, 999);
    EXPECT_EQ(WorldMapPersistence::ResolveLegacy(c.row, c.legacy, kind, square), c.resolved);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(square, c.square);
  }
}

// A version-1 save wrote only ids: where each claim stood comes from that world rebuilt from
// the seed.
TEST(WorldMapPersistenceTest, VersionOneClaimsTakeSquareAndKindFromTheRebuiltWorld) {
  // The seed is shared by the table, the map and the section. The table depends on it, so another
  // seed would give other squares for the same ids.
  constexpr int32_t seed = 20240611;
  const std::shared_ptr<const LegacyWorldTable> legacy = LegacyWorldV1::Build(seed);
  const LegacyMapEntry colony = legacy->at(0);
  const LegacyMapEntry outpost = legacy->at(1500);
  // Preconditions for the rows below: ids 0, 1500 and 3558 must be a colony, a settlement site and
  // a creature slot in the rebuilt world. If the rebuild ever numbers things differently, the test
  // stops here rather than at a confusing count.
  ASSERT_EQ(colony.Kind, MapObjectKind::Colony);
  ASSERT_EQ(outpost.Kind, MapObjectKind::Outpost);
  ASSERT_TRUE(legacy->at(3558).IsCreatureSlot);

  // The new map has a colony site where version-1 colony 0 stood, and nothing where
  // settlement site 1500 stood.
  WorldMap map(seed, 3, {MapObject(7, MapObjectKind::Colony, colony.Coordinate)});
  WorldMapSaveData data = Section(seed, 1);
  // Traced in order: 0 finds colony 7 on its square, 1500 is re-created as 8, 3558 is a creature
  // slot and 4158 is not in the table, so both are ignored, and 3000 is re-created as 9. New ids
  // start at 8 because 7 is the map's largest.
  data.Ownership = {Claim(0, Player), Claim(1500, "settlement:2"), Claim(3558, Player), Claim(4158, Player),
                    ClaimAt(3000, At(800, 800), MapObjectKind::Fortress, "remote:c")};
  const WorldMapRestoreResult result = WorldMapPersistence::Restore(&map, &data, Now);

  ExpectCounts(
      result,
      {.outcome = WorldMapRestoreOutcome::VersionMismatch, .owners = 3, .ignored = 2, .preserved = 1, .carried = 2});
  // Compares pointers, not contents: the restore has to return the same table object that Build
  // gave the test for this seed.
  EXPECT_EQ(result.LegacyWorld, legacy);
  EXPECT_EQ(*result.RemappedObjectIds, (std::map<int32_t, int32_t>{{0, 7}, {1500, 8}, {3000, 9}}));
  EXPECT_EQ(map.FindObject(7)->OwnerId(), Player);
  const MapObject* settlement = map.FindObject(8);
  ASSERT_NE(settlement, nullptr);
  EXPECT_EQ(settlement->Kind(), MapObjectKind::Outpost);
  EXPECT_EQ(settlement->Coordinate(), outpost.Coordinate);
  EXPECT_EQ(settlement->OwnerId(), "settlement:2");
  // A row that records its own square and kind is taken as it stands.
  EXPECT_EQ(map.FindObject(9)->Coordinate(), At(800, 800));
  EXPECT_EQ(map.FindObject(9)->Kind(), MapObjectKind::Fortress);
}

// A version-1 save played on its own rebuilt world applies by id.
TEST(WorldMapPersistenceTest, VersionOneSaveOnItsRebuiltWorldApplies) {
  // Seed and version both match, so no table or remapping is needed although the rows hold only
  // ids. Id 12 appears in both lists: as a claim it names an object and counts, as a slot row it
  // names no slot and is ignored.
  constexpr int32_t seed = 77;
  WorldMap map = LegacyWorldV1::BuildWorld(seed);
  WorldMapSaveData data = Section(seed, 1);
  data.Ownership = {Claim(12, Player), Claim(1600, "settlement:1")};
  data.CreatureSlots = {CreatureSlotStateSaveData{3600, Now + 30}, CreatureSlotStateSaveData{12, Now + 30}};
  ExpectCounts(WorldMapPersistence::Restore(&map, &data, Now),
               {.outcome = WorldMapRestoreOutcome::Applied, .slots = 1, .owners = 2, .ignored = 1});
  EXPECT_EQ(map.FindObject(12)->OwnerId(), Player);
  EXPECT_EQ(map.FindSlot(3600)->ReadyAtTimestamp(), Now + 30);
}

// The ids are out of order so that sorting would show: rows follow the order in which the map was
// given its objects and slots. Unclaimed object 2 and unbeaten slot 9 are left out.
TEST(WorldMapPersistenceTest, CaptureWritesClaimsAndBeatenSlotsInMapOrder) {
  WorldMap map(
      41, 3,
      {MapObject(5, MapObjectKind::Outpost, At(1, 2), std::string("settlement:9")),
       MapObject(2, MapObjectKind::Colony, At(3, 4)),
       MapObject(1, MapObjectKind::Colony, At(431, 77), std::string(Player))},
      {CreatureSlot(20, At(5, 5), 1, CreatureVariant::Raider), CreatureSlot(8, At(6, 6), 1, CreatureVariant::Raider),
       CreatureSlot(9, At(7, 7), 1, CreatureVariant::Raider)});
  // What decides is a ready time other than 0, not whether it has passed. Capture is given no
  // current time, so it could not tell.
  map.FindSlot(20)->RestoreReadyAt(Now - 1);  // respawned already, still written
  map.FindSlot(8)->MarkKilled(Now);
  const WorldMapSaveData data = WorldMapPersistence::Capture(&map, At(431, 77));
  // Compared as text, which fixes key names, key order and enum numbers together. Squares are
  // packed as y * 1000 + x: (431, 77) gives 77431 and (1, 2) gives 2001.
  EXPECT_EQ(
      Engine::Json::ToJsonText(data, Engine::Json::Profile::Server),
      R"({"Seed":41,"AlgorithmVersion":3,"PlayerColonyPacked":77431,)"
      R"("CreatureSlots":[{"ObjectId":20,"ReadyAtTimestamp":1699999999},{"ObjectId":8,"ReadyAtTimestamp":1700002700}],)"
      R"("Ownership":[{"ObjectId":5,"OwnerId":"settlement:9","Coordinate":2001,"Kind":2},)"
      R"({"ObjectId":1,"OwnerId":"player:local","Coordinate":77431,"Kind":1}]})");

  // With nothing to save, both lists are written as empty arrays rather than left out, and an
  // invalid colony cell becomes -1.
  const WorldMap untouched = SmallMap(-3, 2);
  EXPECT_EQ(Engine::Json::ToJsonText(WorldMapPersistence::Capture(&untouched, WorldCoordinate::Invalid()),
                                     Engine::Json::Profile::Server),
            R"({"Seed":-3,"AlgorithmVersion":2,"PlayerColonyPacked":-1,"CreatureSlots":[],"Ownership":[]})");
}

// Goes through JSON text in the Save profile instead of handing the section over directly, so a
// field lost in writing or reading would be noticed.
TEST(WorldMapPersistenceTest, ACaptureRestoresOntoTheFreshlyBuiltMap) {
  WorldMap played = SmallMap();
  played.FindObject(0)->Claim(Player);
  played.FindObject(2)->Claim(std::string("settlement:4"));
  // Killed 600 seconds ago with a respawn of 2700, the slot is ready at Now + 2100. That is below
  // the clamp, so it must come back unchanged.
  played.FindSlot(11)->MarkKilled(Now - 600);
  WorldMapSaveData read;
  ASSERT_TRUE(Engine::Json::FromJsonText(Engine::Json::ToJsonText(WorldMapPersistence::Capture(&played, At(10, 10)),
                                                                  Engine::Json::Profile::Save),
                                         read)
                  .ok);

  WorldMap rebuilt = SmallMap();
  ExpectCounts(WorldMapPersistence::Restore(&rebuilt, &read, Now),
               {.outcome = WorldMapRestoreOutcome::Applied, .slots = 1, .owners = 2});
  EXPECT_EQ(rebuilt.FindObject(0)->OwnerId(), Player);
  EXPECT_EQ(rebuilt.FindObject(2)->OwnerId(), "settlement:4");
  EXPECT_EQ(rebuilt.FindSlot(11)->ReadyAtTimestamp(), Now + 2100);
  EXPECT_EQ(WorldMapPersistence::PlayerColony(&read), At(10, 10));

  // No map: the defaults, which restore as nothing.
  const WorldMapSaveData none = WorldMapPersistence::Capture(nullptr, At(10, 10));
  EXPECT_EQ(none.PlayerColonyPacked, -1);
  // Seed 0 matches the default section, so the NoData result cannot be put down to a seed
  // mismatch.
  WorldMap fresh = SmallMap(0, 3);
  ExpectCounts(WorldMapPersistence::Restore(&fresh, &none, Now), {.outcome = WorldMapRestoreOutcome::NoData});
}

// 0 is a real cell, the corner (0, 0), so a missing colony has to be -1 and never 0. Unpacking
// 77431 gives y = 77 and x = 431, and 1,000,000 lies one past the last cell.
TEST(WorldMapPersistenceTest, PlayerColonyIsTheSavedCell) {
  struct Case {
    int32_t packed;
    WorldCoordinate cell;
  };
  for (const Case& c : std::vector<Case>{{-1, WorldCoordinate::Invalid()},
                                         {77431, At(431, 77)},
                                         {0, At(0, 0)},
                                         {1'000'000, WorldCoordinate::Invalid()}}) {
    SCOPED_TRACE(c.packed);
    WorldMapSaveData data;
    data.PlayerColonyPacked = c.packed;
    EXPECT_EQ(WorldMapPersistence::PlayerColony(&data), c.cell);
  }
  EXPECT_EQ(WorldMapPersistence::PlayerColony(nullptr), WorldCoordinate::Invalid());
}

}  // namespace
}  // namespace QuarnHalvane::World
