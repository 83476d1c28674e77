/*
 * Draws captains and shards from the two chests, works out the guarantee and the odds for the next
 * draw, and recruits captains from saved-up shards. DrawMany checks the session, runs DrawOne on a
 * copy of the roster once per draw, and moves the result back and saves when they have all
 * succeeded. Guarantee feeds both DrawOne and Odds, so what is shown and what is drawn follow the
 * same rule. The hall's counters tie it together: they pick the guarantee, number the receipts and
 * must equal the count the caller expects.
 */
#include "captains/captain_chest_runtime.h"

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "captains/captain_acquisition.h"
#include "captains/captain_draw_session.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

using Core::CaptainRosterSaveData;

constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();

constexpr std::array<std::string_view, 4> First = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04"};
constexpr std::array<std::string_view, 3> Second = {"CAP_P01", "CAP_P02", "CAP_P03"};
constexpr std::array<std::string_view, 2> Third = {"CAP_P04", "CAP_P05"};
// The position here is the tier number used throughout: tier t has its shard weight at index 2t
// and its seal weight at 2t + 1. Reordering the groups would shift the weights, the pity reset and
// the Epic guarantee.
constexpr std::array<std::span<const std::string_view>, 3> AllGroups = {First, Second, Third};

std::size_t TierCount(CaptainChest chest) { return chest == CaptainChest::Diamond ? 3 : 2; }

bool Owns(const CaptainRosterSaveData& roster, std::string_view captainId) {
  return std::any_of(roster.Owned.begin(), roster.Owned.end(),
                     [captainId](const Core::CaptainSaveData& owned) { return owned.CaptainId == captainId; });
}

int32_t ShardsOf(const CaptainRosterSaveData& roster, std::string_view captainId) {
  for (const Core::CaptainShardSaveData& shard : roster.Shards)
    if (shard.CaptainId == captainId) return shard.Count;
  return 0;
}

bool InTier(std::string_view captainId, std::size_t tier) {
  const std::span<const std::string_view> group = AllGroups[tier];
  return std::find(group.begin(), group.end(), captainId) != group.end();
}

// The owned pool captain of the lowest rank, the earliest on a tie.
std::string LowestRank(const CaptainRosterSaveData& roster, std::span<const std::string_view> pool) {
  // The strict comparison keeps the earlier pool captain on equal ranks. The result stays empty
  // when the roster owns none of the pool.
  std::string lowest;
  int32_t rank = MaxCount;
  for (std::string_view id : pool)
    for (const Core::CaptainSaveData& owned : roster.Owned)
      if (owned.CaptainId == id && owned.Rank < rank) {
        rank = owned.Rank;
        lowest = id;
      }
  return lowest;
}

int32_t Roll(const DrawRandom& random, int32_t n) {
  return random ? random(n) : CaptainChestRuntime::PlatformRandom(n);
}

// One draw on the roster; false, possibly half done, for the caller to throw away.
bool DrawOne(CaptainRosterSaveData& roster, CaptainChest chest, int32_t expected, const DrawRandom& random,
             int32_t vipLevel) {
  // The hall is a reference into the roster passed in, so the key, the counters and the last
  // result below are written straight to that roster.
  Core::CaptainHallSaveData& hall = roster.Hall;
  const bool diamond = chest == CaptainChest::Diamond;
  if (!CaptainChestRuntime::IsChest(chest) || hall.AvailableKeys(diamond) < 1 || expected > MaxCount - 1 ||
      expected != CaptainChestRuntime::Count(hall, chest))
    return false;

  const CaptainChestRuntime::NextGuarantee guarantee = CaptainChestRuntime::Guarantee(roster, chest);
  std::vector<std::string> candidates = guarantee.Captains;
  bool seal = guarantee.Seal;
  // A guaranteed draw skips the chance roll and goes directly to the pick, so it asks for one
  // random number instead of two.
  if (candidates.empty()) {
    int32_t roll = Roll(random, 100);
    if (roll < 0 || roll > 99) return false;
    const std::span<const int32_t> weights = CaptainChestRuntime::Weights(chest);
    std::size_t entry = 0;
    while (entry + 1 < weights.size() && roll >= weights[entry]) roll -= weights[entry++];
    seal = entry % 2 == 1;
    for (std::string_view id : AllGroups[entry / 2]) candidates.emplace_back(id);
  }
  const int32_t pick = Roll(random, static_cast<int32_t>(candidates.size()));
  if (pick < 0 || pick >= static_cast<int32_t>(candidates.size())) return false;
  const std::string captain = candidates[static_cast<std::size_t>(pick)];

  const bool owned = Owns(roster, captain);
  // A plain shard counts 1, the seal of an owned captain 30, and a recruiting seal 0 because the
  // captain itself is the reward.
  const int32_t shards = !seal ? 1 : owned ? CaptainChestRuntime::SealShards : 0;
  // Tested here so that a full shard count refuses the draw instead of making AddShards throw.
  if (shards > MaxCount - ShardsOf(roster, captain)) return false;
  const bool recruit = seal && !owned;
  // The receipt carries the number of this draw, one above the count before it: with 9 draws made
  // the key is "chest:Platinum:10".
  if (recruit && !CaptainAcquisition::ReceiveVerifiedReward(
                     &roster, "chest:" + ChestName(chest) + ":" + std::to_string(int64_t{expected} + 1), captain,
                     "chest", vipLevel))
    return false;
  // For a recruit the amount is 0, which AddShards ignores.
  CaptainChestRuntime::AddShards(&roster, captain, shards);
  hall.SpendKey(diamond);
  if (diamond) {
    ++hall.DiamondDraws;
    // A Legendary seal resets the pity whether it recruits or turns into 30 shards; a Legendary
    // shard does not. Otherwise the pity rises by one, counting a negative value as 0 and stopping
    // at the maximum.
    hall.DiamondPity = seal && InTier(captain, 2)
                           ? 0
                           : std::min(Core::CaptainHallSaveData::MaxDiamondPity, std::max(0, hall.DiamondPity) + 1);
  } else {
    ++hall.Draws;
  }
  // DrawMany reads these three fields after each draw to build its reward line, so they must be
  // set before returning true. LastSeals holds the number of shards given.
  hall.LastCaptainId = captain;
  hall.LastSeals = shards;
  hall.LastWasRecruit = recruit;
  ++roster.GrowthRevision;
  return true;
}

}  // namespace

// The name becomes part of the receipt key of a recruiting draw, so changing the text changes
// those keys.
std::string ChestName(CaptainChest chest) {
  switch (chest) {
    case CaptainChest::Platinum:
      return "Platinum";
    case CaptainChest::Diamond:
      return "Diamond";
  }
  return {};
}

std::span<const std::span<const std::string_view>> CaptainChestRuntime::Groups() { return AllGroups; }

bool CaptainChestRuntime::IsChest(CaptainChest chest) {
  return chest == CaptainChest::Platinum || chest == CaptainChest::Diamond;
}

std::vector<std::string_view> CaptainChestRuntime::Pool(CaptainChest chest) {
  std::vector<std::string_view> pool;
  // TierCount answers 2 for anything but Diamond, so an unknown chest has to be turned away first.
  if (!IsChest(chest)) return pool;
  for (std::size_t tier = 0; tier < TierCount(chest); ++tier)
    pool.insert(pool.end(), AllGroups[tier].begin(), AllGroups[tier].end());
  return pool;
}

// A value that is neither chest gets the Platinum weights; DrawOne and Odds check IsChest before
// they ask.
std::span<const int32_t> CaptainChestRuntime::Weights(CaptainChest chest) {
  return chest == CaptainChest::Diamond ? std::span<const int32_t>(DiamondWeights)
                                        : std::span<const int32_t>(PlatinumWeights);
}

int32_t CaptainChestRuntime::Count(const Core::CaptainHallSaveData& hall, CaptainChest chest) {
  return chest == CaptainChest::Diamond ? hall.DiamondDraws : hall.Draws;
}

CaptainChestRuntime::NextGuarantee CaptainChestRuntime::Guarantee(const CaptainRosterSaveData& roster,
                                                                  CaptainChest chest) {
  NextGuarantee guarantee;
  const Core::CaptainHallSaveData& hall = roster.Hall;
  // The draw about to be made is Draws + 1, so 9 made means the 10th is next. At the 32-bit limit
  // no further draw can follow, hence no guarantee.
  if (chest == CaptainChest::Platinum && hall.Draws != MaxCount && (int64_t{hall.Draws} + 1) % 10 == 0) {
    const std::vector<std::string_view> pool = Pool(chest);
    std::vector<std::string> unowned;
    for (std::string_view id : pool)
      if (!Owns(roster, id)) unowned.emplace_back(id);
    // Every 40th draw is also a 10th, so this sits inside that branch. With the Epic captains all
    // owned it falls through to whichever pool captains are still missing.
    if ((int64_t{hall.Draws} + 1) % 40 == 0) {
      for (const std::string& id : unowned)
        if (InTier(id, 1)) guarantee.Captains.push_back(id);
      if (!guarantee.Captains.empty()) return guarantee;
    }
    if (!unowned.empty()) {
      guarantee.Captains = std::move(unowned);
      return guarantee;
    }
    // Nothing is left to recruit, so the guarantee becomes one shard for the lowest-ranked
    // captain.
    guarantee.Seal = false;
    guarantee.Captains.push_back(LowestRank(roster, pool));
    return guarantee;
  }
  if (chest == CaptainChest::Diamond && hall.DiamondPity > Core::CaptainHallSaveData::MaxDiamondPity - 1)
    for (std::string_view id : AllGroups[2]) guarantee.Captains.emplace_back(id);
  return guarantee;
}

std::vector<ChestReward> CaptainChestRuntime::Odds(const CaptainRosterSaveData* roster, CaptainChest chest,
                                                   bool normal) {
  std::vector<ChestReward> odds;
  if (roster == nullptr || !IsChest(chest)) return odds;
  const NextGuarantee guarantee = normal ? NextGuarantee{} : Guarantee(*roster, chest);
  const std::span<const int32_t> weights = Weights(chest);
  for (std::size_t tier = 0; tier < TierCount(chest); ++tier) {
    const std::span<const std::string_view> group = AllGroups[tier];
    const double size = static_cast<double>(group.size());
    for (std::string_view id : group) {
      const bool owned = Owns(*roster, id);
      ChestReward shard{std::string(id), false, 1, weights[2 * tier] / size};
      // The seal line of an owned captain has Seal false and 30 shards, the same form in which
      // DrawMany reports that result.
      ChestReward seal{std::string(id), !owned, owned ? SealShards : 0, weights[2 * tier + 1] / size};
      // A guarantee replaces the weights entirely: its captains share 100 percent equally on
      // either the shard or the seal line, and other lines drop to 0.
      if (!guarantee.Captains.empty()) {
        const auto& listed = guarantee.Captains;
        const bool guaranteed = std::find(listed.begin(), listed.end(), id) != listed.end();
        const double share = guaranteed ? 100.0 / static_cast<double>(listed.size()) : 0;
        shard.Percent = guarantee.Seal ? 0 : share;
        seal.Percent = guarantee.Seal ? share : 0;
      }
      odds.push_back(std::move(shard));
      odds.push_back(std::move(seal));
    }
  }
  return odds;
}

bool CaptainChestRuntime::Draw(ICaptainDrawSession* session, CaptainChest chest, int32_t expectedDraws,
                               const DrawRandom& random) {
  std::vector<ChestReward> rewards;
  return DrawMany(session, chest, expectedDraws, 1, rewards, random);
}

bool CaptainChestRuntime::DrawMany(ICaptainDrawSession* session, CaptainChest chest, int32_t expectedDraws,
                                   int32_t count, std::vector<ChestReward>& rewards, const DrawRandom& random) {
  // Cleared before any check, so a refused call leaves no earlier rewards behind.
  rewards.clear();
  if (session == nullptr || !session->PlaytestToolsAvailable() || session->IsSaveBlocked() || !IsChest(chest) ||
      (count != 1 && count != 10))
    return false;
  CaptainRosterSaveData* roster = session->Captains();
  // Comparing with MaxCount - count keeps expectedDraws + i below from overflowing during a
  // ten-draw.
  if (roster == nullptr || expectedDraws < 0 || roster->Hall.AvailableKeys(chest == CaptainChest::Diamond) < count ||
      expectedDraws > MaxCount - count || expectedDraws != Count(roster->Hall, chest))
    return false;

  // The draws work on a copy because DrawOne may fail after changing part of it; returning early
  // then leaves the real roster untouched.
  CaptainRosterSaveData copy = *roster;
  std::vector<ChestReward> drawn;
  const int32_t vipLevel = session->VipLevel();
  for (int32_t i = 0; i < count; ++i) {
    if (!DrawOne(copy, chest, expectedDraws + i, random, vipLevel)) return false;
    drawn.push_back({copy.Hall.LastCaptainId.value_or(""), copy.Hall.LastWasRecruit, copy.Hall.LastSeals, 0});
  }
  // Just these five fields travel back from the copy. A further roster field changed by a draw
  // would be lost unless it is added here.
  roster->Owned = std::move(copy.Owned);
  roster->Shards = std::move(copy.Shards);
  roster->AcquisitionReceipts = std::move(copy.AcquisitionReceipts);
  roster->Hall = std::move(copy.Hall);
  roster->GrowthRevision = copy.GrowthRevision;
  session->SaveNow();
  rewards = std::move(drawn);
  return true;
}

bool CaptainChestRuntime::Unlock(ICaptainDrawSession* session, std::string_view captainId) {
  if (session == nullptr || !session->PlaytestToolsAvailable() || session->IsSaveBlocked()) return false;
  CaptainRosterSaveData* roster = session->Captains();
  const std::vector<std::string_view> pool = Pool(CaptainChest::Diamond);
  if (roster == nullptr || std::find(pool.begin(), pool.end(), captainId) == pool.end() || Owns(*roster, captainId) ||
      ShardsOf(*roster, captainId) < UnlockShards)
    return false;
  // This works on the real roster, so the shards are taken after the reward has been accepted. The
  // receipt key holds the captain's id and no counter.
  if (!CaptainAcquisition::ReceiveVerifiedReward(roster, "chest-unlock:" + std::string(captainId), captainId, "chest",
                                                 session->VipLevel()))
    return false;
  for (Core::CaptainShardSaveData& shard : roster->Shards)
    if (shard.CaptainId == captainId) shard.Count -= UnlockShards;
  ++roster->GrowthRevision;
  session->SaveNow();
  return true;
}

void CaptainChestRuntime::AddShards(CaptainRosterSaveData* roster, std::string_view captainId, int64_t amount) {
  if (roster == nullptr || amount < 1) return;
  for (Core::CaptainShardSaveData& shard : roster->Shards) {
    if (shard.CaptainId != captainId) continue;
    // The subtraction runs in 64 bits, so the test itself cannot wrap. With 12 shards held,
    // MaxCount - 12 still fits and one more throws.
    if (amount > int64_t{MaxCount} - shard.Count)
      throw std::overflow_error("Captain shards would pass the 32-bit range.");
    shard.Count = static_cast<int32_t>(shard.Count + amount);
    return;
  }
  if (amount > MaxCount) throw std::overflow_error("Captain shards would pass the 32-bit range.");
  roster->Shards.push_back({std::string(captainId), static_cast<int32_t>(amount)});
}

int32_t CaptainChestRuntime::PlatformRandom(int32_t n) {
  // An empty range is undefined for the distribution below; -1 lies outside what DrawOne accepts,
  // so the draw is refused.
  if (n < 1) return -1;
  // One generator per thread, seeded on that thread's first call, so concurrent callers share no
  // state.
  static thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(0, n - 1)(generator);
}

}  // namespace QuarnHalvane::Captains
