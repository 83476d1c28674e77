/*
 * Grants the VIP rewards by checking the conditions first, then writing to the session, then
 * saving once. What a pack holds comes from one table read by level, and Buy adds the resource or
 * captain choice of levels 1, 2, 4 and 5. The progression record remembers what was granted: a day
 * number each for the daily and the activity reward, and a list of claimed pack levels. A refusal
 * returns before the first grant, so a new condition belongs above the grants.
 */
#include "economy/store/vip_rewards.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/save/player_progression_data.h"
#include "core/save/quest_resource_pack.h"
#include "core/vip_package_catalogue.h"
#include "economy/wallet/vip_progression.h"
#include "economy/wallet/vip_session.h"

namespace QuarnHalvane::Economy {
namespace {

constexpr int64_t MaxCount = std::numeric_limits<int32_t>::max();

struct Pack {
  int32_t hours;
  SpeedupKind kind;
  int32_t shards;
};

// The row index is level - 1, so the row order is the level: level 5 reads the fifth row, 24 hours
// of General and 120 shards. From level 6 on the hours are 0 and the kind has no effect.
constexpr std::array<Pack, 12> Packs = {{
    {2, SpeedupKind::Construction, 5},
    {4, SpeedupKind::Research, 10},
    {8, SpeedupKind::Production, 25},
    {12, SpeedupKind::General, 50},
    {24, SpeedupKind::General, 120},
    {0, SpeedupKind::General, 240},
    {0, SpeedupKind::General, 5},
    {0, SpeedupKind::General, 10},
    {0, SpeedupKind::General, 25},
    {0, SpeedupKind::General, 50},
    {0, SpeedupKind::General, 120},
    {0, SpeedupKind::General, 240},
}};

bool InRange(int32_t level) { return level >= 1 && level <= VipProgression::MaxLevel; }

const Pack* PackOf(int32_t level) { return InRange(level) ? &Packs[static_cast<std::size_t>(level - 1)] : nullptr; }

bool Has(const Core::PlayerProgressionData& progression, int32_t level) {
  return std::find(progression.VipPacks.begin(), progression.VipPacks.end(), level) != progression.VipPacks.end();
}

// Looks up with find because operator[] would add an entry, and a refused reward must leave the
// stock as it was.
int64_t Held(const SpeedupStock& stock, int32_t minutes) {
  const auto entry = stock.find(minutes);
  return entry == stock.end() ? 0 : entry->second;
}

// Compares against the room left instead of adding first. With 2147483641 held the room is 6, so 7
// more are refused; the min keeps the room from going negative when held is already above the
// limit.
bool Fits(int64_t held, int64_t added) { return held >= 0 && added <= MaxCount - std::min(held, MaxCount); }

}  // namespace

int32_t VipRewards::Shards(int32_t level) { return PackOf(level) ? PackOf(level)->shards : 0; }

std::string_view VipRewards::Captain(int32_t level) {
  return InRange(level) ? Core::VipPackageCatalogue::Captain(level) : "";
}

// Captain(6) is acquired with pack 6, yet that pack still gives shards of Captain(1); the switch
// comes with level 7.
std::string_view VipRewards::SealCaptain(int32_t level) {
  if (!InRange(level)) return {};
  return level <= 6 ? Core::VipPackageCatalogue::Captain(1) : Core::VipPackageCatalogue::Captain(6);
}

int32_t VipRewards::SpeedupHours(int32_t level) { return PackOf(level) ? PackOf(level)->hours : 0; }

SpeedupKind VipRewards::Kind(int32_t level) { return PackOf(level) ? PackOf(level)->kind : SpeedupKind::General; }

int64_t VipRewards::ResourceAmount(int32_t level) { return level == 1 || level == 2 ? level * int64_t{25'000} : 0; }

int32_t VipRewards::ChoiceGroup(int32_t level) {
  if (level == 4) return 1;
  if (level == 5) return 2;
  return -1;
}

SpeedupStock* VipRewards::Stock(IVipSession& session, SpeedupKind kind) { return session.JournalStock(kind); }

bool VipRewards::Claimed(IVipSession& session, int32_t level) {
  const Core::PlayerProgressionData* progression = session.Progression();
  return progression != nullptr && Has(*progression, level);
}

// Walks down, so the nearest gap is found first: with 1 and 3 claimed, level 5 gives 4 and level 4
// gives 2.
int32_t VipRewards::PreviousUnclaimed(IVipSession& session, int32_t level) {
  for (int32_t below = std::min(level - 1, VipProgression::MaxLevel); below >= 1; --below)
    if (!Claimed(session, below)) return below;
  return 0;
}

bool VipRewards::Daily(IVipSession& session) {
  Core::PlayerProgressionData* progression = session.Progression();
  if (!session.LocalPlaytestAvailable() || progression == nullptr || progression->VipLevel <= 0) return false;
  const int64_t today = VipProgression::Day(session.Now());
  if (progression->VipDailyRewardDay == today) return false;
  SpeedupStock* stock = Stock(session, SpeedupKind::General);
  if (stock == nullptr || !Fits(Held(*stock, DailyMinutes), progression->VipLevel)) return false;
  (*stock)[DailyMinutes] = Held(*stock, DailyMinutes) + progression->VipLevel;
  progression->VipDailyRewardDay = today;
  session.Save();
  return true;
}

bool VipRewards::Activity(IVipSession& session) {
  Core::PlayerProgressionData* progression = session.Progression();
  if (!session.LocalPlaytestAvailable() || progression == nullptr) return false;
  const int64_t today = VipProgression::Day(session.Now());
  if (progression->VipActivityDay == today || session.QuestPointsToday() < ActivityQuestPoints) return false;
  // The tick runs while the points are still the old ones; Republish follows AddPoints so that it
  // sees the new ones.
  session.RunTick();
  progression->VipActivityDay = today;
  VipProgression::AddPoints(*progression, VipProgression::DailyPoints);
  VipProgression::Republish(session);
  session.Save();
  return true;
}

bool VipRewards::Buy(IVipSession& session, int32_t level, std::string_view choice) {
  Core::PlayerProgressionData* progression = session.Progression();
  if (!session.LocalPlaytestAvailable() || progression == nullptr || !InRange(level)) return false;
  if (progression->VipLevel < level || Has(*progression, level) || PreviousUnclaimed(session, level) != 0) return false;
  if (!session.HasRoster()) return false;

  const int64_t resource = ResourceAmount(level);
  if (resource > 0 && choice != "Metal" && choice != "Ionex") return false;
  const int32_t group = ChoiceGroup(level);
  if (group >= 0) {
    const auto groups = session.ChestGroups();
    if (static_cast<std::size_t>(group) >= groups.size()) return false;
    const auto offered = groups[static_cast<std::size_t>(group)];
    if (std::find(offered.begin(), offered.end(), choice) == offered.end()) return false;
  }
  const int32_t choiceShards = level == 4 ? 10 : (level == 5 ? 5 : 0);

  // Every limit before anything is granted.
  const std::string_view sealCaptain = SealCaptain(level);
  if (!Fits(session.CaptainShards(sealCaptain), Shards(level))) return false;
  if (choiceShards > 0 && !Fits(session.CaptainShards(choice), choiceShards)) return false;
  // Stays null for a pack without speed-up hours, and the grant below relies on that.
  SpeedupStock* stock = nullptr;
  if (SpeedupHours(level) > 0) {
    stock = Stock(session, Kind(level));
    if (stock == nullptr || !Fits(Held(*stock, PackMinutes), SpeedupHours(level))) return false;
  }
  if (resource > 0 && !session.CanReceiveQuestPacks()) return false;
  // Subtracting from the maximum avoids the overflow that adding to the held reports could cause.
  if (level == 3 && session.TacticalReports() > std::numeric_limits<int64_t>::max() - PackTacticalReports) return false;

  const std::string receipt = "vip-pack:" + std::to_string(level);
  const std::string_view captain = Captain(level);
  // The last condition that can refuse, and the one that already hands something over, so it has
  // to stand after the other checks and before the writes below. A captain already owned skips it,
  // and the rest of the pack is still granted.
  if (!captain.empty() && !session.OwnsCaptain(captain) &&
      !session.ReceiveVipCaptain(receipt, captain, progression->VipLevel))
    return false;

  if (stock != nullptr) (*stock)[PackMinutes] = Held(*stock, PackMinutes) + SpeedupHours(level);
  if (resource > 0) {
    Core::QuestResourcePack pack;
    (choice == "Metal" ? pack.Metal : pack.Ionex) = resource;
    session.AddQuestPack(receipt, std::move(pack));
  }
  if (level == 3) session.AddTacticalReports(PackTacticalReports);
  if (choiceShards > 0) session.AddCaptainShards(choice, choiceShards);
  session.AddCaptainShards(sealCaptain, Shards(level));
  // From here on Has finds the level, which blocks a second purchase and opens the next pack.
  progression->VipPacks.push_back(level);
  session.CountRosterGrowth();
  session.Save();
  return true;
}

}  // namespace QuarnHalvane::Economy
