/*
 * Repairs a captain roster read from a save, spends captain hall keys and maps the roster types to
 * JSON. ApplyLoadRules works on a roster the field tables have already filled: it settles the
 * owned captains first, since the active list is checked against their ids, then the hall counts
 * and shards. Clamp and RepairAbilities report what they change under the member's path in the
 * save, while a low rank or growth version is raised without a warning.
 */
#include "core/save/captain_roster_save_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <concepts>
#include <limits>
#include <set>
#include <string_view>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

void Warn(const std::string& message) { Engine::ReportRepair("[SaveService] " + message); }

// `value` held to [low, high], said once under the path `where` gives when it moved: the path is
// formatted only then, as nearly every value is in range.
template <std::invocable Where>
void Clamp(int32_t& value, int32_t low, int32_t high, const Where& where) {
  const int32_t held = std::clamp(value, low, high);
  if (held == value) return;
  Warn(fmt::format("{} was {}; it reads {}.", where(), value, held));
  value = held;
}

// For a fixed path. A string is not invocable, so the constraint keeps it out of the template
// above, and the lambda made here leads there and not back.
void Clamp(int32_t& value, int32_t low, int32_t high, std::string_view path) {
  Clamp(value, low, high, [path] { return path; });
}

template <std::invocable Where>
void RepairAbilities(std::vector<int32_t>& levels, const Where& where) {
  // The length is settled before the levels, so entries that are cut raise no warning of their
  // own: [1,2,3,4] becomes [1,2,3] with one warning, and [2] becomes [2,0,0].
  const auto size = static_cast<std::size_t>(CaptainSaveData::MaxAbilitiesPerSide);
  if (levels.size() != size) {
    Warn(fmt::format("{} held {} entries, not {}; it is {}.", where(), levels.size(), size,
                     levels.size() < size ? "padded with 0" : "cut"));
    levels.resize(size, 0);
  }
  for (std::size_t i = 0; i < levels.size(); ++i)
    Clamp(levels[i], 0, CaptainSaveData::MaxAbilityLevel, [&] { return fmt::format("{}[{}]", where(), i); });
}

}  // namespace

int64_t CaptainHallSaveData::AvailableKeys(bool diamond) const {
  // Widened before the addition: 2147483647 generic keys and 1 platinum key give 2147483648, which
  // an int32_t sum can't hold.
  return int64_t{Keys} + (diamond ? DiamondKeys : PlatinumKeys);
}

bool CaptainHallSaveData::SpendKey(bool diamond) {
  // A reference, so the decrement below lands in the chosen chest's count. The other chest's keys
  // are not considered, and a negative count is not spent.
  int32_t& own = diamond ? DiamondKeys : PlatinumKeys;
  if (own >= 1) {
    --own;
    return true;
  }
  if (Keys >= 1) {
    --Keys;
    return true;
  }
  return false;
}

CaptainRosterSaveData CaptainRosterSaveData::New() {
  CaptainRosterSaveData roster;
  // The member's default is 0, the value ApplyLoadRules would have to raise.
  roster.GrowthVersion = 1;
  return roster;
}

// The order of the steps matters: captains are deduplicated, active ids are matched against those
// kept, and only then is the active list cut. A second run finds nothing left to change.
void CaptainRosterSaveData::ApplyLoadRules() {
  if (GrowthVersion < 1) GrowthVersion = 1;

  // Collects the ids of the captains kept; it also answers the ownership test for ActiveRoster
  // below.
  std::set<std::string, std::less<>> seen;
  std::vector<CaptainSaveData> kept;
  kept.reserve(Owned.size());
  for (std::size_t i = 0; i < Owned.size(); ++i) {
    CaptainSaveData& captain = Owned[i];
    // The index is the row's place in the save, not in kept: with captains a, a, b, a warning
    // about b still says Owned[2].
    const auto path = [i](std::string_view member) { return fmt::format("Captains.Owned[{}]{}", i, member); };
    // The insert both tests and records the id. A captain without an id skips the set, so several
    // such rows can stay, and no active id can match them.
    if (captain.CaptainId && !seen.insert(*captain.CaptainId).second) {
      Warn(fmt::format("{}.CaptainId repeats '{}'; the first is kept.", path(""), *captain.CaptainId));
      // Skipped before the clamps, so a dropped row gives only the one warning.
      continue;
    }
    Clamp(captain.Level, 0, CaptainSaveData::MaxLevel, [&] { return path(".Level"); });
    // Low ranks are raised quietly, which leaves Clamp only the high side: -4 becomes 1 without a
    // warning, 6 becomes 5 with one.
    if (captain.Rank < CaptainSaveData::FirstRank) captain.Rank = CaptainSaveData::FirstRank;
    Clamp(captain.Rank, CaptainSaveData::FirstRank, CaptainSaveData::MaxRank, [&] { return path(".Rank"); });
    Clamp(captain.RankSteps, 0, CaptainSaveData::MaxRankSteps, [&] { return path(".RankSteps"); });
    RepairAbilities(captain.ActiveAbilityLevels, [&] { return path(".ActiveAbilityLevels"); });
    RepairAbilities(captain.PassiveAbilityLevels, [&] { return path(".PassiveAbilityLevels"); });
    kept.push_back(std::move(captain));
  }
  Owned = std::move(kept);

  // An active id is a captain the roster owns, once: anything else would hold a roster place
  // that no screen can free.
  std::set<std::string, std::less<>> active;
  std::vector<std::string> keptActive;
  for (std::size_t i = 0; i < ActiveRoster.size(); ++i) {
    const std::string& id = ActiveRoster[i];
    // Ownership is tested first, so an unowned id listed twice is reported as not owned both
    // times.
    if (!seen.contains(id)) {
      Warn(fmt::format("Captains.ActiveRoster[{}] names '{}', which is not owned; it is dropped.", i, id));
    } else if (!active.insert(id).second) {
      Warn(fmt::format("Captains.ActiveRoster[{}] repeats '{}'; it is dropped.", i, id));
    } else {
      keptActive.push_back(id);
    }
  }
  ActiveRoster = std::move(keptActive);

  // Cut last, so dropped ids use up no places: a, b, a, x, c, d, e, f with x not owned filters to
  // a to f and keeps a to e, where cutting first would leave only a, b, c.
  if (ActiveRoster.size() > ActiveRosterSize) {
    Warn(fmt::format("Captains.ActiveRoster held {} captains; the first {} are kept.", ActiveRoster.size(),
                     ActiveRosterSize));
    ActiveRoster.resize(ActiveRosterSize);
  }

  // An int32_t can't pass Max, so only negative counts move here, as -3 to 0.
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  Clamp(Hall.Keys, 0, Max, "Captains.Hall.Keys");
  Clamp(Hall.PlatinumKeys, 0, Max, "Captains.Hall.PlatinumKeys");
  Clamp(Hall.DiamondKeys, 0, Max, "Captains.Hall.DiamondKeys");
  Clamp(Hall.DiamondPity, 0, CaptainHallSaveData::MaxDiamondPity, "Captains.Hall.DiamondPity");
  for (std::size_t i = 0; i < Shards.size(); ++i)
    Clamp(Shards[i].Count, 0, Max, [i] { return fmt::format("Captains.Shards[{}].Count", i); });
}

const Engine::Json::RecordFields<CaptainSaveData>& JsonFields(Engine::Json::Tag<CaptainSaveData>) {
  using D = CaptainSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("CaptainId", &D::CaptainId)
                                 .Field("Level", &D::Level)
                                 .Field("Experience", &D::Experience, SaveBounds::WholeAmount)
                                 .Field("BottleExperience208", &D::BottleExperience208)
                                 .Field("Rank", &D::Rank)
                                 .Field("RankSteps", &D::RankSteps)
                                 .Field("Enlightened", &D::Enlightened)
                                 .Field("ActiveAbilityLevels", &D::ActiveAbilityLevels)
                                 .Field("PassiveAbilityLevels", &D::PassiveAbilityLevels);
  return fields;
}

const Engine::Json::RecordFields<CaptainShardSaveData>& JsonFields(Engine::Json::Tag<CaptainShardSaveData>) {
  using D = CaptainShardSaveData;
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("CaptainId", &D::CaptainId).Field("Count", &D::Count);
  return fields;
}

const Engine::Json::RecordFields<CaptainHallSaveData>& JsonFields(Engine::Json::Tag<CaptainHallSaveData>) {
  using D = CaptainHallSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Keys", &D::Keys)
                                 .Field("PlatinumKeys", &D::PlatinumKeys)
                                 .Field("DiamondKeys", &D::DiamondKeys)
                                 .Field("Draws", &D::Draws, SaveBounds::Count)
                                 .Field("DiamondDraws", &D::DiamondDraws, SaveBounds::Count)
                                 .Field("DiamondPity", &D::DiamondPity)
                                 .Field("FocusCaptainId", &D::FocusCaptainId)
                                 .Field("LastCaptainId", &D::LastCaptainId)
                                 .Field("LastWasRecruit", &D::LastWasRecruit)
                                 .Field("LastSeals", &D::LastSeals, SaveBounds::Count)
                                 .Field("BetaPurchases", &D::BetaPurchases);
  return fields;
}

// Hall, Owned and Shards are written through the tables above. As there, keys follow the order of
// the calls, so moving one changes the save text.
const Engine::Json::RecordFields<CaptainRosterSaveData>& JsonFields(Engine::Json::Tag<CaptainRosterSaveData>) {
  using D = CaptainRosterSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("GrowthVersion", &D::GrowthVersion)
                                 .Field("Hall", &D::Hall)
                                 .Field("GrowthRevision", &D::GrowthRevision, SaveBounds::WholeAmount)
                                 .Field("SkillBooks", &D::SkillBooks, SaveBounds::WholeAmount)
                                 .Field("GrowthReceipts", &D::GrowthReceipts)
                                 .Field("Weapons", &D::Weapons)
                                 .Field("DemirCommandCentreGranted", &D::DemirCommandCentreGranted)
                                 .Field("AcquisitionReceipts", &D::AcquisitionReceipts)
                                 .Field("Owned", &D::Owned)
                                 .Field("ActiveRoster", &D::ActiveRoster)
                                 .Field("Shards", &D::Shards)
                                 .Field("ExplorationRecords", &D::ExplorationRecords, SaveBounds::WholeAmount)
                                 .Field("ExpeditionOrders", &D::ExpeditionOrders, SaveBounds::WholeAmount)
                                 .Field("TacticalReports", &D::TacticalReports, SaveBounds::WholeAmount);
  return fields;
}

}  // namespace QuarnHalvane::Core
