/*
 * Edits the units and captains of either one fleet slot or the garrison, with a flag choosing the
 * service that is read and changed. Opening checks that the service exists, stores a fingerprint
 * of the shown data in a Sheet and then draws from it. Each edit checks the gate, the ticket and
 * the fingerprint again before it acts. Fleet edits are offered to the colony action first and
 * applied locally when it declines, while garrison edits go straight to their service. Local
 * results are saved and shown as a notice on the redrawn sheet. A refresh redraws everything when
 * the fingerprint differs and otherwise only updates buttons and picker.
 */
#include "ui/screens/fleets/fleet_editor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/garrison_save_data.h"
#include "defence/garrison_service.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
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
#include "ui/hud/rules/fleet_editor_state_183.h"
#include "ui/hud/rules/hud_rules.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/captain_card_207_for.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/hud/widgets/ship_summary.h"
#include "ui/kit/captain_selection_cards_207.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/fleets/fleet_scroll_183.h"

namespace QuarnHalvane::UI {

using Engine::UI::Button;
using Engine::UI::RectTransform;
using Engine::UI::Text;
using Engine::UI::TextAnchor;
using Fleets::FleetUnitRequest;
using Tables = ColonyHudTables;

namespace {

// One leader and two supports. The picker uses the number both to decide whether a place is left
// and to size the formation preview.
constexpr int GarrisonCaptains = 3;

// A left-aligned label that shows its text literally and ignores the pointer, so it does not
// intercept input meant for what lies beneath it.
Text& Line(std::string name, RectTransform& parent, int size, Engine::Color colour) {
  Text& text =
      UiBuilder::Label(std::move(name), parent, size, colour, Engine::FontStyle::Normal, TextAnchor::MiddleLeft);
  text.SetSupportRichText(false);
  text.SetRaycastTarget(false);
  return text;
}

// Builds a button for a row of equals. Giving each one the same small preferred width and the same
// flexible width lets the row share its space evenly, however long a caption is.
Button& CaptionButton(std::string name, RectTransform& parent, const std::string& caption) {
  Text* label = nullptr;
  Button& button = UiBuilder::TextButton(std::move(name), parent, Tables::Surface, Tables::Ink, 15, &label);
  if (label) {
    label->SetSupportRichText(false);
    label->SetText(caption);
  }
  Engine::GameObject& object = button.GetGameObject();
  // A layout element already on the button is reused, so its widths are set on one component
  // instead of a second one being added.
  Engine::UI::LayoutElement* layout = object.GetComponent<Engine::UI::LayoutElement>();
  if (!layout) layout = object.AddComponent<Engine::UI::LayoutElement>();
  layout->SetFlexibleWidth(1);
  layout->SetPreferredWidth(1);
  return button;
}

}  // namespace

// The open editor's state, kept by its sheet: a callback holding it weakly does nothing once
// another sheet opened.
struct FleetEditor::Sheet {
  // Fleet slot counted from 0; the title shows it plus one. In garrison mode it is only carried
  // along for the fingerprint and the redraw.
  int32_t index = 0;
  bool garrison = false;
  // The back action exactly as the caller gave it, possibly empty. The default route is not stored
  // here, because Buttons uses this field to tell whether a dispatch is waiting.
  std::function<void()> back;
  SheetTicket ticket;
  // Fingerprint of the data at drawing time, which Current compares with a fresh one.
  std::string shown;
  // One step for each button whose availability can change while the sheet stays open. A refresh
  // without new data runs them all instead of rebuilding the rows.
  std::vector<std::function<void()>> bound;
  std::function<void()> pickerRefresh;
};

FleetEditor::FleetEditor(HudContext& context, SheetWidgets& sheet, ColonyActionRoad& actions, const HudEditGates& gates)
    : context(context), sheet(sheet), actions(actions), gates(gates) {
  context.HooksOf<HubHooks>().OpenFleetEditor = [this](int32_t index, bool garrison, const std::string& message,
                                                       std::function<void()> back) {
    OpenFleetEditor(index, garrison, message, std::move(back));
  };
}

// Finds how many ready hulls fit into the free tonnage. With 10 ready, capacity 100, 70 used and 8
// per hull, room is 30, 30 / 8 is 3.75 and the result is 3; with only 2 ready it is 2. Being over
// capacity leaves no room and gives 0.
int32_t FleetEditor::FillCount(int32_t ready, double capacity, double used, double tonnagePerHull) {
  if (ready <= 0 || !std::isfinite(tonnagePerHull) || tonnagePerHull < 0) return 0;
  // Weightless hulls all fit. Handling them here also keeps the division below from dividing by
  // zero.
  if (tonnagePerHull == 0) return ready;
  const double room = std::max(0.0, capacity - used);
  if (!std::isfinite(room)) return 0;
  const double fits = std::floor(room / tonnagePerHull);
  // Compared as doubles before the cast, so only a value below ready is converted. A tiny tonnage
  // can make the quotient huge or infinite, which would not fit an int32_t.
  return fits >= ready ? ready : static_cast<int32_t>(fits);
}

void FleetEditor::OpenFleetEditor(int32_t index, bool garrison, const std::string& message,
                                  std::function<void()> back) {
  Session::GameSession* session = context.Session();
  // Only the service for the chosen mode has to exist. Draw uses the session and that service
  // without testing them again, so this check must stay ahead of it.
  if (!session || (garrison ? !session->Garrison() : !session->Fleets())) return;
  if (!garrison && !session->Fleets()->Slot(index)) {
    Engine::Log::Warning("[FleetEditor] Fleet slot " + std::to_string(index) + " does not exist; nothing opened.");
    return;
  }
  // The sheet needs a way back even when the caller gave none, so a copy is filled with the
  // defense or fleets route. The original stays untouched and goes into the state as it came.
  std::function<void()> sheetBack = back;
  if (!sheetBack) {
    HudContext* shared = &context;
    sheetBack = garrison ? std::function<void()>([shared] {
      shared->Call("OpenDefense", shared->HooksOf<BuildingRouteHooks>().OpenDefense);
    })
                         : std::function<void()>([shared] {
                             shared->Call("OpenFleets", shared->HooksOf<BuildingRouteHooks>().OpenFleets);
                           });
  }
  const std::string title =
      garrison ? context.L("Garnizon", "Garrison") : context.L("Filo ", "Fleet ") + std::to_string(index + 1);
  SheetScope* scope = context.Sheets().OpenSheet(title, sheetBack);
  if (!scope) return;
  std::shared_ptr<Sheet> state = scope->Keep<Sheet>();
  state->index = index;
  state->garrison = garrison;
  state->back = std::move(back);
  state->ticket = scope->Ticket();
  // Set before drawing, so that the callbacks created in Draw have a fingerprint to compare with.
  state->shown = FleetEditorState183(context, index, garrison);
  Draw(state, message);
  const std::weak_ptr<Sheet> weak = state;
  context.Sheets().SetRefreshDetails(scope->Guard([this, weak] {
    const std::shared_ptr<Sheet> live = weak.lock();
    if (!live) return;
    // A full redraw opens a new sheet with its own state. The return keeps the old button steps
    // and picker from running after it, and the locked pointer keeps the passed ticket valid
    // during the call.
    if (FleetEditorState183(context, live->index, live->garrison) != live->shown) {
      RefreshFleetEditor183(live->index, live->garrison, std::string(), live->back, live->ticket);
      return;
    }
    for (const std::function<void()>& step : live->bound) step();
    if (live->pickerRefresh) live->pickerRefresh();
  }));
}

// A closed ticket means the player has moved on, so a late answer must not bring the editor back.
// The scroll is read before the content is rebuilt and restored afterwards.
void FleetEditor::RefreshFleetEditor183(int32_t index, bool garrison, const std::string& notice,
                                        std::function<void()> back, const SheetTicket& opened) {
  if (!opened.Open()) return;
  const FleetScroll183 saved = FleetScroll183::Capture(context.Sheets());
  OpenFleetEditor(index, garrison, notice, std::move(back));
  FleetScroll183::Restore(context.Sheets(), saved);
}

// Draws top down: capacity, notice, roster link, units, captains and buttons. It expects a session
// and the service for the mode, as checked by OpenFleetEditor.
void FleetEditor::Draw(const std::shared_ptr<Sheet>& held, const std::string& message) {
  Sheet& state = *held;
  Session::GameSession* session = context.Session();
  const double capacity = state.garrison ? session->Garrison()->Capacity() : session->Fleets()->MarchCapacity();
  const double used = state.garrison ? session->Garrison()->Tonnage() : session->Fleets()->TonnageOf(state.index);
  sheet.StatCards("FleetCapacity", {context.L("Kullanılan tonaj", "Used tonnage"), context.L("Kapasite", "Capacity")},
                  {Engine::FormatNumber(used, "N0"), Engine::FormatNumber(capacity, "N0")});
  if (RectTransform* rows = context.Sheets().Content())
    SheetWidgets::Meter(*rows, "CapacityTrack", used / std::max(1.0, capacity), Tables::Cyan);
  if (!message.empty())
    if (Text* notice = sheet.Paragraph(message)) {
      notice->SetColor(Tables::Gold);
      notice->SetSupportRichText(false);
    }
  // A fleet that cannot be edited gets only the figures and this explanation. No button steps or
  // picker are registered, so a later refresh has just the fingerprint to compare until the fleet
  // is editable again.
  if (!state.garrison && !Fleets::FleetAllocationService::IsEditable(session->Fleets()->Slot(state.index))) {
    sheet.Paragraph(
        context.L("Görevdeki filo dönüşte düzenlenebilir.", "A dispatched fleet can be edited after returning."));
    return;
  }
  HudContext* shared = &context;
  SheetScope* scope = context.Sheets().Scope();
  const int32_t index = state.index;
  const bool garrison = state.garrison;
  std::function<void()> back = state.back;
  sheet.ActionButton("DutyRoster", context.L("Aktif kaptan kadrosu", "Active captain roster"),
                     scope->Guard([this, shared, index, garrison, back] {
                       // The scroll is captured on the press, while the editor is still the open
                       // sheet. The back action given to the roster reopens the editor with fresh
                       // data, restores that scroll and passes on the original back, so the route
                       // to the dispatch screen is not lost.
                       const FleetScroll183 saved = FleetScroll183::Capture(shared->Sheets());
                       shared->Call("OpenDutyRoster", shared->HooksOf<HubHooks>().OpenDutyRoster,
                                    std::function<void()>([this, shared, index, garrison, back, saved] {
                                      OpenFleetEditor(index, garrison, std::string(), back);
                                      FleetScroll183::Restore(shared->Sheets(), saved);
                                    }),
                                    std::string());
                     }));
  Units(held);
  CaptainPicker(held);
  Buttons(held);
}

// Lists the present composition in the form the services accept. ChangeUnits starts from this
// whole list because a composition is set as a whole, not line by line. For a fleet only healthy
// units count, and entries without an id are skipped.
std::vector<FleetUnitRequest> FleetEditor::Requests(const Sheet& state) const {
  std::vector<FleetUnitRequest> requests;
  const Session::GameSession* session = context.Session();
  if (!session) return requests;
  if (state.garrison) {
    if (const Defence::GarrisonService* garrison = session->Garrison())
      for (const Core::GarrisonUnitEntry& entry : garrison->Entries())
        if (entry.UnitId) requests.push_back({*entry.UnitId, entry.Tier, entry.Count});
    return requests;
  }
  if (const Fleets::FleetAllocationService* fleets = session->Fleets())
    if (const Core::FleetSlotSaveData* slot = fleets->Slot(state.index))
      for (const Core::FleetUnitEntry& entry : slot->Entries)
        if (entry.UnitId) requests.push_back({*entry.UnitId, entry.Tier, entry.HealthyCount});
  return requests;
}

// The ticket is tested first, so no fingerprint is built for a sheet that is no longer open.
bool FleetEditor::Current(const Sheet& state) const {
  return state.ticket.Open() && FleetEditorState183(context, state.index, state.garrison) == state.shown;
}

// The last check before an edit. The unit and release buttons test only the gate and the ticket
// for their look, so data that changed since drawing is caught here on the press.
bool FleetEditor::CanChange(const Sheet& state) const { return gates.CanEdit() && Current(state); }

// Draws one group for each unit and tier that is either assigned here or ready in the inventory,
// with its count, its reserve and three change buttons.
void FleetEditor::Units(const std::shared_ptr<Sheet>& held) {
  const Sheet& state = *held;
  Session::GameSession* session = context.Session();
  SheetScope* scope = context.Sheets().Scope();
  RectTransform* rows = context.Sheets().Content();
  if (!session || !scope || !rows) return;
  const std::vector<FleetUnitRequest> requests = Requests(state);
  std::vector<std::pair<std::string, int32_t>> pairs;
  // Joins the two sources without repeats. A vector keeps assigned units first and inventory order
  // after them; a raider of tier 1 that is both assigned and in reserve gets a single group.
  const auto add = [&pairs](const std::string& id, int32_t tier) {
    if (std::find(pairs.begin(), pairs.end(), std::make_pair(id, tier)) == pairs.end()) pairs.emplace_back(id, tier);
  };
  for (const FleetUnitRequest& request : requests) add(request.UnitId, request.Tier);
  if (const Core::FleetSaveData* fleet = session->Fleet())
    for (const Core::UnitInventoryEntry& entry : fleet->Inventory)
      if (entry.UnitId && entry.ReadyCount > 0) add(*entry.UnitId, entry.Tier);
  if (pairs.empty()) {
    sheet.Paragraph(context.L("Hazır birim yok. Tersane veya Robot Fabrikası'nda üret ve topla.",
                              "No ready units. Produce and collect units at a yard or foundry."));
    return;
  }
  const UnitTexts texts(context);
  const Core::GameDatabase* database = session->Database();
  const std::weak_ptr<Sheet> weak = held;
  for (const auto& [unitId, tier] : pairs) {
    int32_t count = 0;
    for (const FleetUnitRequest& request : requests)
      if (request.UnitId == unitId && request.Tier == tier) count += request.Count;
    const Economy::UnitProductionService* units = session->UnitProduction();
    const int32_t ready = units ? units->ReadyOf(unitId, tier) : 0;
    const std::string name = "FleetUnit:" + unitId + ":T" + std::to_string(tier);
    RectTransform& group = UiBuilder::Create(name, *rows);
    UiBuilder::VerticalGroup(group.GetGameObject(), 6, {});
    ShipSummary(context, "Ship", texts.UnitLabel(unitId, tier), count, HudRules::ShipClassIndex(unitId, database),
                &group);
    Text& reserve = Line("Ready", group, 12, Tables::Muted);
    reserve.SetText(context.L("Hazır rezerv: ", "Ready reserve: ") + Engine::FormatNumber(ready, "N0"));
    UiBuilder::FixedHeight(reserve.GetGameObject(), 20);
    RectTransform& buttons = UiBuilder::Create("Change", group);
    UiBuilder::HorizontalGroup(buttons.GetGameObject(), 6, {});
    UiBuilder::FixedHeight(buttons.GetGameObject(), 54);

    // The tonnage of one hull is asked from the same service that reports the used tonnage, by
    // passing a line with a count of one. The fill amount therefore follows that service's own
    // rule.
    double perHull = 0;
    if (state.garrison) {
      const Core::GarrisonUnitEntry line{unitId, tier, 1};
      perHull = session->Garrison()->TonnageOf(std::span<const Core::GarrisonUnitEntry>(&line, 1));
    } else {
      Core::FleetUnitEntry line;
      line.UnitId = unitId;
      line.Tier = tier;
      line.HealthyCount = 1;
      perHull = session->Fleets()->TonnageOf(std::span<const Core::FleetUnitEntry>(&line, 1));
    }
    const double capacity = state.garrison ? session->Garrison()->Capacity() : session->Fleets()->MarchCapacity();
    const double used = state.garrison ? session->Garrison()->Tonnage() : session->Fleets()->TonnageOf(state.index);
    const int32_t fill = FillCount(ready, capacity, used, perHull);
    // The amounts and active flags belong to the moment of drawing. With 2 assigned and none
    // ready, Minus is active while Plus and Fill are not, since the fill amount is then 0.
    const struct {
      const char* id;
      std::string caption;
      int32_t delta;
      bool active;
    } changes[] = {{"Minus", "−1", -1, count > 0},
                   {"Plus", "+1", 1, ready > 0},
                   {"Fill", context.L("Sığanı ekle", "Fill"), fill, fill > 0}};
    for (const auto& change : changes) {
      Button& button = CaptionButton(change.id, buttons, change.caption);
      // The id, tier and amount are copied into the callback because the table and the loop
      // variables are gone when the button is pressed. The locked pointer holds the state while
      // the change redraws the sheet.
      button.AddListener(scope->Guard([this, weak, unitId, tier, delta = change.delta] {
        if (const std::shared_ptr<Sheet> live = weak.lock()) ChangeUnits(*live, unitId, tier, delta);
      }));
      const Engine::Handle<Button> handle(&button);
      // The state owns this step, so the step holds the state weakly; a shared pointer would form
      // a cycle and keep both alive. The handle is read on each run because the button may have
      // been destroyed.
      std::function<void()> bind = [this, weak, handle, active = change.active] {
        const std::shared_ptr<Sheet> live = weak.lock();
        if (Button* now = handle.Get()) SetInteractable(now, live && active && gates.CanEdit() && live->ticket.Open());
      };
      // Run once now to give the button its first look, then kept for later refreshes.
      bind();
      held->bound.push_back(std::move(bind));
    }
  }
}

// Sets up a picker whose callbacks read the session each time they run, so a picker refresh shows
// present assignments without a new sheet.
void FleetEditor::CaptainPicker(const std::shared_ptr<Sheet>& held) {
  Session::GameSession* session = context.Session();
  RectTransform* rows = context.Sheets().Content();
  if (!session || !rows) return;
  sheet.Section(nullptr, context.L("Kaptanlar", "Captains"));
  const bool garrison = held->garrison;
  const int32_t index = held->index;
  HudContext* shared = &context;
  const std::weak_ptr<Sheet> weak = held;
  // The captains assigned here, the garrison's leader first.
  const auto assigned = [shared, garrison, index] {
    std::vector<std::string> ids;
    const Session::GameSession* live = shared->Session();
    if (!live) return ids;
    if (garrison) {
      if (const Defence::GarrisonService* service = live->Garrison()) ids = service->Captains();
    } else if (const Fleets::FleetAllocationService* fleets = live->Fleets()) {
      if (const Core::FleetSlotSaveData* slot = fleets->Slot(index))
        if (slot->AssignedCaptainId) ids.push_back(*slot->AssignedCaptainId);
    }
    return ids;
  };
  CaptainSelectionCards207::Picker picker;
  picker.key = "FleetCaptainChoice207";
  picker.title = garrison ? context.L("Garnizon · 1 lider, 2 destek", "Garrison · 1 leader, 2 support")
                          : context.L("Filo · 1 kaptan", "Fleet · 1 captain");
  const bool english = context.English();
  picker.options = [shared, garrison, index, assigned, english] {
    CaptainSelectionCards207::Options options;
    const Session::GameSession* live = shared->Session();
    const Core::CaptainRosterSaveData* roster = live ? live->Captains() : nullptr;
    const Captains::CaptainAllocationService* allocation = live ? live->CaptainAllocation() : nullptr;
    if (!roster || !allocation) return options;
    const std::vector<std::string> here = assigned();
    // Stays true for a fleet: it has one place, and the preview shows a new choice replacing the
    // present captain. Only a garrison can run out of places.
    bool room = true;
    bool loaded = false;
    bool emptyGarrison = false;
    if (garrison) {
      const Defence::GarrisonService* service = live->Garrison();
      // A garrison without units takes no captain, and a missing service is treated the same way.
      // The flag is kept apart from room so that the card can name this reason instead of full
      // slots.
      emptyGarrison = !service || service->IsEmpty();
      room = !emptyGarrison && static_cast<int>(here.size()) < GarrisonCaptains;
    } else if (const Fleets::FleetAllocationService* fleets = live->Fleets()) {
      loaded = Fleets::FleetAllocationService::IsLoaded(fleets->Slot(index));
    }
    const auto L = [english](const char* tr, const char* en) { return std::string(english ? en : tr); };
    for (const Core::CaptainSaveData& captain : roster->Owned) {
      if (!captain.CaptainId || captain.CaptainId->empty()) continue;
      const std::string& id = *captain.CaptainId;
      const bool selected = std::find(here.begin(), here.end(), id) != here.end();
      const bool active =
          std::find(roster->ActiveRoster.begin(), roster->ActiveRoster.end(), id) != roster->ActiveRoster.end();
      const bool free = allocation->IsFree(id);
      bool available = false;
      std::string state;
      // Cargo blocks every card, including that of the assigned captain, so neither a swap nor a
      // removal is offered until the fleet is unloaded.
      if (loaded) {
        state = L("Önce yükü boşalt", "Unload cargo first");
      } else {
        // An assigned captain can be picked in order to remove it, even when the garrison is full.
        // Anyone else needs a place, membership of the active roster and no other duty.
        available = selected || (room && active && free);
        // Only the first reason that applies is shown. A captain who is outside the roster and
        // also busy reads "Outside active roster", so the order here sets which obstacle the
        // player hears of first.
        if (selected)
          state = L("Atandı · kaldır", "Assigned · remove");
        else if (!active)
          state = L("Aktif kadroda değil", "Outside active roster");
        else if (!free)
          state = L("Başka görevde", "On another duty");
        else if (!room)
          state = emptyGarrison ? L("Önce birim ata", "Assign units first")
                                : L("Kaptan yuvaları dolu", "Captain slots full");
        else
          state = L("Uygun", "Available");
      }
      options.push_back(CaptainCard207For(*shared, id, available, state, selected));
    }
    return options;
  };
  picker.current = [this, weak] {
    const std::shared_ptr<Sheet> live = weak.lock();
    return live && CanChange(*live);
  };
  // An absent id is ignored, and removal works by picking the assigned captain again.
  // ChangeCaptain makes the edit checks itself.
  picker.apply = [this, weak](const std::optional<std::string>& id) {
    const std::shared_ptr<Sheet> live = weak.lock();
    if (live && id) ChangeCaptain(*live, *id);
  };
  picker.english = english;
  picker.allowNone = false;
  picker.scale = 1;
  picker.actionTitle = [assigned, english](const std::string& id) -> std::optional<std::string> {
    const std::vector<std::string> here = assigned();
    const bool selected = std::find(here.begin(), here.end(), id) != here.end();
    return selected ? std::string(english ? "Remove assignment" : "Atamayı kaldır")
                    : std::string(english ? "Assign captain" : "Kaptanı ata");
  };
  picker.formationSlots = garrison ? GarrisonCaptains : 1;
  // Works on a fresh list and changes nothing in the session. In a garrison, A and B plus C gives
  // A, B, C, and picking A gives B alone, which then stands first. In a fleet a new id replaces
  // the old one, and picking the assigned captain leaves the formation empty. An empty id shows
  // the present state.
  picker.previewFormation = [assigned, garrison](const std::string& id) -> std::optional<std::vector<std::string>> {
    std::vector<std::string> here = assigned();
    if (id.empty()) return here;
    const auto found = std::find(here.begin(), here.end(), id);
    if (garrison) {
      if (found != here.end())
        here.erase(found);
      else
        here.push_back(id);
      return here;
    }
    if (found != here.end()) return std::vector<std::string>{};
    return std::vector<std::string>{id};
  };
  held->pickerRefresh = CaptainSelectionCards207::Choose(*rows, std::move(picker));
}

void FleetEditor::Buttons(const std::shared_ptr<Sheet>& held) {
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  const std::weak_ptr<Sheet> weak = held;
  if (Button* release = sheet.ActionButton("ReleaseUnits",
                                           context.L("Birlikleri ve kaptanları geri al", "Release units and captains"),
                                           scope->Guard([this, weak] {
                                             if (const std::shared_ptr<Sheet> live = weak.lock()) Release(*live);
                                           }))) {
    const Engine::Handle<Button> handle(release);
    // Follows the same pattern as the unit buttons: weak state, a handle that may be empty, one
    // run now and more on each refresh.
    std::function<void()> bind = [this, weak, handle] {
      const std::shared_ptr<Sheet> live = weak.lock();
      if (Button* now = handle.Get()) SetInteractable(now, live && gates.CanEdit() && live->ticket.Open());
    };
    bind();
    held->bound.push_back(std::move(bind));
  }
  // Shown only when the caller supplied a way back. The default routes do not count, as they do
  // not lead to a dispatch in preparation.
  if (held->back)
    sheet.ActionButton("ReturnDispatch", context.L("Gönderim hazırlığına dön", "Return to dispatch"),
                       scope->Guard([back = held->back] { back(); }));
  HudContext* shared = &context;
  const struct {
    const char* id;
    std::string title;
    const char* type;
  } routes[] = {
      {"GoCivilShipyard", context.L("Hauler üret · Sivil Tersane", "Build Haulers · Civilian Shipyard"),
       "CivilianShipyard"},
      {"GoShipyard", context.L("Uzay Tersanesi", "Space Shipyard"), "SpaceShipyard"},
      {"GoFoundry", context.L("Robot Fabrikası", "Robot Foundry"), "RobotFoundry"},
  };
  for (const auto& route : routes)
    if (Button* button = sheet.ActionButton(route.id, route.title, scope->Guard([shared, type = route.type] {
          shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType, std::string(type));
        })))
      button->SetInteractable(static_cast<bool>(context.HooksOf<BuildingHooks>().OpenBuildingType));
}

// Makes the callback for a change taken by the colony action. It copies the few values it needs,
// so it does not depend on the state's lifetime, and the ticket inside RefreshFleetEditor183 stops
// it if the sheet has closed. It shows no notice.
std::function<void()> FleetEditor::Redraw(const Sheet& state) {
  return [this, index = state.index, garrison = state.garrison, back = state.back, ticket = state.ticket] {
    RefreshFleetEditor183(index, garrison, std::string(), back, ticket);
  };
}

// Ends each change made locally. The session is saved whatever the result was, and the redraw then
// shows the result as a notice, so a refusal is visible too.
void FleetEditor::Applied(const Sheet& state, std::string_view resultName) {
  if (Session::GameSession* session = context.Session()) session->SaveNow();
  RefreshFleetEditor183(state.index, state.garrison, AllocationNotice(resultName, context.English()), state.back,
                        state.ticket);
}

// Turns one step on a unit into a new full composition, which is then sent as a command or applied
// here.
void FleetEditor::ChangeUnits(Sheet& state, const std::string& unitId, int32_t tier, int32_t delta) {
  if (!CanChange(state)) return;
  Session::GameSession* session = context.Session();
  std::vector<FleetUnitRequest> requests = Requests(state);
  const auto line = std::find_if(requests.begin(), requests.end(), [&](const FleetUnitRequest& request) {
    return request.UnitId == unitId && request.Tier == tier;
  });
  const int64_t before = line == requests.end() ? 0 : line->Count;
  // The sum is made in 64 bits, so it cannot overflow before it is limited. A count of 1 with −1
  // gives 0, a fill of 3 on 2 gives 5, and going past the largest int32_t stops at that value.
  const int64_t wanted = std::clamp<int64_t>(before + delta, 0, std::numeric_limits<int32_t>::max());
  // The old line is taken out and the new one added at the end, so the list holds one current
  // entry for the edit. A wanted count of 0 adds nothing, which removes the unit.
  if (line != requests.end()) requests.erase(line);
  if (wanted > 0) requests.push_back({unitId, tier, static_cast<int32_t>(wanted)});
  if (state.garrison) {
    Applied(state, AllocationResultName(session->Garrison()->TrySetComposition(requests)));
    return;
  }
  Engine::Json::Array entries;
  for (const FleetUnitRequest& request : requests) {
    Engine::Json::Object entry;
    entry.Set("unit", request.UnitId);
    entry.Set("tier", request.Tier);
    entry.Set("count", request.Count);
    entries.emplace_back(std::move(entry));
  }
  Engine::Json::Object data;
  data.Set("slot", state.index);
  data.Set("entries", Engine::Json::Value(std::move(entries)));
  const Sheet copy = state;
  // True means the command was taken, and the local service must then be left alone or the change
  // would be made twice. The redraw comes through the callback.
  if (actions.ColonyAction("fleet-composition", Engine::Json::Value(std::move(data)), Redraw(copy))) return;
  Applied(copy, AllocationResultName(session->Fleets()->TrySetComposition(copy.index, requests)));
}

// Picking a captain toggles the assignment: one already here is removed, another is assigned.
// Whether it is here is read from the session now, not from the drawn card.
void FleetEditor::ChangeCaptain(Sheet& state, const std::string& captainId) {
  if (!CanChange(state)) return;
  Session::GameSession* session = context.Session();
  if (state.garrison) {
    Defence::GarrisonService& garrison = *session->Garrison();
    const std::vector<std::string>& here = garrison.Captains();
    // Decided before the service is called, because the list is a reference to the service's own
    // captains and may change with the call.
    const bool assigned = std::find(here.begin(), here.end(), captainId) != here.end();
    Applied(state, AllocationResultName(assigned ? garrison.TryRemoveCaptain(captainId)
                                                 : garrison.TryAssignCaptain(captainId)));
    return;
  }
  const Core::FleetSlotSaveData* slot = session->Fleets()->Slot(state.index);
  // An empty slot holds no id and so compares unequal to any captain, which leads to an
  // assignment.
  const bool assigned = slot && slot->AssignedCaptainId == captainId;
  Engine::Json::Object data;
  data.Set("slot", state.index);
  // A null captain in the command asks for the removal. The local call further down expresses the
  // same with an empty id.
  data.Set("captain", assigned ? Engine::Json::Value() : Engine::Json::Value(captainId));
  const Sheet copy = state;
  if (actions.ColonyAction("fleet-captain", Engine::Json::Value(std::move(data)), Redraw(copy))) return;
  Applied(copy, AllocationResultName(
                    session->Fleets()->TryAssignCaptain(copy.index, assigned ? std::string_view() : captainId)));
}

// Gives back everything assigned here in one step. A fleet's command needs only the slot, and the
// garrison is released directly through its service.
void FleetEditor::Release(Sheet& state) {
  if (!CanChange(state)) return;
  Session::GameSession* session = context.Session();
  if (state.garrison) {
    Applied(state, AllocationResultName(session->Garrison()->TryRelease()));
    return;
  }
  Engine::Json::Object data;
  data.Set("slot", state.index);
  const Sheet copy = state;
  if (actions.ColonyAction("fleet-release", Engine::Json::Value(std::move(data)), Redraw(copy))) return;
  Applied(copy, AllocationResultName(session->Fleets()->TryRelease(copy.index)));
}

}  // namespace QuarnHalvane::UI
