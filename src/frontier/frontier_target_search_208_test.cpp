/*
 * Runs the search against a small world that is built afresh for each case, so one case's change
 * cannot leak into the next. The table covers the statuses and the candidate filter by altering
 * one thing at a time, and two shorter tests cover missing inputs and the unit of the distance.
 * The helpers produce spawns that are eligible by default, which leaves the altered value as the
 * reason for a different outcome.
 */
#include "frontier/frontier_target_search_208.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/save/test_world_state.h"
#include "frontier/frontier_layout.h"

namespace QuarnHalvane::Frontier {
namespace {

using Status = FrontierSearchStatus208;
constexpr int64_t Now = 1'700'000'000;

// Looks the sector up through the layout instead of fixing a number, so the tests follow the
// layout's own mapping of sectors to rings. The first match is returned, and a ring without
// sectors throws.
int32_t SectorOfRing(int32_t ring) {
  for (int32_t sector = 0; sector < FrontierLayout::SectorCount; ++sector)
    if (FrontierLayout::RingOf(sector) == ring) return sector;
  throw std::runtime_error("no sector of that ring");
}

Core::FrontierSpawn Spawn(std::string id, std::string kind, double x, double y, int32_t level) {
  Core::FrontierSpawn spawn;
  spawn.Id = std::move(id);
  spawn.Kind = std::move(kind);
  spawn.X = x;
  spawn.Y = y;
  spawn.Level = level;
  // Ring 0 and an expiry 60 seconds after Now keep the spawn eligible until a case changes it.
  spawn.Sector = SectorOfRing(0);
  spawn.ExpiresAt = Now + 60;
  return spawn;
}

Core::FrontierSpawn Field(std::string id, std::string resource, double x, double y, int32_t level) {
  Core::FrontierSpawn spawn = Spawn(std::move(id), "resource", x, y, level);
  spawn.Resource = std::move(resource);
  // A field with nothing remaining is filtered out, so the amount has to be above 0 here.
  spawn.Remaining = 500;
  return spawn;
}

// A colony at (100, 100) with Command Centre 10 and a metal mine, beside a few spawns.
Core::TestWorldState World() {
  Core::TestWorldState world;
  // This colony comes first on purpose: a search that ignored the id and started from (900, 900)
  // would find creature-far closer than creature-near and fail the first case.
  Core::TestColony other;
  other.Id = "c0";
  other.X = 900;
  other.Y = 900;
  Core::TestColony colony;
  colony.Id = "c1";
  colony.X = 100;
  colony.Y = 100;
  // The water facility is listed at level 0 while the crystal mine is absent, so the two locked
  // cases cover both forms of not built.
  colony.Buildings = {{"CommandCenter", 10}, {"MetalMine", 1}, {"WaterFacility", 0}};
  world.Colonies = {other, colony};
  world.Frontier.emplace();
  // Cases address these by index: 1 is creature-near and 3 is metal-a. From (100, 100) the
  // distances are about 283, 10, 30 and 20, and the far creature is listed first so that taking
  // the first match would give the wrong answer.
  world.Frontier->Spawns = {Spawn("creature-far", "creature", 300, 300, 5),
                            Spawn("creature-near", "creature", 110, 100, 5),
                            Spawn("colossal-a", "colossal", 130, 100, 5), Field("metal-a", "Metal", 120, 100, 5)};
  return world;
}

TEST(FrontierTargetSearch208Test, FindsTheNearestEligibleSpawnOrSaysWhyNot) {
  struct Case {
    const char* Name;
    std::function<void(Core::TestWorldState&)> Change;
    std::string Kind;
    int32_t Level;
    Status Expected;
    std::string Target;
  };
  const auto none = [](Core::TestWorldState&) {};
  // The reference return type matters: without it the lambda would return a copy and the cases'
  // edits would never reach the world.
  const auto spawns = [](Core::TestWorldState& w) -> std::vector<Core::FrontierSpawn>& { return w.Frontier->Spawns; };
  // Cases that disqualify creature-near expect creature-far, which shows that the search moves on
  // to the next best spawn. There is one metal field, so disqualifying it leaves no target. In the
  // tie case both creatures are 10 squares away, and "creature-Near" wins because 'N' sorts before
  // 'n'.
  const Case cases[] = {
      {"nearest creature", none, "creature", 5, Status::Found, "creature-near"},
      {"colossal", none, "colossal", 5, Status::Found, "colossal-a"},
      {"resource", none, "Metal", 5, Status::Found, "metal-a"},
      {"no frontier section, colony known", [](auto& w) { w.Frontier.reset(); }, "creature", 5, Status::WaitingForWorld,
       ""},
      {"colony not in the list", [](auto& w) { w.Colonies.erase(w.Colonies.begin() + 1); }, "creature", 5,
       Status::WaitingForColony, ""},
      {"no colonies at all", [](auto& w) { w.Colonies.clear(); }, "creature", 5, Status::WaitingForColony, ""},
      {"colony at X 1000", [](auto& w) { w.Colonies[1].X = 1000; }, "creature", 5, Status::WaitingForColony, ""},
      {"colony at Y -1", [](auto& w) { w.Colonies[1].Y = -1; }, "creature", 5, Status::WaitingForColony, ""},
      {"creature above the Command Centre", none, "creature", 12, Status::LevelUnavailable, ""},
      {"creature at the Command Centre", [&](auto& w) { spawns(w)[1].Level = 10; }, "creature", 10, Status::Found,
       "creature-near"},
      {"creature level 0", none, "creature", 0, Status::LevelUnavailable, ""},
      {"creature at 30 needs Command Centre 30",
       [](auto& w) {
         // Command Centre 40 lies above the fixed limit, so level 31 is refused by the cap of 30
         // and not by the building.
         w.Colonies[1].Buildings = {{"CommandCenter", 40}};
       },
       "creature", 31, Status::LevelUnavailable, ""},
      {"without a Command Centre entry, level 1", [](auto& w) { w.Colonies[1].Buildings = {}; }, "creature", 2,
       Status::LevelUnavailable, ""},
      {"colossal at 11 whatever the Command Centre",
       [](auto& w) {
         // A creature could reach level 30 here, so the refusal at 11 shows that the colossal cap
         // of 10 does not follow the Command Centre.
         w.Colonies[1].Buildings = {{"CommandCenter", 30}};
       },
       "colossal", 11, Status::LevelUnavailable, ""},
      {"resource at 11", none, "Metal", 11, Status::LevelUnavailable, ""},
      {"unknown kind", none, "dragon", 5, Status::LevelUnavailable, ""},
      {"water without its facility", none, "Water", 5, Status::ResourceLocked, ""},
      {"crystal without its mine", none, "EnergyCrystal", 5, Status::ResourceLocked, ""},
      {"expiring now is gone", [&](auto& w) { spawns(w)[1].ExpiresAt = Now; }, "creature", 5, Status::Found,
       "creature-far"},
      {"spent", [&](auto& w) { spawns(w)[1].Spent = true; }, "creature", 5, Status::Found, "creature-far"},
      {"in combat", [&](auto& w) { spawns(w)[1].InCombat = true; }, "creature", 5, Status::Found, "creature-far"},
      {"blank id", [&](auto& w) { spawns(w)[1].Id.clear(); }, "creature", 5, Status::Found, "creature-far"},
      {"other level", none, "creature", 6, Status::NoEligibleTarget, ""},
      {"ring not open",
       [&](auto& w) {
         // Only creature-near moves to ring 3, which this case expects to be closed with
         // TestOpenRings at 3. creature-far stays in ring 0 and is found instead.
         spawns(w)[1].Sector = SectorOfRing(3);
         w.TestOpenRings = 3;
       },
       "creature", 5, Status::Found, "creature-far"},
      {"sector outside 0..63", [&](auto& w) { spawns(w)[1].Sector = 64; }, "creature", 5, Status::Found,
       "creature-far"},
      {"negative sector", [&](auto& w) { spawns(w)[1].Sector = -1; }, "creature", 5, Status::Found, "creature-far"},
      {"no point", [&](auto& w) { spawns(w)[1].X = std::numeric_limits<double>::quiet_NaN(); }, "creature", 5,
       Status::Found, "creature-far"},
      {"field occupied", [&](auto& w) { spawns(w)[3].Occupant = "fleet"; }, "Metal", 5, Status::NoEligibleTarget, ""},
      {"field emptied", [&](auto& w) { spawns(w)[3].Remaining = 0; }, "Metal", 5, Status::NoEligibleTarget, ""},
      {"field of another resource", [&](auto& w) { spawns(w)[3].Resource = "Ionex"; }, "Metal", 5,
       Status::NoEligibleTarget, ""},
      {"a creature kind never matches a resource", [&](auto& w) { spawns(w)[3].Kind = "creature"; }, "Metal", 5,
       Status::NoEligibleTarget, ""},
      {"equal distance: ordinal id order",
       [&](auto& w) { spawns(w).push_back(Spawn("creature-Near", "creature", 90, 100, 5)); }, "creature", 5,
       Status::Found, "creature-Near"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Core::TestWorldState world = World();
    c.Change(world);
    const FrontierSearchResult208 result = FrontierTargetSearch208::Find(&world, "c1", c.Kind, c.Level, Now);
    EXPECT_EQ(result.Status, c.Expected);
    // An empty Target in the table means that no spawn is expected, and the distance must then
    // keep its default of 0.
    if (c.Target.empty()) {
      EXPECT_FALSE(result.Target.has_value());
      EXPECT_EQ(result.Distance, 0);
    } else {
      // ASSERT ends the test here on failure, because the next line dereferences the optional.
      ASSERT_TRUE(result.Target.has_value());
      EXPECT_EQ(result.Target->Id, c.Target);
    }
  }
}

TEST(FrontierTargetSearch208Test, WithoutAWorldOrAColonyIdItWaits) {
  const Core::TestWorldState world = World();
  EXPECT_EQ(FrontierTargetSearch208::Find(nullptr, "c1", "creature", 5, Now).Status, Status::WaitingForWorld);
  // The world has colonies, so this status comes from the empty id alone.
  EXPECT_EQ(FrontierTargetSearch208::Find(&world, "", "creature", 5, Now).Status, Status::WaitingForColony);
}

TEST(FrontierTargetSearch208Test, TheDistanceIsInSquares) {
  Core::TestWorldState world = World();
  // Offsets of 3 and 4 from the colony at (100, 100) give 9 + 16 = 25 squared, hence a distance of
  // 5.
  world.Frontier->Spawns = {Spawn("s", "creature", 103, 104, 5)};
  const FrontierSearchResult208 result = FrontierTargetSearch208::Find(&world, "c1", "creature", 5, Now);
  ASSERT_EQ(result.Status, Status::Found);
  EXPECT_DOUBLE_EQ(result.Distance, 5.0);
  EXPECT_DOUBLE_EQ(FrontierTargetSearch208::DistanceSquared(world.Colonies[1], world.Frontier->Spawns[0]), 25.0);
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
