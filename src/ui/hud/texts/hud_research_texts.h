#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/research_definition.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class HudContext;
class ResearchEnglishTables;

// How the research screens show research in the HUD's language: names, descriptions, tier
// names, the research rules' Turkish texts and the effect lines of a research. Functions of
// their arguments, the language and the game data; they change nothing.
class HudResearchTexts {
 public:
  // Reads the shared tables of the data folder at first use.
  explicit HudResearchTexts(HudContext& context) : context(context) {}
  HudResearchTexts(HudContext& context, const ResearchEnglishTables& tables) : context(context), given(&tables) {}

  // The tier's name within its branch (tiers from 1); "T" and the number beyond the list.
  std::string TierName(Core::ResearchBranch branch, int32_t tier) const;
  std::string ResearchName208(const Core::ResearchDefinition& research) const;
  std::string ResearchDescription208(const Core::ResearchDefinition& research) const;
  // A Turkish research text in the HUD's language.
  std::string ResearchUiText208(const std::string& text) const;
  // The detail page's effect lines at the current level: current, next, new total, maximum.
  std::string EffectSummary(const Core::ResearchDefinition& research, int32_t level) const;
  std::string ResearchEffectText(const Core::ResearchDefinition& research, std::string_view effect, double value) const;

  // The Turkish tier names of a branch, tier 1 first.
  static const std::vector<std::string_view>& TierNames(Core::ResearchBranch branch);

 private:
  using Replacements = std::vector<std::pair<std::string, std::string>>;
  struct Sums {
    std::vector<std::pair<std::string, double>> entries;
    void Add(const Core::ResearchLevelData* level);
  };
  std::string SumsText(const Core::ResearchDefinition& research, const Sums& sums) const;
  // Research and building display names with their English names, longest first; sorted
  // once per game data.
  const Replacements& NameReplacements() const;

  const ResearchEnglishTables& Tables() const;

  HudContext& context;
  const ResearchEnglishTables* given = nullptr;
  mutable const Core::GameDatabase* namesFor = nullptr;
  mutable bool namesBuilt = false;
  mutable Replacements names;
};

}  // namespace QuarnHalvane::UI
