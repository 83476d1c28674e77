#pragma once

#include <cstdint>
#include <vector>

#include "core/save/test_world_state.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A cell where a colony may be placed.
struct TestSite {
  int32_t X = 0;
  int32_t Y = 0;
};

// One level of a building as the shared world's content defines it.
struct TestBuildingLevel {
  int32_t Level = 0;
  // Build time.
  int64_t Seconds = 0;
  // The Command Centre level required.
  int32_t RequiredCC = 0;
  // Building id -> level.
  Engine::Json::InsertionOrderedMap<int32_t> Prerequisites;
  // Resource id -> amount.
  Engine::Json::InsertionOrderedMap<double> Cost;
  Engine::Json::InsertionOrderedMap<double> Production;
  Engine::Json::InsertionOrderedMap<double> Storage;
  double Demand = 0;
  double Output = 0;
};

// The definition the server builds a shared world from; no screen reads it.
struct TestWorldContent {
  Engine::Json::InsertionOrderedMap<double> StartingResources;
  // Building id -> its levels.
  Engine::Json::InsertionOrderedMap<std::vector<TestBuildingLevel>> Buildings;
  std::vector<TestSite> Sites;
  std::vector<TestResourceNode> Nodes;
  Engine::Json::InsertionOrderedMap<double> GatherPerHour;
};

const Engine::Json::RecordFields<TestSite>& JsonFields(Engine::Json::Tag<TestSite>);
const Engine::Json::RecordFields<TestBuildingLevel>& JsonFields(Engine::Json::Tag<TestBuildingLevel>);
const Engine::Json::RecordFields<TestWorldContent>& JsonFields(Engine::Json::Tag<TestWorldContent>);

}  // namespace QuarnHalvane::Core
