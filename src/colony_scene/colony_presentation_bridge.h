#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session
namespace QuarnHalvane::Economy {
class BuildingInstance;
}

namespace QuarnHalvane::ColonyScene {

class GroundPilotBuilding;
class GroundPilotController;
class IColonyNativePresentation;
class IColonyOverlay;

// Joins the colony's buildings to the scene buildings of the ground view and to the HUD: shows
// each scene building finished, ruined, bare or under construction as its type's records say,
// lights the native models from the energy supply once a second, and turns a tap into the
// type's sheet one frame later. Lives on the ground view controller's object.
class ColonyPresentationBridge final : public Engine::Behaviour {
 public:
  static constexpr const char* EnergyTimerName = "NativeEnergy";
  static constexpr double EnergyPeriodSeconds = 1.0;

  // Neighbours that join the scene later; an empty slot does nothing.
  struct Hooks {
    // Closes the older building panel when the scene has one.
    std::function<void()> CloseBuildingPanel;
    // Adds the level plates to the object unless it has them.
    std::function<void(Engine::GameObject& object)> EnsureLevelPlates;
  };
  Hooks& GetHooks() { return hooks; }

  void Select(const std::optional<std::string>& id);
  void Changed(Economy::BuildingInstance& building);
  void RefreshBuildings();
  void RefreshNativeEnergy();

  // The HUD seam; found in the scene when not set (the first IColonyOverlay component).
  void SetOverlay(IColonyOverlay* value);

  bool RefreshScheduled() const { return refreshScheduled; }
  // Building refreshes that ran, for the checks of coalescing.
  uint64_t RefreshesRun() const { return refreshesRun; }
  const std::map<std::string, std::string, std::less<>>& LaneBuildings() const { return laneBuildings; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct NativeView {
    Engine::Handle<Engine::Component> component;
    IColonyNativePresentation* presentation = nullptr;
    IColonyNativePresentation* Get() const { return component ? presentation : nullptr; }
  };

  Engine::Routine OpenAfterFrame(std::string id);
  IColonyOverlay* Overlay();
  void RefreshView(GroundPilotBuilding& view, const std::vector<const Economy::BuildingInstance*>& all);
  void StartEnergyTimer();

  Engine::Handle<GroundPilotController> controller;
  uint64_t selectedToken = 0;
  Engine::Handle<QuarnHalvane::Session::GameSession> session;
  uint64_t changedToken = 0;
  bool subscribedToChanges = false;
  std::vector<Engine::Handle<GroundPilotBuilding>> views;
  bool viewsCollected = false;
  std::vector<NativeView> nativeViews;
  std::map<std::string, std::string, std::less<>> laneBuildings;
  IColonyOverlay* overlay = nullptr;
  Engine::Handle<Engine::Component> overlayComponent;
  bool refreshScheduled = false;
  uint64_t refreshesRun = 0;
  Hooks hooks;
};

}  // namespace QuarnHalvane::ColonyScene
