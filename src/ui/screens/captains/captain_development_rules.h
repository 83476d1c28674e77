#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
struct CaptainSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

// One level a Level tab button offers, with what it costs and where the XP comes from.
struct CaptainLevelTarget {
  int32_t target = 0;
  int64_t full = 0;
  int64_t shared = 0;
  int64_t onCaptain = 0;
};

// The numbers of one drawing of a captain's Level tab.
struct CaptainLevelTab {
  // False for a captain the cost rule cannot price (an id outside the catalogue, a level below
  // 1): the tab then shows its summary and offers no target.
  bool priced = false;
  std::string error;
  int32_t cc = 0;
  int32_t cap = 0;
  int32_t highest = 0;
  int32_t level = 0;
  bool capped = false;
  int64_t cost = 0;
  int64_t shared = 0;
  // Never below 0, so a damaged pool reads 0.
  int64_t pool = 0;
  std::vector<CaptainLevelTarget> targets;

  bool PoolShort() const { return pool < shared; }
};

// The numbers of one drawing of a captain's Rank tab.
struct CaptainRankTab {
  int32_t rank = 1;
  int32_t steps = 0;
  // Personal shards per chevron; 0 at the highest rank.
  int32_t cost = 0;
  int32_t balance = 0;
  int32_t missing = 0;
  // The category's universal shard item; none for Celestial captains.
  std::optional<std::string> universalKind;
  int32_t universal = 0;

  bool AtTop() const { return cost == 0; }
};

// The core stat a captain's stat cards show: its value now and after the next level.
struct CaptainStatRow {
  // False for an id outside the catalogue: the cards then show nothing but their names.
  bool known = false;
  double now = 0.0;
  double next = 0.0;
  // At the cap, or for a level the rules cannot raise, there is no next value to show.
  bool capped = false;
};

// What a captain's Level and Rank tabs show and offer, read from the roster and the captain
// rules. Nothing here throws: a record the rules refuse yields a tab without targets.
struct CaptainDevelopmentRules {
  // A count read from the roster; a negative count reads 0.
  static int32_t ShardBalance(const Core::CaptainRosterSaveData& roster, const std::optional<std::string>& id);
  static int32_t HighestLevel(const Core::CaptainRosterSaveData& roster);
  // The highest level the shared pool can pay for, never above the cap; the current level when
  // not even one is affordable or the captain cannot be priced.
  static int32_t AffordableCaptainLevel182(const Core::CaptainRosterSaveData& roster,
                                           const Core::CaptainSaveData& captain, int32_t cc, int32_t highest);
  static CaptainLevelTab LevelTab(const Core::CaptainRosterSaveData& roster, const Core::CaptainSaveData& captain,
                                  int32_t cc);
  static CaptainStatRow StatRow(const Core::CaptainSaveData& captain, bool capped);
  // What the fifth chevron adds to each core stat; 0 at the highest rank or for an unknown id.
  static double RankGain(const Core::CaptainSaveData& captain);
  static CaptainRankTab RankTab(const Core::CaptainRosterSaveData& roster, const Core::CaptainSaveData& captain);

  // The texts below format numbers in the current culture (the HUD language's).
  static std::string PaymentText(const CaptainLevelTarget& target, bool english);
  static std::string LevelDockText(const CaptainLevelTab& tab, bool english);
  static std::string RankDockText(const CaptainRankTab& tab, bool english);
  static std::string RankStepCaption(const CaptainRankTab& tab, bool english);
  // Empty when the captain has no universal shard kind or nothing is missing.
  static std::string UniversalCaption(const CaptainRankTab& tab, bool english);
};

}  // namespace QuarnHalvane::UI
