#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine::UI {
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct BuildingDefinition;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Economy {
class BuildingInstance;
class BuildingManager;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class CostWidgets;
class CrateApproval;
class HudContext;
class HudEditGates;
class HudWidgets;
class SheetWidgets;

// The sheet of the four flexible mines: what the mine makes now and at its next level, what it
// draws, the storage it fills, and the dock that builds or raises it; beside it the page of every
// level's base values. A sheet keeps its building by unique id and looks it up at every refresh:
// one that a snapshot took away reopens the sheet on the kind's first building, or on none.
class ResourceFacilityScreen final : public HudFeature {
 public:
  static constexpr Engine::Color TrackColour{0.015f, 0.035f, 0.06f, 1};
  static constexpr Engine::Color DividerColour{0.25f, 0.4f, 0.5f, 0.35f};
  static constexpr float ShortHero = 130;
  static constexpr float TallHero = 170;
  // The least the hero gives up to, so that the rows fit above the dock when the sheet is short
  // of room (the guide's card over the rows, a reason of several lines).
  static constexpr float CompactHero = 76;
  // A screen at least this many times as tall as it is wide gets the tall hero.
  static constexpr float TallRatio = 2.1f;
  // Below this the mine counts as short of power.
  static constexpr double FullPower = 0.999;

  // The live status of the hero: its text and colour.
  struct StatusLine {
    std::string text;
    Engine::Color colour;
  };

  ResourceFacilityScreen(HudContext& context, SheetWidgets& sheet, CostWidgets& costs, HudWidgets& widgets,
                         const HudEditGates& gates, ColonyActionRoad& road, CrateApproval& crates);
  ResourceFacilityScreen(const ResourceFacilityScreen&) = delete;
  ResourceFacilityScreen& operator=(const ResourceFacilityScreen&) = delete;

  // No definition does nothing; no building is the construction sheet.
  void OpenResourceFacility(const Core::BuildingDefinition* definition, const Economy::BuildingInstance* building);
  void OpenProductionBuilding(const Economy::BuildingInstance* building);
  void OpenResourceFacilityInfo(const Core::BuildingDefinition* definition, const Economy::BuildingInstance* building);
  // Runs `page`, which opens a sheet, and makes that sheet's header back run `back`.
  void ResourceSubpage(const std::function<void()>& page, std::function<void()> back);
  // The value label of metric column 0, 1 or 2 under its title.
  static Engine::UI::Text& ResourceMetric(Engine::UI::RectTransform& parent, int column, const std::string& title);
  // A 6-high dark bar `bottom` above the parent's bottom; returns its fill, which the caller
  // sizes by its right anchor.
  static Engine::UI::Image& ResourceTrack(Engine::UI::RectTransform& parent, std::string name, Engine::Color tint,
                                          float bottom);
  // The hero's height for a screen of this size: short below the tall ratio, tall from it and
  // when the width is unknown.
  static float HeroHeight(Engine::Vector2 screen);
  // The first that holds: upgrading, constructing, awaiting construction, storage full, low power
  // (an efficiency below FullPower), producing.
  StatusLine ProductionStatus(bool busy, int32_t level, bool storageFull, double efficiency) const;
  // "building:{unique id}:{level + 1}:{countdown start}" while the building works; else none.
  static std::optional<std::string> BuildingWorkId(const Economy::BuildingInstance* building);

 private:
  struct Drawing;
  struct Reading;
  // The drawing of a sheet for the kind and its building (none before it is built).
  Drawing Drawn(const Core::BuildingDefinition& definition, const Economy::BuildingInstance* building);
  // The sheet's parts, top to bottom, and the dock pinned below them.
  void Hero(Drawing& drawing, Engine::UI::RectTransform& rows);
  void ProductionCard(Drawing& drawing, Engine::UI::RectTransform& rows);
  void MetricsCard(Drawing& drawing, Engine::UI::RectTransform& rows, const std::weak_ptr<Drawing>& weak);
  void StorageCard(Drawing& drawing, Engine::UI::RectTransform& rows);
  void Dock(Drawing& drawing, Engine::UI::RectTransform& panel, const Economy::BuildingInstance* building,
            const std::weak_ptr<Drawing>& weak);
  void Requirements(Drawing& drawing, Engine::UI::RectTransform& dock, bool built, const std::weak_ptr<Drawing>& weak);
  // The sheet's one refresh: it reads the colony once, reopens the sheet when the building changed
  // shape, and updates each part from that reading.
  void Refresh(Drawing& drawing);
  void RefreshProduction(Drawing& drawing, const Reading& reading);
  void RefreshStorage(Drawing& drawing, const Reading& reading);
  void RefreshAction(Drawing& drawing, const Reading& reading);
  void RefreshReason(Drawing& drawing, const Reading& reading);
  // The hero as tall as the screen's hero height, less what the rows need to show above the dock,
  // down to CompactHero.
  void FitHero(Drawing& drawing);
  void Press(Drawing& drawing);
  // The facility sheet again, for the kind's first building (none when there is none).
  void Reopen(const std::string& definitionId);
  const Economy::BuildingInstance* FirstOf(const std::string& definitionId) const;
  Economy::BuildingManager* Manager() const;

  HudContext& context;
  SheetWidgets& sheet;
  CostWidgets& costs;
  HudWidgets& widgets;
  const HudEditGates& gates;
  ColonyActionRoad& road;
  CrateApproval& crates;
};

}  // namespace QuarnHalvane::UI
