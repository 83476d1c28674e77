/*
 * Runs the older captain draw against the session's roster, plus the direct purchase of a captain
 * with shards. A draw asks SelectionPool for its candidates and for whether the result is already
 * settled, rolls for what is still open, then grants a captain or a shard. Odds goes through the
 * same SelectionPool, so the shown chances follow the rule the draw uses. Methods that change the
 * roster pass the Open gate first and save once at the end, while the plain readers need only a
 * roster.
 */
#include "captains/captain_hall_runtime.h"

#include <algorithm>
#include <limits>

#include "captains/captain_acquisition.h"
#include "captains/captain_chest_runtime.h"
#include "captains/captain_draw_session.h"
#include "core/beta_recruitment_rules.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

using Core::CaptainRosterSaveData;

// Serves as the ceiling for keys, draws and shards, and also as the "no package" answer of
// RequiredVip.
constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();

bool OwnsIn(const CaptainRosterSaveData& roster, std::string_view captainId) {
  return std::any_of(roster.Owned.begin(), roster.Owned.end(),
                     [captainId](const Core::CaptainSaveData& owned) { return owned.CaptainId == captainId; });
}

// The pointer leads into the roster's own list, so it must not be kept across a call that can add
// shard records. Null means the captain has no record yet.
Core::CaptainShardSaveData* ShardRecord(CaptainRosterSaveData& roster, std::string_view captainId) {
  for (Core::CaptainShardSaveData& shard : roster.Shards)
    if (shard.CaptainId == captainId) return &shard;
  return nullptr;
}

bool InFreePool(std::string_view captainId) {
  const auto& pool = CaptainAcquisition::FreeDrawPool;
  return std::find(pool.begin(), pool.end(), captainId) != pool.end();
}

// Callers dereference Captains() without another check once this has returned true.
bool Open(ICaptainDrawSession* session) {
  return session != nullptr && session->PlaytestToolsAvailable() && !session->IsSaveBlocked() &&
         session->Captains() != nullptr;
}

int32_t Roll(const DrawRandom& random, int32_t n) {
  return random ? random(n) : CaptainChestRuntime::PlatformRandom(n);
}

}  // namespace

Core::CaptainHallSaveData* CaptainHallRuntime::State(ICaptainDrawSession* session) {
  CaptainRosterSaveData* roster = session != nullptr ? session->Captains() : nullptr;
  return roster != nullptr ? &roster->Hall : nullptr;
}

bool CaptainHallRuntime::Owns(ICaptainDrawSession* session, std::string_view captainId) {
  const CaptainRosterSaveData* roster = session != nullptr ? session->Captains() : nullptr;
  return roster != nullptr && OwnsIn(*roster, captainId);
}

int32_t CaptainHallRuntime::Seals(ICaptainDrawSession* session, std::string_view captainId) {
  CaptainRosterSaveData* roster = session != nullptr ? session->Captains() : nullptr;
  const Core::CaptainShardSaveData* shard = roster != nullptr ? ShardRecord(*roster, captainId) : nullptr;
  return shard != nullptr ? shard->Count : 0;
}

bool CaptainHallRuntime::GrantKey(ICaptainDrawSession* session) {
  if (!Open(session)) return false;
  Core::CaptainHallSaveData& hall = session->Captains()->Hall;
  // Tested before the increment, because overflowing a signed integer is undefined behaviour.
  if (hall.Keys == MaxCount) return false;
  ++hall.Keys;
  session->SaveNow();
  return true;
}

std::vector<std::string> CaptainHallRuntime::SelectionPool(const CaptainRosterSaveData& roster, int64_t drawNumber,
                                                           std::string_view, std::optional<bool>& forcedSeal) {
  // A guarantee with an unowned captain left wins over everything below. Despite the name,
  // forcedSeal set to true means a certain recruit and false a certain shard.
  std::vector<std::string> guaranteed = CaptainAcquisition::GuaranteedUnownedPool(&roster, drawNumber);
  if (!guaranteed.empty()) {
    forcedSeal = true;
    return guaranteed;
  }
  std::vector<std::string> pool;
  if (drawNumber >= 1 && drawNumber % 10 == 0) {
    // Every free-pool captain is owned: the lowest rank, the earliest on a tie, gets a shard.
    int32_t rank = MaxCount;
    std::string lowest;
    // With the pool in the outer loop, ties follow pool order and not the order in which captains
    // were acquired.
    for (std::string_view id : CaptainAcquisition::FreeDrawPool)
      for (const Core::CaptainSaveData& owned : roster.Owned)
        if (owned.CaptainId == id && owned.Rank < rank) {
          rank = owned.Rank;
          lowest = id;
        }
    forcedSeal = false;
    pool.push_back(lowest);
    return pool;
  }
  forcedSeal.reset();
  for (std::string_view id : CaptainAcquisition::FreeDrawPool) pool.emplace_back(id);
  return pool;
}

std::vector<CaptainHallOutcome> CaptainHallRuntime::Odds(const CaptainRosterSaveData* roster, int64_t completedDraws,
                                                         std::string_view focus,
                                                         const Core::BetaRecruitmentRules* rules) {
  std::vector<CaptainHallOutcome> odds;
  // The draw being priced is completedDraws + 1, which must still fit the 32-bit counter; Draw
  // refuses at the same point.
  if (roster == nullptr || rules == nullptr || completedDraws > MaxCount - 1) return odds;
  std::optional<bool> forced;
  const std::vector<std::string> pool = SelectionPool(*roster, completedDraws + 1, focus, forced);
  for (std::string_view id : CaptainAcquisition::FreeDrawPool) {
    const bool listed = std::find(pool.begin(), pool.end(), id) != pool.end();
    // A pool of five gives each captain 100 / 5 = 20. At a recruit percent of 20 that splits into
    // 20 * 20 / 100 = 4 for the captain and 16 for its shard.
    const double p = listed ? 100.0 / static_cast<double>(pool.size()) : 0;
    double recruit = 0;
    if (forced) {
      recruit = *forced ? p : 0;
    } else if (!OwnsIn(*roster, id)) {
      recruit = p * rules->RecruitPercent() / 100.0;
    }
    odds.push_back({std::string(id), true, recruit});
    odds.push_back({std::string(id), false, p - recruit});
  }
  return odds;
}

bool CaptainHallRuntime::Draw(ICaptainDrawSession* session, int32_t expectedDraws,
                              const Core::BetaRecruitmentRules* rules, const DrawRandom& random) {
  if (rules == nullptr || !Open(session)) return false;
  CaptainRosterSaveData& roster = *session->Captains();
  Core::CaptainHallSaveData& hall = roster.Hall;
  // The caller states the draw count it last saw. Once a draw has moved the counter from 3 to 4, a
  // repeated request that still expects 3 is refused and spends no second key.
  if (hall.Keys <= 0 || expectedDraws != hall.Draws || hall.Draws == MaxCount) return false;
  const int32_t n = hall.Draws + 1;
  std::optional<bool> forced;
  const std::vector<std::string> pool = SelectionPool(roster, n, hall.FocusCaptainId.value_or(""), forced);
  const auto size = static_cast<int32_t>(pool.size());

  std::string captain;
  bool recruit = false;
  // Random numbers are asked for only when needed: none for a forced shard, one for a forced
  // recruit, two otherwise.
  if (forced && !*forced) {
    captain = pool.front();
  } else {
    const int32_t pick = Roll(random, size);
    // The generator can come from the caller, so its answer is checked before it becomes an index.
    if (pick < 0 || pick >= size) return false;
    captain = pool[static_cast<std::size_t>(pick)];
    if (forced) {
      recruit = true;
    } else {
      const int32_t roll = Roll(random, 100);
      if (roll < 0 || roll > 99) return false;
      // An owned captain gives a shard even on a winning roll.
      recruit = roll < rules->RecruitPercent() && !OwnsIn(roster, captain);
    }
  }

  if (recruit) {
    // The reward is filed under the draw number, such as "beta-hall:10". A refusal returns here
    // before the key is spent or the counter moves.
    if (!CaptainAcquisition::ReceiveVerifiedReward(&roster, "beta-hall:" + std::to_string(n), captain, "gacha",
                                                   session->VipLevel()))
      return false;
  } else {
    Core::CaptainShardSaveData* shard = ShardRecord(roster, captain);
    // Checked ahead of AddShards so that a full record refuses the draw while the key is still
    // unspent.
    if (shard != nullptr && shard->Count == MaxCount) return false;
    CaptainChestRuntime::AddShards(&roster, captain, 1);
  }
  hall.LastCaptainId = captain;
  hall.Draws = n;
  --hall.Keys;
  hall.LastWasRecruit = recruit;
  hall.LastSeals = recruit ? 0 : 1;
  ++roster.GrowthRevision;
  session->SaveNow();
  return true;
}

bool CaptainHallRuntime::RecruitWithSeals(ICaptainDrawSession* session, std::string_view captainId,
                                          const Core::BetaRecruitmentRules* rules) {
  if (rules == nullptr || !Open(session)) return false;
  CaptainRosterSaveData& roster = *session->Captains();
  Core::CaptainShardSaveData* shard = ShardRecord(roster, captainId);
  // The null test has to come before the count is read, since a captain without shards has no
  // record.
  if (!InFreePool(captainId) || OwnsIn(roster, captainId) || shard == nullptr || shard->Count < rules->UnlockSeals())
    return false;
  // Shards are taken only after the grant succeeds, so a refused grant costs nothing. The receipt
  // is named after the captain, as this path uses neither keys nor the draw counter.
  if (!CaptainAcquisition::ReceiveVerifiedReward(&roster, "beta-hall-seals:" + std::string(captainId), captainId,
                                                 "gacha", session->VipLevel()))
    return false;
  // The grant may have moved the shard list; look the record up again.
  ShardRecord(roster, captainId)->Count -= rules->UnlockSeals();
  ++roster.GrowthRevision;
  session->SaveNow();
  return true;
}

int32_t CaptainHallRuntime::RequiredVip(std::string_view captainId) {
  const int32_t level = CaptainAcquisition::VipPackageLevel(captainId);
  return level >= 1 ? level : MaxCount;
}

bool CaptainHallRuntime::SetFocus(ICaptainDrawSession*, std::string_view) { return false; }

}  // namespace QuarnHalvane::Captains
