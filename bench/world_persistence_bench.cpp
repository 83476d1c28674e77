// Loading and saving the world map's section of a late-game save: a full-size world (about
// 4,200 objects and slots) with a few hundred claims and creatures respawning, as the session
// does once at start-up (restore) and at every autosave (capture).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/world_map_save_data.h"
#include "engine/json/json_record.h"
#include "world_map/legacy_world_v1.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace {

using namespace QuarnHalvane::World;
using QuarnHalvane::Core::WorldMapSaveData;

constexpr int32_t Seed = 917;
constexpr int64_t Now = 1'767'000'000;
constexpr int ClaimCount = 400;
constexpr int RespawnCount = 250;

// A full-size world laid out from one seed, labelled with another seed and rules version.
WorldMap FullWorld(int32_t layoutSeed, int32_t seed, int32_t version) {
  const WorldMap built = LegacyWorldV1::BuildWorld(layoutSeed);
  std::vector<MapObject> objects;
  std::vector<CreatureSlot> slots;
  for (const auto& object : built.Objects()) objects.push_back(*object);
  for (const auto& slot : built.CreatureSlots()) slots.push_back(*slot);
  return WorldMap(seed, version, std::move(objects), std::move(slots));
}

// Claims spread over colony and settlement sites, creatures beaten in the last half hour.
WorldMap PlayedWorld(int32_t version) {
  WorldMap world = FullWorld(Seed, Seed, version);
  const auto objects = world.Objects();
  for (int i = 0; i < ClaimCount; ++i) {
    objects[static_cast<size_t>(i) * objects.size() / ClaimCount]->Claim("settlement:" + std::to_string(i));
  }
  const auto slots = world.CreatureSlots();
  for (int i = 0; i < RespawnCount; ++i) slots[static_cast<size_t>(i)]->MarkKilled(Now - i * 7);
  return world;
}

Engine::Json::Value SectionOf(const WorldMap& world) {
  return Engine::Json::ToJson(WorldMapPersistence::Capture(&world, WorldCoordinate::At(431, 77)),
                              Engine::Json::Profile::Save);
}

void RestoreFromSection(benchmark::State& state, WorldMap& world, const Engine::Json::Value& section) {
  for (auto _ : state) {
    WorldMapSaveData data;
    Engine::Json::FromJson(section, data);
    // Same rules: applying the section again leaves the map as it was, so one map serves.
    benchmark::DoNotOptimize(WorldMapPersistence::Restore(&world, &data, Now));
  }
  state.SetItemsProcessed(state.iterations() * (ClaimCount + RespawnCount));
}

void BM_RestoreSameRules(benchmark::State& state) {
  const Engine::Json::Value section = SectionOf(PlayedWorld(3));
  WorldMap fresh = FullWorld(Seed, Seed, 3);
  RestoreFromSection(state, fresh, section);
}
BENCHMARK(BM_RestoreSameRules)->Unit(benchmark::kMicrosecond);

// A version-1 save (claims by id only) carried onto a world of another layout: every claim is
// looked up in the rebuilt version-1 table and preserved, moved aside or re-created.
void BM_RestoreAcrossVersions(benchmark::State& state) {
  const Engine::Json::Value section = SectionOf(PlayedWorld(1));
  WorldMapSaveData data;
  Engine::Json::FromJson(section, data);
  for (auto& row : data.Ownership) row->Coordinate = row->Kind = -1;  // written before they existed
  (void)LegacyWorldV1::Build(Seed);  // the table is cached for the process, as in a real load
  const WorldMap other = FullWorld(Seed + 1, Seed, 3);
  WorldMapRestoreResult result;
  for (auto _ : state) {
    state.PauseTiming();
    WorldMap world = other;
    state.ResumeTiming();
    result = WorldMapPersistence::Restore(&world, &data, Now);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * ClaimCount);
  // What the rows did, so that a change in the mix is seen beside a change in time.
  state.counters["preserved"] = result.OwnersPreserved;
  state.counters["carried"] = result.OwnersCarried;
  state.counters["relocated"] = result.OwnersRelocated;
  state.counters["displaced"] = result.ObjectsDisplaced;
  state.counters["ignored"] = result.EntriesIgnored;
}
BENCHMARK(BM_RestoreAcrossVersions)->Unit(benchmark::kMicrosecond);

void BM_CaptureToSection(benchmark::State& state) {
  const WorldMap world = PlayedWorld(3);
  for (auto _ : state) benchmark::DoNotOptimize(SectionOf(world));
  state.SetItemsProcessed(state.iterations() * (ClaimCount + RespawnCount));
}
BENCHMARK(BM_CaptureToSection)->Unit(benchmark::kMicrosecond);

}  // namespace
