/*
 * Plain value records that are filled and written through the JsonFields tables declared at the
 * end. CommitteeAccount puts job, command and credit records around one ledger, while
 * CommitteeSharedState holds maps and sets that sit outside an account. Members missing from a
 * document keep the initialisers given here, so changing an initialiser changes how older
 * documents read.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/chest_reward.h"
#include "core/save/committee_remote_view.h"
#include "core/save/committee_save.h"
#include "core/save/ordered_set.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

// The committee records that only the event server keeps: the game carries them with their
// defaults and reads none of their members.

namespace QuarnHalvane::Core {

struct CommitteeJob {
  std::optional<std::string> Kind;
  int64_t End = 0;
  double Minutes = 0;
  std::optional<std::string> RepairKey;
  int32_t Reserved = 0;
  int64_t ObservedAt = 0;
  bool Settled = false;

  // Compares member by member, so a new member joins the comparison by itself but its type must
  // have an operator==.
  bool operator==(const CommitteeJob&) const = default;
};

struct CommitteeAccount {
  // Held by value, so an account has a ledger even when none was read, unlike the optional one in
  // CommitteeRemoteView.
  CommitteeSave Ledger;
  std::map<std::string, std::string> Commands;
  std::map<std::string, CommitteeJob> Jobs;
  int64_t LastObserved = 0;
  std::map<std::string, double> ProductionCredited;
  OrderedSet<std::string> PaidResearch;
  std::map<std::string, int32_t> RepairCredits;
  OrderedSet<std::string> DamageReceipts;
  std::vector<ChestReward> LastChest;
  // Kept as the server wrote it.
  Engine::Json::Value LastDssa;

  bool operator==(const CommitteeAccount&) const = default;
};

struct CommitteeSharedState {
  int64_t StartedAt = 0;
  std::map<std::string, CommitteeAllianceWeek> Alliances;
  // Holds text, such as "20447", whereas ClosedAllianceWeeks holds numbers, such as 20447.
  OrderedSet<std::string> ClosedRanks;
  std::map<std::string, int64_t> SharedAlliance;
  std::map<std::string, int64_t> PvpPairReady;
  std::map<std::string, CommitteeBadge> Badges;
  OrderedSet<int64_t> ClosedAllianceWeeks;

  bool operator==(const CommitteeSharedState&) const = default;
};

const Engine::Json::RecordFields<CommitteeJob>& JsonFields(Engine::Json::Tag<CommitteeJob>);
const Engine::Json::RecordFields<CommitteeAccount>& JsonFields(Engine::Json::Tag<CommitteeAccount>);
const Engine::Json::RecordFields<CommitteeSharedState>& JsonFields(Engine::Json::Tag<CommitteeSharedState>);

}  // namespace QuarnHalvane::Core
