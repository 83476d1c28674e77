/*
 * Holds the table from which the HUD builds the world screens, each row pairing a feature's name
 * with a function that creates it from the ColonyHud. Features find one another by type through
 * hud.Feature, and a row stands below the rows of the features it asks for: the local map first,
 * then the frontier screen, then the screens built on them. Some rows also fill in FrontierHooks
 * while creating their feature, which lets the frontier reach the chat, the captains sheet and the
 * target card without knowing their owners.
 */
#include "ui/screens/world/world_screens.h"

#include <memory>

#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/screens/world/ark_dispatch.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/frontier_side_cards.h"
#include "ui/screens/world/home_panel.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/linked_dispatch.h"
#include "ui/screens/world/linked_missions.h"
#include "ui/screens/world/mission_dispatch_sheets.h"
#include "ui/screens/world/resource_site_card.h"
#include "ui/screens/world/salvage_screens.h"
#include "ui/screens/world/world_missions.h"

namespace QuarnHalvane::UI {

namespace {

// The functions capture nothing and reach everything through their hud argument, which is what
// lets the table be constexpr. Place a new row below the row of each feature it looks up, as
// ResourceSiteCard stands below MissionDispatchSheets.
constexpr HudFeatureRow Rows[] = {
    {"LegacyWorldMap",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<LegacyWorldMap>(hud.Context(), hud.Widgets(), hud.Sheet());
     }},
    {"FrontierScreen",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       // The hook keeps a reference to the hud, so it must not be called after the hud is gone.
       hud.Context().HooksOf<FrontierHooks>().ToggleChat = [&hud] { hud.ToggleChat(); };
       return std::make_unique<FrontierScreen>(hud.Context(), hud.Widgets(), hud.Sheet(),
                                               hud.Feature<LegacyWorldMap>());
     }},
    // The frontier's navigation to the HUD's own captains sheet, whose action the command chrome holds.
    {"FrontierCaptains",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       // The chrome's action is looked up when the hook is called, not when it is set, so an
       // action assigned or replaced later is still the one used. The local copy keeps the
       // function alive while it runs, and an empty one is skipped, since calling it would throw.
       hud.Context().HooksOf<FrontierHooks>().OpenCaptains = [&hud] {
         if (const std::function<void()> open = hud.Chrome().GetActions().OpenCaptains) open();
       };
       // This row exists for its hook alone; the plain HudFeature gives the table the object it
       // has to return.
       return std::make_unique<HudFeature>();
     }},
    {"MissionDispatchSheets",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<MissionDispatchSheets>(hud.Context(), hud.Sheet(), hud.Feature<FrontierScreen>());
     }},
    // The local map's mission block; the target card also opens the frontier's colony and fleet
    // markers, in the frontier's card.
    {"WorldMissions",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       // The closures below capture both features by reference, so the two must outlive the hooks
       // and the card callbacks set here.
       LegacyWorldMap& map = hud.Feature<LegacyWorldMap>();
       FrontierScreen& frontier = hud.Feature<FrontierScreen>();
       // The atlas view is fetched through a closure at each use, not stored, because it can be
       // null, as the check in the hook below shows.
       map.SetFrontierCard({[&frontier] { return frontier.AtlasView(); }, [&frontier] { frontier.ClearWorldDetails(); },
                            [&frontier] { frontier.FrontierOverview(); }});
       // Turns a tag into a marker by walking the view's current markers, so the first one with
       // that tag wins. A missing view, an empty tag or a tag no marker carries does nothing.
       hud.Context().HooksOf<FrontierHooks>().SelectWorldTarget = [&map, &frontier](const std::string& tag) {
         WorldAtlasGraphic* view = frontier.AtlasView();
         if (!view || tag.empty()) return;
         for (const WorldAtlasGraphic::MarkerRef& marker : view->Markers) {
           if (marker && marker->Tag == tag) {
             map.SelectWorldTarget(marker);
             // Leaves at once, so the loop does not go on over the marker list after the selection
             // has run.
             return;
           }
         }
       };
       return std::make_unique<WorldMissions>(hud.Context(), hud.Widgets(), hud.Sheet(), hud.Actions(), hud.EditGates(),
                                              hud.Units(), map);
     }},
    // Salvage and the Ark.
    {"SalvageScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<SalvageScreens>(hud.Context(), hud.Sheet(), hud.Feature<FrontierScreen>());
     }},
    {"ArkDispatch",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<ArkDispatch>(hud.Context(), hud.Sheet(), hud.Feature<FrontierScreen>());
     }},
    {"LinkedMissions",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<LinkedMissions>(hud.Context(), hud.Sheet(), hud.Feature<FrontierScreen>());
     }},
    {"HomePanel",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<HomePanel>(hud.Context(), hud.Sheet(), hud.Feature<FrontierScreen>());
     }},
    {"ResourceSiteCard",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<ResourceSiteCard>(hud.Context(), hud.Sheet(), hud.Feature<FrontierScreen>(),
                                                 hud.Feature<MissionDispatchSheets>());
     }},
    {"FrontierSideCards",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<FrontierSideCards>(hud.Context(), hud.Sheet(), hud.Units(),
                                                  hud.Feature<FrontierScreen>(), hud.Feature<LegacyWorldMap>());
     }},
    {"LinkedDispatch",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<LinkedDispatch>(hud.Context(), hud.Sheet(), hud.Units(), hud.Feature<FrontierScreen>());
     }},
};

}  // namespace

// The UI:: qualifier is needed: inside this member a bare Rows would name the function itself. The
// table has static storage, so the span stays valid for the whole run.
std::span<const HudFeatureRow> WorldScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
