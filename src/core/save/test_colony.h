#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/colony_dispatch.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A colony's fleet while it is away from home on the shared map.
struct TestMarch {
  int32_t GatherReturnProtocol208 = 0;
  int64_t GatherReturnAcceptedAt208 = 0;
  // "attack", a "frontier-" kind or a gathering kind.
  std::optional<std::string> Kind;
  std::optional<std::string> Target;
  // "returning", "garrison", "gathering", "combat", ... or a travelling phase.
  std::optional<std::string> Phase;
  int32_t X = 0;
  int32_t Y = 0;
  // The current leg.
  int64_t StartsAt = 0;
  int64_t NextAt = 0;
  int64_t TravelSeconds = 0;
  std::optional<std::string> Resource;
  int32_t Cargo = 0;
  bool BattleVictory = false;
  Engine::Json::InsertionOrderedMap<int64_t> Rewards;
  // Unit id -> ships.
  Engine::Json::InsertionOrderedMap<int32_t> Units;
  Engine::Json::InsertionOrderedMap<int32_t> Damaged;
  // The colony-link order that sent it.
  std::optional<ColonyDispatch> LinkedOrder;
};

// One colony on the shared map, a player's or a bot's. A player's colony carries the player's
// id, which is how the client finds its own.
struct TestColony {
  std::optional<std::string> Id;
  std::optional<std::string> Name;
  // Two colonies with equal non-empty alliances are allies.
  std::optional<std::string> Alliance;
  bool IsBot = false;
  // Colony attacks against it can be fought.
  bool PvpReady = false;
  // The cell on the 1000 x 1000 frontier map.
  int32_t X = 0;
  int32_t Y = 0;
  // Building id -> level; bots always carry "CommandCenter".
  Engine::Json::InsertionOrderedMap<int32_t> Buildings;
  Engine::Json::InsertionOrderedMap<double> Resources;
  // Unit id -> healthy and damaged ships at home.
  Engine::Json::InsertionOrderedMap<int32_t> Ready;
  Engine::Json::InsertionOrderedMap<int32_t> Damaged;
  std::optional<std::string> Upgrade;
  int64_t UpgradeAt = 0;
  // None while the fleet is at home.
  std::optional<TestMarch> March;
  int64_t NextActionAt = 0;
  int64_t ProtectedUntil = 0;
  int64_t Gathered = 0;
  int32_t Upgrades = 0;
  int32_t Battles = 0;
  int64_t LastSeenAt = 0;
  // The local colony profile linked to it; empty for a colony without one.
  std::optional<std::string> LinkedProfile;
};

const Engine::Json::RecordFields<TestMarch>& JsonFields(Engine::Json::Tag<TestMarch>);
const Engine::Json::RecordFields<TestColony>& JsonFields(Engine::Json::Tag<TestColony>);

}  // namespace QuarnHalvane::Core
