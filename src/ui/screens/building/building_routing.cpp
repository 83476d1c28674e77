/*
 * Decides which screen a building or a building kind leads to, and draws the general building
 * sheet and the list of buildings itself. The constructor publishes the entry points as hooks,
 * through which other screens come in. ShowBuilding registers the sheet as a place that can be
 * reopened and passes on to Route, which picks a special screen or falls back to GenericSheet.
 * Closures that run later hold a building's unique id and look it up again through the manager,
 * because the object may have been replaced by then. Buttons are bound to the sheet they are drawn
 * on, so a sheet is opened before its buttons are added.
 */
#include "ui/screens/building/building_routing.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/colony_service_site.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/ui/button.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/screens/building/construction_screen.h"

namespace QuarnHalvane::UI {

using Economy::BuildingInstance;

namespace {

bool IsOneOf(std::string_view id, std::initializer_list<std::string_view> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A button's action that opens the hook's screen so that its back returns to `back`.
template <class Group>
std::function<void()> Navigating(HudContext* shared, HudSheetHost* sheets, std::function<void()> back, const char* name,
                                 std::function<void()> Group::*slot) {
  // Keeps the slot as a pointer to a member and reads the hook at the moment of the press, so a
  // hook that is set or replaced after drawing is the one called. The name is stored as a bare
  // pointer and must outlive the button, as a string literal does.
  return [shared, sheets, back = std::move(back), name, slot] {
    sheets->Navigate([shared, name, slot] { shared->Call(name, shared->HooksOf<Group>().*slot); }, back);
  };
}

}  // namespace

BuildingRouting::BuildingRouting(HudContext& context, SheetWidgets& sheet, ConstructionScreen& construction)
    : context(context), sheet(sheet), construction(construction) {
  // The hooks capture this object, so it has to live as long as they can be called. A null
  // building is answered here: the summary draws nothing and the facility action comes back as an
  // empty function, which a caller must test before calling.
  BuildingHooks& hooks = context.HooksOf<BuildingHooks>();
  hooks.ShowBuilding = [this](const BuildingInstance* building) { ShowBuilding(building); };
  hooks.OpenBuildingType = [this](const std::string& id) { OpenBuildingType(id); };
  hooks.OpenBuildings = [this] { OpenBuildings(); };
  // The explicit this-> is needed because the constructor's parameter of the same name hides the
  // member, and the lambda does not capture the parameter.
  hooks.BuildingSummary = [this](const BuildingInstance* building, std::function<void()> reopen) {
    if (building) this->construction.BuildingSummary(*building, std::move(reopen));
  };
  hooks.FacilityAction = [this](const BuildingInstance* building, std::function<void()> reopen) {
    return building ? this->construction.FacilityAction(building->Definition(), building, std::move(reopen))
                    : std::function<void()>();
  };
}

// Null without a session, so callers check it before use, also inside closures that run later.
Economy::BuildingManager* BuildingRouting::Manager() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->Buildings() : nullptr;
}

std::function<void()> BuildingRouting::OnThisSheet(std::function<void()> action) const {
  // Without a sheet there is nothing the action could belong to.
  const SheetScope* scope = context.Sheets().Scope();
  // Gives back a function that does nothing rather than an empty one, since calling an empty
  // std::function throws. The scope is that of the sheet open now, which is why this is called
  // after OpenSheet.
  return scope ? scope->Guard(std::move(action)) : [] {};
}

// Runs when a sheet is returned to, perhaps long after it was drawn. A building that is gone by
// then closes the sheet; one that is found goes through ShowBuilding again and may land on another
// screen than before, for instance once it has been built.
void BuildingRouting::Reshow(const std::string& uniqueId) {
  const Economy::BuildingManager* manager = Manager();
  if (const BuildingInstance* found = manager ? manager->Find(uniqueId) : nullptr) {
    ShowBuilding(found);
    return;
  }
  context.Sheets().CloseSheet();
}

void BuildingRouting::ShowBuilding(const BuildingInstance* building) {
  if (!building) return;
  // Whichever screen shows it, a building's sheet is that building's place, whose title may
  // change with its level; a sheet opened from it returns to it, found anew by its id.
  const std::string uniqueId = building->UniqueId();
  // The two closures live differently long. The first may run much later and so holds only the id;
  // the second draws the sheet within this call and may use the pointer.
  context.Sheets().Reopening(
      "building:" + uniqueId, [this, uniqueId] { Reshow(uniqueId); }, [this, building] { Route(*building); });
}

void BuildingRouting::Route(const BuildingInstance& building) {
  BuildingRouteHooks& hooks = context.HooksOf<BuildingRouteHooks>();
  BuildingHooks& buildingHooks = context.HooksOf<BuildingHooks>();
  const std::string& id = building.Definition().id;
  // A special screen needs both a built building and a hook that is set; otherwise control falls
  // through to the generic sheet. A shipyard under its first construction thus shows its
  // construction like any other building.
  if (id == "SpaceShipyard" && building.IsBuilt() && hooks.OpenShipyard) {
    context.Call("OpenShipyard", hooks.OpenShipyard, &building);
    context.Call("SetSelvinBuilding", hooks.SetSelvinBuilding, id);
    return;
  }
  if (id == "ResearchCenter" && building.IsBuilt() && hooks.OpenResearch) {
    context.Call("OpenResearch", hooks.OpenResearch);
    context.Call("SetSelvinBuilding", hooks.SetSelvinBuilding, id);
    return;
  }
  // Unlike the two cases above, this one does not ask whether the building is built.
  if (Economy::ResourceEnergyAllocations::IsFlexible(id) && buildingHooks.OpenResourceFacility) {
    context.Call("OpenResourceFacility", buildingHooks.OpenResourceFacility, &building.Definition(), &building);
    return;
  }
  GenericSheet(building);
}

void BuildingRouting::GenericSheet(const BuildingInstance& building) {
  const std::string& id = building.Definition().id;
  // A building under its first construction has no level yet: it is titled as its construction is.
  context.Sheets().OpenSheet(context.BuildingName(id) +
                             (building.Level() > 0 ? " · Lv" + std::to_string(building.Level()) : std::string()));
  construction.BuildingSummary(building);
  // Every button of the sheet returns through the same closure, which finds the building anew.
  const std::function<void()> back = [this, uniqueId = building.UniqueId()] { Reshow(uniqueId); };
  ExtraButtons(building, back);
  if (id == "FusionReactor")
    context.Call("DrawFusionOverdrive", context.HooksOf<BuildingRouteHooks>().DrawFusionOverdrive, &building);
}

// Asks by kind and not by building, so one lane of a kind gives the button to each building of it.
// Without a session or a production service the answer is no.
bool BuildingRouting::HasProductionLane(std::string_view typeId) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::UnitProductionService* production = session ? session->UnitProduction() : nullptr;
  if (!production) return false;
  const auto lanes = production->Lanes();
  return std::any_of(lanes.begin(), lanes.end(),
                     [typeId](const Economy::ProductionLane& lane) { return lane.BuildingId() == typeId; });
}

void BuildingRouting::ExtraButtons(const BuildingInstance& building, const std::function<void()>& back) {
  const std::string& id = building.Definition().id;
  const bool built = building.IsBuilt();
  HudContext* shared = &context;
  HudSheetHost* sheets = &context.Sheets();
  const BuildingRouteHooks& hooks = context.HooksOf<BuildingRouteHooks>();
  // A button whose hook is not set is still drawn, but cannot be pressed. The action is bound to
  // the open sheet either way.
  const auto add = [&](const char* name, const std::string& title, bool joined, std::function<void()> action) {
    Engine::UI::Button* button = sheet.ActionButton(name, title, OnThisSheet(std::move(action)));
    if (button && !joined) button->SetInteractable(false);
  };
  // Takes the slot as auto because the hooks sit in two different groups; the group is worked out
  // from the type of the member pointer.
  const auto navigate = [shared, sheets, back](const char* name, auto slot) {
    return Navigating(shared, sheets, back, name, slot);
  };

  // The one button here that also waits for the building to be built.
  if (id == "DeepSpaceSimulationArray" && built)
    add("BuildingDssa", "DSSA · PvE", static_cast<bool>(context.HooksOf<ReopenHooks>().OpenDssa),
        navigate("OpenDssa", &ReopenHooks::OpenDssa));
  // Closes the sheet itself and hands the way back to the hook, instead of going through Navigate.
  if (id == "OreProcessing")
    add("BuildingArsenal", "Arsenal · Ekipman", static_cast<bool>(hooks.ShowArsenal), [shared, sheets, back] {
      sheets->CloseSheet();
      shared->Call("ShowArsenal", shared->HooksOf<BuildingRouteHooks>().ShowArsenal, back);
    });
  if (IsOneOf(id, {"VoidReactor", "FusionReactor"}))
    add("BuildingEnergy", context.L("Enerji yönetimi", "Energy management"), static_cast<bool>(hooks.OpenEnergy),
        navigate("OpenEnergy", &BuildingRouteHooks::OpenEnergy));
  if (HasProductionLane(id))
    add("BuildingProduction", context.L("Üretim / onarım kuyrukları", "Production / repair queues"),
        static_cast<bool>(hooks.OpenUnitOperations), [this, uniqueId = building.UniqueId()] {
          const Economy::BuildingManager* manager = Manager();
          if (const BuildingInstance* found = manager ? manager->Find(uniqueId) : nullptr)
            context.Call("OpenUnitOperations", context.HooksOf<BuildingRouteHooks>().OpenUnitOperations, found,
                         int32_t{0});
        });
  // Without the panel the player is left on the colony view.
  if (id == "DeepSpaceArray")
    add("BuildingExploration", context.L("Keşif ağı", "Exploration network"), static_cast<bool>(hooks.OpenExploration),
        [shared, sheets, back] {
          sheets->CloseSheet();
          shared->Call("OpenExploration", shared->HooksOf<BuildingRouteHooks>().OpenExploration, back);
        });
  // Neither closes the sheet nor passes a way back; the hook is simply called.
  if (id == "SpaceShipyard")
    add("BuildingFleets", context.L("Filoları düzenle", "Manage fleets"), static_cast<bool>(hooks.OpenFleets),
        [shared] { shared->Call("OpenFleets", shared->HooksOf<BuildingRouteHooks>().OpenFleets); });
  if (IsOneOf(id, {"DefenseControl", "VoidBarrier", "SentinelTower"}))
    add("BuildingDefense", context.L("Savunma ve onarım", "Defense and repair"), static_cast<bool>(hooks.OpenDefense),
        navigate("OpenDefense", &BuildingRouteHooks::OpenDefense));
}

void BuildingRouting::OpenBuildingType(const std::string& id) {
  BuildingRouteHooks& hooks = context.HooksOf<BuildingRouteHooks>();
  // Service sites come first, since they need neither a manager nor a database. The drawing
  // closure may capture by reference because it runs before Reopening returns, and opened is read
  // right after; the reopening closure outlives this call and holds its own copy of the id.
  if (Core::ColonyServiceSite::Contains(id)) {
    bool opened = false;
    context.Sheets().Reopening(
        "site:" + id, [this, id] { OpenBuildingType(id); },
        [&] { opened = context.Call("OpenServiceSite", hooks.OpenServiceSite, id); });
    if (opened) context.Call("SetSelvinBuilding", hooks.SetSelvinBuilding, id);
    return;
  }
  const Economy::BuildingManager* manager = Manager();
  const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
  if (!manager || !database) return;
  std::vector<const BuildingInstance*> placed;
  for (const BuildingInstance* building : manager->GetAll())
    if (building && building->Definition().id == id) placed.push_back(building);
  // One placed building is shown directly, none leads to the construction screen of the kind, and
  // two or more get a list to choose from.
  if (placed.size() == 1) {
    ShowBuilding(placed.front());
    return;
  }
  if (placed.empty()) {
    construction.OpenConstruction(database->GetBuilding(id));
    return;
  }
  context.Sheets().OpenSheet(context.BuildingName(id));
  for (const BuildingInstance* building : placed) {
    const Core::GridCell slot = building->SlotPosition();
    // Slot positions are coordinates, never grouped or localised.
    const std::string position = "(" + std::to_string(slot.x) + ", " + std::to_string(slot.y) + ")";
    // The unique id names the button, so two buildings of one kind and level stay distinct; the
    // position tells the player which is which, as in "Lv2 · (3, 7)".
    sheet.ActionButton(building->UniqueId(),
                       context.BuildingName(id) + " · Lv" + std::to_string(building->Level()) + " · " + position,
                       OnThisSheet([this, uniqueId = building->UniqueId()] {
                         const Economy::BuildingManager* live = Manager();
                         if (const BuildingInstance* found = live ? live->Find(uniqueId) : nullptr) ShowBuilding(found);
                       }));
  }
}

// Groups the buildings by kind in the order in which each kind first appears. Three of one kind at
// levels 2, 5 and 3 become a single card with level 5 and a count of 3; a single building shows no
// count. Without a manager the sheet stays open with its title alone.
void BuildingRouting::OpenBuildings() {
  context.Sheets().OpenSheet(context.L("Binalar", "Buildings"));
  const Economy::BuildingManager* manager = Manager();
  if (!manager) return;
  struct Group {
    std::string id;
    int32_t highest = 0;
    int64_t count = 0;
  };
  std::vector<Group> groups;
  for (const BuildingInstance* building : manager->GetAll()) {
    if (!building) continue;
    const std::string& id = building->Definition().id;
    auto group = std::find_if(groups.begin(), groups.end(), [&id](const Group& g) { return g.id == id; });
    // A new group starts with a count of 0 because the increment below counts its first building
    // too. The iterator is taken from insert, since growing the vector can invalidate the old one.
    if (group == groups.end()) group = groups.insert(groups.end(), Group{id, building->Level(), 0});
    group->highest = std::max(group->highest, building->Level());
    ++group->count;
  }
  HudSheetHost* sheets = &context.Sheets();
  for (const Group& group : groups) {
    std::string detail = context.L("Seviye ", "Level ") + std::to_string(group.highest);
    if (group.count >= 2)
      detail += " · " + HudContext::Compact(static_cast<double>(group.count)) + context.L(" yapı", " sites");
    // The card copies the id, as the groups are gone once this method returns. Going back from the
    // kind draws this list again, with the buildings of that moment.
    sheet.RouteCard(group.id, context.BuildingName(group.id), detail, OnThisSheet([this, sheets, id = group.id] {
                      sheets->Navigate([this, id] { OpenBuildingType(id); }, [this] { OpenBuildings(); });
                    }),
                    HudReferenceArt::Building(group.id), "home");
  }
}

}  // namespace QuarnHalvane::UI
