#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/save/fund_ledger.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// The alliance fund: donations, war budgets, the compensation of members' military losses as
// support for rebuilding the same units, and its return to the fund. The server holds the fund;
// the client reads `Military` (what counts as military production) and `Quote` (what a member's
// support covers of a unit order). The rest is the authoritative side's, kept here so that one
// definition serves both. Amounts paid are exact decimals; only awards are floored.
//
// Refusals (a bad order, a sum past the 64-bit range) are an ItemEconomyRefusal thrown before
// anything changed.
struct FundRules {
  static constexpr std::array<std::string_view, 4> MilitaryUnits = {"Unit_Raider", "Unit_Guardian", "Unit_Warship",
                                                                    "Unit_Robot"};
  // The funded resources, in order; Water is never funded.
  static constexpr std::array<std::string_view, 3> Resources = {"Metal", "Ionex", "EnergyCrystal"};
  static constexpr int64_t Day = 86'400;
  static constexpr int64_t MembershipSeconds = 2'592'000;
  static constexpr int64_t SupportSeconds = 1'209'600;

  static constexpr bool Military(std::string_view unitId) {
    for (std::string_view unit : MilitaryUnits)
      if (unit == unitId) return true;
    return false;
  }
  // "Unit_Raider:7".
  static std::string Key(std::string_view unit, int32_t tier);

  // The entry, created empty and stored when missing.
  static FundAccount& Account(FundLedger& ledger, const std::string& player);
  static FundTreasury& Treasury(FundLedger& ledger, const std::string& alliance);

  // Records a change of the fund's access flag; the same flag again records nothing.
  static void Observe(FundTreasury& treasury, int64_t at, bool open);
  // Whether the flag has been on without a break for at least a day at `at`.
  static bool Continuous(const FundTreasury& treasury, int64_t at);
  // A member of at least thirty days.
  static bool Mature(int64_t joined, int64_t at);

  // The support a loss earns in one resource: at most 30 % of the smaller of what was paid and
  // the reference value, at most 80 % of what was paid less debris and other compensation.
  static int64_t Entitlement(const Engine::Decimal& paid, const Engine::Decimal& reference,
                             const Engine::Decimal& debris, const Engine::Decimal& other);

  // A paid military order.
  static void Credit(FundAccount& account, std::string_view unit, int32_t tier, int64_t count, const FundAmounts& paid);
  // An investment brought in line with the units actually held.
  static void Reconcile(FundAccount& account, const std::string& key, int64_t actual);
  // The paid value of lost units, taken out of their investment.
  static Engine::Json::InsertionOrderedMap<Engine::Decimal> Consume(FundAccount& account, std::string_view unit,
                                                                    int32_t tier, int64_t count);

  // The part of a cost the account's unexpired support of this unit and tier covers.
  static FundAmounts Quote(const FundAccount& account, std::string_view unit, int32_t tier, const FundAmounts& cost,
                           int64_t now);
  // Takes that part from the support, the one expiring first (then by id) first.
  static FundAmounts Spend(FundAccount& account, std::string_view unit, int32_t tier, const FundAmounts& cost,
                           int64_t now);
  // Expired support back to its alliance's free fund.
  static void Expire(FundLedger& ledger, int64_t now);
  // A finished, locked war budget turned into support for the members' losses; the rest back
  // to the free fund.
  static void Settle(FundLedger& ledger, FundTreasury& treasury, FundBudget& budget, int64_t now);
};

}  // namespace QuarnHalvane::Core
