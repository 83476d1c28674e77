/*
 * Restores and describes the exploration part of a save. Loading has two stages: TakeMissions
 * works on the raw JSON and lifts out the missions that can be read, then ApplyLoadRules works on
 * the built record, repairing its network and dropping a run that cannot pay. Missions that were
 * taken out must be back in Network.Missions before ApplyLoadRules, or Repair does not see them.
 * The tables at the end give the JSON names and numeric bounds; several members have no bound
 * there because the load rules judge them. Each correction is reported through ReportRepair.
 */
#include "core/save/exploration_save_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

#include "core/save/fleet_save_data.h"
#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

// The dropped run in ApplyLoadRules calls ReportRepair directly, since its message carries another
// prefix.
void Warn(const std::string& message) { Engine::ReportRepair("[SaveService] " + message); }

// As the log has always shown a run's efficiency: NaN and the infinities by name.
std::string DoubleText(double value) {
  // Left to itself, fmt would write "nan" and "inf", so these values are caught before the general
  // case.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{}", value);
}

// An enum read from a number can hold any 32-bit value, such as kind 6. These checks rely on the
// enumerators being contiguous, so one added after the last must also move the upper bound here.
bool Named(SignalKind kind) { return kind >= SignalKind::Solar && kind <= SignalKind::Deep; }
bool Named(SignalPhase phase) { return phase >= SignalPhase::Offered && phase <= SignalPhase::Expired; }
bool Named(SignalRoute route) { return route >= SignalRoute::Safe && route <= SignalRoute::Dangerous; }

// The mission number after the id's last ":signal:", 0 when it has none.
int64_t NumberOf(std::string_view id) {
  constexpr std::string_view marker = ":signal:";
  // Searching from the end lets earlier parts of the id contain the marker: "a:signal:5:signal:12"
  // gives 12.
  const std::size_t at = id.rfind(marker);
  if (at == std::string_view::npos) return 0;
  const std::string_view digits = id.substr(at + marker.size());
  int64_t number = 0;
  // The whole rest of the id must be a number. "12x" stops early, an empty rest is invalid and a
  // value too big for 64 bits sets the error, and each of these gives 0, which reads as having no
  // number.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

// Drops repeated members, keeping the first, with a warning each.
template <typename T>
void DropRepeats(std::vector<T>& members, std::string_view path) {
  std::vector<T> kept;
  kept.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Only the kept members are searched, so the first of equals wins and the order holds: [4, 7,
    // 4] becomes [4, 7], with a warning for index 2. The search is linear for each member, which
    // suits short lists.
    if (std::find(kept.begin(), kept.end(), members[i]) != kept.end()) {
      Warn(fmt::format("Exploration.Network.{}[{}] repeats {}; it is dropped.", path, i, members[i]));
      continue;
    }
    kept.push_back(std::move(members[i]));
  }
  members = std::move(kept);
}

}  // namespace

void SignalNetworkSave::Repair() {
  std::set<std::string, std::less<>> seen;
  std::vector<SignalMission> kept;
  kept.reserve(Missions.size());
  // Wider than Sequence, because a number parsed from an id may exceed 32 bits; the range is
  // checked before it is stored.
  int64_t highest = Sequence;
  for (std::size_t i = 0; i < Missions.size(); ++i) {
    SignalMission& mission = Missions[i];
    // The index is the position in the restored list, not in the kept one, so a warning still
    // points to the right entry after earlier drops.
    const std::string path = fmt::format("Exploration.Network.Missions[{}]", i);
    if (mission.Id.empty()) {
      Warn(path + " has no Id; it is dropped.");
      continue;
    }
    if (!Named(mission.Kind) || !Named(mission.Phase) || !Named(mission.Route)) {
      Warn(fmt::format("{} ('{}') has kind {}, phase {} and route {}, one of which names nothing; it is dropped.", path,
                       mission.Id, static_cast<int32_t>(mission.Kind), static_cast<int32_t>(mission.Phase),
                       static_cast<int32_t>(mission.Route)));
      continue;
    }
    // The id is recorded only after the checks above, so a mission dropped for its kind, phase or
    // route does not cost a later one with the same id its place.
    if (!seen.insert(mission.Id).second) {
      Warn(fmt::format("{}.Id repeats '{}'; the first is kept.", path, mission.Id));
      continue;
    }
    // -1 holds no march slot; any other number must be one of the colony's slots.
    if (mission.Slot < -1 || mission.Slot >= FleetSaveData::SlotCount) {
      Warn(fmt::format("{} ('{}') names march slot {}, which no colony has; it is dropped.", path, mission.Id,
                       mission.Slot));
      continue;
    }
    // A bad hourly amount costs only itself: -2.5, NaN or an infinity is set to 0 in place, and
    // the mission stays with its other resources.
    for (auto& [resource, hourly] : mission.ReferenceHourly) {
      if (std::isfinite(hourly) && hourly >= 0) continue;
      Warn(fmt::format("{}.ReferenceHourly[\"{}\"] is {}; it pays 0.", path, resource, DoubleText(hourly)));
      hourly = 0;
    }
    // This must come before the move below, which takes the Id away. Dropped missions do not get
    // this far, so their numbers leave Sequence alone.
    highest = std::max(highest, NumberOf(mission.Id));
    kept.push_back(std::move(mission));
  }
  Missions = std::move(kept);
  // A number past the 32-bit range cannot have been issued by Add; it leaves Sequence as it is.
  if (highest > Sequence && highest <= INT32_MAX) {
    // With Sequence at 4 and a kept id that ends in ":signal:9", Sequence becomes 9. The warning
    // is written first because it shows the old value.
    Warn(fmt::format("Exploration.Network.Sequence is {}, below mission number {}; it reads {}.", Sequence, highest,
                     highest));
    Sequence = static_cast<int32_t>(highest);
  }

  // Returning true drops the entry. With 24 records the valid ones are 0 to 23, so 24 and -1 both
  // go.
  std::erase_if(Archive, [](int32_t record) {
    if (record >= 0 && record < ArchiveRecords) return false;
    Warn(fmt::format("Exploration.Network.Archive holds {}, not a record; it is dropped.", record));
    return true;
  });
  // Runs after the range check, so a value that is no record is reported for that and not as a
  // repeat. The positions in these warnings count the entries that are left by then.
  DropRepeats(Archive, "Archive");
  DropRepeats(Receipts, "Receipts");
  DropRepeats(RescannedDays, "RescannedDays");
}

void ExplorationSaveData::ApplyLoadRules() {
  // The network is repaired whether or not there is an active run, so this stays ahead of the
  // early return.
  Network.Repair();
  if (!Active) return;
  const bool stageKnown = Active->Stage >= 1 && Active->Stage <= 10;
  // The finite test is needed besides the comparison, because infinity is greater than 0. An
  // efficiency of exactly 0 does not pass either.
  const bool efficient = std::isfinite(Active->Efficiency) && Active->Efficiency > 0;
  if (stageKnown && efficient) return;
  // The message reads the run's stage and efficiency, so it has to be built before the reset.
  Engine::ReportRepair(
      fmt::format("[ExplorationManager] Saved run has no payable shape (stage {}, efficiency {}). "
                  "Dropping it.",
                  Active->Stage, DoubleText(Active->Efficiency)));
  Active.reset();
}

std::optional<std::vector<SignalMission>> ExplorationSaveData::TakeMissions(Engine::Json::Value& section,
                                                                            Engine::Json::ReadContext* records) {
  // Each step hands a null on to the next, so a missing or wrongly typed level anywhere ends at
  // the single check below. The section has not been touched at that point.
  Engine::Json::Object* exploration = section.TryGetObject();
  Engine::Json::Value* network = exploration ? exploration->FindIgnoreCase("Network") : nullptr;
  Engine::Json::Object* networkObject = network ? network->TryGetObject() : nullptr;
  Engine::Json::Value* missions = networkObject ? networkObject->FindIgnoreCase("Missions") : nullptr;
  Engine::Json::Array* list = missions ? missions->TryGetArray() : nullptr;
  if (list == nullptr) return std::nullopt;
  // The vector's own storage is charged before it is reserved, so a huge array is refused before
  // memory is taken for it. An empty array passes and gives an empty list, which differs from
  // nullopt.
  if (records != nullptr && !records->Build(list->size() * sizeof(SignalMission))) return std::nullopt;
  std::vector<SignalMission> taken;
  taken.reserve(list->size());
  for (std::size_t at = 0; at < list->size(); ++at) {
    const Engine::Json::Value& json = (*list)[at];
    const std::string path = fmt::format("Exploration.Network.Missions[{}]", at);
    if (json.IsNull()) {
      Warn(path + " is null; it is dropped.");
      continue;
    }
    SignalMission mission;
    // Each mission gets its own context, so the issues of one cannot condemn the next. The limit
    // handed to it is what the outer budget has left at that moment.
    Engine::Json::ReadContext context;
    if (records != nullptr) context.LimitBuiltBytes(records->BuiltBytesLeft());
    const bool read = Engine::Json::FromJson(json, mission, context);
    // What the mission built is charged back even if the mission is then dropped. When the budget
    // runs out the array has not been cleared yet and the partial list is discarded, so the
    // section keeps all its missions.
    if (records != nullptr && !records->Build(context.BuiltBytes())) return std::nullopt;
    // A read can return true and still have noted a member that did not fit, so both conditions
    // are needed to keep the mission.
    if (read && !context.HasIssues()) {
      taken.push_back(std::move(mission));
      continue;
    }
    // Only the first issue is reported. A read that failed without noting one gets the fallback,
    // whose empty path also leaves out the dot: "Exploration.Network.Missions[3]: expected an
    // object; it is dropped."
    const Engine::Json::ReadIssue issue =
        context.HasIssues() ? context.Issues().front() : Engine::Json::ReadIssue{"", "expected an object"};
    Warn(fmt::format("{}{}{}: {}; it is dropped.", path, issue.Path.empty() ? "" : ".", issue.Path, issue.Message));
  }
  // Emptying the array keeps a later read of the section from building the same missions a second
  // time. It waits until the loop is done, because the loop reads the elements by reference.
  list->clear();
  return taken;
}

// These are the names that stand for the kinds in JSON. A new kind needs an entry here as well as
// a wider range in Named, or Repair drops its missions.
const Engine::Json::EnumNames<SignalKind>& JsonEnumNames(Engine::Json::Tag<SignalKind>) {
  static const Engine::Json::EnumNames<SignalKind> names{
      {SignalKind::Solar, "Solar"},   {SignalKind::Mine, "Mine"},         {SignalKind::Creature, "Creature"},
      {SignalKind::Rescue, "Rescue"}, {SignalKind::Colossal, "Colossal"}, {SignalKind::Deep, "Deep"},
  };
  return names;
}

// Saved text depends on these names, so renaming one changes how existing saves are read.
const Engine::Json::EnumNames<SignalPhase>& JsonEnumNames(Engine::Json::Tag<SignalPhase>) {
  static const Engine::Json::EnumNames<SignalPhase> names{
      {SignalPhase::Offered, "Offered"},         {SignalPhase::Outbound, "Outbound"},
      {SignalPhase::Interacting, "Interacting"}, {SignalPhase::Returning, "Returning"},
      {SignalPhase::Resolved, "Resolved"},       {SignalPhase::Failed, "Failed"},
      {SignalPhase::Expired, "Expired"},
  };
  return names;
}

const Engine::Json::EnumNames<SignalRoute>& JsonEnumNames(Engine::Json::Tag<SignalRoute>) {
  static const Engine::Json::EnumNames<SignalRoute> names{
      {SignalRoute::Safe, "Safe"}, {SignalRoute::Balanced, "Balanced"}, {SignalRoute::Dangerous, "Dangerous"}};
  return names;
}

const Engine::Json::RecordFields<SignalMission>& JsonFields(Engine::Json::Tag<SignalMission>) {
  using D = SignalMission;
  // Slot and ReferenceHourly have no bound in this table. Repair judges them instead, dropping the
  // mission for a slot that does not exist and setting a bad hourly amount to 0.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Owner", &D::Owner)
                                 .Field("Day", &D::Day)
                                 .Field("EventId", &D::EventId)
                                 .Field("Kind", &D::Kind)
                                 .Field("Phase", &D::Phase)
                                 .Field("Guided", &D::Guided)
                                 .Field("Success", &D::Success)
                                 .Field("Reserved", &D::Reserved)
                                 .Field("Read", &D::Read)
                                 .Field("Compensated", &D::Compensated)
                                 .Field("Attempts", &D::Attempts, SaveBounds::Count)
                                 .Field("Slot", &D::Slot)
                                 .Field("TargetPacked", &D::TargetPacked)
                                 .Field("CommandCentre", &D::CommandCentre)
                                 .Field("Region", &D::Region)
                                 .Field("CatalogVersion", &D::CatalogVersion)
                                 .Field("Route", &D::Route)
                                 .Field("AcceptedAt", &D::AcceptedAt, SaveBounds::Time)
                                 .Field("CompletedAt", &D::CompletedAt, SaveBounds::Time)
                                 .Field("NextAt", &D::NextAt, SaveBounds::Time)
                                 .Field("ReturnedAt", &D::ReturnedAt, SaveBounds::Time)
                                 .Field("InteractionSeconds", &D::InteractionSeconds, SaveBounds::SecondsFraction)
                                 .Field("Resource", &D::Resource)
                                 .Field("NodeAmount", &D::NodeAmount, SaveBounds::Count)
                                 .Field("RescuePopulation", &D::RescuePopulation, SaveBounds::Count)
                                 .Field("PopulationDelivered", &D::PopulationDelivered)
                                 .Field("Seals", &D::Seals, SaveBounds::Count)
                                 .Field("RewardMinutes", &D::RewardMinutes, SaveBounds::SecondsFraction)
                                 .Field("Package", &D::Package, SaveBounds::WholeAmount)
                                 .Field("ReferenceHourly", &D::ReferenceHourly)
                                 .Field("PackagePending", &D::PackagePending)
                                 .Field("Failure", &D::Failure)
                                 .Field("RallyId", &D::RallyId)
                                 .Field("EnemyLevel", &D::EnemyLevel, SaveBounds::Count)
                                 .Field("EnemyBudget", &D::EnemyBudget, SaveBounds::Amount)
                                 .Field("BattleSeconds", &D::BattleSeconds, SaveBounds::SecondsFraction)
                                 .Field("PermanentLosses", &D::PermanentLosses, SaveBounds::Count);
  return fields;
}

const Engine::Json::RecordFields<SignalNetworkSave>& JsonFields(Engine::Json::Tag<SignalNetworkSave>) {
  using D = SignalNetworkSave;
  // Sequence and Archive are read without a bound, since Repair raises the one to the highest
  // mission number and removes entries of the other that are not records. Archive, Receipts and
  // RescannedDays are sets kept as arrays, so their uniqueness also rests on Repair.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("OpenedDay", &D::OpenedDay)
                                 .Field("LastGeneratedDay", &D::LastGeneratedDay)
                                 .Field("SettledAt", &D::SettledAt, SaveBounds::Time)
                                 .Field("Sequence", &D::Sequence)
                                 .Field("Seed", &D::Seed)
                                 .Field("Coupons", &D::Coupons, SaveBounds::WholeAmount)
                                 .Field("Seals", &D::Seals, SaveBounds::Count)
                                 .Field("TotalSuccess", &D::TotalSuccess, SaveBounds::Count)
                                 .Field("LegacyMigrated", &D::LegacyMigrated)
                                 .Field("LegacyFinished", &D::LegacyFinished)
                                 .Field("LegacyReward", &D::LegacyReward, SaveBounds::Amount)
                                 .Field("Missions", &D::Missions)
                                 .Field("Archive", &D::Archive)
                                 .Field("Receipts", &D::Receipts)
                                 .Field("Commands", &D::Commands)
                                 .Field("EventSuccess", &D::EventSuccess, SaveBounds::Count)
                                 .Field("RescannedDays", &D::RescannedDays);
  return fields;
}

const Engine::Json::RecordFields<ExplorationMissionSaveData>& JsonFields(
    Engine::Json::Tag<ExplorationMissionSaveData>) {
  using D = ExplorationMissionSaveData;
  // Stage and Efficiency are read as they stand. ApplyLoadRules then drops a run with an unusable
  // value, where a bound would change it into a run that was never started.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("CaptainId", &D::CaptainId)
                                 .Field("UnitId", &D::UnitId)
                                 .Field("Tier", &D::Tier, SaveBounds::UnitTier)
                                 .Field("Stage", &D::Stage)
                                 .Field("StartedTimestamp", &D::StartedTimestamp, SaveBounds::Time)
                                 .Field("Efficiency", &D::Efficiency);
  return fields;
}

const Engine::Json::RecordFields<ExplorationSaveData>& JsonFields(Engine::Json::Tag<ExplorationSaveData>) {
  using D = ExplorationSaveData;
  // Active is optional, and a save without a run passes ApplyLoadRules with only its network
  // repaired.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Network", &D::Network)
                                 .Field("HighestUnlockedStage", &D::HighestUnlockedStage)
                                 .Field("Active", &D::Active)
                                 .Field("CompletedUncollected", &D::CompletedUncollected, SaveBounds::Count);
  return fields;
}

}  // namespace QuarnHalvane::Core
