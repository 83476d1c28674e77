/*
 * Gives the HUD a name and a factory for each building screen. Their order is a rule: the
 * routing's factory asks the HUD for the ConstructionScreen, so that row has to come before it.
 */
#include "ui/screens/building/building_screens.h"

#include <memory>

#include "ui/hud/colony_hud.h"
#include "ui/screens/building/building_information.h"
#include "ui/screens/building/building_routing.h"
#include "ui/screens/building/construction_screen.h"

namespace QuarnHalvane::UI {

namespace {

constexpr HudFeatureRow Rows[] = {
    {"ConstructionScreen",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<ConstructionScreen>(hud.Context(), hud.Sheet(), hud.EditGates(), hud.Actions(),
                                                   hud.CrateApprovals());
     }},
    {"BuildingRouting",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       // Feature hands out the instance made by the row above.
       return std::make_unique<BuildingRouting>(hud.Context(), hud.Sheet(), hud.Feature<ConstructionScreen>());
     }},
    {"BuildingInformation",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<BuildingInformation>(hud.Context(), hud.Sheet());
     }},
};

}  // namespace

// Qualified because a plain Rows here would name this member function, not the array.
std::span<const HudFeatureRow> BuildingScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
