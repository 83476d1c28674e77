/*
 * Lists the colony's four sheet features as a constant table of names and factories, from which
 * the HUD can build each one out of its own parts.
 */
#include "ui/screens/colony/colony_screens.h"

#include <memory>

#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/screens/colony/colony_power_screen.h"
#include "ui/screens/colony/defense_screen.h"
#include "ui/screens/colony/population_screen.h"
#include "ui/screens/colony/service_sites.h"

namespace QuarnHalvane::UI {

namespace {

constexpr HudFeatureRow Rows[] = {
    {"DefenseScreen",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<DefenseScreen>(hud.Context(), hud.Sheet(), hud.Costs(), hud.EditGates(), hud.Actions(),
                                              hud.CrateApprovals());
     }},
    {"ServiceSites",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<ServiceSites>(hud.Context(), hud.Sheet());
     }},
    {"PopulationScreen",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       auto screen = std::make_unique<PopulationScreen>(hud.Context(), hud.Sheet(), hud.Widgets(), hud.EditGates(),
                                                        hud.Actions());
       // The top bar's population and the drawer's colony tab.
       hud.Chrome().GetActions().OpenPopulation = [screen = screen.get()] { screen->OpenPopulation(); };
       // Ownership moves to the caller but the object stays at the same address, so the bare
       // pointer in the chrome's action remains valid for as long as the feature lives.
       return screen;
     }},
    {"ColonyPowerScreen",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<ColonyPowerScreen>(hud.Context(), hud.Sheet());
     }},
};

}  // namespace

// The qualifier is needed: inside this member, plain Rows would name the function itself. The span
// points at static storage, so it never dangles.
std::span<const HudFeatureRow> ColonyScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
