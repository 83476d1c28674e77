#include "ui/screens/world/world_screens.h"

#include <memory>

#include "ui/hud/colony_hud.h"
#include "ui/screens/world/legacy_world_map.h"

namespace QuarnHalvane::UI {

namespace {

constexpr HudFeatureRow Rows[] = {
    {"LegacyWorldMap",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<LegacyWorldMap>(hud.Context(), hud.Widgets(), hud.Sheet());
     }},
};

}  // namespace

std::span<const HudFeatureRow> WorldScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
