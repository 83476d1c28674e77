#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/save/arena_cosmetics.h"
#include "core/save/first_occurrence_map.h"
#include "core/save/ordered_set.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The local player's arena reward inventory, the "Rewards" member of the arena section. What
// once was granted, filed or spent is kept as receipts, so that nothing is paid twice; the
// arena session holds each list to its bound (ArenaRewardReceiver's header says which).
struct ArenaRewardSave {
  // Item id → count held; a missing id holds none.
  std::map<std::string, int64_t> Items;
  // Delivery ids already granted.
  OrderedSet<std::string> Deliveries;
  // Keys of the weekly standing mails already filed.
  OrderedSet<std::string> Notices;
  // Match id → arena day of each counted ranked match.
  std::map<std::string, int64_t> Participation;
  // Request id → the use's intent text, oldest use first.
  FirstOccurrenceMap<std::string> Uses;
  ArenaCosmetics Cosmetics;

  bool operator==(const ArenaRewardSave& other) const;
};

const Engine::Json::RecordFields<ArenaRewardSave>& JsonFields(Engine::Json::Tag<ArenaRewardSave>);

}  // namespace QuarnHalvane::Core
