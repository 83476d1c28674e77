/*
 * Lists the menu features the HUD can create, each a name paired with a factory. A factory takes
 * the ColonyHud, draws its feature's collaborators from it and returns the feature as a
 * unique_ptr, so the caller owns it. The span handed out stays valid, as the table has static
 * storage.
 */
#include "ui/screens/menus/menu_screens.h"

#include <memory>

#include "ui/hud/colony_hud.h"
#include "ui/screens/menus/hub_screens.h"
#include "ui/screens/menus/main_menu.h"
#include "ui/screens/menus/navigation_drawer.h"

namespace QuarnHalvane::UI {

namespace {

constexpr HudFeatureRow Rows[] = {
    {"MainMenu",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       // The callback keeps this pointer after the factory returns.
       ColonyHud* host = &hud;
       return std::make_unique<MainMenu>(hud.Context(), hud.Sheet(), hud.Chrome(),
                                         [host](bool english) { host->SetEnglish(english); });
     }},
    {"HubScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       ColonyHud* host = &hud;
       return std::make_unique<HubScreens>(hud.Context(), hud.Widgets(), hud.Sheet(), hud.Chrome(), hud.ResearchTexts(),
                                           [host] { return host->ConnectionStatus(); });
     }},
    {"NavigationDrawer",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<NavigationDrawer>(hud.Context(), hud.Widgets(), hud.Sheet(), hud.Chrome(),
                                                 hud.ResearchTexts(), hud.Actions());
     }},
};

}  // namespace

// Qualified, since a bare Rows here would name this method and not the table.
std::span<const HudFeatureRow> MenuScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
