#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/auto_rally_instruction.h"
#include "core/save/colony_dispatch.h"
#include "core/save/ordered_set.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The colony's saved link to the shared world: the save's "ColonyLink" section, and the
// server's copy of it. A copy is merged over the local one only when neither misses a
// collection, so each collection tells an absent or null member (none) apart from an empty
// one. A record read from JSON starts from the default below, where every collection is
// missing; a new link is made with New().
struct ColonyLinkSave {
  // A GUID in "N" form naming this colony save to the world server.
  std::string Profile;
  // The world account the colony is bound to; none until the first applied reply.
  std::optional<std::string> Account;
  // Reserved dispatches whose return is not applied yet, at most one per march slot.
  std::optional<std::vector<ColonyDispatch>> Pending;
  // Dispatches and automatic-rally trips whose return was applied; only grows.
  std::optional<OrderedSet<std::string>> Applied;
  // Strategic battle reports already delivered to mail; only grows.
  std::optional<OrderedSet<std::string>> AppliedBattleReports;
  std::optional<std::vector<ColonyRecall>> Recalls;
  // Returned cargo and rewards waiting for storage room, by resource id.
  std::optional<Engine::Json::InsertionOrderedMap<double>> Unloaded;
  // Rewards the player asked to claim, oldest first.
  std::optional<std::vector<std::string>> RewardClaims;
  // Rewards already credited; only grows.
  std::optional<OrderedSet<std::string>> AppliedRewards;
  // Reward items the colony has no other place for, by item id.
  std::optional<Engine::Json::InsertionOrderedMap<int64_t>> StoredItems;
  // The fleet reserved for the automatic rally, and the command awaiting its receipt.
  std::optional<AutoRallyInstruction> AutoRally;
  std::optional<AutoRallyCommand> PendingAutoRally;

  // A fresh link: a new profile, no account, every collection empty, no automatic rally.
  static ColonyLinkSave New();
  // No collection is missing.
  bool IsComplete() const;
  // The account the colony is linked to; none when the account is absent or empty, which both
  // mean not linked.
  std::optional<std::string_view> LinkedAccount() const;
};

const Engine::Json::RecordFields<ColonyLinkSave>& JsonFields(Engine::Json::Tag<ColonyLinkSave>);

}  // namespace QuarnHalvane::Core
