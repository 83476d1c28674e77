/*
 * Draws the colony's defence sheet and the overdrive section of a building's sheet, and starts
 * repairs and overdrives from them. Other screens reach both through hooks filled in the
 * constructor. Drawing builds the widgets once and leaves refresh steps on the sheet's scope;
 * those steps ask the services again and update texts, buttons and heights through handles. The
 * scope owns the state of each drawing and the steps hold it weakly, so a step that outlives its
 * sheet does nothing. An action goes to the action road first and is applied and saved here only
 * when the road does not take it.
 */
#include "ui/screens/colony/defense_screen.h"

#include <functional>
#include <memory>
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
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/building_reasons.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::UI {

using Core::DefenseRepairTarget;
using Defence::DefenseRepairResult;
using Engine::UI::RectTransform;

namespace {

// These names become part of object names, so changing one changes the paths by which cards and
// buttons are found.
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

}  // namespace

// One structure card and what its refresh reads.
struct DefenseScreen::Structure {
  DefenseRepairTarget target = DefenseRepairTarget::None;
  int32_t index = 0;
  // The quote at drawing time, not the latest one. It decides whether the card got a cost grid, so
  // the refresh needs it to choose the height.
  DefenseRepairResult drawnQuote = DefenseRepairResult::InvalidTarget;
  Engine::Handle<Engine::UI::Image> card;
  Engine::Handle<Engine::UI::Text> note;
  Engine::Handle<Engine::UI::Button> button;
};

// One drawing of the defence sheet.
struct DefenseScreen::Sheet {
  // The repair state this drawing was built for. RefreshSheet compares it with the live state and
  // redraws when they differ.
  bool repairingWhenDrawn = false;
  // Set only when a repair was running at drawing time; otherwise the sheet has no status line.
  Engine::Handle<Engine::UI::Text> status;
};

// The overdrive section of one reactor sheet, chained after the refresh installed before it.
struct DefenseScreen::Overdrive {
  // The id rather than a pointer, since the building is looked up again at every refresh and may
  // be gone by then.
  std::string uniqueId;
  std::vector<Core::ResourceAmount> cost;
  Engine::Handle<Engine::UI::Text> note;
  Engine::Handle<Engine::UI::Button> button;
};

// Both hooks capture this screen, so it must outlive any call made through them.
DefenseScreen::DefenseScreen(HudContext& context, SheetWidgets& sheet, CostWidgets& costs, const HudEditGates& gates,
                             ColonyActionRoad& road, CrateApproval& crates)
    : context(context), sheet(sheet), costs(costs), gates(gates), road(road), crates(crates) {
  BuildingRouteHooks& hooks = context.HooksOf<BuildingRouteHooks>();
  hooks.OpenDefense = [this] { OpenDefense(); };
  hooks.DrawFusionOverdrive = [this](const Economy::BuildingInstance* building) { DrawFusionOverdrive(building); };
}

// Tower with index 2 gives "DefenseStructure_Tower2", while its title on the card reads "Defense
// Tower 3": names count from 0 and titles from 1.
std::string DefenseScreen::StructureName(DefenseRepairTarget target, int32_t index) {
  return std::string("DefenseStructure_") + TargetName(target) + std::to_string(index);
}

std::string DefenseScreen::RepairButtonName(DefenseRepairTarget target, int32_t index) {
  return std::string("RepairStructure:") + TargetName(target) + ":" + std::to_string(index);
}

// The duration and the ability to pay matter only for a Success quote; every other result has a
// fixed sentence. The default also answers for InvalidTarget.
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

// Also the redraw of the sheet: a repair's start or end and the Repair button come back here, and
// everything is built anew from the services' current state.
void DefenseScreen::OpenDefense() {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Defence::ColonyDefenseService* defense = session ? session->Defense() : nullptr;
  Defence::DefenseRepairService* repair = session ? session->DefenseRepair() : nullptr;
  SheetScope* scope = context.Sheets().OpenSheet(context.L("Koloni savunması", "Colony defense"));
  // The sheet is opened before this check, so without a session or one of the services it shows
  // its title alone.
  if (!scope || !defense || !repair) return;
  const std::shared_ptr<Sheet> drawing = scope->Keep<Sheet>();
  // Read before the parts are drawn, because the status line below and the later comparison in
  // RefreshSheet must rest on the same answer.
  drawing->repairingWhenDrawn = repair->IsRepairing();
  Actions(*scope, repair->HasDefenseControl());
  if (drawing->repairingWhenDrawn) RepairStatus(*drawing);
  // The sheet's own step runs before the cards': a repair begun or ended redraws the sheet whole,
  // and the old cards' guarded steps then do nothing.
  scope->AddRefresh(scope->Guard([this, weak = std::weak_ptr<Sheet>(drawing)] {
    if (const std::shared_ptr<Sheet> live = weak.lock()) RefreshSheet(*live);
  }));

  DrawStructure(*scope, DefenseRepairTarget::CommandCentre, 0, context.L("Komuta Merkezi", "Command Centre"));
  if (defense->BarrierIsBuilt())
    DrawStructure(*scope, DefenseRepairTarget::Barrier, 0, context.L("Void Barikatı", "Void Barrier"));
  for (int32_t tower = 0; tower < Defence::ColonyDefenseService::TowerCount; ++tower)
    if (defense->TowerIsBuilt(tower))
      DrawStructure(*scope, DefenseRepairTarget::Tower, tower,
                    context.L("Savunma Kulesi ", "Defense Tower ") + std::to_string(tower + 1));

  // A copy: the refresh may redraw the sheet and replace itself.
  const std::function<void()> refresh = scope->Refresh();
  // Run once at once: the status, the health texts and the notes are created empty, and the cards
  // get their final heights only in their refresh.
  refresh();
}

// The buttons look their hook up when pressed, not when drawn, so an editor that joins later is
// still reached. They capture the context rather than this screen.
void DefenseScreen::Actions(SheetScope& scope, bool hasDefenseControl) {
  HudContext* shared = &context;
  Engine::UI::Button* garrison =
      sheet.ActionButton("Garrison", context.L("Garnizonu düzenle", "Manage garrison"), scope.Guard([shared] {
        shared->Call("OpenFleetEditor", shared->HooksOf<HubHooks>().OpenFleetEditor, int32_t{0}, true, std::string(),
                     std::function<void()>());
      }));
  // Drawn disabled while the fleet editor's slot is empty, alive from the frame it is filled.
  if (garrison)
    ActionSlotGate::Bind(*garrison,
                         [shared] { return static_cast<bool>(shared->HooksOf<HubHooks>().OpenFleetEditor); });
  // The build button is an offer to a colony that lacks Defense Control; with it in place, the
  // garrison button stands alone.
  if (hasDefenseControl) return;
  Engine::UI::Button* build = sheet.ActionButton(
      "BuildDefenseControl", context.L("Savunma Kontrol Merkezi kur", "Build Defense Control"), scope.Guard([shared] {
        shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType,
                     std::string(Defence::DefenseRepairService::DefenseControlBuildingId));
      }));
  if (build)
    ActionSlotGate::Bind(*build,
                         [shared] { return static_cast<bool>(shared->HooksOf<BuildingHooks>().OpenBuildingType); });
}

void DefenseScreen::RepairStatus(Sheet& drawing) {
  drawing.status = sheet.Paragraph("");
  sheet.Paragraph(context.L("Savunma yapısı onarımı hızlandırma veya Velix kullanmaz.",
                            "Structure repairs do not use speedups or Velix."));
}

// Called only once OpenDefense has found the session and both services, so it uses them unchecked.
// The two health readers chosen here serve the text and the bar alike, which keeps them in step.
void DefenseScreen::DrawStructure(SheetScope& scope, DefenseRepairTarget target, int32_t index, std::string title) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Defence::ColonyDefenseService* defense = session->Defense();
  std::function<double()> current;
  std::function<double()> maximum;
  switch (target) {
    case DefenseRepairTarget::CommandCentre:
      current = [defense] { return defense->CommandCentreCurrentHealth(); };
      maximum = [defense] { return defense->CommandCentreMaxHealth(); };
      break;
    case DefenseRepairTarget::Barrier:
      current = [defense] { return defense->BarrierCurrentHealth(); };
      maximum = [defense] { return defense->BarrierMaxHealth(); };
      break;
    // Stands for the towers, the one target whose readers need the index; the callers pass 0 for
    // the other two.
    default:
      current = [defense, index] { return defense->TowerCurrentHealth(index); };
      maximum = [defense, index] { return defense->TowerMaxHealth(index); };
      break;
  }
  // Written as a negation so that a maximum that is not a number is skipped along with zero. A
  // built structure without health gets no card.
  if (!(maximum() > 0)) return;

  Engine::UI::Image* card = sheet.InfoCard(StructureName(target, index), CardHeight);
  if (!card) return;
  RectTransform& rect = *card->GetRectTransform();
  UiBuilder::VerticalGroup(card->GetGameObject(), 6, {12, 12, 10, 10});
  HudWidgets::Label(rect, "StructureName", title, 16);
  Engine::UI::Text& health = HudWidgets::Label(rect, "Health", "", 13, ColonyHudTables::Muted);
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(rect, "DefenseHealth", ColonyHudTables::Cyan);
  // The fixed height goes on the track, the fill's parent, as the fill only shows a share of it.
  UiBuilder::FixedHeight(*fill.GetGameObject().Parent(), 7);

  const std::shared_ptr<Structure> structure = scope.Keep<Structure>();
  structure->target = target;
  structure->index = index;
  structure->card = card;
  std::vector<Core::ResourceAmount> cost;
  int64_t seconds = 0;
  double amount = 0;
  // Only the result and the cost are used here. The duration is asked for again at each refresh,
  // where the note is written.
  structure->drawnQuote = session->DefenseRepair()->Quote(target, index, cost, seconds, amount);
  if (structure->drawnQuote == DefenseRepairResult::Success) costs.CostGrid(rect, cost, false);
  structure->note = sheet.Paragraph("", &rect);
  structure->button = sheet.ActionButton(RepairButtonName(target, index), context.L("Onar", "Repair"),
                                         scope.Guard([this, target, index] { Repair(target, index); }), &rect);

  // The readers hold the defence service by plain pointer, so the service has to outlive the
  // sheet's bindings.
  scope.BindText(health, [current, maximum] {
    return "HP " + Engine::FormatNumber(current(), "N0") + " / " + Engine::FormatNumber(maximum(), "N0");
  });
  // The maximum is read again here, and one that has fallen to zero gives an empty bar instead of
  // a division by zero. 300 of 400 fills 0.75.
  scope.BindFill(fill, [current, maximum] {
    const double most = maximum();
    return most > 0 ? current() / most : 0.0;
  });
  scope.AddRefresh(scope.Guard([this, weak = std::weak_ptr<Structure>(structure)] {
    if (const std::shared_ptr<Structure> live = weak.lock()) RefreshStructure(*live);
  }));
}

void DefenseScreen::RefreshSheet(Sheet& drawing) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Defence::DefenseRepairService* repair = session ? session->DefenseRepair() : nullptr;
  if (!repair) return;
  if (repair->IsRepairing() != drawing.repairingWhenDrawn) {
    // Replaces the sheet this drawing belongs to, so nothing of it may be updated afterwards;
    // hence the return.
    OpenDefense();
    return;
  }
  if (!drawing.repairingWhenDrawn) return;
  const int64_t now = session->Clock() ? session->Clock()->Now() : 0;
  if (Engine::UI::Text* status = drawing.status.Get())
    status->SetText(repair->EnergyStalled()
                        ? context.L("Onarım enerji bekliyor", "Repair is waiting for energy")
                        : context.L("Onarım: ", "Repair: ") + UiFormat::Duration(repair->RemainingSeconds(now)));
}

// Quotes the structure afresh each time, so damage, stocks and the edit gate show without a
// redraw. The cost grid is the exception: it stays as drawn.
void DefenseScreen::RefreshStructure(Structure& structure) const {
  std::vector<Core::ResourceAmount> cost;
  int64_t seconds = 0;
  double amount = 0;
  const DefenseRepairResult result =
      context.Session()->DefenseRepair()->Quote(structure.target, structure.index, cost, seconds, amount);
  const bool canPay = crates.CanPayOrOpenCrates(cost);
  if (Engine::UI::Button* button = structure.button.Get()) {
    // All three must hold: the cost can be met, editing is allowed and the service would accept
    // the repair. A full-health structure has its button hidden, while other refusals only disable
    // it.
    button->SetInteractable(canPay && gates.CanEdit() && result == DefenseRepairResult::Success);
    button->GetGameObject().SetActive(result != DefenseRepairResult::NothingToRepair);
  }
  if (Engine::UI::Image* card = structure.card.Get()) {
    // Full health wins over the rest and gives 122. A card drawn at full health has no grid, so if
    // it is damaged later it grows to 184, not 280; 280 is kept for cards drawn with a Success
    // quote.
    const float height = result == DefenseRepairResult::NothingToRepair         ? FullHealthHeight
                         : structure.drawnQuote != DefenseRepairResult::Success ? NoCostHeight
                                                                                : CostHeight;
    if (auto* element = card->GetGameObject().GetComponent<Engine::UI::LayoutElement>()) {
      // Minimum and preferred height are set together, so the layout cannot squeeze the card below
      // its content.
      element->SetPreferredHeight(height);
      element->SetMinHeight(height);
    }
  }
  if (Engine::UI::Text* note = structure.note.Get()) note->SetText(RepairNote(result, canPay, seconds));
}

// The edit gate and the services are checked again at the press, since either may have changed
// after the last refresh enabled the button.
void DefenseScreen::Repair(DefenseRepairTarget target, int32_t index) {
  if (!gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session || !session->DefenseRepair()) return;
  Engine::Json::Object payload;
  // The target travels as the enum's number, so renumbering the enum changes what is sent. "tower"
  // is sent for every target and is 0 for the centre and the barrier.
  payload.Set("target", static_cast<int64_t>(target));
  payload.Set("tower", static_cast<int64_t>(index));
  const std::function<void()> redraw = [this] { OpenDefense(); };
  // True means the road has taken the action and its redraw. Going on would start the repair a
  // second time here.
  if (road.ColonyAction("defense-repair", Engine::Json::Value(std::move(payload)), redraw)) return;
  // A refusal changes nothing; the sheet is saved and drawn again all the same.
  session->DefenseRepair()->TryStart(target, index);
  session->SaveNow();
  OpenDefense();
}

// Adds to the sheet already open instead of opening one, so it must run after the building's own
// rows are drawn. A null building, or a level without overdrive, adds nothing.
void DefenseScreen::DrawFusionOverdrive(const Economy::BuildingInstance* building) {
  const Core::BuildingLevelData* level = building ? building->CurrentLevelData() : nullptr;
  if (!level || !level->HasOverdrive()) return;
  SheetScope* scope = context.Sheets().Scope();
  if (!scope || !scope->Rows()) return;
  const std::shared_ptr<Overdrive> section = scope->Keep<Overdrive>();
  section->uniqueId = building->UniqueId();
  // A copy, so that the refresh can ask about crates without holding on to the level's data.
  section->cost = level->overdriveActivationCost;

  sheet.Section(nullptr, context.L("Aşırı yükleme", "Overdrive"));
  sheet.Paragraph(context.L("Koloni üretimi ×", "Colony production ×") +
                  Engine::FormatNumber(static_cast<double>(level->overdriveMultiplier), "0.##") + " · " +
                  UiFormat::Duration(level->overdriveDurationSeconds));
  costs.BuildCostRow(*scope->Rows(), section->cost, false, nullptr);
  section->note = sheet.Paragraph("");
  section->button =
      sheet.ActionButton("FusionOverdrive", context.L("Aşırı yüklemeyi başlat", "Start overdrive"),
                         scope->Guard([this, uniqueId = section->uniqueId] { StartOverdrive(uniqueId); }));
  // The earlier refresh is captured by value here, before SetRefresh puts this one in its place.
  // Asking the scope for it inside the lambda would find the lambda itself and recurse without
  // end.
  const std::function<void()> chained = [this, before = scope->Refresh(), weak = std::weak_ptr<Overdrive>(section)] {
    if (before) context.Call("refreshDetails", before);
    // The earlier refresh may redraw the sheet and drop this one with it.
    if (const std::shared_ptr<Overdrive> live = weak.lock()) RefreshOverdrive(*live);
  };
  scope->SetRefresh(chained);
  // Runs the local copy, which survives even if the refresh redraws the sheet and the scope drops
  // its own.
  chained();
}

void DefenseScreen::RefreshOverdrive(Overdrive& section) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  const Economy::BuildingInstance* building = manager ? manager->Find(section.uniqueId) : nullptr;
  // A building that no longer exists leaves its sheet without a subject, so the whole sheet
  // closes, not just this section.
  if (!building) {
    context.Sheets().CloseSheet();
    return;
  }
  const int64_t remaining = manager->OverdriveRemainingSeconds(building);
  const Economy::BuildingActionResult result = manager->CanActivateOverdrive(building);
  // Crates are considered only when the stocks are the sole refusal reported; any other result
  // keeps the button off whatever the crates hold.
  const bool cratesCover = result == Economy::BuildingActionResult::CannotAfford && crates.CratesCanCover(section.cost);
  if (Engine::UI::Button* button = section.button.Get())
    button->SetInteractable((cratesCover || result == Economy::BuildingActionResult::Success) && gates.CanEdit());
  std::string note;
  // A running overdrive comes first, so its remaining time hides both the crates' hint and the
  // reason. With 0 seconds left, the choice falls to those two.
  if (remaining >= 1) {
    note = context.L("Etkin: ", "Active: ") + UiFormat::Duration(remaining);
  } else if (cratesCover) {
    note = crates.CratesHint();
  } else {
    note = BuildingReasons::BuildReason(context, result);
  }
  if (Engine::UI::Text* text = section.note.Get()) text->SetText(note);
}

// Finds the building by id because the redraw callback keeps no pointer to it. If it still exists,
// the ShowBuilding hook is called for it; otherwise the sheet closes.
void DefenseScreen::Reshow(const std::string& uniqueId) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  const Economy::BuildingInstance* building = manager ? manager->Find(uniqueId) : nullptr;
  if (!building) {
    context.Sheets().CloseSheet();
    return;
  }
  context.Call("ShowBuilding", context.HooksOf<BuildingHooks>().ShowBuilding, building);
}

// Follows the same road as Repair, but needs the building to exist before anything is sent.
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
  // Reached only when the road declined. The result is not read: the colony is saved and the
  // building shown again either way, and the new sheet tells the outcome.
  manager->TryActivateOverdrive(building);
  session->SaveNow();
  Reshow(uniqueId);
}

}  // namespace QuarnHalvane::UI
