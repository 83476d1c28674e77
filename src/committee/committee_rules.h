#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Committee {

// One point rule: a fact kind scored on one weekday.
struct CommitteePointRule {
  std::string Event;
  // 0 = Monday … 6 = Sunday.
  int32_t Weekday = 0;
  Engine::Decimal UnitCap;
  Engine::Decimal PointsPerUnit;
  // "cap:" + the shared cap, or + the event kind when the rule shares none.
  std::string CapCounter;
};

// One chest and what it pays; daily chests pay no Velix and no keys.
struct CommitteeChest {
  int32_t Threshold = 0;
  int32_t EventTokens = 0;
  int32_t Medals = 0;
  int32_t Bags = 0;
  int32_t Velix = 0;
  int32_t DiamondKeys = 0;
};

struct CommitteeShopItem {
  std::string Id;
  int32_t Price = 0;
  int32_t WeeklyLimit = 0;
};

// The resource reference curves, resources in the ledger's order.
struct CommitteePricing {
  // Command Centre level → values that override the formula at it.
  std::map<int32_t, std::array<double, 4>> Anchors;
  std::array<double, 4> Base{};
  double Growth = 1;
  double RoofStep = 0;
  // Command Centre level → factor; a missing level means 1.
  std::map<int32_t, double> Normalization;
};

struct CommitteeRulesRead;

// The committee rules text, validated as a whole when it is read, so that a ledger never meets
// a missing member half-way through a fact.
class CommitteeRules {
 public:
  static constexpr std::string_view ResourcePath = "LumoraUI/CommitteeRules.json";
  static constexpr int32_t DailyChests = 9;
  static constexpr int32_t WeeklyChests = 5;
  // The largest amount, price, limit or threshold a rules text may give.
  static constexpr int64_t MaxAmount = 1'000'000;

  std::vector<CommitteePointRule> PointRules;
  std::array<CommitteeChest, DailyChests> Daily{};
  std::array<CommitteeChest, WeeklyChests> Weekly{};
  std::vector<CommitteeShopItem> Shop;
  CommitteePricing Pricing;

  // Never throws on bad input.
  static CommitteeRulesRead ReadText(std::string_view text);
  // The rules at ResourcePath of a data folder; none, with a warning that names the file as the
  // game data's loader names every file it skips, when the file is missing, unreadable or refused.
  static std::optional<CommitteeRules> LoadFile(const std::filesystem::path& dataFolder);
  static CommitteeRulesRead Read(const Engine::Json::Value& document);

  // "Monday" … "Sunday", or a digit 0..6 with Sunday = 0; 0 = Monday … 6 = Sunday.
  static std::optional<int32_t> ParseWeekday(std::string_view text);
};

struct CommitteeRulesRead {
  std::optional<CommitteeRules> Rules;
  // "[CommitteeRules] " + the member + ": " + what is wrong, when refused.
  std::string Refusal;
};

}  // namespace QuarnHalvane::Committee
