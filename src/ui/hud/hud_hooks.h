#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/resource_amount.h"
#include "engine/core/routine.h"
#include "engine/json/json_value.h"
#include "engine/math/math_types.h"

namespace Engine {
class GameObject;
}
namespace QuarnHalvane::Core {
struct BuildingDefinition;
}
namespace QuarnHalvane::Economy {
class BuildingInstance;
}
namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// Where the world map looks: its centre and zoom.
struct WorldMapFocus {
  Engine::Vector2 centre;
  float zoom = 0;
};

// The calls the HUD's shell makes into features that are built elsewhere (guidance, chat, the
// world screens, the drawer, mini-games, the committee screens). Each is a named slot that the
// feature fills when it joins the HUD; an empty slot does nothing (a query answers false, none or
// empty). The shell runs every one through HudContext::Call, so one that throws is logged and
// the frame goes on.
struct HudHooks {
  // Every frame, unless the entry gate blocks.
  std::function<void()> TickReferral171;
  std::function<void()> TickTutorialTarget;
  std::function<void()> TickSelvinLessons;

  // Build, after the command chrome.
  std::function<void()> BuildTutorialCard;
  std::function<void()> BuildSelvinLessons;

  // RefreshNow, in its order.
  std::function<void()> TickChat;
  std::function<void()> TickColonyLink;
  std::function<std::string()> ChatPreview;
  std::function<void()> RenderChat;
  std::function<void()> RefreshTutorialCard;
  std::function<void()> RefreshFrontierChrome;
  std::function<void()> RefreshPvpStatus;
  std::function<void()> RefreshDrawer;

  // The sheet host and the language switch.
  std::function<void()> ClearTutorialAction;
  std::function<void()> CloseChat;
  // The chat overlay exists (the HUD then owns the touch input).
  std::function<bool()> ChatOverlayOpen;
  // The open sheet is the full-screen world map.
  std::function<bool()> FrontierFullscreen;
  // The side card beside the full-screen world map; null without one.
  std::function<Engine::GameObject*()> FrontierCard;
  // The world map's own button, without a symbol, in the parent; null leaves the caller to
  // build a plain one.
  std::function<Engine::UI::Button*(Engine::UI::RectTransform& parent, const std::string& id, const std::string& title,
                                    const std::function<void()>& action, float iconSize)>
      MapButton;
  std::function<void()> OpenMenu;
  std::function<void()> OpenWorld;
  // The world map view's centre and zoom now; none without a view.
  std::function<std::optional<WorldMapFocus>()> AtlasView;
  // Ends the map's initial focus and focuses its view there (when the view exists).
  std::function<void(WorldMapFocus)> FocusWorldMap;

  // Reopening a screen after the scene was reloaded.
  std::function<void()> ShowWorldMap;
  std::function<void(const Engine::Json::Value& rewards)> OpenChestResults;
  std::function<void()> OpenSharedDssaResult;
  std::function<void()> OpenDssa;

  // The background server refresh.
  std::function<bool()> MiniGameRunning;
  std::function<bool()> HomeAdminEnabled;
  // The colony attacks' synchronisation; calls `done` when it ends.
  std::function<Engine::Routine(std::function<void()> done)> SyncPvp;
  // The colony's link to the shared world has a request in flight.
  std::function<bool()> ColonyLinkNetworkBusy;

  // The alliance economy: the alliance screens' road for an action (it sets and clears
  // allianceEconomyBusy itself and leaves its failure in allianceEconomyError; an empty slot
  // gives no routine), the notice of that failure on the open sheet (the colony action road
  // fills it), and the unit production cost lowered by the alliance fund (none leaves the
  // lanes' own cost).
  std::function<Engine::Routine(std::string action, Engine::Json::Value payload, std::function<void()> redraw)>
      AllianceOperation;
  std::function<void()> AllianceEconomyStatus;
  std::function<std::optional<std::vector<Core::ResourceAmount>>(const std::string& unit, int32_t tier, int32_t count)>
      FundProductionCost;

  // The building screens and their neighbours. The building routing fills ShowBuilding,
  // OpenBuildingType and OpenBuildings; the others belong to screens that join later, and a
  // button whose slot is empty is drawn disabled. SplitFinishAction puts the premium finish
  // beside a dock's speed-up button and returns the refresh that keeps it current (none leaves
  // the dock without it).
  std::function<void(const Economy::BuildingInstance* building)> ShowBuilding;
  std::function<void(const std::string& id)> OpenBuildingType;
  std::function<void()> OpenBuildings;
  std::function<void(const Core::BuildingDefinition* definition, const Economy::BuildingInstance* building)>
      OpenResourceFacility;
  std::function<void(const Economy::BuildingInstance* building)> OpenBuildingInfo;
  std::function<void()> OpenJobs;
  std::function<void(const std::string& buildingId, Engine::UI::Button* button)> RegisterTutorialAction;
  // The speed-up sheet of the building's own job (sub-unit -1) or of one sub-unit's.
  std::function<void(Economy::BuildingInstance* building, int32_t subUnit)> OpenBuildingSpeedups;
  std::function<std::function<void()>(Engine::UI::Button* speed, const std::string& job, std::function<void()> redraw)>
      SplitFinishAction;

  // Where the building routing leads. A built building whose dedicated screen is empty gets the
  // generic sheet; OpenServiceSite answers whether it opened a site's screen (an empty slot
  // leaves the player where they are). ShowArsenal and OpenExploration open panels outside the
  // HUD with the action that returns to the building; DrawFusionOverdrive appends to the open
  // sheet. SetSelvinBuilding tells the tutorial guide which building's screen shows.
  std::function<bool(const std::string& id)> OpenServiceSite;
  std::function<void(const std::string& buildingId)> SetSelvinBuilding;
  std::function<void(const Economy::BuildingInstance* building)> OpenShipyard;
  std::function<void()> OpenResearch;
  std::function<void(const Economy::BuildingInstance* building, int32_t tab)> OpenUnitOperations;
  std::function<void(std::function<void()> back)> ShowArsenal;
  std::function<void(std::function<void()> back)> OpenExploration;
  std::function<void()> OpenEnergy;
  std::function<void()> OpenDefense;
  std::function<void()> OpenFleets;
  std::function<void(const Economy::BuildingInstance* building)> DrawFusionOverdrive;

  // Closes the older building panel when one is open; the colony scene holds none yet.
  std::function<void()> CloseBuildingPanel;
  // Older panels' own launch buttons, which the HUD replaces.
  std::function<void(bool visible)> SetBuildMenuLauncherVisible;
  std::function<void(bool visible)> SetMailLauncherVisible;
};

}  // namespace QuarnHalvane::UI
