#include "app/app_scenes.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/colony_hud_overlay.h"
#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_presentation_bridge.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/data_pictures.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "session/game_scenes.h"
#include "ui/colony_hud_composition.h"
#include "ui/colony_plates/colony_building_levels.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/command_chrome.h"
#include "ui/hud/hud_process_state.h"
#include "ui/kit/asset_pictures.h"
#include "ui/screens/launch/launch_loading_screen.h"

namespace QuarnHalvane::App {

UI::HudProcessState& HudState() {
  static UI::HudProcessState state;
  return state;
}

namespace {

// The plates of the ground view, kept clear of the HUD's shortcut columns when there is a HUD.
std::function<void(Engine::GameObject&)> LevelPlates(UI::ColonyHud* hud) {
  return [held = Engine::Handle<UI::ColonyHud>(hud)](Engine::GameObject& object) {
    auto* levels = object.GetComponent<UI::ColonyBuildingLevels>();
    if (!levels) levels = object.AddComponent<UI::ColonyBuildingLevels>();
    if (!held) return;
    levels->SetReservedAreas([held](std::vector<Engine::Rect>& areas) {
      if (const UI::ColonyHud* shown = held.Get(); shown && shown->Built())
        for (const Engine::Rect& area : shown->Chrome().ShortcutAreas()) areas.push_back(area);
    });
  };
}

ColonyScene::ColonyPresentationBridge& StandGroundView() {
  ColonyScene::GroundPilotController* controller =
      ColonyScene::ColonyGroundView::Build(QuarnHalvane::Session::GameScenes::Database().get());
  auto* bridge = controller->GetGameObject().AddComponent<ColonyScene::ColonyPresentationBridge>();
  bridge->GetHooks().EnsureLevelPlates = LevelPlates(nullptr);
  return *bridge;
}

}  // namespace

void BuildGroundView(Engine::Scene&) { StandGroundView(); }

void BuildColonyViews(Engine::Scene&) {
  ColonyScene::ColonyPresentationBridge& bridge = StandGroundView();
  UI::ColonyHud* hud = UI::ColonyHudComposition::CreateHud(HudState());
  hud->GetGameObject().AddComponent<ColonyHudOverlay>()->Bind(hud);
  bridge.GetHooks().EnsureLevelPlates = LevelPlates(hud);
}

void BuildColonyScene(Engine::Scene& scene) {
  QuarnHalvane::Session::GameScenes::BuildColony(scene);
  BuildColonyViews(scene);
}

void RegisterScenes(Engine::SceneManager& scenes) { RegisterScenesWithColony(scenes, &BuildColonyScene); }

void RegisterScenesWithColony(Engine::SceneManager& scenes, std::function<void(Engine::Scene&)> colony) {
  // The kit's pictures come from the authored data folder of this build.
  UI::AssetPictures::Install();
  // The game data's pictures (portraits, equipment, theme icons) come from the same folder.
  Core::DataPictures::SetLoader(&UI::AssetPictures::Load);
  QuarnHalvane::Session::GameScenes::Register(scenes, &UI::LaunchLoadingScreen::BuildScene, std::move(colony));
}

}  // namespace QuarnHalvane::App
