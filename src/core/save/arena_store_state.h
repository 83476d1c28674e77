#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One purchase of the arena token store, kept under its request id.
struct ArenaStoreReceipt {
  std::optional<std::string> Id;
  std::optional<std::string> Product;
  int32_t Catalog = 0;
  // The buyer's choice; -1 where the product offers none.
  int32_t Set = 0;
  int32_t Slot = 0;
  // The piece a crate drew; -1 for everything else.
  int32_t GrantedSet = -1;
  int32_t GrantedSlot = -1;
  int64_t Week = 0;
  int64_t Price = 0;
  int64_t BoughtAt = 0;
};

// A player's token-store state: this week's counters and every receipt ever made.
struct ArenaStoreState {
  // The week `Bought` counts; the minimum while nothing was bought.
  int64_t Week = std::numeric_limits<int64_t>::min();
  std::map<std::string, int32_t> Bought;
  std::map<std::string, ArenaStoreReceipt> Receipts;
};

const Engine::Json::RecordFields<ArenaStoreReceipt>& JsonFields(Engine::Json::Tag<ArenaStoreReceipt>);
const Engine::Json::RecordFields<ArenaStoreState>& JsonFields(Engine::Json::Tag<ArenaStoreState>);

}  // namespace QuarnHalvane::Core
