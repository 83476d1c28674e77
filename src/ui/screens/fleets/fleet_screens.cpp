/*
 * Each row pairs a name with a factory that needs no captured state, so the feature is built when
 * the factory is called and takes its collaborators from the hud passed in.
 */
#include "ui/screens/fleets/fleet_screens.h"

#include <memory>

#include "ui/hud/colony_hud.h"
#include "ui/screens/fleets/duty_roster.h"
#include "ui/screens/fleets/fleet_editor.h"

namespace QuarnHalvane::UI {

namespace {

constexpr HudFeatureRow Rows[] = {
    {"FleetEditor",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<FleetEditor>(hud.Context(), hud.Sheet(), hud.Actions(), hud.EditGates());
     }},
    {"DutyRoster",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<DutyRoster>(hud.Context(), hud.Sheet(), hud.Actions(), hud.EditGates());
     }},
};

}  // namespace

// UI::Rows is the table above; a bare Rows here would find this member function.
std::span<const HudFeatureRow> FleetScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
