#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/production/energy_cut_order.h"
#include "engine/json/json_value.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI
namespace QuarnHalvane::Economy {
class EnergyDistributionResult;
class ResourceEnergyAllocationState;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class HudContext;
class HudEditGates;
class HudWidgets;
class SheetWidgets;

// The energy screen: the colony's balance, the shares and automation locks of the four flexible
// mines as a draft the player applies or reverts, and what the running jobs have committed. The
// draft and the feedback line belong to the HUD, not the sheet: they outlast tab switches,
// redraws and a closed sheet, and only opening the screen anew replaces them from the applied
// states. Every refresh distributes the grid once and every card reads that one result.
class EnergyScreen final : public HudFeature {
 public:
  static constexpr Engine::Color EnergyCyan{0.41f, 0.81f, 0.90f, 1};
  static constexpr Engine::Color EnergyWarning{1, 0.65f, 0.35f, 1};
  static constexpr Engine::Color SliderTrack{0.18f, 0.30f, 0.35f, 1};
  // The slider's whole steps: one is 5 % of the building's draw.
  static constexpr int SliderSteps = 20;
  // Demand above the allocation by more than this is waiting for energy.
  static constexpr double SuppliedTolerance = 0.001;

  // `connectionStatus` is the HUD's connection line, shown while edits are blocked.
  EnergyScreen(HudContext& context, SheetWidgets& sheet, HudWidgets& widgets, const HudEditGates& gates,
               ColonyActionRoad& road, std::function<std::string()> connectionStatus);
  EnergyScreen(const EnergyScreen&) = delete;
  EnergyScreen& operator=(const EnergyScreen&) = delete;

  // A fresh draft from the applied states, no feedback, the resource tab.
  void OpenEnergy();
  void ResetEnergyDraft();
  bool EnergyDraftChanged() const;
  // Draws the sheet on the commitments tab (true) or the resource tab; the draft stays.
  void RenderEnergy(bool commitments);
  std::string EnergyJobTitle(Economy::EnergyCutOrder kind) const;

  // The sheet's two actions; each does nothing unless its sheet is the open one.
  void ApplyAllocation();
  void RevertAllocation();

  const std::map<std::string, double>& EnergyDraft() const { return energyDraft; }
  const std::map<std::string, bool>& EnergyLockDraft() const { return energyLockDraft; }
  const std::optional<std::string>& EnergyFeedback() const { return energyFeedback; }
  // The "energy" command's payload: one element per allocation state, in their order, with the
  // draft's share and lock.
  Engine::Json::Value EnergyPayload() const;
  // The resource a flexible building makes: "Metal", "Ionex", "Water", else "EnergyCrystal".
  static std::string_view ResourceOf(std::string_view buildingId);
  // The card name of a job kind: "Commitment_" and the kind's name.
  static std::string CommitmentName(Economy::EnergyCutOrder kind);

 private:
  struct Drawing;
  // The sheet's parts, top to bottom: the balance, research's share, the tabs, the open tab's
  // cards, and the actions pinned below.
  void Balance(Drawing& drawing, Engine::UI::RectTransform& rows);
  void ResearchLine(Drawing& drawing);
  void Tabs(Drawing& drawing, Engine::UI::RectTransform& rows, const std::weak_ptr<Drawing>& weak);
  void Allocations(Drawing& drawing, const std::weak_ptr<Drawing>& weak);
  void DrawEnergySlider(const Economy::ResourceEnergyAllocationState& state, Drawing& drawing,
                        const std::weak_ptr<Drawing>& weak);
  void DrawEnergyCommitments(Drawing& drawing);
  void Actions(Drawing& drawing, Engine::UI::RectTransform& panel, const std::weak_ptr<Drawing>& weak);
  // Whether the drawing's sheet is open and shown.
  static bool StillOpen(const Drawing& drawing);
  bool SheetOpen() const;
  void RunRefresh(Drawing& drawing);

  HudContext& context;
  SheetWidgets& sheet;
  HudWidgets& widgets;
  const HudEditGates& gates;
  ColonyActionRoad& road;
  std::function<std::string()> connectionStatus;
  std::map<std::string, double> energyDraft;
  std::map<std::string, bool> energyLockDraft;
  std::optional<std::string> energyFeedback;
  // The sheet last drawn (kept by its scope) and its tab, for the actions and redraws.
  std::weak_ptr<Drawing> drawn;
  bool commitmentsTab = false;
};

}  // namespace QuarnHalvane::UI
