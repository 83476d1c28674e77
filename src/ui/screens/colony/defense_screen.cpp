#include "ui/screens/colony/defense_screen.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/resource_amount.h"
#include "defence/colony_defense_service.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/json/json_value.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/building_reasons.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::UI {

using Core::DefenseRepairTarget;
using Defence::DefenseRepairResult;
using Engine::GameObject;
using Engine::UI::RectTransform;

namespace {

const char* TargetName(DefenseRepairTarget target) {
  switch (target) {
    case DefenseRepairTarget::CommandCentre:
      return "CommandCentre";
    case DefenseRepairTarget::Barrier:
      return "Barrier";
    case DefenseRepairTarget::Tower:
      return "Tower";
    case DefenseRepairTarget::None:
      break;
  }
  return "None";
}

void SetText(const Engine::Handle<Engine::UI::Text>& handle, const std::string& value) {
  if (Engine::UI::Text* text = handle.Get()) text->SetText(value);
}

}  // namespace

// One structure card and what its refresh reads.
struct DefenseScreen::Structure {
  DefenseRepairTarget target = DefenseRepairTarget::None;
  int32_t index = 0;
  std::function<double()> current;
  std::function<double()> maximum;
  DefenseRepairResult drawnQuote = DefenseRepairResult::InvalidTarget;
  Engine::Handle<Engine::UI::Image> card;
  Engine::Handle<Engine::UI::Text> health;
  Engine::Handle<Engine::UI::Image> fill;
  Engine::Handle<Engine::UI::Text> note;
  Engine::Handle<Engine::UI::Button> button;
};

// One drawing of the defence sheet.
struct DefenseScreen::Sheet {
  bool repairingWhenDrawn = false;
  Engine::Handle<GameObject> sheet;
  Engine::Handle<Engine::UI::Text> status;
  std::vector<Structure> structures;
};

// The overdrive section of one reactor sheet, chained after the refresh installed before it.
struct DefenseScreen::Overdrive {
  std::string uniqueId;
  std::vector<Core::ResourceAmount> cost;
  Engine::Handle<GameObject> sheet;
  Engine::Handle<Engine::UI::Text> note;
  Engine::Handle<Engine::UI::Button> button;
  std::function<void()> before;
};

DefenseScreen::DefenseScreen(HudContext& context, SheetWidgets& sheet, CostWidgets& costs, const HudEditGates& gates,
                             ColonyActionRoad& road, CrateApproval& crates)
    : context(context), sheet(sheet), costs(costs), gates(gates), road(road), crates(crates) {
  HudHooks& hooks = context.Hooks();
  hooks.OpenDefense = [this] { OpenDefense(); };
  hooks.DrawFusionOverdrive = [this](const Economy::BuildingInstance* building) { DrawFusionOverdrive(building); };
}

std::string DefenseScreen::StructureName(DefenseRepairTarget target, int32_t index) {
  return std::string("DefenseStructure_") + TargetName(target) + std::to_string(index);
}

std::string DefenseScreen::RepairButtonName(DefenseRepairTarget target, int32_t index) {
  return std::string("RepairStructure:") + TargetName(target) + ":" + std::to_string(index);
}

std::string DefenseScreen::RepairNote(DefenseRepairResult result, bool canPay, int64_t seconds) const {
  switch (result) {
    case DefenseRepairResult::Success:
      return canPay ? UiFormat::Duration(seconds)
                    : context.L("Kaynak yetersiz · ", "Insufficient resources · ") + UiFormat::Duration(seconds);
    case DefenseRepairResult::DefenseControlRequired:
      return context.L("Savunma Kontrol Merkezi gerekli.", "Defense Control is required.");
    case DefenseRepairResult::AlreadyRepairing:
      return context.L("Diğer onarımın tamamlanması bekleniyor.", "Waiting for the current repair.");
    case DefenseRepairResult::NothingToRepair:
      return context.L("Tam sağlam", "Full health");
    default:
      return context.L("Bu yapı henüz inşa edilmedi.", "Structure is not built.");
  }
}

void DefenseScreen::OpenDefense() {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Defence::ColonyDefenseService* defense = session ? session->Defense() : nullptr;
  Defence::DefenseRepairService* repair = session ? session->DefenseRepair() : nullptr;
  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(context.L("Koloni savunması", "Colony defense"));
  if (!sheets.Content() || !defense || !repair) return;
  auto drawing = std::make_shared<Sheet>();
  drawing->sheet = sheets.Modal();
  drawing->repairingWhenDrawn = repair->IsRepairing();
  const std::weak_ptr<Sheet> weak = drawing;
  const auto onThisSheet = [this, weak](std::function<void()> action) {
    return [this, weak, action = std::move(action)] {
      const std::shared_ptr<Sheet> live = weak.lock();
      if (live && live->sheet.Get() && live->sheet.Get() == context.Sheets().Modal()) action();
    };
  };

  HudContext* shared = &context;
  Engine::UI::Button* garrison =
      sheet.ActionButton("Garrison", context.L("Garnizonu düzenle", "Manage garrison"), onThisSheet([shared] {
                           shared->Call("OpenFleetEditor", shared->Hooks().OpenFleetEditor, int32_t{0}, true,
                                        std::string(), std::function<void()>());
                         }));
  if (garrison && !context.Hooks().OpenFleetEditor) garrison->SetInteractable(false);
  if (!repair->HasDefenseControl()) {
    Engine::UI::Button* build = sheet.ActionButton(
        "BuildDefenseControl", context.L("Savunma Kontrol Merkezi kur", "Build Defense Control"), onThisSheet([shared] {
          shared->Call("OpenBuildingType", shared->Hooks().OpenBuildingType,
                       std::string(Defence::DefenseRepairService::DefenseControlBuildingId));
        }));
    if (build && !context.Hooks().OpenBuildingType) build->SetInteractable(false);
  }
  if (drawing->repairingWhenDrawn) {
    drawing->status = sheet.Paragraph("");
    sheet.Paragraph(context.L("Savunma yapısı onarımı hızlandırma veya Velix kullanmaz.",
                              "Structure repairs do not use speedups or Velix."));
  }

  DrawStructure(drawing, DefenseRepairTarget::CommandCentre, 0, context.L("Komuta Merkezi", "Command Center"));
  if (defense->BarrierIsBuilt())
    DrawStructure(drawing, DefenseRepairTarget::Barrier, 0, context.L("Void Barikatı", "Void Barrier"));
  for (int32_t tower = 0; tower < Defence::ColonyDefenseService::TowerCount; ++tower)
    if (defense->TowerIsBuilt(tower))
      DrawStructure(drawing, DefenseRepairTarget::Tower, tower,
                    context.L("Savunma Kulesi ", "Defense Tower ") + std::to_string(tower + 1));

  sheets.SetRefreshDetails([this, drawing] { RefreshSheet(*drawing); });
  RefreshSheet(*drawing);
}

void DefenseScreen::DrawStructure(const std::shared_ptr<Sheet>& drawing, DefenseRepairTarget target, int32_t index,
                                  std::string title) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Defence::ColonyDefenseService* defense = session->Defense();
  Structure structure;
  structure.target = target;
  structure.index = index;
  switch (target) {
    case DefenseRepairTarget::CommandCentre:
      structure.current = [defense] { return defense->CommandCentreCurrentHealth(); };
      structure.maximum = [defense] { return defense->CommandCentreMaxHealth(); };
      break;
    case DefenseRepairTarget::Barrier:
      structure.current = [defense] { return defense->BarrierCurrentHealth(); };
      structure.maximum = [defense] { return defense->BarrierMaxHealth(); };
      break;
    default:
      structure.current = [defense, index] { return defense->TowerCurrentHealth(index); };
      structure.maximum = [defense, index] { return defense->TowerMaxHealth(index); };
      break;
  }
  if (!(structure.maximum() > 0)) return;

  Engine::UI::Image* card = sheet.InfoCard(StructureName(target, index), CardHeight);
  if (!card) return;
  RectTransform& rect = *card->GetRectTransform();
  UiBuilder::VerticalGroup(card->GetGameObject(), 6, {12, 12, 10, 10});
  HudWidgets::Label(rect, "StructureName", title, 16);
  structure.health = &HudWidgets::Label(rect, "Health", "", 13, ColonyHudTables::Muted);
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(rect, "DefenseHealth", ColonyHudTables::Cyan);
  UiBuilder::FixedHeight(*fill.GetGameObject().Parent(), 7);
  structure.fill = &fill;

  std::vector<Core::ResourceAmount> cost;
  int64_t seconds = 0;
  double amount = 0;
  structure.drawnQuote = session->DefenseRepair()->Quote(target, index, cost, seconds, amount);
  if (structure.drawnQuote == DefenseRepairResult::Success) costs.CostGrid(rect, cost, false);
  structure.note = sheet.Paragraph("", &rect);
  const std::weak_ptr<Sheet> weak = drawing;
  structure.button = sheet.ActionButton(
      RepairButtonName(target, index), context.L("Onar", "Repair"),
      [this, weak, target, index] {
        const std::shared_ptr<Sheet> live = weak.lock();
        if (live && live->sheet.Get() && live->sheet.Get() == context.Sheets().Modal()) Repair(target, index);
      },
      &rect);
  structure.card = card;
  drawing->structures.push_back(std::move(structure));
}

void DefenseScreen::RefreshSheet(Sheet& drawing) {
  if (!drawing.sheet.Get() || drawing.sheet.Get() != context.Sheets().Modal()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Defence::DefenseRepairService* repair = session ? session->DefenseRepair() : nullptr;
  if (!repair) return;
  if (repair->IsRepairing() != drawing.repairingWhenDrawn) {
    OpenDefense();
    return;
  }
  if (drawing.repairingWhenDrawn) {
    const int64_t now = session->Clock() ? session->Clock()->Now() : 0;
    SetText(drawing.status,
            repair->EnergyStalled()
                ? context.L("Onarım enerji bekliyor", "Repair is waiting for energy")
                : context.L("Onarım: ", "Repair: ") + UiFormat::Duration(repair->RemainingSeconds(now)));
  }
  for (Structure& structure : drawing.structures) RefreshStructure(structure);
}

void DefenseScreen::RefreshStructure(Structure& structure) const {
  const double current = structure.current();
  const double maximum = structure.maximum();
  SetText(structure.health, "HP " + Engine::FormatNumber(current, "N0") + " / " + Engine::FormatNumber(maximum, "N0"));
  if (Engine::UI::Image* fill = structure.fill.Get()) {
    const double fraction = maximum > 0 ? std::clamp(current / maximum, 0.0, 1.0) : 0.0;
    fill->GetRectTransform()->SetAnchorMax({static_cast<float>(fraction), 1});
  }
  std::vector<Core::ResourceAmount> cost;
  int64_t seconds = 0;
  double amount = 0;
  const DefenseRepairResult result =
      context.Session()->DefenseRepair()->Quote(structure.target, structure.index, cost, seconds, amount);
  const bool canPay = crates.CanPayOrOpenCrates(cost);
  if (Engine::UI::Button* button = structure.button.Get()) {
    button->SetInteractable(canPay && gates.CanEdit() && result == DefenseRepairResult::Success);
    button->GetGameObject().SetActive(result != DefenseRepairResult::NothingToRepair);
  }
  if (Engine::UI::Image* card = structure.card.Get()) {
    const float height = result == DefenseRepairResult::NothingToRepair         ? FullHealthHeight
                         : structure.drawnQuote != DefenseRepairResult::Success ? NoCostHeight
                                                                                : CostHeight;
    if (auto* element = card->GetGameObject().GetComponent<Engine::UI::LayoutElement>()) {
      element->SetPreferredHeight(height);
      element->SetMinHeight(height);
    }
  }
  SetText(structure.note, RepairNote(result, canPay, seconds));
}

void DefenseScreen::Repair(DefenseRepairTarget target, int32_t index) {
  if (!gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session || !session->DefenseRepair()) return;
  Engine::Json::Object payload;
  payload.Set("target", static_cast<int64_t>(target));
  payload.Set("tower", static_cast<int64_t>(index));
  const std::function<void()> redraw = [this] { OpenDefense(); };
  if (road.ColonyAction("defense-repair", Engine::Json::Value(std::move(payload)), redraw)) return;
  // A refusal changes nothing; the sheet is saved and drawn again all the same.
  session->DefenseRepair()->TryStart(target, index);
  session->SaveNow();
  OpenDefense();
}

void DefenseScreen::DrawFusionOverdrive(const Economy::BuildingInstance* building) {
  const Core::BuildingLevelData* level = building ? building->CurrentLevelData() : nullptr;
  if (!level || !level->HasOverdrive()) return;
  HudSheetHost& sheets = context.Sheets();
  if (!sheets.Content()) return;
  auto section = std::make_shared<Overdrive>();
  section->uniqueId = building->UniqueId();
  section->cost = level->overdriveActivationCost;
  section->sheet = sheets.Modal();
  section->before = sheets.RefreshDetails();

  sheet.Section(nullptr, context.L("Aşırı yükleme", "Overdrive"));
  sheet.Paragraph(context.L("Koloni üretimi ×", "Colony production ×") +
                  Engine::FormatNumber(static_cast<double>(level->overdriveMultiplier), "0.##") + " · " +
                  UiFormat::Duration(level->overdriveDurationSeconds));
  costs.BuildCostRow(*sheets.Content(), section->cost, false, nullptr);
  section->note = sheet.Paragraph("");
  const std::weak_ptr<Overdrive> weak = section;
  section->button =
      sheet.ActionButton("FusionOverdrive", context.L("Aşırı yüklemeyi başlat", "Start overdrive"), [this, weak] {
        const std::shared_ptr<Overdrive> live = weak.lock();
        if (live && live->sheet.Get() && live->sheet.Get() == context.Sheets().Modal()) StartOverdrive(live->uniqueId);
      });
  const std::function<void()> chained = [this, section] {
    // The earlier refresh may redraw the sheet and drop this one with it.
    const std::shared_ptr<Overdrive> kept = section;
    if (kept->before) context.Call("refreshDetails", kept->before);
    RefreshOverdrive(*kept);
  };
  sheets.SetRefreshDetails(chained);
  chained();
}

void DefenseScreen::RefreshOverdrive(Overdrive& section) {
  if (!section.sheet.Get() || section.sheet.Get() != context.Sheets().Modal()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  const Economy::BuildingInstance* building = manager ? manager->Find(section.uniqueId) : nullptr;
  if (!building) {
    context.Sheets().CloseSheet();
    return;
  }
  const int64_t remaining = manager->OverdriveRemainingSeconds(building);
  const Economy::BuildingActionResult result = manager->CanActivateOverdrive(building);
  const bool cratesCover = result == Economy::BuildingActionResult::CannotAfford && crates.CratesCanCover(section.cost);
  if (Engine::UI::Button* button = section.button.Get())
    button->SetInteractable((cratesCover || result == Economy::BuildingActionResult::Success) && gates.CanEdit());
  std::string note;
  if (remaining >= 1) {
    note = context.L("Etkin: ", "Active: ") + UiFormat::Duration(remaining);
  } else if (cratesCover) {
    note = crates.CratesHint();
  } else {
    note = BuildingReasons::BuildReason(context, result);
  }
  SetText(section.note, note);
}

void DefenseScreen::Reshow(const std::string& uniqueId) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  const Economy::BuildingInstance* building = manager ? manager->Find(uniqueId) : nullptr;
  if (!building) {
    context.Sheets().CloseSheet();
    return;
  }
  context.Call("ShowBuilding", context.Hooks().ShowBuilding, building);
}

void DefenseScreen::StartOverdrive(const std::string& uniqueId) {
  if (!gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  Economy::BuildingInstance* building = manager ? manager->Find(uniqueId) : nullptr;
  if (!building) return;
  Engine::Json::Object payload;
  payload.Set("building", uniqueId);
  const std::function<void()> redraw = [this, uniqueId] { Reshow(uniqueId); };
  if (road.ColonyAction("overdrive", Engine::Json::Value(std::move(payload)), redraw)) return;
  manager->TryActivateOverdrive(building);
  session->SaveNow();
  Reshow(uniqueId);
}

}  // namespace QuarnHalvane::UI
