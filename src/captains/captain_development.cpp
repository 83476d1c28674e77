/*
 * Spends a roster's XP, shards and books on captain upgrades, moves shards between captains, and
 * answers whether a captain may awaken. Apply and Exchange share one path: check the request id,
 * look for its receipt, compare the revision, test the rules, write the balances, then Commit. The
 * receipt lookup must stay ahead of the revision test, because a resent request still carries the
 * revision from before its own commit. ApplyXp, ApplyRank and Exchange finish their checks before
 * the first write, since nothing here rolls a change back.
 */
#include "captains/captain_development.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "captains/captain_growth.h"
#include "captains/captain_skill_books.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Captains {
namespace {

using Core::CaptainRosterSaveData;
using Core::CaptainSaveData;
using Core::CaptainShardSaveData;

constexpr int32_t MaxShards = std::numeric_limits<int32_t>::max();

// Present, not blank and at most 128 characters (UTF-8 sequences count once).
bool ValidRequestId(std::string_view id) {
  // all_of is true for an empty range, so this also refuses an empty id.
  if (std::all_of(id.begin(), id.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); })) return false;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter adds one
  // to the count.
  const auto characters =
      std::count_if(id.begin(), id.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return static_cast<std::size_t>(characters) <= CaptainDevelopment::MaxRequestIdLength;
}

// The receipt step: true when the id was already committed (ok tells whether with this text).
bool Replayed(const CaptainRosterSaveData& roster, std::string_view requestId, const std::string& text, bool& ok,
              std::string& error) {
  const std::string* held = roster.GrowthReceipts.Find(requestId);
  if (!held) return false;
  ok = *held == text;
  if (!ok) error = "İşlem içeriği değiştirilemez.";
  return true;
}

bool CurrentRevision(const CaptainRosterSaveData& roster, int64_t revision) {
  // A revision at the top of its range could not move on, so nothing may commit on it.
  return revision == roster.GrowthRevision && roster.GrowthRevision < std::numeric_limits<int64_t>::max();
}

// Call it only after Replayed and CurrentRevision have passed: the first rules out overwriting a
// receipt, the second keeps the increment from overflowing.
void Commit(CaptainRosterSaveData& roster, std::string_view requestId, std::string text) {
  roster.GrowthVersion = std::max(roster.GrowthVersion, 1);
  ++roster.GrowthRevision;
  roster.GrowthReceipts.insert_or_assign(std::string(requestId), std::move(text));
}

CaptainSaveData* OwnedCaptain(CaptainRosterSaveData& roster, std::string_view captainId) {
  for (CaptainSaveData& captain : roster.Owned)
    if (captain.CaptainId == captainId) return &captain;
  return nullptr;
}

// Also finds universal shards, which sit in the same list under their own ids. The pointer aims
// into a vector, so adding a record can leave it dangling.
CaptainShardSaveData* ShardRecord(CaptainRosterSaveData& roster, std::string_view id) {
  for (CaptainShardSaveData& shard : roster.Shards)
    if (shard.CaptainId == id) return &shard;
  return nullptr;
}

// Counts every owned captain, including the one being upgraded and those missing from the
// catalogue; 0 when none is owned.
int32_t HighestOwnedLevel(const CaptainRosterSaveData& roster) {
  int32_t highest = 0;
  for (const CaptainSaveData& captain : roster.Owned) highest = std::max(highest, captain.Level);
  return highest;
}

// The target is judged by UpgradeXp, whose refusal arrives as an exception and is turned into the
// player's text here.
bool ApplyXp(CaptainRosterSaveData& roster, CaptainSaveData& captain, std::string_view captainId, int32_t target,
             int32_t commandCentreLevel, std::string& error) {
  int64_t cost = 0;
  try {
    cost = CaptainGrowth::UpgradeXp(captainId, captain.Level, target, commandCentreLevel, HighestOwnedLevel(roster));
  } catch (const Engine::ArgumentError& refused) {
    error = refused.Message();
    return false;
  } catch (const std::overflow_error&) {
    error = "Kaptan XP miktarı güvenle eklenemiyor.";
    return false;
  }
  // A negative balance would win the min below and raise the pool's share: cost 100 with -5 would
  // take 105 from the pool.
  if (captain.BottleExperience208 < 0) {
    error = "Kaptanın kayıtlı şişe XP bakiyesi geçersiz.";
    return false;
  }
  // The captain's own bottle XP pays first. With cost 100 and 60 in bottles, the pool must supply
  // 40.
  const int64_t own = std::min(cost, captain.BottleExperience208);
  if (roster.TacticalReports < cost - own) {
    error = "Kaptan XP yetersiz.";
    return false;
  }
  roster.TacticalReports -= cost - own;
  captain.BottleExperience208 -= own;
  captain.Level = target;
  return true;
}

bool ApplyRank(CaptainRosterSaveData& roster, CaptainSaveData& captain, std::string_view captainId, bool star,
               int32_t value, bool universal, std::string& error) {
  // A step cost of 0 means there is no further step to buy at this rank, so it is refused below
  // instead of being given free.
  const int64_t step = CaptainGrowth::RankStepCost(captain.Rank);
  const bool stepsValid = captain.RankSteps >= 0 && captain.RankSteps <= CaptainSaveData::MaxRankSteps;
  // The sums are widened so that a stored rank or step count at the int32 limit cannot overflow.
  const bool targetValid = star ? value == int64_t{captain.Rank} + 1 : value == int64_t{captain.RankSteps} + 1;
  if (step == 0 || !stepsValid || !targetValid) {
    error = "Rütbe hedefi geçersiz.";
    return false;
  }
  // A star buys the steps still missing: at 25 shards a step with 2 of 5 steps done, it costs 75.
  const int64_t price = star ? step * (CaptainGrowth::StepsPerRank - captain.RankSteps) : step;
  CaptainShardSaveData* ownShards = ShardRecord(roster, captainId);
  // A missing or negative shard record pays nothing, so it cannot push the remainder above the
  // price.
  const int64_t own = std::min<int64_t>(price, std::max(0, ownShards ? ownShards->Count : 0));
  const int64_t rest = price - own;
  CaptainShardSaveData* universalShards = nullptr;
  // Universal shards are looked up only for a shortfall. With price 10 and 4 own shards, 6 must
  // come from them, and the caller must have set the flag.
  if (rest >= 1) {
    const std::optional<std::string> item = CaptainGrowth::Universal(captainId);
    universalShards = item ? ShardRecord(roster, *item) : nullptr;
    if (!universal || !universalShards || universalShards->Count < rest) {
      error = "Shard yetersiz; evrensel kullanım ayrı onay gerektirir.";
      return false;
    }
  }
  // Both parts are bounded by an int32 Count, so the casts lose nothing.
  if (own > 0) ownShards->Count -= static_cast<int32_t>(own);
  if (universalShards) universalShards->Count -= static_cast<int32_t>(rest);
  // The last step of a rank rolls over: rank 2 with 4 steps becomes rank 3 with 0.
  if (star || captain.RankSteps + 1 >= CaptainGrowth::StepsPerRank) {
    ++captain.Rank;
    captain.RankSteps = 0;
  } else {
    ++captain.RankSteps;
  }
  return true;
}

}  // namespace

bool CaptainDevelopment::Apply(CaptainRosterSaveData& roster, std::string_view requestId, int64_t revision,
                               std::string_view action, std::string_view captainId, int32_t value, bool universal,
                               int32_t commandCentreLevel, std::string& error, const Core::GameDatabase* database) {
  error.clear();
  if (!ValidRequestId(requestId)) {
    error = "Kalıcı işlem kimliği gerekli.";
    return false;
  }
  // This exact text is kept as the receipt, so changing the format makes saved receipts mismatch
  // on a resend. The revision and the command centre level are left out and may differ.
  std::string text = fmt::format("{}|{}|{}|{}", action, captainId, value, universal ? "True" : "False");
  if (bool ok = false; Replayed(roster, requestId, text, ok, error)) return ok;
  if (!CurrentRevision(roster, revision)) {
    error = "Kaptan kaydı değişti; güncelleyin.";
    return false;
  }
  CaptainSaveData* captain = OwnedCaptain(roster, captainId);
  if (!captain) {
    error = "Kaptan sahibi olunmalı.";
    return false;
  }
  if (!CaptainGrowth::IsKnown(captainId)) {
    error = "Eski kaptan kaydı korundu; katalog eşlemesi gerekli.";
    return false;
  }
  bool applied = false;
  if (action == "xp") {
    applied = ApplyXp(roster, *captain, captainId, value, commandCentreLevel, error);
  } else if (action == "rank-step" || action == "star") {
    applied = ApplyRank(roster, *captain, captainId, action == "star", value, universal, error);
  } else if (action.starts_with("skill-active:") || action.starts_with("skill-passive:")) {
    applied = CaptainSkillBooks::Upgrade(roster, *captain, database, action, value, error);
  } else {
    error = "Desteklenmeyen kaptan işlemi.";
  }
  // A refusal leaves no receipt, so the same id can be sent again once the cause is gone.
  if (!applied) return false;
  Commit(roster, requestId, std::move(text));
  return true;
}

bool CaptainDevelopment::Exchange(CaptainRosterSaveData& roster, std::string_view requestId, int64_t revision,
                                  std::string_view sourceCaptain, std::string_view targetCaptain, int32_t amount,
                                  int32_t season,
                                  const std::map<std::string, int32_t, std::less<>>& releaseSeasonByCaptain,
                                  std::string& error) {
  error.clear();
  if (!ValidRequestId(requestId)) {
    error = "İşlem kimliği gerekli.";
    return false;
  }
  std::string text = fmt::format("exchange|{0}|{1}|{2}", sourceCaptain, targetCaptain, amount);
  if (bool ok = false; Replayed(roster, requestId, text, ok, error)) return ok;
  if (!CurrentRevision(roster, revision)) {
    error = "Kaptan kaydı değişti.";
    return false;
  }
  if (season < 2) {
    error = "Shard Takası Sezon 2'de açılır.";
    return false;
  }
  // The end test must precede the read of the season. In season 3 a target from season 2 passes
  // and one from season 3 does not; the source only needs an entry.
  const auto targetRelease = releaseSeasonByCaptain.find(targetCaptain);
  const bool eligible = amount > 0 && sourceCaptain != targetCaptain && CaptainGrowth::IsKnown(sourceCaptain) &&
                        CaptainGrowth::IsKnown(targetCaptain) && releaseSeasonByCaptain.contains(sourceCaptain) &&
                        targetRelease != releaseSeasonByCaptain.end() && targetRelease->second < season &&
                        CaptainGrowth::Category(targetCaptain) != CaptainCategory::Celestial;
  if (!eligible) {
    error = "Yalnız önceki sezonun uygun kaptan Shard'ı hedeflenebilir.";
    return false;
  }
  const CaptainSaveData* source = OwnedCaptain(roster, sourceCaptain);
  CaptainShardSaveData* from = ShardRecord(roster, sourceCaptain);
  CaptainShardSaveData* to = ShardRecord(roster, targetCaptain);
  // Summed in 64 bits so that a total past the int32 limit is seen before the cast below.
  const int64_t targetAfter = int64_t{to ? to->Count : 0} + amount;
  if (!source || source->Rank != CaptainSaveData::MaxRank || !from || from->Count < amount || targetAfter > MaxShards) {
    error = "Yalnız Rütbe V kaptanın fazla Shard bakiyesi kullanılabilir.";
    return false;
  }
  // Debit before push_back, which may reallocate the list and invalidate the source pointer.
  from->Count -= amount;
  if (to) {
    to->Count = static_cast<int32_t>(targetAfter);
  } else {
    roster.Shards.push_back({std::string(targetCaptain), amount});
  }
  Commit(roster, requestId, std::move(text));
  return true;
}

bool CaptainDevelopment::CanAwaken(const CaptainSaveData* captain, int32_t authoredActiveCount,
                                   int32_t authoredPassiveCount, bool serverVerifiedTrial) {
  if (!captain || !captain->CaptainId || !CaptainGrowth::IsKnown(*captain->CaptainId)) return false;
  if (CaptainGrowth::Category(*captain->CaptainId) == CaptainCategory::Rare || captain->Enlightened) return false;
  // Counts below 1 must stop here, because all_of over zero skills would pass.
  if (authoredActiveCount < 1 || authoredPassiveCount < 1 || captain->Rank != CaptainSaveData::MaxRank) return false;
  if (!serverVerifiedTrial) return false;
  const auto allAtTop = [](const std::vector<int32_t>& levels, int32_t count) {
    // Keeps begin() + count inside the list. Entries past the authored count are ignored, so {5,
    // 5, 0} passes for 2.
    if (levels.size() < static_cast<std::size_t>(count)) return false;
    return std::all_of(levels.begin(), levels.begin() + count,
                       [](int32_t level) { return level == CaptainSaveData::MaxAbilityLevel; });
  };
  return allAtTop(captain->ActiveAbilityLevels, authoredActiveCount) &&
         allAtTop(captain->PassiveAbilityLevels, authoredPassiveCount);
}

void CaptainDevelopment::Migrate(CaptainRosterSaveData& roster) {
  roster.GrowthVersion = std::max(roster.GrowthVersion, CaptainGrowth::Version);
}

}  // namespace QuarnHalvane::Captains
