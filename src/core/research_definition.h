#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuarnHalvane::Core {

// The branches of the research tree, by the game data's value.
enum class ResearchBranch : int32_t {
  Economy = 0,
  Engineering = 1,
  Military = 2,
  Logistics = 3,
  Committee = 4,
  Colonization = 5,
  DeepSpace = 6,
};

// What one level of a research grants: the effect it adds to and by how much.
struct ResearchLevelData {
  float value = 0;
  std::string EffectName;
};

// One research of the catalogue, found by id. Texts are authored in Turkish; the catalogue
// fills the levels, gates and costs.
struct ResearchDefinition {
  std::string id;
  std::string displayName;
  std::string description;
  ResearchBranch branch = ResearchBranch::Economy;
  // Counted from 1 within the branch.
  int32_t tier = 1;
  // Level n is levels[n - 1].
  std::vector<ResearchLevelData> levels;

  int32_t MaxLevel() const { return static_cast<int32_t>(levels.size()); }
  // Null outside 1..MaxLevel.
  const ResearchLevelData* GetLevel(int32_t level) const {
    return level >= 1 && level <= MaxLevel() ? &levels[static_cast<size_t>(level - 1)] : nullptr;
  }
};

}  // namespace QuarnHalvane::Core
