/*
 * Turns a press on a building's main button into one of four outcomes: the `gone` callback, the
 * speed-up sheet, an action handed to the road, or a local start. The road is asked first, and
 * only when it declines does the building manager's own rule run, followed by a save if the work
 * started.
 */
#include "ui/hud/roads/building_press.h"

#include <utility>

#include "core/building_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/json/json_value.h"
#include "session/game_session.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/roads/colony_action_road.h"

namespace QuarnHalvane::UI {

void BuildingPress::Press(HudContext& context, const HudEditGates& gates, ColonyActionRoad& road,
                          const Core::BuildingDefinition& definition, const std::string& buildingId,
                          const std::function<void()>& gone, const std::function<void()>& reopen) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  if (!manager) return;
  // Stays null for a new building, which later selects "build" over "upgrade".
  Economy::BuildingInstance* building = nullptr;
  if (!buildingId.empty()) {
    building = manager->Find(buildingId);
    if (!building) {
      context.Call("gone", gone);
      return;
    }
    // This comes before the edit gate, so a busy building opens its speed-ups even while edits are
    // held back.
    if (building->IsBusy()) {
      context.Call("OpenBuildingSpeedups", context.Hooks().OpenBuildingSpeedups, building, -1);
      return;
    }
  }
  if (!gates.CanEditDuringRefresh()) return;
  // A copy: the redraw may drop the sheet that holds the caller's.
  const std::function<void()> redraw = reopen;
  Engine::Json::Object payload;
  bool taken = false;
  if (building) {
    payload.Set("building", building->UniqueId());
    taken = road.ColonyAction("upgrade", Engine::Json::Value(std::move(payload)), redraw);
    // The local rule must not run once the road has taken the action, or the work could start
    // twice.
    if (!taken && manager->TryStartUpgrade(building)) session->SaveNow();
  } else {
    payload.Set("definition", definition.id);
    taken = road.ColonyAction("build", Engine::Json::Value(std::move(payload)), redraw);
    if (!taken && manager->TryStartConstruction(&definition)) session->SaveNow();
  }
  // A local attempt redraws whether it started or was refused. A taken action does not redraw
  // here, since `redraw` went along with it.
  if (!taken) context.Call("reopen", redraw);
}

}  // namespace QuarnHalvane::UI
