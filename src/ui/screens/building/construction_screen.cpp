/*
 * Draws the construction and upgrade part of a building's sheet and keeps it current while the
 * sheet is open. OpenConstruction opens a sheet for a type, while BuildingSummary adds to the
 * sheet already open for a placed building. Both get their dock from FacilityAction, register the
 * refresh it returns with the sheet and run it once. What the dock needs later is kept in a
 * Facility owned by the sheet, which the callbacks hold weakly. Refresh compares that record with
 * the live building and updates the texts, reopens the sheet or closes it, while Press passes the
 * record on to the shared press code.
 */
#include "ui/screens/building/construction_screen.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/buildings/command_center_requirements.h"
#include "economy/energy/resource_energy_allocations.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/building_press.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/rules/shown_costs.h"
#include "ui/hud/texts/building_reasons.h"
#include "ui/hud/widgets/building_hero_part.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::BuildingActionResult;
using Economy::BuildingInstance;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// Might at the right of the hero's foot.
constexpr UiPlacement MightLine = UiPlacement::Bottom({0, 14, 12, 0}, 24, 0.5f);
// The title of the requirements, clear of the header's info button.
constexpr UiPlacement SummaryTitle = UiPlacement::Fill({0, 0, 48, 0});

// A vector of pointers does not convert to a vector of const pointers, so the list is copied
// element by element. The buildings still belong to the manager, and the copy is meant for use on
// the spot.
std::vector<const BuildingInstance*> AllOf(const Economy::BuildingManager& manager) {
  const std::vector<BuildingInstance*>& all = manager.GetAll();
  return {all.begin(), all.end()};
}

}  // namespace

// One drawn dock: what it was drawn for, kept by the sheet it is drawn on.
struct ConstructionScreen::Facility {
  // Not owned: the definition has to outlive the sheet.
  const Core::BuildingDefinition* definition = nullptr;
  // Empty for a construction.
  std::string buildingId;
  // Level at the time of drawing, 0 for a construction. Refresh compares it with the live level to
  // see that the dock is out of date.
  int32_t level = 0;
  bool busyWhenDrawn = false;
  // Null when the definition has no further level; the texts then speak of the highest level.
  const Core::BuildingLevelData* next = nullptr;
  // Settled when the dock is drawn and not asked again by Refresh.
  bool funded = false;
  // Empty at the highest level and for a building that was busy when drawn. Without a cost, crates
  // cannot cover it either.
  std::optional<std::vector<Core::ResourceAmount>> cost;
  ActionDock dock;
  // Kept beside the dock's own pointer so that Refresh can ask whether the button still exists
  // before it touches the dock.
  Engine::Handle<Engine::UI::Button> button;
  std::function<void()> reopen;
  // Stays empty unless the building was busy when drawn, so Refresh tests it before calling.
  std::function<void()> splitRefresh;
};

ConstructionScreen::ConstructionScreen(HudContext& context, SheetWidgets& sheet, const HudEditGates& gates,
                                       ColonyActionRoad& road, CrateApproval& crates)
    : context(context), sheet(sheet), gates(gates), road(road), crates(crates) {}

// Null without a session. Callers fetch it anew and check it, and the callbacks do so at each
// press or refresh instead of keeping the pointer.
Economy::BuildingManager* ConstructionScreen::Manager() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->Buildings() : nullptr;
}

std::string ConstructionScreen::BuildReason(BuildingActionResult result) const {
  return BuildingReasons::BuildReason(context, result);
}

std::string ConstructionScreen::ConstructionReason(const Core::BuildingDefinition& definition, int32_t target,
                                                   BuildingActionResult result) const {
  return BuildingReasons::ConstructionReason(context, definition, target, result);
}

// No value for a missing building or an idle one, as neither has a job to name.
std::optional<std::string> ConstructionScreen::BuildingWorkId(const BuildingInstance* building) {
  if (!building || !building->IsBusy()) return std::nullopt;
  return Economy::BuildingJobKey(*building);
}

// Draws nothing when no sheet is open. The might label is made a child of the hero, so its
// placement is measured from the hero's foot.
void ConstructionScreen::BuildingHero(std::string_view id, int32_t level, int32_t might) const {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  RectTransform& hero =
      BuildingHeroPart::Build(*rows, context, BuildingHeroPart::Sheet::Construction, HeroHeight, ColonyHudTables::Cyan,
                              id, context.L("ANA KOLONİ / TESİS", "HOME COLONY / FACILITY"), level);
  Placed(HudWidgets::Label(hero, "Might", "Might  " + HudContext::Compact(might), 12), TextAnchor::MiddleRight,
         MightLine);
}

// Shows 0/0 when there is no manager. The press looks the hook up again through the context,
// whereas the button is enabled or disabled once, when drawn.
void ConstructionScreen::BuilderStatus() const {
  const Economy::BuildingManager* manager = Manager();
  const int32_t inUse = manager ? manager->BuildersInUse() : 0;
  const int32_t capacity = manager ? manager->BuilderCapacity() : 0;
  HudContext* shared = &context;
  Engine::UI::Button* button =
      sheet.ActionButton("BuilderStatus",
                         context.L("İnşaatçılar · ", "Builders · ") + std::to_string(inUse) + "/" +
                             std::to_string(capacity) + context.L(" meşgul · İşleri gör", " busy · View jobs"),
                         [shared] { shared->Call("OpenJobs", shared->HooksOf<BuildingHooks>().OpenJobs); });
  if (button && !context.HooksOf<BuildingHooks>().OpenJobs) button->SetInteractable(false);
}

// A null definition gets a sheet that says so, which is how an unknown type id ends here.
void ConstructionScreen::OpenConstruction(const Core::BuildingDefinition* definition) {
  if (!definition) {
    sheet.Empty("İnşa alanı", "Construction site", "Bu bina henüz tanımlanmadı.", "This building is not defined yet.");
    return;
  }
  BuildingHooks& hooks = context.HooksOf<BuildingHooks>();
  // Such types have a screen of their own that also covers construction. If its hook is empty,
  // they fall through to the sheet below like any other type. The null building marks the type as
  // not placed, and the cast gives that null the pointer type of the hook's argument.
  if (Economy::ResourceEnergyAllocations::IsFlexible(definition->id) && hooks.OpenResourceFacility) {
    context.Call("OpenResourceFacility", hooks.OpenResourceFacility, definition,
                 static_cast<const BuildingInstance*>(nullptr));
    return;
  }
  // Must come before the hero and the builder row, which draw into the content of the open sheet.
  context.Sheets().OpenSheet(context.BuildingName(definition->id));
  const Core::BuildingLevelData* first = definition->GetLevel(1);
  BuildingHero(definition->id, 0, first ? first->mightValue : 0);
  BuilderStatus();
  // Without data for level 1 there is nothing to build, so the sheet ends after the hero and the
  // builders.
  if (!first) return;
  HudContext* shared = &context;
  // The id is copied into the reopen action, and reopening goes through OpenBuildingType. Once the
  // building is placed, the same action can therefore lead to it and not back to the construction.
  std::function<void()> refresh = FacilityAction(*definition, nullptr, [shared, id = definition->id] {
    shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType, id);
  });
  context.Sheets().AddRefreshDetails(refresh);
  // FacilityAction leaves the button caption, duration and reason to the refresh, so this first
  // run is what fills them.
  refresh();
}

// Adds to a sheet that the caller has opened and does nothing without one. The reopen action may
// be empty; a default is then made below.
void ConstructionScreen::BuildingSummary(const BuildingInstance& building, std::function<void()> reopen) {
  if (!context.Sheets().Content()) return;
  const Core::BuildingDefinition& definition = building.Definition();
  const Core::BuildingLevelData* current = building.CurrentLevelData();
  const Core::BuildingLevelData* next = building.NextLevelData();
  BuildingHero(definition.id, building.Level(), current ? current->mightValue : 0);

  // Shows the present value, and behind an arrow the next one: 40 now and 55 later read as 40 →
  // 55. At the highest level the arrow is left out, and the 0 passed as the later value is not
  // shown.
  const auto withNext = [next](double now, double later) {
    return HudContext::Compact(now) + (next ? " → " + HudContext::Compact(later) : std::string());
  };
  // The current level decides between output and consumption. With no current data the card takes
  // the consumption side and counts up from 0.
  const bool producer = current && current->energyOutput > 0;
  const std::string energyLabel =
      producer ? context.L("TEMEL ÜRETİM", "BASE OUTPUT") : context.L("TEMEL ENERJİ", "BASE POWER");
  const std::string energyValue =
      producer ? withNext(current->energyOutput, next ? next->energyOutput : 0)
               : withNext(current ? current->energyConsumption : 0, next ? next->energyConsumption : 0);
  sheet.StatCards("FacilityMetrics", {energyLabel, "MIGHT"},
                  {energyValue, withNext(current ? current->mightValue : 0, next ? next->mightValue : 0)});
  BuilderStatus();

  const Economy::BuildingManager* manager = Manager();
  const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
  HudContext* shared = &context;
  // The definition is compared by address, so it has to be the database's own object. The list is
  // left out while the building is busy.
  if (manager && database && database->CommandCenter() == &definition && !building.IsBusy()) {
    // Asks for the level the building would reach: at level 4 these are the requirements for level
    // 5.
    for (const Economy::CommandCenterRequirements::Requirement& requirement :
         Economy::CommandCenterRequirements::For(building.Level() + 1)) {
      const std::string id(requirement.buildingId);
      const int32_t level = Economy::CommandCenterRequirements::Current(AllOf(*manager), id);
      // With 3 of 5 the row reads "3 / 5 →" in gold; with 5 of 5 it reads "5 / 5 ✓" in cyan.
      // Either way a press leads to that building type.
      const bool met = level >= requirement.level;
      Engine::UI::Button* button = sheet.ActionButton(
          "CCRequirement:" + id,
          context.BuildingName(id) + " · " + std::to_string(level) + " / " + std::to_string(requirement.level) +
              (met ? " ✓" : " →"),
          [shared, id] { shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType, id); });
      if (Engine::UI::Text* caption = CaptionOf(button))
        caption->SetColor(met ? ColonyHudTables::Cyan : ColonyHudTables::Gold);
    }
  }

  if (RectTransform* rows = context.Sheets().Content()) {
    RectTransform& row = UiBuilder::Create("BuildingSummary", *rows);
    UiBuilder::FixedHeight(row.GetGameObject(), 44);
    Placed(HudWidgets::Label(row, "Stats", context.L("GEREKSİNİMLER VE YÜKSELTME", "REQUIREMENTS & UPGRADE"), 12,
                             ColonyHudTables::Cyan),
           TextAnchor::MiddleLeft, SummaryTitle);
  }
  // The callbacks keep the id and not the building, which may be removed while the sheet is open.
  const std::string uniqueId = building.UniqueId();
  // Decided when the sheet is drawn, so without the hook there is no info button. The press looks
  // the building up again and does nothing if it is gone.
  if (context.HooksOf<BuildingHooks>().OpenBuildingInfo) {
    sheet.HeaderInfo([this, uniqueId] {
      Economy::BuildingManager* live = Manager();
      if (const BuildingInstance* found = live ? live->Find(uniqueId) : nullptr)
        context.Call("OpenBuildingInfo", context.HooksOf<BuildingHooks>().OpenBuildingInfo, found);
    });
  }

  // The default way back finds the building by id and shows it through the hook, so the routing
  // chooses its screen again. A building that is gone closes the sheet.
  if (!reopen)
    reopen = [this, uniqueId] {
      Economy::BuildingManager* live = Manager();
      const BuildingInstance* found = live ? live->Find(uniqueId) : nullptr;
      if (!found) {
        context.Sheets().CloseSheet();
        return;
      }
      context.Call("ShowBuilding", context.HooksOf<BuildingHooks>().ShowBuilding, found);
    };
  std::function<void()> refresh = FacilityAction(definition, &building, std::move(reopen));
  context.Sheets().AddRefreshDetails(refresh);
  refresh();
}

// Draws the dock and returns the action that keeps it current. A null building means a
// construction, which counts as level 0 with an empty id.
std::function<void()> ConstructionScreen::FacilityAction(const Core::BuildingDefinition& definition,
                                                         const BuildingInstance* building,
                                                         std::function<void()> reopen) {
  // Without a sheet there is no dock to draw.
  SheetScope* scope = context.Sheets().Scope();
  // An empty lambda and not an empty function, because the callers run the result without testing
  // it, and calling an empty std::function throws.
  if (!scope) return [] {};
  const std::shared_ptr<Facility> facility = scope->Keep<Facility>();
  facility->definition = &definition;
  facility->buildingId = building ? building->UniqueId() : std::string();
  facility->level = building ? building->Level() : 0;
  facility->busyWhenDrawn = building && building->IsBusy();
  facility->next = definition.GetLevel(facility->level + 1);
  facility->reopen = std::move(reopen);
  const Economy::BuildingManager* manager = Manager();
  const int32_t target = facility->level + 1;
  // Asked for the level to be reached, and false at the highest level, where there is no such
  // work.
  facility->funded =
      facility->next && manager && manager->Funded(definition.id, Economy::PrologueWork::Building, target);
  if (facility->next && !facility->busyWhenDrawn) {
    // From level 1 on the manager works out the upgrade cost from the table value; at level 0,
    // placed or not, the table value is used as it stands.
    facility->cost = ShownCosts(facility->level > 0 && manager ? manager->UpgradeCost(facility->next->upgradeCost)
                                                               : facility->next->upgradeCost);
  }

  const std::string levels = std::to_string(facility->level) + " → " + std::to_string(target);
  std::string heading;
  if (!facility->next) {
    // A placed building at level 0 is still under its first construction, so it gets the
    // construction heading and not "0 → 1".
    heading = context.L("GELİŞİM TAMAMLANDI", "DEVELOPMENT COMPLETE");
  } else if (building && facility->level > 0) {
    heading = context.L("YÜKSELTME  ", "UPGRADE  ") + levels;
  } else {
    heading = context.L("İNŞA MALİYETİ", "CONSTRUCTION COST");
  }
  // The sheet's scope holds the owning pointer. A shared pointer in the callbacks would keep the
  // record alive after the sheet has let go of it.
  std::weak_ptr<Facility> weak = facility;
  facility->dock = sheet.CreateActionDock(
      building ? "BuildingUpgrade" : "Construct:" + definition.id, heading, "",
      [this, weak] {
        if (const std::shared_ptr<Facility> live = weak.lock()) Press(*live);
      },
      facility->cost, facility->funded);
  facility->button = facility->dock.Button;

  BuildingHooks& hooks = context.HooksOf<BuildingHooks>();
  if (facility->busyWhenDrawn && facility->dock.Button) {
    // The split button works on the running job, so it needs the job's key and is offered only if
    // the building was busy when drawn.
    if (const std::optional<std::string> job = BuildingWorkId(building))
      facility->splitRefresh =
          context.Call("SplitFinishAction", hooks.SplitFinishAction, facility->dock.Button, *job, facility->reopen);
  }
  if (facility->dock.Button)
    context.Call("RegisterTutorialAction", hooks.RegisterTutorialAction, definition.id, facility->dock.Button);

  // A refresh left over from a sheet that is gone draws nothing.
  return [this, weak] {
    // The locked pointer keeps the record alive for the whole refresh, even if Refresh closes or
    // reopens the sheet that owns it.
    if (const std::shared_ptr<Facility> live = weak.lock()) Refresh(*live);
  };
}

// The checks run from the button to the manager to the building, and the texts are written only
// when the dock still matches what it was drawn for.
void ConstructionScreen::Refresh(Facility& facility) {
  if (!facility.button.Get()) return;
  Economy::BuildingManager* manager = Manager();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!manager || !session) return;

  const BuildingInstance* building = nullptr;
  if (!facility.buildingId.empty()) {
    building = manager->Find(facility.buildingId);
    if (!building) {
      context.Sheets().CloseSheet();
      return;
    }
    // Heading, cost and split button are fixed at drawing, so a dock drawn for an idle level 3
    // cannot be updated in place once the building is busy or at level 4. Reopening draws a new
    // one, and the return keeps this run from writing to the old.
    if (building->Level() != facility.level || building->IsBusy() != facility.busyWhenDrawn) {
      context.Call("reopen", facility.reopen);
      return;
    }
  }
  // A placed building is asked about an upgrade even at level 0; a construction is asked about by
  // its type.
  const BuildingActionResult result = building ? manager->CanUpgrade(building) : manager->CanBuild(facility.definition);
  const bool busy = building && building->IsBusy();
  const bool editable = gates.CanEditDuringRefresh();
  const int32_t target = facility.level + 1;
  const std::string levels = std::to_string(facility.level) + " → " + std::to_string(target);

  if (Engine::UI::Text* caption = CaptionOf(facility.button.Get())) {
    // Busy is tested first because a busy building usually has a next level too and would
    // otherwise be offered an upgrade. The reason below keeps the same order.
    if (busy) {
      caption->SetText(context.L("HIZLANDIR", "SPEED UP"));
    } else if (!facility.next) {
      caption->SetText(context.L("AZAMİ SEVİYE", "MAXIMUM LEVEL"));
    } else if (building && facility.level > 0) {
      caption->SetText(context.L("YÜKSELT  ", "UPGRADE  ") + levels);
    } else {
      caption->SetText(context.L("İNŞA ET", "CONSTRUCT"));
    }
  }

  if (facility.dock.Duration) {
    std::string duration;
    // A running job shows the time left by the session's clock, otherwise the planned time of the
    // next level. An idle building at the highest level gets an empty text.
    if (busy && session->Clock()) {
      duration = context.L("Kalan süre  ", "Time remaining  ") +
                 UiFormat::Duration(building->ConstructionCountdown().RemainingSeconds(*session->Clock()));
    } else if (facility.next) {
      duration = context.L("Süre  ", "Duration  ") +
                 UiFormat::Duration(manager->JobDuration(facility.definition->id, Economy::PrologueWork::Building,
                                                         target, facility.next->constructionTimeSeconds));
    }
    facility.dock.Duration->SetText(duration);
  }

  std::string reason;
  if (busy) {
    reason = context.L("İnşaat kuyruğunda", "In the construction queue");
  } else if (!facility.next) {
    reason = context.L("Bu tesis en yüksek seviyede.", "This facility is at its highest level.");
  } else if (result != BuildingActionResult::Success) {
    // A refusal comes before the funding text, so startup support is announced only when the work
    // can really begin.
    reason = ConstructionReason(*facility.definition, target, result);
  } else if (facility.funded) {
    reason = context.L("Başlangıç desteği · Kaynak harcanmaz", "Startup support · No resources spent");
  } else {
    reason = context.L("Gereksinimler karşılandı", "Requirements met");
  }
  // Crates can make up for missing resources but not for another refusal, such as an unmet
  // requirement. Their hint then replaces the refusal as the reason.
  const bool cratesCover =
      result == BuildingActionResult::CannotAfford && facility.cost && crates.CratesCanCover(*facility.cost);
  if (cratesCover) reason = crates.CratesHint();
  if (facility.dock.Reason) facility.dock.Reason->SetText(reason);

  // Until the speed-up sheets join, a busy building has nothing to press.
  const bool speedups = static_cast<bool>(context.HooksOf<BuildingHooks>().OpenBuildingSpeedups);
  // A busy building needs the speed-up hook; an idle one needs Success or enough crates. Both also
  // need editing to be allowed, so a met requirement alone does not enable the button.
  const bool available = editable && (busy ? speedups : result == BuildingActionResult::Success || cratesCover);
  SheetWidgets::DockState(facility.dock, available, busy);
  if (facility.splitRefresh) context.Call("splitFinish", facility.splitRefresh);
}

// An empty building id stands for a construction here too. The closing action captures the sheet
// host and not the facility, so it does not depend on the record still being there.
void ConstructionScreen::Press(Facility& facility) {
  HudSheetHost* sheets = &context.Sheets();
  BuildingPress::Press(
      context, gates, road, *facility.definition, facility.buildingId, [sheets] { sheets->CloseSheet(); },
      facility.reopen);
}

}  // namespace QuarnHalvane::UI
