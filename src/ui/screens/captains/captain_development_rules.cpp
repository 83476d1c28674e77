/*
 * Turns a captain and its roster into the figures and captions that the development sheet shows,
 * in English or Turkish. LevelTab and RankTab read the save data into plain tab structs, and the
 * text functions below word those structs without going back to the roster. Prices, caps and stats
 * come from CaptainGrowth, while this code clamps damaged values and turns pricing failures into
 * an empty result or an error text. Nothing here changes the roster, so every call works from the
 * data as it stands.
 */
#include "ui/screens/captains/captain_development_rules.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "captains/captain_growth.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/text/number_format.h"

namespace QuarnHalvane::UI {
namespace {

using Captains::CaptainGrowth;
using Core::CaptainSaveData;

std::string N0(int64_t value) { return Engine::FormatNumber(value, "N0"); }

// The shared XP of raising the captain from its level to `target`: the rule refuses a level it
// cannot price by throwing, which a drawing must never do.
std::optional<int64_t> SharedTo(const CaptainSaveData& captain, int32_t target, int32_t cc, int32_t highest,
                                int64_t* full = nullptr) {
  try {
    const int64_t cost = CaptainGrowth::UpgradeXp(*captain.CaptainId, captain.Level, target, cc, highest);
    // Written before the shared part is worked out, so a throw from the next call leaves `full`
    // set although the result is empty.
    if (full != nullptr) *full = cost;
    return CaptainGrowth::SharedXpCost208(captain, cost);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// SharedTo dereferences the id without a check, so callers must pass this test first.
bool Priceable(const CaptainSaveData& captain) {
  return captain.CaptainId && CaptainGrowth::IsKnown(*captain.CaptainId) && captain.Level >= 1;
}

}  // namespace

int32_t CaptainDevelopmentRules::ShardBalance(const Core::CaptainRosterSaveData& roster,
                                              const std::optional<std::string>& id) {
  if (!id) return 0;
  // The first entry with this id decides: duplicates are not added up, and a negative count reads
  // as 0.
  for (const Core::CaptainShardSaveData& shard : roster.Shards)
    if (shard.CaptainId == id) return std::max(0, shard.Count);
  return 0;
}

// Records without an id are passed over, and a roster with none left gives 0.
int32_t CaptainDevelopmentRules::HighestLevel(const Core::CaptainRosterSaveData& roster) {
  int32_t highest = 0;
  for (const CaptainSaveData& captain : roster.Owned)
    if (captain.CaptainId) highest = std::max(highest, captain.Level);
  return highest;
}

// Climbs one level at a time and stops at the first that the pool cannot pay or the rule cannot
// price. Each price is the whole way from the captain's present level, not the last step: if +1
// takes 100 shared XP and +2 takes 250, a pool of 200 ends at +1. With nothing affordable, the
// result is the present level.
int32_t CaptainDevelopmentRules::AffordableCaptainLevel182(const Core::CaptainRosterSaveData& roster,
                                                           const CaptainSaveData& captain, int32_t cc,
                                                           int32_t highest) {
  int32_t level = captain.Level;
  if (!Priceable(captain)) return level;
  const int32_t cap = CaptainGrowth::LevelCap(cc);
  const int64_t pool = std::max<int64_t>(0, roster.TacticalReports);
  while (level + 1 <= cap) {
    const std::optional<int64_t> shared = SharedTo(captain, level + 1, cc, highest);
    if (!shared || pool < *shared) break;
    ++level;
  }
  return level;
}

CaptainLevelTab CaptainDevelopmentRules::LevelTab(const Core::CaptainRosterSaveData& roster,
                                                  const CaptainSaveData& captain, int32_t cc) {
  CaptainLevelTab tab;
  tab.cc = cc;
  tab.cap = CaptainGrowth::LevelCap(cc);
  tab.highest = HighestLevel(roster);
  tab.level = captain.Level;
  // A level already past the cap counts as capped too.
  tab.capped = tab.level >= tab.cap;
  tab.pool = std::max<int64_t>(0, roster.TacticalReports);
  if (!Priceable(captain)) {
    tab.error = fmt::format("Captain {} at level {} cannot be priced; its Level tab offers no target.",
                            captain.CaptainId.value_or("(none)"), captain.Level);
    return tab;
  }
  tab.priced = true;
  if (tab.capped) return tab;
  const std::optional<int64_t> next = SharedTo(captain, tab.level + 1, cc, tab.highest, &tab.cost);
  if (!next) {
    tab.priced = false;
    // SharedTo may have filled the cost before it failed, so it is cleared with the flag.
    tab.cost = 0;
    tab.error = fmt::format("Captain {} cannot be priced from level {}.", *captain.CaptainId, tab.level);
    return tab;
  }
  tab.shared = *next;
  // The next level is offered even when the pool falls short; the second candidate is the furthest
  // affordable one. At level 1 under a higher cap, an affordable level of 4 gives targets 2 and 4,
  // an affordable level of 2 gives only 2, and an affordable level of 1 is dropped as no raise,
  // leaving 2.
  const int32_t wanted[] = {std::min(tab.cap, tab.level + 1),
                            AffordableCaptainLevel182(roster, captain, cc, tab.highest)};
  for (int32_t target : wanted) {
    if (target <= tab.level) continue;
    if (std::any_of(tab.targets.begin(), tab.targets.end(),
                    [&](const CaptainLevelTarget& t) { return t.target == target; }))
      continue;
    CaptainLevelTarget choice{.target = target};
    const std::optional<int64_t> shared = SharedTo(captain, target, cc, tab.highest, &choice.full);
    if (!shared) continue;
    choice.shared = *shared;
    // The part of the price that the shared pool need not cover: a full price of 500 with 300
    // shared leaves 200 on the captain.
    choice.onCaptain = choice.full - choice.shared;
    tab.targets.push_back(choice);
  }
  return tab;
}

CaptainStatRow CaptainDevelopmentRules::StatRow(const CaptainSaveData& captain, bool capped) {
  CaptainStatRow row;
  // A level below 1 is treated as capped, so the row shows no gain for it.
  row.capped = capped || captain.Level < 1;
  if (!captain.CaptainId || !CaptainGrowth::IsKnown(*captain.CaptainId)) return row;
  row.known = true;
  const Captains::CaptainCategory category = CaptainGrowth::Category(*captain.CaptainId);
  row.now = CaptainGrowth::CoreStat(category, captain.Level, captain.Rank);
  row.next = row.capped ? row.now : CaptainGrowth::CoreStat(category, captain.Level + 1, captain.Rank);
  return row;
}

// The core stat added by one more rank at the same level, or 0 at the top rank, where there is no
// next one to compare.
double CaptainDevelopmentRules::RankGain(const CaptainSaveData& captain) {
  if (!captain.CaptainId || !CaptainGrowth::IsKnown(*captain.CaptainId)) return 0.0;
  const int32_t rank = std::clamp(captain.Rank, CaptainSaveData::FirstRank, CaptainSaveData::MaxRank);
  if (rank == CaptainSaveData::MaxRank) return 0.0;
  const Captains::CaptainCategory category = CaptainGrowth::Category(*captain.CaptainId);
  return CaptainGrowth::CoreStat(category, captain.Level, rank + 1) -
         CaptainGrowth::CoreStat(category, captain.Level, rank);
}

CaptainRankTab CaptainDevelopmentRules::RankTab(const Core::CaptainRosterSaveData& roster,
                                                const CaptainSaveData& captain) {
  CaptainRankTab tab;
  // A damaged rank reads as the nearest real one rather than as the top or beyond it.
  tab.rank = std::clamp(captain.Rank, CaptainSaveData::FirstRank, CaptainSaveData::MaxRank);
  tab.steps = std::clamp(captain.RankSteps, 0, CaptainSaveData::MaxRankSteps);
  tab.cost = CaptainGrowth::RankStepCost(tab.rank);
  tab.balance = ShardBalance(roster, captain.CaptainId);
  // With a cost of 50 and a balance of 40 this is 10; a larger balance gives 0, never a negative.
  tab.missing = std::max(0, tab.cost - tab.balance);
  if (captain.CaptainId) tab.universalKind = CaptainGrowth::Universal(*captain.CaptainId);
  // Universal shards sit in the same roster list under their own id, so the same lookup serves.
  if (tab.universalKind) tab.universal = ShardBalance(roster, tab.universalKind);
  return tab;
}

std::string CaptainDevelopmentRules::PaymentText(const CaptainLevelTarget& target, bool english) {
  // With nothing on the captain, the full price is the shared price, and one figure is enough.
  if (target.onCaptain < 1) return N0(target.full) + (english ? " shared XP" : " ortak XP");
  return (english ? "On captain " : "Kaptanda ") + N0(target.onCaptain) + (english ? " + shared " : " + ortak ") +
         N0(target.shared) + " XP";
}

std::string CaptainDevelopmentRules::LevelDockText(const CaptainLevelTab& tab, bool english) {
  if (tab.PoolShort())
    return english ? "Not enough Captain XP. Earn more in DSSA." : "Kaptan XP yetersiz. DSSA'dan kazanabilirsin.";
  return english ? "Choose target level" : "Hedef seviyeyi seç";
}

std::string CaptainDevelopmentRules::RankDockText(const CaptainRankTab& tab, bool english) {
  if (tab.balance < tab.cost)
    return (english ? "Missing personal Shards: " : "Eksik kişisel Shard: ") + std::to_string(tab.missing);
  // Counts the steps left in this rank at its price, without taking off the balance: two steps
  // left at 10 each read as 20.
  return (english ? "Until promotion: " : "Terfiye kalan: ") +
         std::to_string((CaptainGrowth::StepsPerRank - tab.steps) * tab.cost) + " Shard";
}

std::string CaptainDevelopmentRules::RankStepCaption(const CaptainRankTab& tab, bool english) {
  // With the steps at their maximum, the next payment raises the rank instead of adding a chevron.
  const char* verb = tab.steps == CaptainSaveData::MaxRankSteps ? (english ? "Promote rank" : "Rütbe yükselt")
                                                                : (english ? "Complete chevron" : "Şeridi tamamla");
  return fmt::format("{} · {} Shard", verb, tab.cost);
}

std::string CaptainDevelopmentRules::UniversalCaption(const CaptainRankTab& tab, bool english) {
  // Empty text means there is nothing to offer: no universal kind, or no personal shards missing.
  // Otherwise holding 12 with 5 missing reads "12/5".
  if (!tab.universalKind || tab.missing <= 0) return {};
  return fmt::format("{}{}/{} · {}", english ? "Universal Shards: " : "Evrensel Shard: ", tab.universal, tab.missing,
                     english ? "Use" : "Kullan");
}

}  // namespace QuarnHalvane::UI
