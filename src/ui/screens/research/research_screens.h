#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/research_definition.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/texts/hud_research_texts.h"

namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI
namespace QuarnHalvane::Economy {
class BuildingInstance;
class ResearchManager;
struct ResearchJob;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class ColonySpeedupRoad;
class CostWidgets;
class CrateApproval;
class HudContext;
class HudEditGates;
class HudWidgets;
class ResearchHubLayout;
class SheetScope;
class SheetWidgets;
struct UiPlacement;

// The Research Centre's screens: the hub of the seven branches, a branch's tree under the two
// filters, a research's detail with the dock that starts its next level or opens its speed-ups,
// the table of its levels, the centre's own page and the running lanes they share. Every sheet is
// drawn from scratch; a live step that finds its level or job changed redraws its sheet.
class ResearchScreens final : public HudFeature {
 public:
  static std::span<const HudFeatureRow> Rows();

  // The committee's insignia: a level paid with it starts on the committee's road.
  static constexpr const char* CommitteeCurrency = "DKK Nişanı";
  static constexpr Engine::Color PressedTint{0.65f, 0.72f, 0.82f, 1};
  static constexpr Engine::Color NodeColour{0.07f, 0.11f, 0.16f, 1};
  static constexpr Engine::Color TierColour{0.035f, 0.07f, 0.11f, 0.5f};
  static constexpr Engine::Color LevelTrackColour{0.1f, 0.2f, 0.3f, 1};

  // A branch's levels: done counts each research up to its maximum.
  struct BranchProgress {
    int64_t done = 0;
    int64_t total = 0;
    float Share() const { return total < 1 ? 0.0f : static_cast<float>(done) / static_cast<float>(total); }
  };

  ResearchScreens(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, CostWidgets& costs,
                  const HudEditGates& gates, ColonyActionRoad& road, CrateApproval& crates,
                  ColonySpeedupRoad& speedups);
  ResearchScreens(const ResearchScreens&) = delete;
  ResearchScreens& operator=(const ResearchScreens&) = delete;

  void OpenResearch();
  void OpenResearchBranch(Core::ResearchBranch branch);
  void OpenResearchDetail(const Core::ResearchDefinition* research);
  void OpenResearchLevels(const Core::ResearchDefinition* research);
  // Kept by the building's unique id: a building that is gone at a refresh closes the page.
  void OpenResearchBuilding(const Economy::BuildingInstance* building);
  void OpenPreservedResearch();

  // The current catalogue's research of the branch, by tier, catalogue order within a tier.
  std::vector<const Core::ResearchDefinition*> BranchRows(Core::ResearchBranch branch) const;
  static std::vector<const Core::ResearchDefinition*> BranchRows(
      std::span<const Core::ResearchDefinition* const> catalogue, Core::ResearchBranch branch);
  BranchProgress Progress(Core::ResearchBranch branch) const;
  // A level above a research's maximum counts as its maximum.
  static BranchProgress CountProgress(std::span<const Core::ResearchDefinition* const> rows,
                                      const std::function<int32_t(const Core::ResearchDefinition&)>& levelOf);
  std::string ResearchStatus(const Core::ResearchDefinition& research) const;
  // The level's duration at the research speed now.
  int64_t ResearchSeconds(const Core::ResearchLevelData& level) const;
  void AddResearchIcon(Engine::UI::RectTransform& parent, const Core::ResearchDefinition& research,
                       Engine::Color colour, const UiPlacement& place) const;
  std::string BranchTitle(Core::ResearchBranch branch) const;
  // The branch's colour; a branch that is none of the seven reads Cyan.
  static Engine::Color BranchColour(Core::ResearchBranch branch);

  // The branch filters, kept for the HUD's life.
  bool ResearchOnlyAvailable() const { return researchOnlyAvailable; }
  bool ResearchHideCompleted() const { return researchHideCompleted; }

 private:
  struct Detail;
  using DrawnNodes = std::map<const Core::ResearchDefinition*, Engine::UI::RectTransform*>;

  // The hub, top to bottom: the circle of branches, then the lanes and the centre's buttons.
  void HubBranch(SheetScope& scope, Engine::UI::RectTransform& hub, ResearchHubLayout& layout, int index);
  void CentreButton(SheetScope& scope);
  void PreservedButton(SheetScope& scope);

  // A branch, top to bottom: the filters, the lanes, then its tiers of nodes joined by their links.
  void BranchFilters(SheetScope& scope, Engine::UI::RectTransform& rows, Core::ResearchBranch branch);
  void BranchTree(SheetScope& scope, Engine::UI::RectTransform& rows, Core::ResearchBranch branch);
  // The branch's rows that pass the two filters.
  std::vector<const Core::ResearchDefinition*> ShownRows(Core::ResearchBranch branch) const;
  // One tier's panel from `kept[first]` on; returns the index after its last node.
  size_t DrawTier(SheetScope& scope, Engine::UI::RectTransform& rows,
                  const std::vector<const Core::ResearchDefinition*>& kept, size_t first, Engine::Color colour,
                  DrawnNodes& drawn);
  void DrawNode(SheetScope& scope, Engine::UI::RectTransform& row, const Core::ResearchDefinition& research, bool wide,
                int column, Engine::Color colour);
  void NodeFaces(Engine::UI::RectTransform& node, const Core::ResearchDefinition& research, bool wide, bool available,
                 Engine::Color colour, Engine::Color accent);

  // A research's detail, top to bottom: the hero, the texts, the effect summary, the next level's
  // requirements and its dock, the lanes and the table's button.
  void DetailHero(Engine::UI::RectTransform& rows, const Core::ResearchDefinition& research, int32_t current);
  void DetailTexts(const Core::ResearchDefinition& research);
  void DetailSummary(Engine::UI::RectTransform& rows, const Core::ResearchDefinition& research, int32_t current);
  void DetailRequirements(const Core::ResearchDefinition& research, int32_t current);
  // Kept by the sheet; returns the dock's live step, run once.
  std::function<void()> DetailDock(SheetScope& scope, const Core::ResearchDefinition& research, int32_t current,
                                   std::function<void()> redraw);
  void RefreshDock(Detail& detail);
  void Press(Detail& detail);
  // Whether the level starts on the committee's road rather than the colony's.
  bool CommitteeLevel(const Core::ResearchLevelData& level) const;

  // The lane notices and a card per running job but the excluded research's; installs the
  // cards' live step after the sheet's others and runs it once.
  void DrawResearchQueue(SheetScope& scope, std::function<void()> refresh, const Core::ResearchDefinition* excluded);
  void DrawResearchWork(SheetScope& scope, const Economy::ResearchJob& job, std::function<void()> refresh,
                        std::vector<std::function<void()>>& updates);
  Economy::ResearchManager* Manager() const;
  int32_t LevelOf(const Core::ResearchDefinition& research) const;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  CostWidgets& costs;
  const HudEditGates& gates;
  ColonyActionRoad& road;
  CrateApproval& crates;
  ColonySpeedupRoad& speedups;
  HudResearchTexts texts;
  bool researchOnlyAvailable = false;
  bool researchHideCompleted = false;
};

}  // namespace QuarnHalvane::UI
