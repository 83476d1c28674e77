#include "app/app_scenes.h"

#include <utility>

#include "app/colony_hud_overlay.h"
#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_presentation_bridge.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/data_pictures.h"
#include "engine/core/game_object.h"
#include "session/game_scenes.h"
#include "ui/colony_hud_composition.h"
#include "ui/colony_plates/colony_building_levels.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hud_process_state.h"
#include "ui/kit/asset_pictures.h"
#include "ui/screens/launch/launch_loading_screen.h"

namespace QuarnHalvane::App {

UI::HudProcessState& HudState() {
  static UI::HudProcessState state;
  return state;
}

void BuildGroundView(Engine::Scene&) {
  ColonyScene::GroundPilotController* controller =
      ColonyScene::ColonyGroundView::Build(QuarnHalvane::Session::GameScenes::Database().get());
  auto* bridge = controller->GetGameObject().AddComponent<ColonyScene::ColonyPresentationBridge>();
  bridge->GetHooks().EnsureLevelPlates = [](Engine::GameObject& object) {
    if (!object.GetComponent<UI::ColonyBuildingLevels>()) object.AddComponent<UI::ColonyBuildingLevels>();
  };
}

void BuildColonyViews(Engine::Scene& scene) {
  BuildGroundView(scene);
  UI::ColonyHud* hud = UI::ColonyHudComposition::CreateHud(HudState());
  hud->GetGameObject().AddComponent<ColonyHudOverlay>()->Bind(hud);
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
