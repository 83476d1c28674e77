/*
 * Carries state from the session into the ground view along two paths, and taps from the view back
 * out to the HUD. Building changes are gathered into one refresh in the next frame, which sets the
 * children that show under each scene building. The energy pass shares one distribution among the
 * native models; it runs on a repeating timer and at the end of a refresh. Both paths work on the
 * views collected in Start, so a scene building created later is not picked up. Calls to the HUD
 * and the hooks go through GuardedCall, so that one failing neighbour does not end the frame.
 */
#include "colony_scene/colony_presentation_bridge.h"

#include <string_view>
#include <unordered_map>

#include "colony_scene/building_power_presentation_193.h"
#include "colony_scene/colony_construction_visual_196.h"
#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/colony_native_presentation.h"
#include "colony_scene/colony_overlay.h"
#include "colony_scene/colony_ruin_visual.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/building_definition.h"
#include "core/colony_service_site.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_grid.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/scene3d/box_collider.h"
#include "session/game_session.h"

namespace QuarnHalvane::ColonyScene {

namespace {

constexpr const char* Owner = "ColonyPresentationBridge";
constexpr const char* RefreshKey = "RefreshBuildings";

// Types the ground view never shows.
bool Hidden(std::string_view id) { return id == "IonexRefinery" || id == "FleetCommand"; }

// Whether a part of the model under the view has colliders of its own to be picked by.
bool HasModelColliders(const Engine::GameObject& object) {
  // The view's own box is skipped because its trigger flag is what the answer decides. Hidden
  // parts do not count, so children must already have been switched on or off.
  for (Engine::BoxCollider* collider : object.GetComponentsInChildren<Engine::BoxCollider>(false))
    if (&collider->GetGameObject() != &object && collider->GetGameObject().ActiveInHierarchy()) return true;
  return false;
}

}  // namespace

// An interface pointer cannot tell when its object is destroyed, so a component handle is kept
// beside it. A value that is not an Engine::Component leaves that handle empty, and Overlay() then
// searches the scene instead.
void ColonyPresentationBridge::SetOverlay(IColonyOverlay* value) {
  overlay = value;
  overlayComponent = dynamic_cast<Engine::Component*>(value);
}

// The remembered HUD is used while its component lives; after that the scene is searched again, so
// a replaced HUD is found at the next tap.
IColonyOverlay* ColonyPresentationBridge::Overlay() {
  if (overlay && overlayComponent) return overlay;
  overlay = nullptr;
  for (Engine::Component* component : GetRuntime().Scenes().FindObjectsByType<Engine::Component>())
    if (auto* found = dynamic_cast<IColonyOverlay*>(component)) {
      SetOverlay(found);
      break;
    }
  return overlay && overlayComponent ? overlay : nullptr;
}

// Without a controller on the same object no tap is ever subscribed to. The subscription is held
// until OnDestroy, so disabling the bridge does not drop it.
void ColonyPresentationBridge::Awake() {
  controller = GetComponent<GroundPilotController>();
  if (!controller) return;
  controller->UseGameplay();
  selectedToken = controller->BuildingSelected.Subscribe([this](std::optional<std::string> id) { Select(id); });
}

void ColonyPresentationBridge::OnEnable() { StartEnergyTimer(); }

void ColonyPresentationBridge::StartEnergyTimer() {
  // Cancelling first keeps a second call from leaving two timers running. The first tick comes a
  // full period later.
  CancelInvoke(EnergyTimerName);
  InvokeRepeating(EnergyTimerName, EnergyPeriodSeconds, EnergyPeriodSeconds,
                  [this] { Engine::GuardedCall(Owner, "RefreshNativeEnergy", {}, [this] { RefreshNativeEnergy(); }); });
}

void ColonyPresentationBridge::Start() {
  session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
  views.clear();
  nativeViews.clear();
  for (GroundPilotBuilding* view : GetRuntime().Scenes().FindObjectsByType<GroundPilotBuilding>()) {
    views.emplace_back(view);
    // One object may carry several native presentations; each gets its own entry, paired with a
    // handle so that Get() turns null once the component is destroyed.
    for (IColonyNativePresentation* native : view->GetGameObject().GetComponents<IColonyNativePresentation>())
      if (auto* component = dynamic_cast<Engine::Component*>(native)) nativeViews.push_back({component, native});
  }
  viewsCollected = true;
  if (session && session->Buildings()) {
    changedToken = session->Buildings()->BuildingChanged().Subscribe(
        [this](Economy::BuildingInstance& building) { Changed(building); });
    // Tells OnDestroy that changedToken belongs to a real subscription.
    subscribedToChanges = true;
  }
  Engine::GuardedCall(Owner, "RefreshBuildings", {}, [this] { RefreshBuildings(); });
  if (hooks.EnsureLevelPlates)
    Engine::GuardedCall(Owner, "EnsureLevelPlates", {}, [this] { hooks.EnsureLevelPlates(GetGameObject()); });
}

void ColonyPresentationBridge::OnDisable() {
  CancelInvoke(EnergyTimerName);
  // The queued next-frame call is not cancelled but finds this flag cleared and returns without
  // refreshing.
  refreshScheduled = false;
  for (const NativeView& native : nativeViews)
    if (IColonyNativePresentation* presentation = native.Get()) presentation->StopTapAnimation();
}

void ColonyPresentationBridge::OnDestroy() {
  // The controller and the session may be gone before the bridge, so both are checked before
  // unsubscribing.
  if (controller) controller->BuildingSelected.Unsubscribe(selectedToken);
  if (subscribedToChanges && session && session->Buildings())
    session->Buildings()->BuildingChanged().Unsubscribe(changedToken);
  subscribedToChanges = false;
}

// The changed building is not looked at, since the refresh reads all records again. A change that
// arrives while the bridge is disabled is dropped, not kept for later.
void ColonyPresentationBridge::Changed(Economy::BuildingInstance&) {
  if (!IsActiveAndEnabled() || refreshScheduled) return;
  // Any number of changes in one frame is one refresh, in the next.
  refreshScheduled = true;
  RunNextFrame(RefreshKey, [this] {
    if (!refreshScheduled) return;
    Engine::GuardedCall(Owner, "RefreshBuildings", {}, [this] { RefreshBuildings(); });
  });
}

void ColonyPresentationBridge::RefreshBuildings() {
  // Cleared before any early return or failure; otherwise a refresh that stopped halfway would
  // block all later scheduling.
  refreshScheduled = false;
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  if (!manager || !viewsCollected) return;
  ++refreshesRun;
  std::vector<const Economy::BuildingInstance*> all(manager->GetAll().begin(), manager->GetAll().end());
  for (const Engine::Handle<GroundPilotBuilding>& handle : views)
    if (GroundPilotBuilding* view = handle.Get()) RefreshView(*view, all);
  // Lights follow the new state at once instead of waiting up to a second for the timer.
  RefreshNativeEnergy();
}

void ColonyPresentationBridge::RefreshView(GroundPilotBuilding& view,
                                           const std::vector<const Economy::BuildingInstance*>& all) {
  Engine::GameObject& object = view.GetGameObject();
  const std::string& id = view.TechnicalId();
  if (Hidden(id)) {
    // Nothing in the bridge switches these objects on again.
    object.SetActive(false);
    return;
  }
  auto* illustrated = object.GetComponent<ColonyIllustratedBuilding187>();
  auto* native = object.GetComponent<IColonyNativePresentation>();
  // Service sites keep their children as authored and need no building record; only their
  // components are told to refresh.
  if (object.GetComponent<Core::ColonyServiceSite>()) {
    if (illustrated) illustrated->RefreshState();
    if (native) native->RefreshState();
    return;
  }
  // Gathers every record of the type, finished or not. One finished building is enough for built,
  // while the full list still lets construction work show beside the finished model.
  std::vector<const Economy::BuildingInstance*> instances;
  bool built = false;
  for (const Economy::BuildingInstance* instance : all)
    if (instance && instance->Definition().id == id) {
      instances.push_back(instance);
      built = built || instance->IsBuilt();
    }
  // A built building shows no ruin, so its picture is decoded only once the ruin may show: in a
  // grown colony most ruins never do.
  const bool hasRuin = !built && ColonyRuinVisual::Ensure(&view) != nullptr;
  // Runs after Ensure, which may have added the ruin child. With nothing built and a ruin at hand,
  // the ruin shows and the foundation and model hide; with no ruin, only the foundation shows;
  // once built, only the model parts do.
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    Engine::GameObject* child = object.Child(i);
    if (!child || child->IsDestroyPending()) continue;
    const std::string& name = child->Name();
    if (name == ColonyGroundView::OutlineName || name == ColonyConstructionVisual196::RootName) continue;
    bool shown = built;
    if (name == ColonyRuinVisual::RootName)
      shown = !built;
    else if (name == ColonyGroundView::FoundationName)
      shown = !built && !hasRuin;
    if (child->ActiveSelf() != shown) child->SetActive(shown);
  }
  // Must follow the loop above, because the collider check reads which children are active now.
  if (auto* box = object.GetComponent<Engine::BoxCollider>()) box->SetTrigger(built && HasModelColliders(object));
  if (illustrated) illustrated->RefreshState();
  if (native) native->RefreshState();
  ColonyConstructionVisual196::Apply(&view, ColonyConstructionVisual196::IsWorking(&instances));
}

void ColonyPresentationBridge::RefreshNativeEnergy() {
  if (!IsActiveAndEnabled() || !session || nativeViews.empty()) return;
  Economy::EnergyGrid* grid = session->EnergyGrid();
  Economy::BuildingManager* manager = session->Buildings();
  if (!grid || !manager) return;
  const Economy::EnergyDistributionResult distribution = grid->Distribute();
  std::unordered_map<std::string_view, std::vector<const Economy::BuildingInstance*>> byType;
  for (const Economy::BuildingInstance* building : manager->GetAll())
    if (building) byType[building->Definition().id].push_back(building);
  // Rebuilt on each pass so that lanes no longer in production drop out.
  laneBuildings.clear();
  if (const Economy::UnitProductionService* production = session->UnitProduction())
    for (const Economy::ProductionLane& lane : production->Lanes()) laneBuildings[lane.LaneId()] = lane.BuildingId();
  // Has to outlive jobsByType, which holds pointers into this vector.
  const std::vector<Economy::EnergyConsumer> jobs = grid->ActiveJobs();
  std::unordered_map<std::string, std::vector<const Economy::EnergyConsumer*>> jobsByType;
  for (const Economy::EnergyConsumer& job : jobs)
    jobsByType[BuildingPowerPresentation193::JobBuildingId(job, laneBuildings).value_or("")].push_back(&job);
  static const std::vector<const Economy::EnergyConsumer*> noJobs;
  for (const NativeView& entry : nativeViews) {
    IColonyNativePresentation* presentation = entry.Get();
    if (!presentation) continue;
    const Engine::GameObject& object = entry.component->GetGameObject();
    const GroundPilotBuilding* view = object.GetComponent<GroundPilotBuilding>();
    if (!view) continue;
    const bool serviceSite = object.GetComponent<Core::ColonyServiceSite>() != nullptr;
    auto instances = byType.find(view->TechnicalId());
    // A service site counts as present without any record of its type.
    bool built = serviceSite;
    if (instances != byType.end())
      for (const Economy::BuildingInstance* building : instances->second) built = built || building->IsBuilt();
    auto typeJobs = jobsByType.find(view->TechnicalId());
    static const std::vector<const Economy::BuildingInstance*> none;
    const float level = BuildingPowerPresentation193::Resolve(
        grid, &distribution, instances != byType.end() ? &instances->second : &none,
        typeJobs != jobsByType.end() ? typeJobs->second : noJobs, serviceSite);
    presentation->ApplyPresentationState(built, level);
  }
}

void ColonyPresentationBridge::Select(const std::optional<std::string>& id) {
  if (!id) {
    if (hooks.CloseBuildingPanel) Engine::GuardedCall(Owner, "CloseBuildingPanel", {}, hooks.CloseBuildingPanel);
    return;
  }
  // The id is copied into the routine, as the caller's reference may be gone by the next frame.
  StartRoutine(OpenAfterFrame(*id));
}

Engine::Routine ColonyPresentationBridge::OpenAfterFrame(std::string id) {
  co_await Engine::NextFrame();
  IColonyOverlay* hud = Overlay();
  // Checked after the wait, so a sheet or mini-game opened in between also wins. The tap is then
  // dropped, not retried.
  if (!hud || hud->HasOverlay() || hud->MiniGameActive()) co_return;
  Engine::GuardedCall(Owner, "OpenBuildingType", id, [&] { hud->OpenBuildingType(id); });
}

}  // namespace QuarnHalvane::ColonyScene
