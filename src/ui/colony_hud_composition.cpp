/*
 * Joins the feature rows of the prologue coach and the screen families into one table and builds
 * the HUD from it. The table's order is the order in which the features are constructed, so moving
 * a family in the list changes when its features are built. CreateHud uses the same table that
 * Rows hands out, so a HUD started from Rows has the same features.
 */
#include "ui/colony_hud_composition.h"

#include <vector>

#include "ui/hud/chrome/prologue_coach.h"
#include "ui/hud/colony_hud.h"
#include "ui/screens/arena/arena_panel.h"
#include "ui/screens/building/building_screens.h"
#include "ui/screens/captains/captain_screens.h"
#include "ui/screens/colony/colony_screens.h"
#include "ui/screens/exploration/exploration_panel.h"
#include "ui/screens/facility/facility_screens.h"
#include "ui/screens/fleets/fleet_screens.h"
#include "ui/screens/items/inventory_screens.h"
#include "ui/screens/items/market_screens.h"
#include "ui/screens/mail/mail_panel.h"
#include "ui/screens/menus/menu_screens.h"
#include "ui/screens/minigames/mini_game_screens.h"
#include "ui/screens/quests/quest_panel.h"
#include "ui/screens/quests/quest_screens.h"
#include "ui/screens/research/research_screens.h"
#include "ui/screens/shipyard/shipyard_screens.h"
#include "ui/screens/speedups/speedup_screens.h"
#include "ui/screens/units/unit_operations.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {

std::span<const HudFeatureRow> ColonyHudComposition::Rows() {
  // The lambda runs once, on the first call. The vector is static because callers get only a span
  // of it, which must stay valid after the return.
  static const std::vector<HudFeatureRow> rows = [] {
    std::vector<HudFeatureRow> all;
    // Each family's rows are copied one after another, so their order within a family is kept too.
    for (std::span<const HudFeatureRow> family :
         {PrologueCoach::Rows(), BuildingScreens::Rows(), FacilityScreens::Rows(), MenuScreens::Rows(),
          WorldScreens::Rows(), SpeedupScreens::Rows(), UnitOperations::Rows(), ResearchScreens::Rows(),
          ShipyardScreens::Rows(), CaptainScreens::Rows(), ColonyScreens::Rows(), QuestScreens::Rows(),
          MailScreens::Rows(), MiniGameScreens::Rows(), ExplorationScreens::Rows(), ArenaScreens::Rows(),
          InventoryScreens::Rows(), MarketScreens::Rows(), FleetScreens::Rows()})
      all.insert(all.end(), family.begin(), family.end());
    return all;
  }();
  return rows;
}

ColonyHud* ColonyHudComposition::CreateHud(HudProcessState& state) { return ColonyHud::Create(state, Rows()); }

}  // namespace QuarnHalvane::UI
