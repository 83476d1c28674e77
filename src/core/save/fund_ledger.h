#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/convoy_route.h"
#include "core/save/first_occurrence_map.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// Resource id -> amount.
using FundAmounts = Engine::Json::InsertionOrderedMap<int64_t>;

struct FundDonation {
  std::string Id;
  std::string Owner;
  std::string Resource;
  int64_t Amount = 0;
  int64_t At = 0;
};

// A war budget locked from an alliance's fund.
struct FundBudget {
  std::string Id;
  std::string Alliance;
  // The war round key.
  std::string War;
  std::string Proposer;
  std::string Approver;
  std::string Error;
  int64_t StartsAt = 0;
  int64_t EndsAt = 0;
  // 0 while unlocked, and until settled.
  int64_t LockedAt = 0;
  int64_t SettledAt = 0;
  bool Rejected = false;
  FundAmounts Resources;
  // Player -> the member's cap.
  Engine::Json::InsertionOrderedMap<FundAmounts> Caps;
  // The reference fleet data the caps came from.
  Engine::Json::InsertionOrderedMap<Engine::Json::InsertionOrderedMap<int64_t>> Compositions;
  Engine::Json::InsertionOrderedMap<Engine::Json::InsertionOrderedMap<FundAmounts>> Reference;
};

// One alliance's fund.
struct FundTreasury {
  FundAmounts Free;
  // The fund's access flag, one entry per change.
  std::vector<ConvoyAccess> Access;
  std::vector<FundDonation> Donations;
  std::vector<FundBudget> Budgets;
};

// What a player paid for military units still alive.
struct FundInvestment {
  int64_t Count = 0;
  Engine::Json::InsertionOrderedMap<Engine::Decimal> Paid;
};

// Production paid partly from the fund.
struct FundProduction {
  std::string Id;
  std::string Unit;
  std::string Lane;
  int32_t Tier = 0;
  int32_t Count = 0;
  bool Collected = false;
  int64_t StartedAt = 0;
  // The parts paid by the player and by the fund.
  FundAmounts Personal;
  FundAmounts Subsidy;
};

// Support against military losses, to be spent on the same unit and tier.
struct FundSupport {
  std::string Id;
  std::string Alliance;
  std::string War;
  std::string Unit;
  int32_t Tier = 0;
  int64_t ExpiresAt = 0;
  FundAmounts Remaining;
  FundAmounts Awarded;
};

// One player's fund account.
struct FundAccount {
  int64_t ProductionSettledAt = 0;
  bool ProductionAuthority = false;
  Engine::Json::InsertionOrderedMap<FundProduction> Jobs;
  // Unit key -> investment.
  Engine::Json::InsertionOrderedMap<FundInvestment> Investments;
  std::vector<FundSupport> Support;
};

// One recorded military loss.
struct FundLoss {
  std::string Id;
  std::string Owner;
  std::string Alliance;
  std::string War;
  std::string Unit;
  int32_t Tier = 0;
  int32_t Count = 0;
  int64_t At = 0;
  bool Processed = false;
  // Recoverable debris, other compensation, and what is eligible for support.
  FundAmounts Debris;
  FundAmounts Other;
  FundAmounts Eligible;
};

// The alliance fund of the strategic state.
struct FundLedger {
  FirstOccurrenceMap<FundTreasury> Alliances;
  FirstOccurrenceMap<FundAccount> Accounts;
  std::vector<FundLoss> Losses;
};

const Engine::Json::RecordFields<FundDonation>& JsonFields(Engine::Json::Tag<FundDonation>);
const Engine::Json::RecordFields<FundBudget>& JsonFields(Engine::Json::Tag<FundBudget>);
const Engine::Json::RecordFields<FundTreasury>& JsonFields(Engine::Json::Tag<FundTreasury>);
const Engine::Json::RecordFields<FundInvestment>& JsonFields(Engine::Json::Tag<FundInvestment>);
const Engine::Json::RecordFields<FundProduction>& JsonFields(Engine::Json::Tag<FundProduction>);
const Engine::Json::RecordFields<FundSupport>& JsonFields(Engine::Json::Tag<FundSupport>);
const Engine::Json::RecordFields<FundAccount>& JsonFields(Engine::Json::Tag<FundAccount>);
const Engine::Json::RecordFields<FundLoss>& JsonFields(Engine::Json::Tag<FundLoss>);
const Engine::Json::RecordFields<FundLedger>& JsonFields(Engine::Json::Tag<FundLedger>);

}  // namespace QuarnHalvane::Core
