#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "economy/items/speedup_kind.h"
#include "economy/items/speedup_planner.h"

namespace QuarnHalvane::Quests {

class QuestService;

// The journal's speed-up items as the 64-bit stocks the speed-up economy reads and spends in
// place. The journal keeps 32-bit counts, so each kind is mirrored: a read first writes back
// what was changed through the mirrors since, then brings the mirror up to the journal. Changes
// are written back as differences, so a claim that adds items between a read and a spend is
// kept. Counts above the 32-bit range stay at its top, counts below 0 become 0, and minutes
// below 1 are not written.
class QuestSpeedupStocks {
 public:
  explicit QuestSpeedupStocks(QuestService& quests) : quests(quests) {}

  // General is the journal's Speedups, another kind its TypedSpeedups entry; null for a kind the
  // journal holds no entry of, or one without a name.
  Economy::SpeedupStock* Stock(Economy::SpeedupKind kind);
  // As Stock, but a named kind the journal holds no entry of reads as empty; its entry is made
  // only once something is written to it, so that a read leaves the save as it was.
  Economy::SpeedupStock* StockOrEmpty(Economy::SpeedupKind kind);
  // Creates or replaces the kind's entry.
  void Set(Economy::SpeedupKind kind, const Economy::SpeedupStock& stock);
  // Writes back every change made through the mirrors; the save calls it before it captures.
  void Flush();

 private:
  struct Mirror {
    bool Held = false;
    Economy::SpeedupStock Stock;
    // The journal's counts when the mirror was last brought up to it.
    Economy::SpeedupStock Base;
  };

  static constexpr std::size_t Kinds = 5;

  std::map<int32_t, int32_t>* Journal(Economy::SpeedupKind kind, bool create);

  QuestService& quests;
  std::array<Mirror, Kinds> mirrors;
};

}  // namespace QuarnHalvane::Quests
