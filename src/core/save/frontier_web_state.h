#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A protocol or matrix an alliance bound into its signal web.
struct FrontierProtocol {
  // 0..5 for a protocol, 0..1 for a matrix.
  int32_t Recipe = 0;
  // 0..2 for a protocol, 0..1 for a matrix.
  int32_t Slot = 0;
  bool Matrix = false;
  int64_t ActiveAt = 0;
  // The largest 64-bit value for a protocol, which runs until replaced.
  int64_t EndsAt = 0;
  int64_t LockedUntil = 0;
  // The bound node ids, in the order given.
  std::vector<std::string> Nodes;
};

// One alliance's signal web.
struct FrontierWebState {
  // The switched-on "node" sites.
  std::vector<std::string> ActiveNodes;
  std::vector<FrontierProtocol> Protocols;
  // Per matrix recipe, when it may be started again.
  std::vector<int64_t> MatrixReadyAt{0, 0};
};

const Engine::Json::RecordFields<FrontierProtocol>& JsonFields(Engine::Json::Tag<FrontierProtocol>);
const Engine::Json::RecordFields<FrontierWebState>& JsonFields(Engine::Json::Tag<FrontierWebState>);

}  // namespace QuarnHalvane::Core
