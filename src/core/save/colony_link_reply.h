#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/auto_rally_instruction.h"
#include "core/save/colony_expedition.h"
#include "core/save/frontier_rally.h"
#include "core/save/signal_rally.h"
#include "core/save/test_world_state.h"
#include "core/save/world_chat_reply.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The world server's answer to a colony-link request: the protocols it speaks, the document,
// every expedition of the player, rallies and their rewards, the membership and the automatic
// rally.
struct ColonyLinkReply {
  int32_t GatherReturnProtocol208 = 0;
  int32_t GatherTravelProtocol208 = 0;
  int32_t CreatureHuntTravelProtocol208 = 0;
  int32_t RallyLeaveProtocol208 = 0;
  // 2 when the server debits the Flux of opening a rally.
  int32_t RallyFluxProtocol207 = 0;
  // 1 when the server debits the Flux of hunts.
  int32_t FluxProtocol207 = 0;
  int32_t TerritoryProtocol207 = 0;
  int32_t RallyProtocol207 = 0;
  int32_t HarvestProtocol207 = 0;
  int32_t HuntProtocol207 = 0;
  // The signed-in player's world account.
  std::string Account;
  TestWorldState World;
  std::vector<ColonyExpedition> Expeditions;
  std::optional<WorldChatReply> Membership;
  std::vector<FrontierRally> Rallies;
  std::vector<SignalRallyReward> Rewards;
  // The refusal of the claim the request carried.
  std::optional<std::string> ClaimError;
  int64_t Insignia = 0;
  std::optional<AutoRallyInstruction> AutoRally;
  std::optional<Core::AutoRallyReceipt> AutoRallyReceipt;
  int32_t AllianceProtocol = 0;
};

const Engine::Json::RecordFields<ColonyLinkReply>& JsonFields(Engine::Json::Tag<ColonyLinkReply>);

}  // namespace QuarnHalvane::Core
