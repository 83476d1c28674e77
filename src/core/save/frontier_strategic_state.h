#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/convoy_route.h"
#include "core/save/first_occurrence_map.h"
#include "core/save/frontier_centre_state.h"
#include "core/save/frontier_web_state.h"
#include "core/save/fund_ledger.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// The neutral guard of a stronghold.
struct FrontierControlGuard {
  // The guard's combat fleet snapshot, kept as the server wrote it.
  Engine::Json::Value Fleet;
  // Its current battle.
  std::string Battle;
  int64_t BusyUntil = 0;
  bool Defeated = false;
};

// One weekly fight over one stronghold.
struct FrontierWarRound {
  std::string Site;
  int64_t StartsAt = 0;
  int64_t EndsAt = 0;
  // Alliance id -> registered player ids.
  Engine::Json::InsertionOrderedMap<std::vector<std::string>> Rosters;
  // Alliance id -> seconds held during the round, and when that was last counted up.
  Engine::Json::InsertionOrderedMap<int64_t> ControlSeconds;
  Engine::Json::InsertionOrderedMap<int64_t> ControlReachedAt;
  bool Initialized = false;
  bool Closed = false;
  std::string HolderAtEnd;
  // Empty or none when nobody won.
  std::optional<std::string> Winner;
  std::string DefenderAlliance;
};

// The standing state of one stronghold.
struct FrontierStronghold {
  std::string Site;
  // The holding alliance, or none.
  std::optional<std::string> Owner;
  int64_t CapturedAt = 0;
  int64_t ProtectedUntil = 0;
  int64_t ControlSettledAt = 0;
  int64_t SiegeUntil = 0;
  int64_t BusyUntil = 0;
  int64_t FirstCaptureDefenseUntil = 0;
  std::vector<std::string> Garrison;
  std::optional<FrontierControlGuard> Npc;
};

// The stronghold wars of the frontier, with the alliance fund, the convoys and the centre.
struct FrontierStrategicState {
  static constexpr std::size_t RingCount = 4;

  int64_t StartedAt = 0;
  FundLedger Funds;
  // Alliance id -> its convoy route.
  FirstOccurrenceMap<ConvoyRoute> Convoys;
  FrontierCentreState Centre;
  // Per ring 0..3, when it opened; 0 while closed.
  std::vector<int64_t> RingOpenedAt = std::vector<int64_t>(RingCount, 0);
  // Round key -> every war round created so far.
  FirstOccurrenceMap<FrontierWarRound> Rounds;
  // Site id -> stronghold.
  FirstOccurrenceMap<FrontierStronghold> Strongholds;
  // Alliance id -> its signal web.
  FirstOccurrenceMap<FrontierWebState> Web;
  std::map<int32_t, FrontierControlGuard> Guards;
};

const Engine::Json::RecordFields<FrontierControlGuard>& JsonFields(Engine::Json::Tag<FrontierControlGuard>);
const Engine::Json::RecordFields<FrontierWarRound>& JsonFields(Engine::Json::Tag<FrontierWarRound>);
const Engine::Json::RecordFields<FrontierStronghold>& JsonFields(Engine::Json::Tag<FrontierStronghold>);
const Engine::Json::RecordFields<FrontierStrategicState>& JsonFields(Engine::Json::Tag<FrontierStrategicState>);

}  // namespace QuarnHalvane::Core
