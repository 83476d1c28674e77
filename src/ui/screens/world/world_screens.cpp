#include "ui/screens/world/world_screens.h"

#include <memory>

#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/legacy_world_map.h"

namespace QuarnHalvane::UI {

namespace {

constexpr HudFeatureRow Rows[] = {
    {"LegacyWorldMap",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<LegacyWorldMap>(hud.Context(), hud.Widgets(), hud.Sheet());
     }},
    {"FrontierScreen",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       hud.Context().HooksOf<FrontierHooks>().ToggleChat = [&hud] { hud.ToggleChat(); };
       return std::make_unique<FrontierScreen>(hud.Context(), hud.Widgets(), hud.Sheet(),
                                               hud.Feature<LegacyWorldMap>());
     }},
    // The frontier's navigation to the HUD's own captains sheet, whose action the command chrome holds.
    {"FrontierCaptains",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       hud.Context().HooksOf<FrontierHooks>().OpenCaptains = [&hud] {
         if (const std::function<void()> open = hud.Chrome().GetActions().OpenCaptains) open();
       };
       return std::make_unique<HudFeature>();
     }},
};

}  // namespace

std::span<const HudFeatureRow> WorldScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
