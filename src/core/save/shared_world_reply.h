#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/creature_search_receipt_208.h"
#include "core/save/resource_search_receipt_208.h"
#include "core/save/resource_search_status_208.h"
#include "core/save/test_world_state.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The world server's reply to "state", the searches and the player's home requests.
struct SharedWorldReply {
  // The document as this player may see it.
  TestWorldState State;
  // The player's own colony in it.
  std::optional<std::string> ColonyId;
  // The revisions the next searches must carry, and the receipts of the searches answered.
  int64_t CreatureSearchRevision208 = 0;
  std::optional<CreatureSearchReceipt208> CreatureSearch208;
  int64_t ResourceSearchRevision208 = 0;
  std::optional<ResourceSearchReceipt208> ResourceSearch208;
  // None while not yet known.
  std::optional<Core::ResourceSearchStatus208> ResourceSearchStatus208;
};

const Engine::Json::RecordFields<SharedWorldReply>& JsonFields(Engine::Json::Tag<SharedWorldReply>);

}  // namespace QuarnHalvane::Core
