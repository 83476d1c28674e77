/*
 * Supplies the feature rows that pair a screen's name with a factory building it from the
 * ColonyHud's own parts. The energy factory also wires the chrome's OpenEnergy action.
 */
#include "ui/screens/facility/facility_screens.h"

#include <memory>

#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/facility/energy_screen.h"
#include "ui/screens/facility/resource_facility_screen.h"

namespace QuarnHalvane::UI {

namespace {

constexpr HudFeatureRow Rows[] = {
    {"ResourceFacilityScreen",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<ResourceFacilityScreen>(hud.Context(), hud.Sheet(), hud.Costs(), hud.Widgets(),
                                                       hud.EditGates(), hud.Actions(), hud.CrateApprovals());
     }},
    {"EnergyScreen",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       auto screen = std::make_unique<EnergyScreen>(hud.Context(), hud.Sheet(), hud.Widgets(), hud.EditGates(),
                                                    hud.Actions(), [&hud] { return hud.ConnectionStatus(); });
       // The top bar's energy cell.
       HudContext* context = &hud.Context();
       // The hook is looked up at the press, not here, so it may be set after this factory has
       // run. The lambda keeps a bare pointer, so the context must outlive the action.
       hud.Chrome().GetActions().OpenEnergy = [context] {
         context->Call("OpenEnergy", context->HooksOf<BuildingRouteHooks>().OpenEnergy);
       };
       return screen;
     }},
};

}  // namespace

// UI::Rows is the table above; a bare Rows would name this function.
std::span<const HudFeatureRow> FacilityScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
