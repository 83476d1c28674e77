/*
 * Lists the captain features with a factory for each, from which the HUD can build them.
 */
#include "ui/screens/captains/captain_screens.h"

#include <memory>

#include "ui/hud/colony_hud.h"
#include "ui/screens/captains/captain_development_screens.h"
#include "ui/screens/captains/captain_portrait_art.h"

namespace QuarnHalvane::UI {

namespace {

constexpr HudFeatureRow Rows[] = {
    {"CaptainPortraitArt",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<CaptainPortraitArt>(hud.Context()); }},
    {"CaptainDevelopmentScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<CaptainDevelopmentScreens>(hud); }},
};

}  // namespace

// The qualifier is needed because a plain Rows would name this function. The span stays valid as
// the table has static storage.
std::span<const HudFeatureRow> CaptainScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
