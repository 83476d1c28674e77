#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/auto_rally_instruction.h"
#include "core/save/colony_dispatch.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The body of the shared-world operation "colony-link": the colony's state, and at most one
// pending order, recall, rally action, claim and automatic-rally command.
struct ColonyLinkRequest {
  // 1 when the carried dispatch is a "gather" order with its gather return.
  int32_t GatherReturnProtocol208 = 0;
  std::string Profile;
  // Definition id -> the highest level among the colony's buildings of it.
  Engine::Json::InsertionOrderedMap<int32_t> Buildings;
  // The stock of Metal, Ionex, Water and EnergyCrystal, in that order.
  Engine::Json::InsertionOrderedMap<double> Resources;
  std::optional<ColonyDispatch> Dispatch;
  std::optional<ColonyRecall> Recall;
  // "launch" or "leave-bound", only on the request without a dispatch.
  std::optional<std::string> RallyAction;
  std::optional<std::string> RallyMemberOrder208;
  std::optional<std::string> Rally;
  // The oldest reward claim.
  std::optional<std::string> Claim;
  std::optional<AutoRallyCommand> AutoRally;
};

const Engine::Json::RecordFields<ColonyLinkRequest>& JsonFields(Engine::Json::Tag<ColonyLinkRequest>);

}  // namespace QuarnHalvane::Core
