#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/colony_expedition.h"
#include "core/save/debris_save_data.h"
#include "core/save/first_occurrence_map.h"
#include "core/save/frontier_ecology_state.h"
#include "core/save/frontier_network_state.h"
#include "core/save/frontier_rally.h"
#include "core/save/frontier_strategic_state.h"
#include "core/save/harvest_ledger.h"
#include "core/save/public_appearance.h"
#include "core/save/signal_rally.h"
#include "core/save/test_colony.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One entry of the world log.
struct TestWorldEvent {
  int64_t At = 0;
  std::optional<std::string> Kind;
  // Shown to players as it is (markup escaped).
  std::optional<std::string> Text;
};

// A fixed resource node of the world; no screen reads them.
struct TestResourceNode {
  std::optional<std::string> Id;
  std::optional<std::string> Resource;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Level = 0;
  int32_t Capacity = 0;
  int32_t Remaining = 0;
  int32_t RespawnSeconds = 0;
  int64_t ReadyAt = 0;
  // The colony holding the node.
  std::optional<std::string> ReservedBy;
};

// The shared-world document the world server sends. The client keeps the latest copy and never
// edits it; the server reduces it to one player's view with Frontier::PublicView.
struct TestWorldState {
  static constexpr int32_t CurrentVersion = 1;
  static constexpr int32_t DefaultOpenRings = 4;
  // The fleet variants of creature spawns: 1 raider, 2 guardian, 3 warship.
  static constexpr int32_t FirstVariant = 1;
  static constexpr int32_t LastVariant = 3;

  int32_t Version = CurrentVersion;
  // The server time the world is settled to; the shared-world clock runs from it.
  int64_t SettledAt = 0;
  int64_t Revision = 0;
  // Battles between colonies are allowed.
  bool WarEnabled = false;
  // Salvage targets are offered from layout version 1.
  int32_t LayoutVersion = 0;
  // 1 when the server speaks the colony-link protocol.
  int32_t ColonyLinkProtocol = 0;
  // A sector is open when its ring is below this.
  int32_t TestOpenRings = DefaultOpenRings;
  // The spawn ecology; none means no spawns.
  std::optional<FrontierEcologyState> Frontier;
  // In the server's order; screens name a colony by its index in this list.
  std::vector<TestColony> Colonies;
  // Owner id -> public look.
  FirstOccurrenceMap<PublicAppearance> Appearances;
  std::vector<TestResourceNode> Nodes;
  // In the order the server appended them.
  std::vector<TestWorldEvent> Events;
  // Each carries its order.
  std::vector<ColonyExpedition> Expeditions;
  DebrisSaveData Debris;
  std::vector<FrontierRally> Rallies;
  // Always empty in a player's view.
  FirstOccurrenceMap<std::vector<SignalRallyReward>> RallyRewards;
  FrontierNetworkState Network;
  // The server's own ledger; always empty in a player's view.
  HarvestLedger Harvest;
  // The public markers of the active harvest fields.
  std::vector<HarvestMarker> HarvestFields;
  FrontierStrategicState Strategic;
  // Creature spawn id -> fleet variant.
  FirstOccurrenceMap<int32_t> CreatureVariants208;

  // The ecology's spawns; none without an ecology.
  std::span<const FrontierSpawn> Spawns() const;
  // The creature spawn's fleet variant, 1 to 3; none when it has no entry or another value.
  std::optional<int32_t> CreatureVariant(const std::string& spawnId) const;
  // "Unit_Raider", "Unit_Guardian" or "Unit_Warship" for a variant 1 to 3; none otherwise.
  static std::optional<std::string_view> VariantUnit(int32_t variant);
};

const Engine::Json::RecordFields<TestWorldEvent>& JsonFields(Engine::Json::Tag<TestWorldEvent>);
const Engine::Json::RecordFields<TestResourceNode>& JsonFields(Engine::Json::Tag<TestResourceNode>);
const Engine::Json::RecordFields<TestWorldState>& JsonFields(Engine::Json::Tag<TestWorldState>);

}  // namespace QuarnHalvane::Core
