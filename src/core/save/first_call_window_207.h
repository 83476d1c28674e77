/*
 * Groups the times, day set, string-keyed tallies and protocol numbers of one window into a plain
 * value record, which can be compared as a whole and has a JSON field list declared beside it.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/first_call_fact_207.h"
#include "core/save/first_call_production_207.h"
#include "core/save/first_call_reward_207.h"
#include "core/save/first_call_task_207.h"
#include "core/save/first_call_work_207.h"
#include "core/save/ordered_set.h"
#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// One account's First Call window, as the event server keeps it; the game carries it with its
// defaults and reads none of its members.
struct FirstCallWindow207 {
  int32_t Version = 0;
  std::optional<std::string> AccountId;
  std::optional<std::string> ServerColonyProfile;
  int64_t RegisteredAt = 0;
  int64_t StartedAt = 0;
  int64_t EndsAt = 0;
  int64_t ObservedAt = 0;
  std::optional<std::string> StartReceipt;
  std::vector<int64_t> GroupUnlockAt;
  int32_t InitialPoints = 0;
  int32_t HighestCommandCentre = 0;
  OrderedSet<int64_t> LoginUtcDays;
  std::map<std::string, FirstCallFact207> Facts;
  std::map<std::string, Engine::Decimal> Totals;
  std::map<std::string, FirstCallProduction207> Production;
  std::map<std::string, FirstCallWork207> Work;
  int32_t TaskProtocol = 0;
  std::map<std::string, FirstCallTask207> Tasks;
  std::map<std::string, Engine::Decimal> ResourceReference207;
  int32_t RewardProtocol = 0;
  std::map<std::string, FirstCallReward207> Rewards;

  // Compares member by member, so a member added above joins the comparison unasked, and its type
  // needs an == of its own. Entries of the maps must agree in both key and value.
  bool operator==(const FirstCallWindow207&) const = default;
};

// The tag only picks the overload by record type, and the returned reference spares callers a copy
// of the list.
const Engine::Json::RecordFields<FirstCallWindow207>& JsonFields(Engine::Json::Tag<FirstCallWindow207>);

}  // namespace QuarnHalvane::Core
