/*
 * Sets process-wide state through the static setters of the engine, the UI kit and the session,
 * calls the reset once, and reads each value back. The values set differ from the ones expected
 * afterwards, so a reset that skips one of them fails its check. A new process-wide setting needs
 * a line on both sides of the reset.
 */
#include "testing/process_state.h"

#include <gtest/gtest.h>

#include "core/colony_hud_theme.h"
#include "core/data_pictures.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/render/sprite_mesh.h"
#include "engine/settings/settings.h"
#include "engine/text/culture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_events.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/temp_dir.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::Testing {
namespace {

// Everything a test may set process-wide is as a fresh process has it after the reset.
TEST(ProcessStateTest, TheResetPutsBackWhatATestLeftSet) {
  TempDir folder;
  auto picture = std::make_shared<Engine::Sprite>();
  // Answers every path with the same sprite, so a loader left in place would make the null checks
  // on Load fail whatever path they ask for.
  auto anyPicture = [picture](std::string_view) -> std::shared_ptr<const Engine::Sprite> { return picture; };
  Core::ColonyHudTheme theme;
  // Gives the theme a font, so that a null Semibold after the reset shows the theme is gone and
  // not merely empty.
  theme.semibold = Engine::UI::Text::DefaultFont();

  Engine::UI::Canvas::SetScreenSize({1920, 1080});
  Engine::UI::Screen::SetSafeArea({80, 0, 1760, 1080});
  Engine::DataFolder::Set(folder.Path());
  Engine::Settings::Shared().SetInt("left.behind", 1);
  Engine::Assets::SetRoot(folder.Path());
  Engine::SetCurrentCulture(Engine::Culture::TrTR);
  UI::KitResources::SetLoader(anyPicture);
  UI::UiBuilder::Configure(&theme);
  // None of these four colours is #FF6B6B, so the check on the shortfall colour cannot pass with
  // this palette still set.
  UI::UiFormat::SetPalette({0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 0, 0, 1});
  Core::DataPictures::SetLoader(anyPicture);
  QuarnHalvane::Session::GameSession::PendingCloudProfile() = "staged";

  ResetProcessState();

  EXPECT_EQ(Engine::UI::Canvas::ScreenSize(), Engine::Vector2(0, 0));
  EXPECT_EQ(Engine::UI::Screen::SafeArea(), Engine::Rect(0, 0, 0, 0));
  // The reset also drops the folder override, which is why the folder is set again before the
  // settings are read.
  EXPECT_EQ(Engine::DataFolder::Overridden(), std::nullopt);
  EXPECT_EQ(Engine::Assets::Root(), Engine::Assets::BuildRoot());
  EXPECT_EQ(Engine::CurrentCulture(), Engine::Culture::Invariant);
  EXPECT_EQ(UI::KitResources::Load("LumoraUI/Space"), nullptr);
  EXPECT_EQ(UI::UiBuilder::Semibold(), nullptr);
  EXPECT_EQ(UI::UiFormat::ShortfallColour(), "#FF6B6B");
  EXPECT_EQ(Core::DataPictures::Load("Captains/CAP_B01"), nullptr);
  EXPECT_FALSE(QuarnHalvane::Session::GameSession::PendingCloudProfile().has_value());
  // Unsaved settings are forgotten: read again from the folder, where nothing was saved.
  Engine::DataFolder::Set(folder.Path());
  EXPECT_FALSE(Engine::Settings::Shared().Has("left.behind"));
}

}  // namespace
}  // namespace QuarnHalvane::Testing
