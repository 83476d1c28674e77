#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/combat_window.h"
#include "core/save/first_occurrence_map.h"

namespace QuarnHalvane::Core {

// One effect row of the arena content table.
struct ArenaStatRow {
  // A research id, "equipment:" + piece id, "weapon:" + captain id + ":atk" or ":hp".
  std::string Source;
  // The effect's sub-key within its source; none reads as empty.
  std::optional<std::string> ScopeKey;
  int32_t Tier = 0;
  // The captain passive slot of the row; below 0 for rows of the captain as such.
  int32_t Slot = -1;
  // The ability level (captain rows) or the research level (research rows) of the row.
  int32_t Level = 0;
  // A ModifierTarget, as its number.
  int32_t Target = 0;
  float Additive = 0;
  // Present: the row is a battle window, not a share.
  std::optional<Combat::CombatWindow> Window;
};

struct ArenaCaptainContent {
  std::string Id;
  std::string Name;
  std::vector<ArenaStatRow> Rows;
};

// The content table the arena's content builder reads: stat rows per captain and per research,
// and what each robot tier needs. No content table ships with the game.
struct ArenaProgressionContent {
  static constexpr const char* CurrentVersion = "arena-1.1-content";

  std::string Version = CurrentVersion;
  std::map<std::string, ArenaCaptainContent> Captains;
  // Research rows; the research are taken in the order they were added.
  FirstOccurrenceMap<std::vector<ArenaStatRow>> Research;
  std::map<std::string, int32_t> ResearchMax;
  // Research id → the id of the research it replaces.
  std::map<std::string, std::string> ResearchPrevious;
  std::set<std::string> ResearchDisabled;
  // One element per robot tier.
  std::optional<std::vector<double>> TierScales;
  std::optional<std::vector<int32_t>> TierCc;
  std::optional<std::vector<int32_t>> TierFoundry;
  int64_t FluxHoldingMax = 0;
};

}  // namespace QuarnHalvane::Core
