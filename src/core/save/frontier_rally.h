#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A rally of the shared world, as the server sends it.
struct FrontierRally {
  static constexpr int32_t DefaultCapacity = 5;

  std::string Id;
  // The leader's account.
  std::string Owner;
  std::string Alliance;
  // A frontier site or a spawn of the document.
  std::string Target;
  int64_t OpenedAt = 0;
  int64_t ExpiresAt = 0;
  // Below 1 while not launched.
  int64_t LaunchedAt = 0;
  int64_t BattleAt = 0;
  int64_t FinishAt = 0;
  bool Resolved = false;
  bool Success = false;
  std::string Error;
  // Most member fleets; the number of Orders against it tells whether it is full.
  int32_t Capacity = DefaultCapacity;
  std::vector<std::string> Orders;
  std::vector<std::string> GiftRecipients;
  // Member order id -> the participating player's account.
  Engine::Json::InsertionOrderedMap<std::string> Participants;
};

const Engine::Json::RecordFields<FrontierRally>& JsonFields(Engine::Json::Tag<FrontierRally>);

}  // namespace QuarnHalvane::Core
