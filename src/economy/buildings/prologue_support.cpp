/*
 * Tracks which operations of a fixed table the prologue still pays for. Two maps share the same
 * text keys: allowance is filled from the table at construction and then left alone, while used
 * counts what was consumed and is the part that is saved, loaded and cleared. A query checks the
 * active flag first and then compares the two counts, so a consumed operation stays uncovered
 * until its count drops again.
 */
#include "economy/buildings/prologue_support.h"

#include <algorithm>
#include <array>

#include "core/save/prologue_support_save_data.h"

namespace QuarnHalvane::Economy {
namespace {

PrologueSupport::Entry Funded(const char* buildingId, int32_t level, int64_t seconds) {
  return PrologueSupport::Entry{buildingId, PrologueWork::Building, level, 1, seconds};
}

const std::array<PrologueSupport::Entry, 16>& Table() {
  static const std::array<PrologueSupport::Entry, 16> table = {
      Funded("VoidReactor", 1, 20),
      Funded("VoidReactor", 2, 20),
      Funded("MetalMine", 1, 20),
      Funded("MetalMine", 2, 20),
      Funded("MetalMine", 3, 20),
      Funded("MetalMine", 4, 20),
      Funded("IonexExtractor", 1, 20),
      // The barrier's first level is the one longer build of the route.
      Funded("VoidBarrier", 1, 30),
      Funded("VoidBarrier", 2, 20),
      Funded("VoidBarrier", 3, 20),
      Funded("VoidBarrier", 4, 20),
      Funded("CommandCenter", 2, 60),
      Funded("CommandCenter", 3, 90),
      Funded("CommandCenter", 4, 120),
      Funded("CommandCenter", 5, 180),
      Funded("WaterFacility", 1, 20),
  };
  return table;
}

}  // namespace

// These keys are written into saves, including the number of the work kind. Changing the format or
// the enum's values would leave saved rows matching no operation, and what they had used up would
// be paid for again.
std::string PrologueSupport::KeyFor(std::string_view buildingId, PrologueWork work, int32_t level) {
  std::string key(buildingId);
  key += ':';
  key += std::to_string(static_cast<int32_t>(work));
  key += ':';
  key += std::to_string(level);
  return key;
}

std::span<const PrologueSupport::Entry> PrologueSupport::FundedOperations() { return Table(); }

PrologueSupport::PrologueSupport() {
  // Adding up means that two table rows with the same key would grant both their counts.
  for (const Entry& entry : FundedOperations()) allowance[entry.Key()] += entry.Count;
}

int32_t PrologueSupport::AllowanceOf(const std::string& key) const {
  auto found = allowance.find(key);
  return found == allowance.end() ? 0 : found->second;
}

int32_t PrologueSupport::UsedCount(std::string_view key) const {
  // The map's std::less<> allows a lookup by string_view without building a string.
  auto found = used.find(key);
  return found == used.end() ? 0 : found->second;
}

bool PrologueSupport::HasAllowanceLeft(const std::string& key) const {
  const int32_t granted = AllowanceOf(key);
  // Less-than also handles a loaded count above the grant: 7 used of 1 is simply none left.
  return granted > 0 && UsedCount(key) < granted;
}

bool PrologueSupport::Covers(std::string_view buildingId, PrologueWork work, int32_t level) const {
  if (!isActive || buildingId.empty()) return false;
  return HasAllowanceLeft(KeyFor(buildingId, work, level));
}

int64_t PrologueSupport::SecondsFor(std::string_view buildingId, PrologueWork work, int32_t level) const {
  // Going through Covers means a consumed operation has no fixed time any more, so the time must
  // be asked for before TryConsume.
  if (!Covers(buildingId, work, level)) return -1;
  for (const Entry& entry : FundedOperations())
    if (entry.BuildingId == buildingId && entry.Work == work && entry.Level == level) return entry.Seconds;
  return -1;
}

bool PrologueSupport::TryConsume(std::string_view buildingId, PrologueWork work, int32_t level) {
  if (!Covers(buildingId, work, level)) return false;
  // A first use creates the entry at 0 and raises it to 1. The check above keeps the count within
  // the allowance.
  ++used[KeyFor(buildingId, work, level)];
  return true;
}

bool PrologueSupport::Release(std::string_view buildingId, PrologueWork work, int32_t level) {
  if (!isActive || buildingId.empty()) return false;
  const std::string key = KeyFor(buildingId, work, level);
  // Refuses keys outside the table, so a foreign row loaded from a save keeps its count.
  if (AllowanceOf(key) <= 0) return false;
  auto found = used.find(key);
  if (found == used.end() || found->second <= 0) return false;
  // Erasing at 0 keeps the map to operations really in use.
  if (--found->second == 0) used.erase(found);
  return true;
}

void PrologueSupport::StartNew() {
  used.clear();
  completedAt = 0;
  isActive = true;
  completionAcknowledged = false;
}

void PrologueSupport::Finish(int64_t at) {
  // Keeps the first end time when called again.
  if (!isActive) return;
  isActive = false;
  completedAt = std::max<int64_t>(0, at);
}

Core::PrologueSupportSaveData PrologueSupport::Capture() const {
  Core::PrologueSupportSaveData data;
  data.Active = isActive;
  data.CompletedAt = completedAt;
  data.CompletionAcknowledged = completionAcknowledged;
  // Makes the list present even when nothing was used, as LoadFrom tells an absent list from an
  // empty one.
  data.Used.emplace();
  for (const auto& [key, count] : used)
    if (count >= 1) data.Used->push_back(Core::PrologueSupportUse{key, count});
  return data;
}

void PrologueSupport::LoadFrom(const Core::PrologueSupportSaveData* data) {
  // Cleared before anything else, so each path below, null and absent list included, starts with
  // nothing used.
  used.clear();
  if (data == nullptr) {
    isActive = false;
    completedAt = 0;
    completionAcknowledged = false;
    return;
  }
  isActive = data->Active;
  completedAt = std::max<int64_t>(0, data->CompletedAt);
  completionAcknowledged = data->CompletionAcknowledged;
  if (!data->Used) return;
  // Rows naming no funded operation are kept so that a later save writes them back, but they
  // pay for nothing: only the table's keys have an allowance.
  for (const Core::PrologueSupportUse& row : *data->Used) {
    if (!row.Key || row.Key->empty() || row.Count <= 0) continue;
    // Assigns and does not add, so of two rows with the same key the later one counts. A count
    // above the allowance is kept as it is.
    used[*row.Key] = row.Count;
  }
}

}  // namespace QuarnHalvane::Economy
