#pragma once

#include <cstdint>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// What is left at one resource node of the local world.
struct WorldNodeState {
  int32_t Id = 0;
  // Never below 0: a saved negative reads 0.
  int32_t Remaining = 0;
  // When an emptied node refills; 0 while no refill is pending.
  int64_t ReadyAt = 0;

  bool operator==(const WorldNodeState&) const = default;
};

// One march slot sent to gather at a node: the load planned and the rate fixed at dispatch.
struct WorldGatherMission {
  int32_t Node = 0;
  int32_t Slot = 0;
  int32_t Amount = 0;
  double Rate = 0;
  // The outbound leg's arrival, from when the gathering runs, and its end.
  int64_t StartsAt = 0;
  int64_t FinishesAt = 0;
  // The load is aboard (for a fleet recalled on its way out, nothing ever will be).
  bool Loaded = false;
  bool Recalled = false;

  bool operator==(const WorldGatherMission&) const = default;
};

// The save's "WorldGathering": the nodes ever looked up (never removed) and the running
// missions in the order they were sent. Missing lists read empty.
//
// A section that does not read as a whole (not an object, a list or an entry of the wrong kind)
// starts empty, logged once as a restore repair: a half-read mission list could pair a slot with
// the wrong node. Members this build does not know are written back after the known ones.
struct WorldGatherSave {
  std::vector<WorldNodeState> Nodes;
  std::vector<WorldGatherMission> Missions;
  Engine::Json::Object Unknown;

  bool operator==(const WorldGatherSave&) const = default;

  // The record mapping's.
  Engine::Json::Value WriteJson(Engine::Json::Profile profile) const;
  bool IsNullJson() const { return false; }
  bool ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context);
  void ClearJson() { *this = WorldGatherSave(); }
};

const Engine::Json::RecordFields<WorldNodeState>& JsonFields(Engine::Json::Tag<WorldNodeState>);
const Engine::Json::RecordFields<WorldGatherMission>& JsonFields(Engine::Json::Tag<WorldGatherMission>);

}  // namespace QuarnHalvane::Core
