#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class RectTransform;
}
namespace QuarnHalvane::Economy {
class BuildingInstance;
class ProductionLane;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy
namespace QuarnHalvane::Session {
class GameSession;
}

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class ColonyHud;
class ColonySpeedupRoad;
class CostWidgets;
class CrateApproval;
class HudContext;
class HudEditGates;
class HudWidgets;
class ShipyardShipArt;
class SheetWidgets;
class UnitTexts;

// The Space Shipyard's screens: a card per warship class telling what its lane does (a ready
// card collects), the class's page that picks a tier and an amount and starts the batch, at once
// with Velix when asked, and the running batch's view. Every page remembers whom it was drawn
// for (its sheet, the session, the player and the client's credential generation) and stays
// inert once any of them changed.
class ShipyardScreens final : public HudFeature {
 public:
  static std::span<const HudFeatureRow> Rows();

  static constexpr Engine::Color StartOn{0.12f, 0.40f, 0.29f, 1};
  static constexpr Engine::Color StartOff{0.26f, 0.29f, 0.32f, 1};
  static constexpr Engine::Color TierChosen{0.55f, 0.38f, 0.13f, 1};
  static constexpr Engine::Color TrackColour{0.15f, 0.27f, 0.36f, 1};

  explicit ShipyardScreens(ColonyHud& hud);
  ~ShipyardScreens() override;

  void OpenShipyard(const Economy::BuildingInstance* building);
  // Does nothing for an id that is not a warship class or names no unit of the game data.
  void OpenWarship(const Economy::BuildingInstance* building, const std::string& id);
  // "ShipArt:" + id, `height` high, the class's picture; not a touch target. An id of no known
  // class draws nothing in it.
  static ShipyardShipArt& ShipArt(Engine::UI::RectTransform& parent, std::string_view id, float height);
  bool CollectShip(const Economy::ProductionLane* lane, const std::string& expectedJob, std::function<void()> redraw);

  // The largest count from 0 to capacity that `affordable` accepts, by bisection; it assumes a
  // count accepted means every smaller one is too.
  static int32_t AffordableQuantity(int32_t capacity, const std::function<bool(int32_t count)>& affordable);

  // How often the warship page's state was recomputed (the bench watches it).
  int64_t StateUpdates() const { return stateUpdates; }

 private:
  struct Identity;
  struct Yard;
  struct Page;
  struct Job;

  Identity Snapshot() const;
  bool Current(const Identity& identity) const;
  const Economy::BuildingInstance* FindBuilding(const std::string& uniqueId) const;
  // The page again for the building found by its unique id; the sheet closes when a loaded
  // colony took it away.
  void ReopenShipyard(const std::string& uniqueId);
  void ReopenWarship(const std::string& uniqueId, const std::string& id);

  void ShipyardUpgrade(const Economy::BuildingInstance& building, Yard& yard);
  void RefreshYard(Yard& yard);
  void PressCard(const std::shared_ptr<Yard>& yard, size_t card);

  void DrawTierBar(const std::shared_ptr<Page>& page, int32_t tier, bool busy);
  void DrawControls(const std::shared_ptr<Page>& page, Engine::GameObject& modal, Engine::UI::RectTransform& rows);
  void RefreshChoice(Page& page);
  void UpdateState(Page& page);
  void RefreshPage(Page& page);
  void ChooseTier(const std::shared_ptr<Page>& page, int32_t tier);
  void SetCount(Page& page, int32_t count);
  void Start(const std::shared_ptr<Page>& page, bool fast);
  int32_t Affordable(const Page& page, int32_t tier) const;

  void DrawShipJob(const Economy::BuildingInstance* building, const std::string& id,
                   const Economy::ProductionLane& lane);
  void RefreshJob(Job& job);
  // The lane as the job view showed it, while the view is current and the lane runs that job.
  const Economy::ProductionLane* CurrentJob(const Job& job) const;
  void Resume(Job& job, const Economy::ProductionLane& lane);

  Economy::UnitProductionService* Service() const;
  int64_t Now() const;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  CostWidgets& costs;
  ColonyActionRoad& road;
  ColonySpeedupRoad& speedups;
  CrateApproval& crates;
  const HudEditGates& gates;
  UnitTexts& units;
  int64_t stateUpdates = 0;
};

}  // namespace QuarnHalvane::UI
