#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/pages/unit_lane_page.h"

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
class HudContext;
class HudEditGates;
class HudWidgets;
class SheetScope;
class SheetWidgets;
class ShipyardShipArt;
class UnitTexts;
struct UnitWorkChoice;

// The Space Shipyard's screens: a card per warship class telling what its lane does (a ready
// card collects), the class's page that picks a tier and an amount and starts the batch, at once
// with Velix when asked, and the running batch's view. Every page remembers whom it was drawn
// for (its sheet, the session, the player and the client's credential generation) and stays
// inert once any of them changed.
class ShipyardScreens final : public HudFeature {
 public:
  static std::span<const HudFeatureRow> Rows();

  static constexpr Engine::Color StartOn = UnitLanePage::StartOn;
  static constexpr Engine::Color StartOff = UnitLanePage::StartOff;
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
  using Identity = ScreenIdentity;
  struct Yard;
  struct Warship;
  struct Job;

  Identity Snapshot(const SheetScope& scope) const;
  bool Current(const Identity& identity) const;
  const Economy::BuildingInstance* FindBuilding(const std::string& uniqueId) const;
  // The page again for the building found by its unique id; the sheet closes when a loaded
  // colony took it away.
  void ReopenShipyard(const std::string& uniqueId);
  void ReopenWarship(const std::string& uniqueId, const std::string& id);

  // The shipyard sheet's parts.
  void YardHeader(Engine::UI::RectTransform& rows, Yard& yard);
  void ClassCards(Engine::UI::RectTransform& rows, const std::shared_ptr<Yard>& yard);
  void ShipyardUpgrade(const Economy::BuildingInstance& building, Yard& yard);
  void YardRoutes(const std::shared_ptr<Yard>& yard);
  void RefreshYard(Yard& yard);
  void PressCard(const std::shared_ptr<Yard>& yard, size_t card);

  // The warship page's parts, with its lane idle.
  void TierBar(Engine::UI::RectTransform& rows, const std::shared_ptr<Warship>& warship, int32_t tier, bool busy);
  UnitLanePage::Spec PageSpec(const std::shared_ptr<Warship>& warship);
  void QuantityControls(Engine::UI::RectTransform& rows, UnitLanePage& page);
  void QuantityLimits(Engine::UI::RectTransform& rows, const std::shared_ptr<Warship>& warship,
                      const std::shared_ptr<UnitLanePage>& page);
  void StartDock(const SheetScope& scope, const std::shared_ptr<Warship>& warship,
                 const std::shared_ptr<UnitLanePage>& page);
  void ShowLimits(Warship& warship, const UnitWorkChoice& choice, const UnitLanePage::Verdict& verdict);
  void ChooseTier(const Warship& warship, int32_t tier);
  void Start(UnitLanePage& page, const Warship& warship, bool fast);
  int32_t Affordable(const std::string& unitId, int32_t capacity, int32_t tier) const;

  // The running batch's parts.
  void DrawShipJob(SheetScope& scope, const Economy::BuildingInstance* building, const std::string& id,
                   const Economy::ProductionLane& lane);
  void JobStatus(Engine::UI::RectTransform& rows, Job& job, const Economy::ProductionLane& lane);
  void JobActions(const std::shared_ptr<Job>& job, const Economy::ProductionLane& lane);
  void FinishFooter(Engine::UI::RectTransform& panel, const std::shared_ptr<Job>& job);
  void DeliveryDock(Engine::UI::RectTransform& panel, const std::shared_ptr<Job>& job,
                    const Economy::ProductionLane& lane);
  // Runs `action` on the view and its lane while the view shows the lane's job as it was drawn.
  std::function<void()> OnJob(const std::shared_ptr<Job>& job,
                              std::function<void(Job&, const Economy::ProductionLane&)> action);
  void RefreshJob(Job& job);
  // The lane as the job view showed it, while the view is current and the lane runs that job.
  const Economy::ProductionLane* CurrentJob(const Job& job) const;
  void Resume(Job& job, const Economy::ProductionLane& lane);

  Economy::UnitProductionService* Service() const;
  int64_t Now() const;

  ColonyHud& hud;
  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ColonyActionRoad& road;
  ColonySpeedupRoad& speedups;
  const HudEditGates& gates;
  UnitTexts& units;
  int64_t stateUpdates = 0;
};

}  // namespace QuarnHalvane::UI
