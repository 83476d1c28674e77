/*
 * Carries speed-up counts between the journal's maps and one mirror per kind. Reads and
 * replacements both start with Flush, which writes back the pending changes of every kind, not
 * just the one asked for. Stock then refreshes the mirror from the journal and hands out a pointer
 * into it, so later changes reach the journal only at the next Flush.
 */
#include "quests/quest_speedup_stocks.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "quests/quest_service.h"

namespace QuarnHalvane::Quests {
namespace {

int32_t Held32(int64_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
}

// Missing minutes count as 0, so an entry found on one side only yields its whole count as the
// difference.
int64_t CountAt(const Economy::SpeedupStock& stock, int32_t minutes) {
  const auto found = stock.find(minutes);
  return found == stock.end() ? 0 : found->second;
}

}  // namespace

std::map<int32_t, int32_t>* QuestSpeedupStocks::Journal(Economy::SpeedupKind kind, bool create) {
  Core::QuestJournal& journal = quests.Journal();
  if (kind == Economy::SpeedupKind::General) return &journal.Speedups;
  const std::optional<std::string_view> name = Economy::SpeedupKindName(kind);
  if (!name) return nullptr;
  const std::string key(*name);
  // Inserts an empty entry when there is none, which alters the save, so plain reads pass false.
  if (create) return &journal.TypedSpeedups[key];
  const auto found = journal.TypedSpeedups.find(key);
  return found == journal.TypedSpeedups.end() ? nullptr : &found->second;
}

void QuestSpeedupStocks::Flush() {
  for (std::size_t index = 0; index < Kinds; ++index) {
    Mirror& mirror = mirrors[index];
    if (!mirror.Held || mirror.Stock == mirror.Base) continue;
    const auto kind = static_cast<Economy::SpeedupKind>(index);
    std::map<int32_t, int32_t>* journal = Journal(kind, true);
    if (journal == nullptr) continue;
    const auto apply = [&](int32_t minutes) {
      if (minutes < 1) return;
      // With a base of 2, a spend to 1 and a claim that raised the journal to 7, the change is -1
      // and 6 is written.
      const int64_t change = CountAt(mirror.Stock, minutes) - CountAt(mirror.Base, minutes);
      if (change == 0) return;
      const auto found = journal->find(minutes);
      const int64_t held = found == journal->end() ? 0 : found->second;
      (*journal)[minutes] = Held32(held + change);
    };
    for (const auto& [minutes, count] : mirror.Stock) apply(minutes);
    // Minutes erased from the mirror are found only in the base. Their journal entry stays,
    // lowered by the base count.
    for (const auto& [minutes, count] : mirror.Base)
      if (!mirror.Stock.contains(minutes)) apply(minutes);
    // Without this the next Flush would apply the same difference again.
    mirror.Base = mirror.Stock;
  }
}

Economy::SpeedupStock* QuestSpeedupStocks::Stock(Economy::SpeedupKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  if (index >= Kinds) return nullptr;
  // Must run before the refresh below, which would overwrite unsaved changes.
  Flush();
  Mirror& mirror = mirrors[index];
  const std::map<int32_t, int32_t>* journal = Journal(kind, false);
  if (journal == nullptr) {
    mirror = Mirror{};
    return nullptr;
  }
  // Updated in place: a caller may still hold an element of the stock it read before.
  std::erase_if(mirror.Stock, [&](const auto& entry) { return !journal->contains(entry.first); });
  for (const auto& [minutes, count] : *journal) mirror.Stock[minutes] = count;
  mirror.Base = mirror.Stock;
  mirror.Held = true;
  return &mirror.Stock;
}

Economy::SpeedupStock* QuestSpeedupStocks::StockOrEmpty(Economy::SpeedupKind kind) {
  if (Economy::SpeedupStock* stock = Stock(kind)) return stock;
  const auto index = static_cast<std::size_t>(kind);
  if (index >= Kinds || !Economy::SpeedupKindName(kind)) return nullptr;
  Mirror& mirror = mirrors[index];
  mirror.Stock.clear();
  mirror.Base.clear();
  // Both sides start empty, so the first entry written differs from the base and Flush creates the
  // journal entry.
  mirror.Held = true;
  return &mirror.Stock;
}

void QuestSpeedupStocks::Set(Economy::SpeedupKind kind, const Economy::SpeedupStock& stock) {
  const auto index = static_cast<std::size_t>(kind);
  if (index >= Kinds) return;
  Flush();
  std::map<int32_t, int32_t>* journal = Journal(kind, true);
  if (journal == nullptr) return;
  journal->clear();
  for (const auto& [minutes, count] : stock)
    if (minutes >= 1) (*journal)[minutes] = Held32(count);
  // Drops the old mirror so that no difference from the earlier counts lands on the new ones. Read
  // the stock again before changing it.
  mirrors[index] = Mirror{};
}

}  // namespace QuarnHalvane::Quests
