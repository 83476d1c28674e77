/*
 * Checks both repairs of fleet targets against one small map with a station and a creature slot.
 * Each test builds a save with Aimed, runs Normalize or Migrate on it and reads the legs back.
 * Captured log warnings are counted as well, so a repair that is silent, or one that warns without
 * need, fails the test.
 */
#include "fleets/fleet_target_normalizer.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "core/map_object_kind.h"
#include "core/save/fleet_save_data.h"
#include "engine/log/log.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::TargetKind;
using Core::WorldCoordinate;

// The three cells cover what a leg can find on arrival: a map object, a creature slot and nothing.
const WorldCoordinate StationCell = WorldCoordinate::At(10, 10);
const WorldCoordinate CreatureCell = WorldCoordinate::At(20, 20);
const WorldCoordinate EmptyCell = WorldCoordinate::At(30, 30);

// The ids matter to the tests below: the station is object 5 and the creature slot is 9. Any other
// nonzero id is unknown to this map.
World::WorldMap Map() {
  return World::WorldMap(7, 2, {World::MapObject(5, Core::MapObjectKind::Station, StationCell)},
                         {World::CreatureSlot(9, CreatureCell, 3, Core::CreatureVariant::Raider)});
}

// Puts one leg into each slot from 0 upwards, all flying to the same cell. The record has five
// slots, so at most five legs may be given; the remaining slots have no leg and must be skipped by
// the normalizer.
Core::FleetSaveData Aimed(std::vector<std::pair<std::optional<TargetKind>, int32_t>> legs, WorldCoordinate cell) {
  Core::FleetSaveData fleet;
  fleet.Slots.resize(5);
  for (size_t i = 0; i < legs.size(); ++i) {
    fleet.Slots[i].SlotIndex = static_cast<int32_t>(i);
    fleet.Slots[i].State = Core::FleetSlotState::Outbound;
    Core::FleetTravelSaveData leg;
    leg.Kind = legs[i].first;
    leg.TargetObjectId = legs[i].second;
    leg.TargetPacked = cell.PackedIndex();
    fleet.Slots[i].Travel = leg;
  }
  return fleet;
}

// The kind comes from the id alone. All four legs share the station's cell, yet id 9 is a
// creature, id 0 a plain square and the unknown 44 becomes a plain square with its id cleared.
TEST(FleetTargetNormalizerTest, OlderLegsTakeTheKindOfWhatTheyAimAt) {
  const World::WorldMap map = Map();
  Core::FleetSaveData fleet =
      Aimed({{std::nullopt, 0}, {std::nullopt, 9}, {std::nullopt, 5}, {std::nullopt, 44}}, StationCell);
  Engine::LogCapture log;
  FleetTargetNormalizer::Normalize(&fleet, &map);
  EXPECT_EQ(fleet.Slots[0].Travel->Kind, TargetKind::CoordinateOnly);
  EXPECT_EQ(fleet.Slots[1].Travel->Kind, TargetKind::Creature);
  EXPECT_EQ(fleet.Slots[2].Travel->Kind, TargetKind::StaticMapObject);
  EXPECT_EQ(fleet.Slots[3].Travel->Kind, TargetKind::CoordinateOnly);
  EXPECT_EQ(fleet.Slots[3].Travel->TargetObjectId, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[FleetTargetNormalizer] Fleet slot 3 was aimed at object 44, which is not on the map. Keeping "
                      "the fleet, its journey and its crew, and treating the target as a plain square."),
            1);
  // Counts warnings of any text, so the three legs with a clear answer must not log.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
  // Every fleet keeps flying.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fleet.Slots[static_cast<size_t>(i)].State, Core::FleetSlotState::Outbound);

  // Object 5 exists on the map used above, but with no map to ask, the leg still gets a kind and
  // becomes a plain square.
  Core::FleetSaveData noMap = Aimed({{std::nullopt, 5}}, StationCell);
  FleetTargetNormalizer::Normalize(&noMap, nullptr);
  EXPECT_EQ(noMap.Slots[0].Travel->Kind, TargetKind::CoordinateOnly);
  // Passes if it returns without touching the null record.
  FleetTargetNormalizer::Normalize(nullptr, &map);
}

// Three outcomes for legs that already have a kind: aimed again, turned into a plain square, left
// alone.
TEST(FleetTargetNormalizerTest, LegsAtMapObjectsFollowWhatStandsOnTheirCell) {
  const World::WorldMap map = Map();
  // Object 31 is not on the map, but its cell holds station 5, so the leg takes over id 5.
  Core::FleetSaveData fleet = Aimed({{TargetKind::StaticMapObject, 31}}, StationCell);
  // Object 5 does exist, only on another cell. The leg must not be redirected there, because the
  // cell decides and it is empty.
  Core::FleetSaveData gone = Aimed({{TargetKind::StaticMapObject, 5}}, EmptyCell);
  // Creature 70 is unknown to the map as well, but creature legs are not checked against the cell,
  // so the id survives and no warning is logged.
  Core::FleetSaveData creature = Aimed({{TargetKind::Creature, 70}}, EmptyCell);
  Engine::LogCapture log;
  FleetTargetNormalizer::Normalize(&fleet, &map);
  FleetTargetNormalizer::Normalize(&gone, &map);
  FleetTargetNormalizer::Normalize(&creature, &map);
  EXPECT_EQ(fleet.Slots[0].Travel->TargetObjectId, 5);
  EXPECT_EQ(fleet.Slots[0].Travel->Kind, TargetKind::StaticMapObject);
  EXPECT_EQ(gone.Slots[0].Travel->TargetObjectId, 0);
  EXPECT_EQ(gone.Slots[0].Travel->Kind, TargetKind::CoordinateOnly);
  EXPECT_EQ(gone.Slots[0].Travel->TargetPacked, EmptyCell.PackedIndex());
  EXPECT_EQ(creature.Slots[0].Travel->TargetObjectId, 70);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[FleetTargetNormalizer] Fleet slot 0 was aimed at object 5, and nothing stands on the square "
                      "it was flying to. Keeping the fleet, its journey and its crew, and treating the target as a "
                      "plain square."),
            1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

// Each of the five legs takes a different path through Migrate. They all start at the empty cell,
// so a target cell equal to the station's proves that the leg was rewritten.
TEST(FleetTargetNormalizerTest, MigrateReaimsWhatItCanAndListsTheRest) {
  const World::WorldMap map = Map();
  // Slot 0: remapped 100 → 5. Slot 1: the old world had a station at the new one's cell.
  // Slot 2: the old world's creature. Slot 3: unknown to both. Slot 4: a plain cell.
  Core::FleetSaveData fleet = Aimed({{TargetKind::StaticMapObject, 100},
                                     {TargetKind::StaticMapObject, 200},
                                     {TargetKind::Creature, 300},
                                     {TargetKind::StaticMapObject, 400},
                                     {TargetKind::CoordinateOnly, 0}},
                                    EmptyCell);
  // 400 has an entry, but 999 is not on the map, so the remapping alone is not enough and slot 3
  // ends up in the list.
  const std::map<int32_t, int32_t> remapped{{100, 5}, {400, 999}};
  World::LegacyWorldTable legacy;
  legacy[200] = {Core::MapObjectKind::Station, StationCell, false};
  // This entry shares the station's cell but is marked as a creature slot, and such targets are
  // not carried over to a map object.
  legacy[300] = {Core::MapObjectKind::None, StationCell, true};
  Engine::LogCapture log;
  // The list holds slot indices in slot order. Slot 4 is missing from it because a leg without an
  // object id needs no migration.
  EXPECT_EQ(FleetTargetNormalizer::Migrate(&fleet, &map, &remapped, &legacy), (std::vector<int32_t>{2, 3}));
  for (size_t slot : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(fleet.Slots[slot].Travel->TargetObjectId, 5);
    EXPECT_EQ(fleet.Slots[slot].Travel->TargetPacked, StationCell.PackedIndex());
    EXPECT_EQ(fleet.Slots[slot].Travel->Kind, TargetKind::StaticMapObject);
  }
  // A listed leg keeps its old id; sending the fleet home is left to the caller.
  EXPECT_EQ(fleet.Slots[2].Travel->TargetObjectId, 300);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[FleetTargetNormalizer] Fleet slot 3 was flying at object 400, which the new generation rules "
                      "do not carry across. Sending it home with its fleet, its captain and its hold intact."),
            1);
  // One warning for each listed slot, 2 and 3, and none for the legs that were carried.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
  // A legacy entry of another kind on the cell does not carry.
  Core::FleetSaveData other = Aimed({{TargetKind::StaticMapObject, 200}}, EmptyCell);
  // The old table now says outpost while a station stands on the cell. The position matches but
  // the kind does not, so the slot is listed. Passing no remapping also shows that the table works
  // on its own.
  legacy[200].Kind = Core::MapObjectKind::Outpost;
  EXPECT_EQ(FleetTargetNormalizer::Migrate(&other, &map, nullptr, &legacy), std::vector<int32_t>{0});
  // Without a record there is nothing to send home, so the list is empty.
  EXPECT_TRUE(FleetTargetNormalizer::Migrate(nullptr, &map, nullptr, nullptr).empty());
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
