#include "app/app_scenes.h"

#include "colony_scene/colony_ground_view.h"
#include "core/data_pictures.h"
#include "session/game_scenes.h"
#include "ui/hud/launch_loading_screen.h"
#include "ui/kit/asset_pictures.h"

namespace QuarnHalvane::App {

void RegisterScenes(Engine::SceneManager& scenes) {
  // The kit's pictures come from the authored data folder of this build.
  UI::AssetPictures::Install();
  // The game data's pictures (portraits, equipment, theme icons) come from the same folder.
  Core::DataPictures::SetLoader(&UI::AssetPictures::Load);
  // The colony scene: the bootstrap (and with it the session), then the ground view.
  Core::GameScenes::Register(scenes, &UI::LaunchLoadingScreen::BuildScene, [](Engine::Scene&) {
    ColonyScene::ColonyGroundView::Build(Core::GameScenes::Database().get());
  });
}

}  // namespace QuarnHalvane::App
