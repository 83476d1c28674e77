/*
 * Puts captains into the roster save data and records what each grant came from. Channel rewards
 * pass through ReceiveVerifiedReward, which checks receipt, channel and ownership before
 * GrantOwned appends the captain; the Command Centre and arena preparation paths call GrantOwned
 * directly and write their own receipts. Seal delivery unlocks its captain by the verified path
 * and turns the remaining seals into shards. The lasting state is in the roster passed in, and
 * nothing here writes a save.
 */
#include "captains/captain_acquisition.h"

#include <algorithm>
#include <limits>

#include "core/save/captain_roster_save_data.h"
#include "core/vip_package_catalogue.h"

namespace QuarnHalvane::Captains {
namespace {

using Core::CaptainRosterSaveData;
using Core::CaptainSaveData;
using Core::CaptainShardSaveData;

bool Owns(const CaptainRosterSaveData& roster, std::string_view captainId) {
  return std::any_of(roster.Owned.begin(), roster.Owned.end(),
                     [&](const CaptainSaveData& captain) { return captain.CaptainId == captainId; });
}

// The pointer leads into the Shards vector, so adding a record can invalidate it.
CaptainShardSaveData* ShardRecord(CaptainRosterSaveData& roster, std::string_view id) {
  for (CaptainShardSaveData& shard : roster.Shards)
    if (shard.CaptainId == id) return &shard;
  return nullptr;
}

// Empty text is blank too, since all_of holds for an empty range. The range from '\t' to '\r' also
// takes in newline, vertical tab and form feed.
bool Blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

template <std::size_t N>
bool InPool(const std::array<std::string_view, N>& pool, std::string_view captainId) {
  return std::find(pool.begin(), pool.end(), captainId) != pool.end();
}

}  // namespace

bool CaptainAcquisition::GrantOwned(CaptainRosterSaveData& roster, std::string_view captainId) {
  // Each append to Owned in this code passes this check, which keeps captain ids unique and
  // non-empty.
  if (captainId.empty() || Owns(roster, captainId)) return false;
  CaptainSaveData captain;
  captain.CaptainId = std::string(captainId);
  captain.Level = 1;
  captain.Rank = CaptainSaveData::FirstRank;
  roster.Owned.push_back(std::move(captain));
  return true;
}

int32_t CaptainAcquisition::VipPackageLevel(std::string_view captainId) {
  return Core::VipPackageCatalogue::RequiredVip(captainId);
}

bool CaptainAcquisition::ChannelDelivers(std::string_view channel, std::string_view captainId, int32_t vipLevel) {
  if (channel == "gacha") return InPool(FreeDrawPool, captainId);
  if (channel == "chest") {
    constexpr std::array<std::string_view, 9> chest = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01",
                                                       "CAP_P02", "CAP_P03", "CAP_P04", "CAP_P05"};
    return InPool(chest, captainId);
  }
  if (channel == SealChannel) return captainId == SealCaptain;
  if (channel == "event") return captainId == "CAP_P04" || captainId == "CAP_P05";
  if (channel == "vip") {
    const int32_t package = VipPackageLevel(captainId);
    // A captain without a package yields 0, so the first test keeps any VIP level from matching
    // it.
    return package >= 1 && vipLevel >= package;
  }
  return false;
}

bool CaptainAcquisition::ReceiveVerifiedReward(CaptainRosterSaveData* roster, std::string_view receipt,
                                               std::string_view captainId, std::string_view channel, int32_t vipLevel) {
  if (!roster || Blank(receipt)) return false;
  // Joins channel and captain, as in "chest:CAP_P02", so that a receipt can be compared with the
  // whole delivery.
  std::string text = std::string(channel) + ":" + std::string(captainId);
  // A known receipt settles the answer before channel and ownership are looked at. A repeat of the
  // same delivery thus returns true although the captain is owned by now, while the same receipt
  // with another captain or channel returns false.
  if (const auto held = roster->AcquisitionReceipts.find(std::string(receipt));
      held != roster->AcquisitionReceipts.end())
    return held->second == text;
  if (!ChannelDelivers(channel, captainId, vipLevel) || Owns(*roster, captainId)) return false;
  GrantOwned(*roster, captainId);
  roster->AcquisitionReceipts.emplace(std::string(receipt), std::move(text));
  return true;
}

bool CaptainAcquisition::ApplyCommandCentre(CaptainRosterSaveData* roster, int32_t commandCentreLevel) {
  if (!roster || commandCentreLevel < CommandCentreMilestoneLevel) return false;
  // Runs before the flag is tested, so a lost receipt is written again without a second grant; an
  // existing one is kept.
  roster->AcquisitionReceipts.try_emplace(CommandCentreReceipt, std::string("captain:") + CommandCentreCaptain);
  // The flag outlives the receipts, so the milestone never grants twice.
  if (roster->DemirCommandCentreGranted) return false;
  roster->DemirCommandCentreGranted = true;
  // False when the captain was owned already, even though the flag and the receipt are set by now.
  return GrantOwned(*roster, CommandCentreCaptain);
}

bool CaptainAcquisition::ApplyArenaPreparation(CaptainRosterSaveData* roster, int32_t commandCentreLevel,
                                               bool tutorialCompleted) {
  if (!roster || commandCentreLevel < CommandCentreMilestoneLevel || !tutorialCompleted) return false;
  bool recorded = false;
  for (std::string_view id : ArenaPreparationPool) {
    const std::string receipt = "arena-preparation:" + std::string(id);
    // The receipt decides, not ownership, so a later run skips captains already handled and takes
    // up those without a receipt.
    if (roster->AcquisitionReceipts.contains(receipt)) continue;
    const bool granted = GrantOwned(*roster, id);
    // An owned captain gets a receipt as well, but with a prefix that tells it from a real grant.
    roster->AcquisitionReceipts.emplace(receipt,
                                        (granted ? "captain:" : "pending-duplicate-compensation:") + std::string(id));
    recorded = true;
  }
  return recorded;
}

int32_t CaptainAcquisition::DeliverExplorationSeals(CaptainRosterSaveData* roster, int32_t pendingSeals) {
  if (!roster || pendingSeals < 0) return 0;
  int32_t pending = pendingSeals;
  const bool owned = Owns(*roster, SealCaptain);
  if (owned && pending == 0) return 0;
  if (!owned) {
    const CaptainShardSaveData* record = ShardRecord(*roster, SealCaptain);
    const int64_t held = record ? record->Count : 0;
    // The sum is made in 64 bits, as two large int32_t counts could overflow.
    if (int64_t{pending} + held < SealsToUnlock) return pending;
    // A matching receipt returns true without granting anything, so ownership is tested again;
    // otherwise seals could be spent on a captain missing from the roster.
    if (!ReceiveVerifiedReward(roster, SealReceipt, SealCaptain, SealChannel, 0) || !Owns(*roster, SealCaptain))
      return pending;
    // Pending seals are spent first. With 25 pending and 10 held, used is 25, the held count
    // becomes 10 + 25 - 30 = 5 and nothing stays pending. With 45 pending, used is 30 and 15 go on
    // to the shard step below.
    const int32_t used = std::min(SealsToUnlock, pending);
    // Held seals make up what the pending ones lack.
    if (CaptainShardSaveData* shards = ShardRecord(*roster, SealCaptain))
      shards->Count = static_cast<int32_t>(std::max<int64_t>(0, int64_t{shards->Count} + used - SealsToUnlock));
    pending -= used;
  }
  if (pending == 0) return 0;
  CaptainShardSaveData* shards = ShardRecord(*roster, SealCaptain);
  if (!shards) {
    roster->Shards.push_back({std::string(SealCaptain), 0});
    // Taken after the push_back, which may move the records.
    shards = &roster->Shards.back();
  }
  constexpr int32_t MaxShards = std::numeric_limits<int32_t>::max();
  // Counting a negative stock as 0 keeps this subtraction from overflowing.
  const int32_t room = MaxShards - std::max(0, shards->Count);
  const int32_t delivered = std::min(room, pending);
  shards->Count = std::max(0, shards->Count) + delivered;
  // Seals beyond the shard limit go back to the caller.
  return pending - delivered;
}

std::vector<std::string> CaptainAcquisition::GuaranteedUnownedPool(const CaptainRosterSaveData* roster,
                                                                   int64_t drawNumber) {
  std::vector<std::string> pool;
  if (!roster || drawNumber < 1 || drawNumber % 10 != 0) return pool;
  for (std::string_view id : FreeDrawPool)
    if (!Owns(*roster, id)) pool.emplace_back(id);
  // Multiples of 40 have passed the test for multiples of 10 above. With CAP_B03 and CAP_P02
  // unowned, draw 20 offers both and draw 40 only CAP_P02.
  if (drawNumber % 40 == 0) {
    std::vector<std::string> epic;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(epic),
                 [](const std::string& id) { return id.starts_with("CAP_P"); });
    // With no such captain left, the draw falls back to the whole unowned list, which may be
    // empty.
    if (!epic.empty()) return epic;
  }
  return pool;
}

}  // namespace QuarnHalvane::Captains
