/*
 * Puts process-wide state that one test may have changed back to its starting values, so that the
 * next does not inherit it. The engine part stands alone for callers that need no more, and the
 * full reset clears the interface, session and save state first and then runs the engine part.
 */
#include "testing/process_state.h"

#include "core/colony_hud_theme.h"
#include "core/data_pictures.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/settings/settings.h"
#include "engine/text/culture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_events.h"
#include "session/file_save_storage.h"
#include "session/game_bootstrap.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::Testing {

void ResetEngineProcessState() {
  Engine::UI::Canvas::SetScreenSize({});
  Engine::UI::Screen::ResetSafeArea();
  Engine::DataFolder::Clear();
  Engine::Settings::Shared().Unload();
  // The root goes back to the build's own folder instead of being emptied, so assets can still be
  // found after a reset.
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  Engine::SetCurrentCulture(Engine::Culture::Invariant);
}

void ResetProcessState() {
  // A new loader also forgets the HUD icons and the cut reference pictures.
  UI::KitResources::SetLoader(nullptr);
  UI::AssetPictures::ClearCache();
  // A theme without fonts puts the default font back.
  const Core::ColonyHudTheme noFonts{};
  UI::UiBuilder::Configure(&noFonts);
  UI::UiFormat::ResetPalette();
  Core::DataPictures::SetLoader(nullptr);
  // The accessor hands out the stored profile itself, so resetting its result drops what is
  // pending.
  Core::GameSession::PendingCloudProfile().reset();
  Core::FileSaveStorage::ResetGates();
  Core::GameScenes::ForgetDatabase();
  Core::GameBootstrap::SetLaunchExtraReader(nullptr);
  ResetEngineProcessState();
}

}  // namespace QuarnHalvane::Testing
