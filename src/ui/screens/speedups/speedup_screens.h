#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "economy/items/speedup_kind.h"
#include "economy/items/speedup_planner.h"
#include "engine/core/routine.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/widgets/inventory_widgets.h"

namespace Engine {
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Economy {
struct ArenaSpeedupJob;
class BuildingInstance;
class ProductionLane;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyHud;
class ColonySpeedupRoad;
class HudContext;
class HudWidgets;
class SheetWidgets;

// The speed-up screens: the sheet of one running job with its items, quick use and premium
// finish; the split of a dock's speed-up button into the premium finish and the sheet; the
// server-held items with their job picker; and the military lanes' item and quick blocks. Every
// spend goes through the HUD's speed-up road.
class SpeedupScreens final : public HudFeature {
 public:
  // The family's rows of the HUD's feature table: these screens, then the drawer's builder slots.
  static std::span<const HudFeatureRow> Rows();

  static constexpr Engine::Color VelixColour{0.5f, 0.35f, 0.09f, 1};
  static constexpr Engine::Color UseColour{0.12f, 0.34f, 0.55f, 1};
  static constexpr Engine::Color QuickColour{0.12f, 0.4f, 0.29f, 1};
  static constexpr Engine::Color OffColour{0.26f, 0.29f, 0.32f, 1};

  SpeedupScreens(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, ColonySpeedupRoad& road);

  // The sheet of one job; `back` leaves it (also once the job is done).
  void OpenJobSpeedups(const std::string& jobId, const std::string& title, std::function<void()> back,
                       bool firstFleetReview);
  // The sheet of a busy building's own job (sub-unit -1) or of one busy sub-unit's.
  void OpenBuildingSpeedups(Economy::BuildingInstance* building, int32_t subUnit);
  // Puts "VelixFinish" beside the dock's speed-up button; returns the step that keeps both
  // current, none without a button.
  std::function<void()> SplitFinishAction(Engine::UI::Button* speed, const std::string& job,
                                          std::function<void()> redraw);

  // One card per held server speed-up item that fits (a kind filter, a job); the number drawn.
  int DrawSharedSpeedupCards(std::optional<Economy::SpeedupKind> kindFilter, const std::string& jobId,
                             std::function<void()> back);
  // The picker of one server item: a button per job it fits.
  void OpenSharedSpeedupPicker(const std::string& item, const std::string& jobId, std::function<void()> back);
  // Spends one server item on the target; a second use while one runs does nothing.
  Engine::Routine UseSharedSpeedup(std::string item, std::string target, std::function<void()> after);

  // The server items that fit a lane, one button each.
  void MilitarySpeedupItems(const Economy::ProductionLane& lane, std::function<void()> redraw);
  // Drawn into the open sheet's rows, or into `parent` (the drawer), which shows no status line;
  // `storeBack` leaves the store a short wallet opens (the redraw when none).
  void MilitaryQuickActions(const Economy::ProductionLane& lane, std::function<void()> redraw,
                            Engine::UI::RectTransform* parent = nullptr, std::function<void()> storeBack = {});
  // Quick use and premium finish for any job; a server-owned lane's go to the lane's block.
  void QuickActions(const std::string& jobId, std::function<void()> refresh);

  // The first fleet review's balance line.
  std::string FirstFleetVelixPreview208(int64_t balance, int64_t cost) const;
  // "Finish with Velix\n" + the cost + " Velix", in the HUD's language.
  std::string VelixCaption(int64_t cost) const;
  // The quick plan as "2 × 60 min + 1 × 5 min", longest first.
  std::string PlanText(const Economy::SpeedupStock& plan) const;
  // Why every finish is closed while nothing serves the items and finishes.
  std::string UnservedNote() const;
  // Sets a spend button's state and its colour with it.
  static void Tint(Engine::UI::Button* button, bool interactable, Engine::Color on);

 private:
  struct JobSheet;
  // The job sheet, top to bottom: the summary over the items, the items, the footer under them.
  void Summary(JobSheet& state, Engine::GameObject& modal, Engine::UI::RectTransform& sheetRect);
  void Items(JobSheet& state, Engine::UI::RectTransform& rows, const Economy::ArenaSpeedupJob* job);
  void Footer(const std::shared_ptr<JobSheet>& state, Engine::UI::RectTransform& sheetRect);
  void RefreshSheet(JobSheet& sheet);
  void Finished(const std::shared_ptr<JobSheet>& sheet);
  void DrawItemSection(JobSheet& sheet, Economy::SpeedupKind kind, Engine::UI::RectTransform& rows);
  Engine::UI::Text& Fixed(Engine::UI::RectTransform& card, std::string name, int size, Engine::Color colour,
                          const std::string& text) const;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ColonySpeedupRoad& road;
  InventoryWidgets inventory;
};

}  // namespace QuarnHalvane::UI
