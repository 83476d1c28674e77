#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/arena_world_job.h"
#include "core/save/convoy_save.h"
#include "core/save/frontier_network_state.h"
#include "core/save/frontier_strategic_state.h"
#include "core/save/frontier_web_state.h"
#include "core/save/fund_ledger.h"
#include "core/save/harvest_ledger.h"
#include "core/save/production_modifier_save_data.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The fund as one member sees it.
struct FundView {
  FundTreasury Treasury;
  // Allocated to members.
  FundAmounts Assigned;
  bool ReferenceReady = false;
  // The player's last locked cap.
  FundAmounts PersonalCap;
  std::vector<FundSupport> Support;
  std::vector<FundLoss> Losses;
  // The next centre war's start and the budget's lock time.
  int64_t NextWar = 0;
  int64_t LockAt = 0;
  int32_t Rank = 0;
};

// An alliance's closure request; a step's time is 0 until it happened.
struct AllianceClosure {
  std::string Id;
  std::string Proposer;
  std::string Approver;
  int64_t ProposedAt = 0;
  int64_t ApprovedAt = 0;
  int64_t CancelledAt = 0;
  int64_t ClosedAt = 0;
  Engine::Json::InsertionOrderedMap<int64_t> RetiredResources;
};

struct AllianceHelpRequest {
  std::string Id;
  std::string Owner;
  // The job's key and its display text.
  std::string Job;
  std::string Label;
  int64_t StartedAt = 0;
  int64_t EndsAt = 0;
  // Seconds taken off the job per help, and the most helpers.
  int64_t Reduction = 0;
  int32_t Limit = 0;
  // Distinct player ids, as the server lists them.
  std::vector<std::string> Helpers;
  bool Closed = false;
};

struct AllianceStanding {
  std::string Id;
  std::string Name;
  int64_t Value = 0;
  int32_t Rank = 0;
};

struct AllianceWeeklyPrize {
  std::string Id;
  std::string Alliance;
  // The Monday's day number of the week.
  int64_t Week = 0;
  int64_t Tokens = 0;
  int32_t Rank = 0;
  int32_t Speedups = 0;
  bool Claimed = false;
};

// The server's view of the alliance economy for one player, sent with its replies. Its numbers
// are held to sane ranges as they are read; the technology levels and frontier rows are
// published into the colony's modifiers after every reply that carries them.
struct AllianceEconomyView {
  std::optional<AllianceClosure> Closure;
  std::vector<std::string> ClosureBlockers;
  HarvestView Harvest;
  ConvoyView Convoy;
  FundView Fund;
  FrontierNetworkState Network;
  FrontierStrategicState Strategic;
  FrontierWebState Web;
  std::vector<ProductionModifierSaveData> FrontierModifiers;
  int32_t Protocol = 1;
  int32_t ConnectedSignals = 0;
  int64_t MemberSince = 0;
  int64_t Now = 0;
  int64_t Tokens = 0;
  int64_t ResearchEndsAt = 0;
  std::string Selected;
  int32_t Charges = 0;
  int64_t NextChargeAt = 0;
  int32_t HelpTokens = 0;
  std::string Alliance;
  // Technology id -> level, and the points gathered toward the next.
  Engine::Json::InsertionOrderedMap<int32_t> Levels;
  Engine::Json::InsertionOrderedMap<int64_t> Points;
  std::vector<AllianceHelpRequest> Help;
  std::vector<AllianceStanding> Power;
  std::vector<AllianceStanding> War;
  std::vector<AllianceStanding> Contribution;
  std::vector<AllianceWeeklyPrize> Prizes;
  std::vector<ArenaWorldJob> OwnJobs;
};

// The server's per-alliance record; the client holds the type without using it.
struct AllianceEconomyState {
  std::vector<AllianceClosure> Closures;
  Engine::Json::InsertionOrderedMap<int32_t> Levels;
  Engine::Json::InsertionOrderedMap<int64_t> Points;
  std::string Selected;
  int64_t ResearchEndsAt = 0;
  std::vector<AllianceHelpRequest> Help;
  // Week -> player -> points.
  std::map<int64_t, Engine::Json::InsertionOrderedMap<int64_t>> Contributions;
  std::vector<int64_t> ClosedWeeks;
  std::map<int64_t, std::vector<AllianceStanding>> History;
};

// The server's per-player record; held, not used.
struct AlliancePersonalState {
  int64_t WarVictories = 0;
  std::vector<std::string> WarReceipts;
  int64_t Tokens = 0;
  int32_t Charges = 20;
  int64_t ChargeAt = 0;
  Engine::Json::InsertionOrderedMap<std::string> Receipts;
  // Day -> help tokens earned that day.
  std::map<int64_t, int32_t> HelpTokens;
  Engine::Json::InsertionOrderedMap<int32_t> Purchases;
  std::vector<AllianceWeeklyPrize> Prizes;
};

const Engine::Json::RecordFields<FundView>& JsonFields(Engine::Json::Tag<FundView>);
const Engine::Json::RecordFields<AllianceClosure>& JsonFields(Engine::Json::Tag<AllianceClosure>);
const Engine::Json::RecordFields<AllianceHelpRequest>& JsonFields(Engine::Json::Tag<AllianceHelpRequest>);
const Engine::Json::RecordFields<AllianceStanding>& JsonFields(Engine::Json::Tag<AllianceStanding>);
const Engine::Json::RecordFields<AllianceWeeklyPrize>& JsonFields(Engine::Json::Tag<AllianceWeeklyPrize>);
const Engine::Json::RecordFields<AllianceEconomyView>& JsonFields(Engine::Json::Tag<AllianceEconomyView>);
const Engine::Json::RecordFields<AllianceEconomyState>& JsonFields(Engine::Json::Tag<AllianceEconomyState>);
const Engine::Json::RecordFields<AlliancePersonalState>& JsonFields(Engine::Json::Tag<AlliancePersonalState>);

}  // namespace QuarnHalvane::Core
