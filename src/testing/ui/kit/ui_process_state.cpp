// The kit's pictures, fonts and palette that tests may leave set, and the review pictures' check.
#include "core/colony_hud_theme.h"
#include "testing/english_screens.h"
#include "testing/process_state.h"
#include "testing/review_pictures.h"
#include "ui/kit/arena_captain_stage_art.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/captain_portrait_style.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::Testing {
namespace {

const ProcessStateReset uiReset(4, [] {
  // A new loader also forgets the HUD icons and the cut reference pictures.
  UI::KitResources::SetLoader(nullptr);
  UI::AssetPictures::ClearCache();
  // The captains' full-body atlases and the grey copies of portraits live for the process.
  UI::ArenaCaptainStageArt::ClearCache();
  UI::CaptainPortraitStyle::ClearCache();
  // A theme without fonts puts the default font back.
  const Core::ColonyHudTheme noFonts{};
  UI::UiBuilder::Configure(&noFonts);
  UI::UiFormat::ResetPalette();
  // Every English picture a test writes for review is walked for Turkish.
  ReviewPictures::SetTextCheck(&EnglishScreens::CheckPicture);
});

}  // namespace
}  // namespace QuarnHalvane::Testing
