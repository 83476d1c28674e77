#include "app/app_scenes.h"

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/colony_hud_overlay.h"
#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_presentation_bridge.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/data_pictures.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/math/math_types.h"
#include "session/game_scenes.h"
#include "ui/colony_hud_composition.h"
#include "ui/colony_plates/colony_building_levels.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/chrome/prologue_coach.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/kit/asset_pictures.h"
#include "ui/screens/launch/launch_loading_screen.h"

namespace QuarnHalvane::App {

UI::HudProcessState& HudState() {
  static UI::HudProcessState state;
  return state;
}

namespace {

// The HUD's coach, which a HUD composed without it lacks.
const UI::PrologueCoach* CoachOf(const UI::ColonyHud& hud) {
  try {
    return &hud.Feature<UI::PrologueCoach>();
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

// The plates of the ground view, kept clear of what the HUD floats over the colony when there is
// a HUD: its shortcut columns and the guide's card or resume button.
std::function<void(Engine::GameObject&)> LevelPlates(UI::ColonyHud* hud) {
  return [held = Engine::Handle<UI::ColonyHud>(hud)](Engine::GameObject& object) {
    auto* levels = object.GetComponent<UI::ColonyBuildingLevels>();
    if (!levels) levels = object.AddComponent<UI::ColonyBuildingLevels>();
    if (!held) return;
    // The coach lives as long as its HUD, which the handle watches.
    levels->SetReservedAreas([held, coach = CoachOf(*held)](std::vector<Engine::Rect>& areas) {
      const UI::ColonyHud* shown = held.Get();
      if (!shown || !shown->Built()) return;
      for (const Engine::Rect& area : shown->Chrome().ShortcutAreas()) areas.push_back(area);
      if (coach)
        for (const Engine::Rect& area : coach->CardAreas()) areas.push_back(area);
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

// Waits, as the launch screen goes, for a load of the game data that is still running: its thread
// reads the process's statics, which must not go before it ends.
class BackgroundLoadWait final : public Engine::Component {
 public:
  ~BackgroundLoadWait() override { QuarnHalvane::Session::GameScenes::AwaitBackgroundLoad(); }
};

// The game data is read while the launch screen draws its first frames.
void BuildLaunchScene(Engine::Scene& scene) {
  UI::LaunchLoadingScreen::BuildScene(scene);
  if (scene.RootCount() == 0) return;
  scene.Root(scene.RootCount() - 1)->AddComponent<BackgroundLoadWait>();
  QuarnHalvane::Session::GameScenes::LoadInBackground();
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
  QuarnHalvane::Session::GameScenes::Register(scenes, &BuildLaunchScene, std::move(colony));
}

}  // namespace QuarnHalvane::App
