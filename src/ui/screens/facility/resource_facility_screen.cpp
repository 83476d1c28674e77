#include "ui/screens/facility/resource_facility_screen.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/production_buffer.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/building_press.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/rules/shown_costs.h"
#include "ui/hud/texts/building_reasons.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/resource_facility_stage.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::BuildingActionResult;
using Economy::BuildingInstance;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// The sum of a level's valid production amounts; 0 without the level.
double Summed(const Core::BuildingLevelData* level) {
  double total = 0;
  if (level)
    for (const Core::ResourceAmount& amount : level->productionPerHour)
      if (amount.IsValid()) total += amount.amount;
  return total;
}

void SetText(const Engine::Handle<Engine::UI::Text>& handle, const std::string& value) {
  if (Engine::UI::Text* text = handle.Get()) text->SetText(value);
}

void SetFill(const Engine::Handle<Engine::UI::Image>& handle, double fraction) {
  if (Engine::UI::Image* fill = handle.Get()) {
    const float clamped = fraction > 0 ? static_cast<float>(std::min(1.0, fraction)) : 0.0f;
    fill->GetRectTransform()->SetAnchorMax({clamped, 1});
  }
}

}  // namespace

// One drawing of the facility sheet, kept by its refresh and its buttons.
struct ResourceFacilityScreen::Drawing {
  const Core::BuildingDefinition* definition = nullptr;
  // Empty before the mine is built.
  std::string buildingId;
  int32_t level = 0;
  bool busyWhenDrawn = false;
  const Core::BuildingLevelData* current = nullptr;
  const Core::BuildingLevelData* next = nullptr;
  const Core::ResourceDefinition* resource = nullptr;
  Engine::Color accent = ColonyHudTables::Cyan;
  bool funded = false;
  // The next level's cost as the player pays it: with the upgrade saving for an upgrade.
  std::optional<std::vector<Core::ResourceAmount>> cost;
  float costHeight = 40;
  Engine::Handle<GameObject> sheet;
  Engine::Handle<Engine::UI::Text> status, output, outputNote, nextOutput, efficiency, storage, reason, duration,
      progressText;
  Engine::Handle<Engine::UI::Image> storageFill, progressFill, dock;
  Engine::Handle<Engine::UI::Button> builders, main;
  CostWidgets::RefreshList costRefreshes;
  std::function<void()> splitRefresh;
  std::function<void()> reopen;
};

ResourceFacilityScreen::ResourceFacilityScreen(HudContext& context, SheetWidgets& sheet, CostWidgets& costs,
                                               HudWidgets& widgets, const HudEditGates& gates, ColonyActionRoad& road,
                                               CrateApproval& crates)
    : context(context), sheet(sheet), costs(costs), widgets(widgets), gates(gates), road(road), crates(crates) {
  HudHooks& hooks = context.Hooks();
  hooks.OpenResourceFacility = [this](const Core::BuildingDefinition* definition, const BuildingInstance* building) {
    OpenResourceFacility(definition, building);
  };
}

Economy::BuildingManager* ResourceFacilityScreen::Manager() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->Buildings() : nullptr;
}

const BuildingInstance* ResourceFacilityScreen::FirstOf(const std::string& definitionId) const {
  const Economy::BuildingManager* manager = Manager();
  if (!manager) return nullptr;
  for (const BuildingInstance* building : manager->GetAll())
    if (building && building->Definition().id == definitionId) return building;
  return nullptr;
}

void ResourceFacilityScreen::Reopen(const std::string& definitionId) {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::BuildingDefinition* definition = database ? database->GetBuilding(definitionId) : nullptr;
  if (!definition) {
    context.Sheets().CloseSheet();
    return;
  }
  OpenResourceFacility(definition, FirstOf(definitionId));
}

float ResourceFacilityScreen::HeroHeight(Engine::Vector2 screen) {
  if (!(screen.x > 0)) return TallHero;
  return screen.y / screen.x < TallRatio ? ShortHero : TallHero;
}

ResourceFacilityScreen::StatusLine ResourceFacilityScreen::ProductionStatus(bool busy, int32_t level, bool storageFull,
                                                                            double efficiency) const {
  const bool low = !(efficiency >= FullPower);
  if (busy && level > 0) return {context.L("YÜKSELTİLİYOR", "UPGRADING"), ColonyHudTables::Gold};
  if (busy) return {context.L("İNŞA EDİLİYOR", "CONSTRUCTING"), ColonyHudTables::Gold};
  const Engine::Color colour = storageFull || low ? ColonyHudTables::ResourceWarning : ColonyHudTables::ResourceGood;
  if (level <= 0) return {context.L("İNŞA BEKLİYOR", "AWAITING BUILD"), colour};
  if (storageFull) return {context.L("DEPOLAR DOLU", "STORAGE FULL"), colour};
  if (low) return {context.L("DÜŞÜK ENERJİ", "LOW POWER"), colour};
  return {context.L("ÜRETİM AKTİF", "PRODUCING"), colour};
}

Engine::UI::Text& ResourceFacilityScreen::ResourceMetric(RectTransform& parent, int column, const std::string& title) {
  const float x0 = static_cast<float>(std::clamp(column, 0, 2)) / 3.0f;
  const float x1 = x0 + 1.0f / 3.0f;
  const std::string index = std::to_string(column);
  Placed(HudWidgets::Label(parent, "MetricLabel" + index, title, 10, ColonyHudTables::Muted), TextAnchor::MiddleLeft,
         x0, 1, x1, 1, 11, -26, -6, -8);
  return Placed(HudWidgets::Label(parent, "MetricValue" + index, "", 15, ColonyHudTables::Ink), TextAnchor::MiddleLeft,
                x0, 0, x1, 0, 11, 5, -6, 38);
}

Engine::UI::Image& ResourceFacilityScreen::ResourceTrack(RectTransform& parent, std::string name, Engine::Color tint,
                                                         float bottom) {
  Engine::UI::Image& bar = UiBuilder::Panel(std::move(name), parent, TrackColour);
  bar.SetRaycastTarget(false);
  HudWidgets::Anchor(*bar.GetRectTransform(), 0, 0, 1, 0, 13, bottom, -13, bottom + 6);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", *bar.GetRectTransform(), tint);
  fill.SetRaycastTarget(false);
  HudWidgets::Anchor(*fill.GetRectTransform(), 0, 0, 0, 1, 0, 0, 0, 0);
  return fill;
}

void ResourceFacilityScreen::ResourceSubpage(const std::function<void()>& page, std::function<void()> back) {
  // Opened as a navigation too, so that the page's own redraws (a tab, an apply) keep the way back.
  context.Sheets().Navigate([this, &page] { context.Call("page", page); }, back);
  GameObject* modal = context.Sheets().Modal();
  GameObject* found = modal ? modal->Find("Header/Back") : nullptr;
  auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  if (!button) return;
  button->RemoveAllListeners();
  HudContext* shared = &context;
  button->AddListener([shared, back = std::move(back)] { shared->Call("back", back); });
}

void ResourceFacilityScreen::OpenProductionBuilding(const BuildingInstance* building) {
  if (building) OpenResourceFacility(&building->Definition(), building);
}

void ResourceFacilityScreen::OpenResourceFacility(const Core::BuildingDefinition* definition,
                                                  const BuildingInstance* building) {
  if (!definition) return;
  auto drawing = std::make_shared<Drawing>();
  drawing->definition = definition;
  drawing->buildingId = building ? building->UniqueId() : std::string();
  drawing->level = building ? building->Level() : 0;
  drawing->busyWhenDrawn = building && building->IsBusy();
  drawing->current = definition->GetLevel(drawing->level);
  drawing->next = definition->GetLevel(drawing->level + 1);
  if (const Core::BuildingLevelData* first = definition->GetLevel(1))
    for (const Core::ResourceAmount& amount : first->productionPerHour)
      if (amount.IsValid()) {
        drawing->resource = amount.resource;
        break;
      }
  const std::string resourceId = drawing->resource ? drawing->resource->id : std::string();
  drawing->accent = ColonyHudTables::ResourceAccent(resourceId);
  const Economy::BuildingManager* manager = Manager();
  const int32_t target = drawing->level + 1;
  drawing->funded =
      drawing->next && manager && manager->Funded(definition->id, Economy::PrologueWork::Building, target);
  if (drawing->next)
    drawing->cost = ShownCosts(drawing->level > 0 && manager ? manager->UpgradeCost(drawing->next->upgradeCost)
                                                             : drawing->next->upgradeCost);
  drawing->costHeight = !drawing->next ? 40.0f : drawing->busyWhenDrawn ? 88.0f : 112.0f;
  const std::string definitionId = definition->id;
  drawing->reopen = [this, definitionId] { Reopen(definitionId); };

  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(context.BuildingName(definitionId));
  RectTransform* rows = sheets.Content();
  GameObject* modal = sheets.Modal();
  if (!rows || !modal) return;
  drawing->sheet = modal;
  if (auto* group = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetSpacing(9);
  const std::string levels = std::to_string(drawing->level) + " → " + std::to_string(target);

  // The hero: the stage, the picture, the level badge and the live status.
  Engine::UI::Image& heroCard =
      CostWidgets::ResourceCard("ResourceHero", *rows, HeroHeight(Engine::UI::Canvas::ScreenSize()));
  heroCard.GetGameObject().AddComponent<Engine::UI::RectMask2D>();
  RectTransform& hero = *heroCard.GetRectTransform();
  RectTransform& stageRect = UiBuilder::Create("FacilityStage", hero);
  UiBuilder::Stretch(stageRect, 10);
  auto* stage = stageRect.GetGameObject().AddComponent<ResourceFacilityStage>();
  stage->SetColor(drawing->accent);
  stage->SetRaycastTarget(false);
  if (std::shared_ptr<const Engine::Sprite> picture = HudReferenceArt::Building(definitionId)) {
    RectTransform& artRect = UiBuilder::Create("FacilityArt", hero);
    HudWidgets::Anchor(artRect, 0, 0, 1, 1, 12, -20, -12, 24);
    auto* art = artRect.GetGameObject().AddComponent<Engine::UI::Image>();
    art->SetSprite(std::move(picture));
    art->SetPreserveAspect(true);
    art->SetRaycastTarget(false);
  }
  Placed(HudWidgets::Label(hero, "Category", context.L("ANA KOLONİ / KAYNAK", "HOME COLONY / RESOURCE"), 10,
                           ColonyHudTables::Muted),
         TextAnchor::MiddleLeft, 0, 1, 1, 1, 14, -27, -50, -10);
  Engine::UI::Image& badge = UiBuilder::Panel("FacilityLevelBadge", hero, BadgeColour);
  badge.SetRaycastTarget(false);
  HudWidgets::Anchor(*badge.GetRectTransform(), 0, 0, 0, 0, 12, 12, 111, 47);
  Placed(HudWidgets::Label(*badge.GetRectTransform(), "Level",
                           drawing->level == 0 ? context.L("YENİ TESİS", "NEW FACILITY")
                                               : context.L("SEVİYE ", "LEVEL ") + std::to_string(drawing->level),
                           14, ColonyHudTables::Gold),
         TextAnchor::MiddleCenter, 0, 0, 1, 1, 0, 0, 0, 0);
  drawing->status = &Placed(HudWidgets::Label(hero, "ProductionStatus", "", 11, ColonyHudTables::ResourceGood),
                            TextAnchor::MiddleRight, 0.38f, 0, 1, 0, 0, 12, -13, 40);
  sheet.HeaderInfo([this, definition, id = drawing->buildingId] {
    const Economy::BuildingManager* live = Manager();
    OpenResourceFacilityInfo(definition, live && !id.empty() ? live->Find(id) : nullptr);
  });

  // Output now and at the next level.
  Engine::UI::Image& productionCard = CostWidgets::ResourceCard("ResourceProduction", *rows, 100);
  RectTransform& production = *productionCard.GetRectTransform();
  costs.ResourceIcon(production, resourceId, 14, 52, 38);
  Placed(HudWidgets::Label(production, "OutputLabel", context.L("SAATLİK ÜRETİM", "HOURLY OUTPUT"), 10,
                           ColonyHudTables::Muted),
         TextAnchor::MiddleLeft, 0, 0, 0.55f, 0, 60, 70, -4, 88);
  drawing->output = &Placed(HudWidgets::Label(production, "Output", "0", 30, ColonyHudTables::Ink),
                            TextAnchor::MiddleLeft, 0, 0, 0.55f, 0, 60, 28, -4, 68);
  drawing->outputNote = &Placed(HudWidgets::Label(production, "OutputNote", "", 10, ColonyHudTables::Muted),
                                TextAnchor::MiddleLeft, 0, 0, 0.55f, 0, 14, 8, -4, 26);
  Engine::UI::Image& divider = UiBuilder::Panel("Divider", production, DividerColour);
  divider.SetRaycastTarget(false);
  HudWidgets::Anchor(*divider.GetRectTransform(), 0.55f, 0, 0.55f, 1, 0, 14, 1, -14);
  Placed(HudWidgets::Label(production, "NextLabel",
                           drawing->next ? context.L("SEVİYE ", "LEVEL ") + std::to_string(target)
                                         : context.L("SON SEVİYE", "MAX LEVEL"),
                           10, drawing->accent),
         TextAnchor::MiddleLeft, 0.57f, 0, 1, 0, 0, 70, -10, 88);
  drawing->nextOutput = &Placed(HudWidgets::Label(production, "NextOutput", "0", 24, ColonyHudTables::ResourceGood),
                                TextAnchor::MiddleLeft, 0.57f, 0, 1, 0, 0, 32, -10, 66);
  Placed(HudWidgets::Label(production, "NextNote", context.L("Tam enerji kapasitesi", "At full power"), 10,
                           ColonyHudTables::Muted),
         TextAnchor::MiddleLeft, 0.57f, 0, 1, 0, 0, 8, -10, 26);

  // Power, efficiency and Might; the left two thirds lead to the energy screen.
  Engine::UI::Image& metricsCard = CostWidgets::ResourceCard("ResourceMetrics", *rows, 63);
  RectTransform& metrics = *metricsCard.GetRectTransform();
  const auto withNext = [&drawing](double now, double later) {
    return HudContext::Compact(now) + (drawing->next ? " → " + HudContext::Compact(later) : std::string());
  };
  ResourceMetric(metrics, 0, context.L("TEMEL ENERJİ  ›", "BASE POWER  ›"))
      .SetText(withNext(drawing->current ? drawing->current->energyConsumption : 0,
                        drawing->next ? drawing->next->energyConsumption : 0));
  drawing->efficiency = &ResourceMetric(metrics, 1, context.L("ENERJİ VERİMİ", "POWER EFFICIENCY"));
  ResourceMetric(metrics, 2, "MIGHT")
      .SetText(
          withNext(drawing->current ? drawing->current->mightValue : 0, drawing->next ? drawing->next->mightValue : 0));
  Engine::UI::Image& energyHit = UiBuilder::Panel("ProductionEnergy", metrics, {0, 0, 0, 0});
  HudWidgets::Anchor(*energyHit.GetRectTransform(), 0, 0, 2.0f / 3.0f, 1, 0, 0, 0, 0);
  auto* energyButton = energyHit.GetGameObject().AddComponent<Engine::UI::Button>();
  energyButton->SetTargetGraphic(&energyHit);
  const bool energyScreen = static_cast<bool>(context.Hooks().OpenEnergy);
  energyButton->SetInteractable(energyScreen);
  std::weak_ptr<Drawing> weak = drawing;
  const auto onThisSheet = [this, weak](auto action) {
    return [this, weak, action] {
      const std::shared_ptr<Drawing> live = weak.lock();
      if (live && live->sheet.Get() && live->sheet.Get() == context.Sheets().Modal()) action(*live);
    };
  };
  energyButton->AddListener(onThisSheet([this](Drawing& live) {
    ResourceSubpage([this] { context.Call("OpenEnergy", context.Hooks().OpenEnergy); }, live.reopen);
  }));

  // The main storage and what waits in the production buffer.
  Engine::UI::Image& storageCard = CostWidgets::ResourceCard("ProductionStorage", *rows, 48);
  RectTransform& storage = *storageCard.GetRectTransform();
  drawing->storage = &Placed(HudWidgets::Label(storage, "ProductionBuffer", "", 12, ColonyHudTables::Ink),
                             TextAnchor::MiddleLeft, 0, 1, 1, 1, 13, -28, -13, -6);
  drawing->storageFill = &ResourceTrack(storage, "StorageTrack", drawing->accent, 9);

  // The dock, pinned in the sheet's frame below the scrolling rows.
  Engine::UI::Image& dockCard =
      CostWidgets::ResourceCard("ResourceActionDock", RectTransform::Require(*modal), drawing->costHeight + 113);
  drawing->dock = &dockCard;
  RectTransform& dock = *dockCard.GetRectTransform();
  RectTransform& area = UiBuilder::Create("UpgradeRequirements", dock);
  HudWidgets::Anchor(area, 0, 1, 1, 1, 0, -drawing->costHeight, 0, 0);
  std::string heading;
  if (!drawing->next) {
    heading = context.L("GELİŞİM TAMAMLANDI", "DEVELOPMENT COMPLETE");
  } else if (building) {
    heading = context.L("YÜKSELTME  ", "UPGRADE  ") + levels;
  } else {
    heading = context.L("İNŞA MALİYETİ", "CONSTRUCTION COST");
  }
  Placed(HudWidgets::Label(area, "Heading", heading, 11, drawing->accent), TextAnchor::MiddleLeft, 0, 1, 1, 1, 10, -28,
         -110, -6);
  if (drawing->cost && !drawing->busyWhenDrawn) {
    if (RectTransform* row = costs.BuildCostRow(area, *drawing->cost, drawing->funded, &drawing->costRefreshes))
      HudWidgets::Anchor(*row, 0, 1, 1, 1, 8, -112, -8, -32);
  }
  Engine::UI::Button& builders =
      widgets.MakeButton(area, "ResourceBuilders", "", onThisSheet([this](Drawing& live) {
                           ResourceSubpage([this] { context.Call("OpenJobs", context.Hooks().OpenJobs); }, live.reopen);
                         }));
  HudWidgets::Anchor(*builders.GetRectTransform(), 1, 1, 1, 1, -106, -36, -10, -5);
  if (Engine::UI::Text* caption = CaptionOf(&builders)) caption->SetFontSize(10);
  builders.SetInteractable(static_cast<bool>(context.Hooks().OpenJobs));
  drawing->builders = &builders;
  if (drawing->busyWhenDrawn) {
    drawing->progressText = &Placed(HudWidgets::Label(area, "ConstructionProgress", "", 18, ColonyHudTables::Gold),
                                    TextAnchor::MiddleLeft, 0, 1, 1, 1, 10, -64, -10, -36);
    drawing->progressFill = &ResourceTrack(area, "ConstructionTrack", ColonyHudTables::Gold, 12);
  }
  drawing->reason = &Placed(HudWidgets::Label(dock, "ResourceReason", "", 11, ColonyHudTables::Muted),
                            TextAnchor::MiddleCenter, 0, 0, 1, 0, 10, 84, -10, 113);
  Engine::UI::Button& main = widgets.MakeButton(dock, building ? "BuildingUpgrade" : "Construct:" + definitionId, "",
                                                onThisSheet([this](Drawing& live) { Press(live); }));
  HudWidgets::Anchor(*main.GetRectTransform(), 0, 0, 1, 0, 8, 27, -8, 77);
  if (Engine::UI::Text* caption = CaptionOf(&main)) caption->SetFontSize(19);
  drawing->main = &main;
  drawing->duration = &Placed(HudWidgets::Label(dock, "BuildingDuration", "", 11, ColonyHudTables::Muted),
                              TextAnchor::MiddleCenter, 0, 0, 1, 0, 8, 4, -8, 23);

  HudHooks& hooks = context.Hooks();
  if (drawing->busyWhenDrawn) {
    if (const std::optional<std::string> job = BuildingWorkId(building))
      drawing->splitRefresh = context.Call("SplitFinishAction", hooks.SplitFinishAction, &main, *job, drawing->reopen);
  }
  context.Call("RegisterTutorialAction", hooks.RegisterTutorialAction, definitionId, &main);

  sheets.SetRefreshDetails([this, drawing] { Refresh(*drawing); });
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Require(*modal));
  Refresh(*drawing);
}

std::optional<std::string> ResourceFacilityScreen::BuildingWorkId(const BuildingInstance* building) {
  if (!building || !building->IsBusy()) return std::nullopt;
  return Economy::BuildingJobKey(*building);
}

void ResourceFacilityScreen::Refresh(Drawing& drawing) {
  GameObject* drawnOn = drawing.sheet.Get();
  if (!drawnOn || drawnOn != context.Sheets().Modal()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = Manager();
  if (!session || !manager) return;

  const BuildingInstance* building = nullptr;
  if (!drawing.buildingId.empty()) {
    building = manager->Find(drawing.buildingId);
    if (!building || building->Level() != drawing.level || building->IsBusy() != drawing.busyWhenDrawn) {
      context.Call("reopen", drawing.reopen);
      return;
    }
  }
  const bool busy = building && building->IsBusy();
  const bool editable = gates.CanEditDuringRefresh();
  const BuildingActionResult result = building ? manager->CanUpgrade(building) : manager->CanBuild(drawing.definition);
  const int64_t now = session->Clock() ? session->Clock()->Now() : 0;
  const Economy::ProductionSystem* production = session->ProductionSystem();
  const double multiplier = production ? production->MultiplierAt(now, drawing.resource) : 1.0;
  Economy::EnergyGrid* grid = session->EnergyGrid();
  const double efficiency = building && grid ? grid->EfficiencyFor(*building) : 0.0;
  const bool storageFull =
      drawing.level >= 1 && production && drawing.resource && production->Buffer().IsFull(drawing.resource);
  const bool producing = !storageFull;
  const bool low = !(efficiency >= FullPower);

  SetText(drawing.output, HudContext::Compact(producing ? Summed(drawing.current) * multiplier * efficiency : 0.0));
  SetText(drawing.nextOutput, HudContext::Compact(Summed(drawing.next ? drawing.next : drawing.current) * multiplier));
  if (Engine::UI::Text* value = drawing.efficiency.Get()) {
    value->SetText(drawing.level > 0 ? Engine::FormatNumber(efficiency * 100, "0") + "%"
                                     : std::string(UiFormat::Nothing));
    value->SetColor(drawing.level > 0 && low ? ColonyHudTables::ResourceWarning : ColonyHudTables::ResourceGood);
  }
  const StatusLine status = ProductionStatus(busy, drawing.level, storageFull, efficiency);
  if (Engine::UI::Text* text = drawing.status.Get()) {
    text->SetText(status.text);
    text->SetColor(status.colour);
  }
  std::string note;
  if (drawing.level == 0) {
    note = context.L("İnşaat bitince başlar", "Starts after construction");
  } else if (storageFull) {
    note = context.L("Depolarda yer açılmalı", "Storage space needed");
  } else if (!busy) {
    note = context.L("Şu anki üretim", "Current output");
  } else {
    note = context.L("Üretim devam ediyor", "Production continues");
  }
  SetText(drawing.outputNote, note);

  const Economy::ResourceInventory* inventory = session->Inventory();
  const double stock = inventory && drawing.resource ? inventory->Get(drawing.resource) : 0.0;
  const double capacity = inventory && drawing.resource ? inventory->GetCapacity(drawing.resource) : 0.0;
  const double buffered = production && drawing.resource ? production->Buffer().Get(drawing.resource) : 0.0;
  std::string storageLine =
      context.L("Ana depo   ", "Main storage   ") + HudContext::Compact(stock) + " / " + HudContext::Compact(capacity);
  if (buffered > 0)
    storageLine += context.L("  · Bekleyen üretim ", "  · Stored production ") + HudContext::Compact(buffered);
  SetText(drawing.storage, storageLine);
  SetFill(drawing.storageFill, capacity > 0 ? stock / capacity : 0.0);
  if (Engine::UI::Image* fill = drawing.storageFill.Get())
    fill->SetColor(producing ? drawing.accent : ColonyHudTables::ResourceWarning);

  for (const std::function<void()>& update : drawing.costRefreshes) context.Call("costRefresh", update);
  if (Engine::UI::Text* caption = CaptionOf(drawing.builders.Get())) {
    const int32_t capacityOfBuilders = manager->BuilderCapacity();
    caption->SetText(context.L("İnşaatçı ", "Builder ") +
                     std::to_string(capacityOfBuilders - manager->BuildersInUse()) + "/" +
                     std::to_string(capacityOfBuilders) + "  ›");
  }

  const int32_t target = drawing.level + 1;
  const std::string levels = std::to_string(drawing.level) + " → " + std::to_string(target);
  Engine::UI::Button* main = drawing.main.Get();
  if (Engine::UI::Text* caption = CaptionOf(main)) {
    if (busy) {
      caption->SetText(context.L("HIZLANDIR", "SPEED UP"));
    } else if (!drawing.next) {
      caption->SetText(context.L("AZAMİ SEVİYE", "MAXIMUM LEVEL"));
    } else if (building) {
      caption->SetText(context.L("YÜKSELT   ", "UPGRADE   ") + levels);
    } else {
      caption->SetText(context.L("İNŞA ET", "CONSTRUCT"));
    }
  }
  const bool cratesCover = result == BuildingActionResult::CannotAfford && drawing.next && drawing.cost &&
                           crates.CratesCanCover(*drawing.cost);
  // Until the speed-up sheets join, a busy mine has nothing to press.
  const bool speedups = static_cast<bool>(context.Hooks().OpenBuildingSpeedups);
  const bool available = editable && (cratesCover || (busy ? speedups : result == BuildingActionResult::Success));
  ActionDock state{main, drawing.reason.Get(), drawing.duration.Get(), nullptr};
  SheetWidgets::DockState(state, available, busy);
  if (drawing.splitRefresh) context.Call("splitFinish", drawing.splitRefresh);

  std::string duration;
  if (busy && session->Clock()) {
    duration = context.L("Kalan süre  ", "Time remaining  ") +
               UiFormat::Duration(building->ConstructionCountdown().RemainingSeconds(*session->Clock()));
  } else if (drawing.next) {
    duration = context.L("Süre  ", "Duration  ") +
               UiFormat::Duration(manager->JobDuration(drawing.definition->id, Economy::PrologueWork::Building, target,
                                                       drawing.next->constructionTimeSeconds));
  }
  SetText(drawing.duration, duration);

  std::string reason;
  if (busy) {
    reason = speedups ? context.L("İnşaat kuyruğunda · Hızlandırma kullanılabilir",
                                  "In the construction queue · Speedups available")
                      : context.L("İnşaat kuyruğunda", "In the construction queue");
  } else if (!drawing.next) {
    reason = context.L("Bu tesis en yüksek seviyede.", "This facility is at its highest level.");
  } else if (result != BuildingActionResult::Success) {
    reason = BuildingReasons::ConstructionReason(context, *drawing.definition, target, result);
  } else if (drawing.funded) {
    reason = context.L("Başlangıç desteği · Kaynak harcanmaz", "Startup support · No resources spent");
  } else if (building) {
    reason = context.L("Yükseltme sırasında üretim devam eder.", "Production continues during the upgrade.");
  } else {
    reason = context.L("İnşaat tamamlandığında üretim başlar.", "Production starts when construction finishes.");
  }
  if (cratesCover) reason = crates.CratesHint();
  Engine::UI::Text* reasonText = drawing.reason.Get();
  if (reasonText) reasonText->SetText(reason);

  if (reasonText && drawing.dock.Get()) {
    const float reasonHeight =
        std::max(29.0f, Engine::UI::LayoutUtility::GetPreferredHeight(*reasonText->GetRectTransform()) + 2);
    const float top = reasonHeight + 84;
    reasonText->GetRectTransform()->SetOffsetMax({-10, top});
    if (auto* element = drawing.dock.Get()->GetGameObject().GetComponent<Engine::UI::LayoutElement>()) {
      element->SetPreferredHeight(top + drawing.costHeight);
      element->SetMinHeight(top + drawing.costHeight);
    }
  }

  if (busy && session->Clock()) {
    const double progress =
        std::clamp(static_cast<double>(building->ConstructionCountdown().Progress01(*session->Clock())), 0.0, 1.0);
    SetFill(drawing.progressFill, progress);
    SetText(drawing.progressText,
            context.L("SEVİYE ", "LEVEL ") + levels + "    " + Engine::FormatNumber(progress * 100, "0") + "%");
  }
}

void ResourceFacilityScreen::Press(Drawing& drawing) {
  const std::function<void()> reopen = drawing.reopen;
  BuildingPress::Press(context, gates, road, *drawing.definition, drawing.buildingId, reopen, reopen);
}

void ResourceFacilityScreen::OpenResourceFacilityInfo(const Core::BuildingDefinition* definition,
                                                      const BuildingInstance* building) {
  if (!definition) return;
  const std::string definitionId = definition->id;
  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(context.BuildingName(definitionId) + context.L(" · Bilgi", " · Info"),
                   [this, definitionId] { Reopen(definitionId); });
  RectTransform* rows = sheets.Content();
  if (!rows) return;
  sheet.Paragraph(
      context.L("Üretim inşaat bitince başlar. Yükseltme sırasında tamamlanmış seviye üretmeye devam "
                "eder. Enerji eksikliği üretimi düşürür.",
                "Production starts after construction. The completed level keeps producing during an "
                "upgrade. A power shortage reduces output."));
  sheet.Paragraph(
      context.L("Üretim tamponu, ana depoda yer kalmadığında devreye girer. Her ikisi de dolduğunda "
                "üretim durur.",
                "The production buffer holds output when the main warehouse is full. Production stops "
                "when both are full."));
  sheet.Paragraph(context.L("TEMEL SEVİYE DEĞERLERİ\nAraştırma ve diğer bonuslar bu tabloya dahil değildir.",
                            "BASE LEVEL VALUES\nResearch and other bonuses are not included in this table."));

  static constexpr float Columns[] = {0, 0.14f, 0.47f, 0.72f, 1};
  const auto row = [&](std::string name, float height, const std::string* cells, const std::string& prefix, int size,
                       Engine::Color colour) {
    Engine::UI::Image& card = CostWidgets::ResourceCard(std::move(name), *rows, height);
    for (int n = 0; n < 4; ++n)
      Placed(HudWidgets::Label(*card.GetRectTransform(), prefix + std::to_string(n), cells[n], size, colour),
             TextAnchor::MiddleLeft, Columns[n], 0, Columns[n + 1], 1, 8, 0, -4, 0);
  };
  const std::string titles[] = {context.L("SV.", "LV."), context.L("ÜRETİM / SA", "OUTPUT / H"),
                                context.L("ENERJİ", "POWER"), "MIGHT"};
  row("LevelTableHeader", 32, titles, "Column", 10, ColonyHudTables::Cyan);
  const int32_t current = building ? building->Level() : 0;
  for (int32_t level = 1; level <= definition->MaxLevel(); ++level) {
    const Core::BuildingLevelData* data = definition->GetLevel(level);
    const std::string cells[] = {std::to_string(level), HudContext::Compact(Summed(data)),
                                 HudContext::Compact(data ? data->energyConsumption : 0),
                                 HudContext::Compact(data ? data->mightValue : 0)};
    row("ResourceLevel:" + std::to_string(level), 34, cells, "Cell", 12,
        level == current ? ColonyHudTables::Gold : ColonyHudTables::Ink);
  }
}

}  // namespace QuarnHalvane::UI
