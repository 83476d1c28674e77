/*
 * Draws the dispatch sheet on which a player picks a fleet slot, its units and a captain, and
 * reports the result through a shared DispatchSelection. PreparationSheet holds the widget handles
 * and edits a draft kept in that selection. Button presses change the draft and end in OnChanged,
 * which repaints and then runs the embedding screen's detail refresh. A fingerprint stored when a
 * slot is selected is compared with the present fleet state, and edits stay blocked while the two
 * differ. The sheet is built first, then its callbacks are wired, then a first slot is selected;
 * pinning the travel line into the footer comes after that.
 */
#include "ui/screens/world/dispatch_preparation.h"

#include <array>
#include <climits>
#include <utility>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "captains/captain_names.h"
#include "captains/dispatch_captain_picker_207.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_tier_names.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/json/json_value.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/dispatch_draft_184.h"
#include "fleets/dispatch_fleet_suggestion.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "fleets/mission_hull_rules.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/rules/fleet_editor_state_183.h"
#include "ui/hud/rules/hud_rules.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/captain_card_207_for.h"
#include "ui/hud/widgets/dispatch_unit_row_207.h"
#include "ui/kit/captain_selection_cards_207.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/world/dispatch_draft_saving.h"
#include "ui/screens/world/dispatch_selection.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::UI::Button;
using Engine::UI::RectTransform;
using Engine::UI::Text;
using Engine::UI::TextAnchor;
using Fleets::FleetUnitRequest;
using Tables = ColonyHudTables;

// The card's scrolling rows start this far from its left edge once the footer is pinned.
constexpr float ViewportLeft = 12;

// The first four numbers are anchor fractions of the parent, the last four are offsets from those
// anchors, so insets on the right and top are negative.
void Place(RectTransform& rect, float x0, float y0, float x1, float y1, float left, float bottom, float right,
           float top) {
  DispatchUnitRow207::Place(rect, x0, y0, x1, y1, left, bottom, right, top);
}

// A height of 0 sets no fixed height, as for the sheet itself and the unit list, whose content
// varies.
RectTransform& Group(std::string name, RectTransform& parent, bool vertical, float spacing, float height) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  if (vertical)
    UiBuilder::VerticalGroup(rect.GetGameObject(), spacing, {});
  else
    UiBuilder::HorizontalGroup(rect.GetGameObject(), spacing, {});
  if (height > 0) UiBuilder::FixedHeight(rect.GetGameObject(), height);
  return rect;
}

// A plain line that lets touches through.
Text& Line(std::string name, RectTransform& parent, int size, Engine::Color colour, TextAnchor anchor) {
  Text& text = UiBuilder::Label(std::move(name), parent, size, colour, Engine::FontStyle::Normal, anchor);
  text.SetSupportRichText(false);
  text.SetRaycastTarget(false);
  return text;
}

// The label comes back through an out pointer and is tested before use, so a button without one is
// still returned, just without a caption.
Button& CaptionButton(std::string name, RectTransform& parent, const std::string& caption, int size) {
  Text* label = nullptr;
  Button& button = UiBuilder::TextButton(std::move(name), parent, Tables::Surface, Tables::Ink, size, &label);
  if (label) {
    label->SetSupportRichText(false);
    label->SetText(caption);
  }
  return button;
}

// Reuses a layout element already on the button and adds one only when there is none. A preferred
// width of 0 with flexible 1 gives buttons in a row equal shares, while 62 with flexible 0 asks
// for a set width.
Engine::UI::LayoutElement& Width(Button& button, float preferred, float flexible) {
  GameObject& object = button.GetGameObject();
  Engine::UI::LayoutElement* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetPreferredWidth(preferred);
  element->SetFlexibleWidth(flexible);
  return *element;
}

// Children are collected before the first one is destroyed, so the walk by index can't be upset by
// a list that shrinks. Each is hidden first, so old rows stop showing at once, whenever the engine
// really removes them. A null rect does nothing.
void DestroyChildren(RectTransform* rect) {
  if (!rect) return;
  GameObject& object = rect->GetGameObject();
  std::vector<GameObject*> children;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (GameObject* child = object.Child(i)) children.push_back(child);
  for (GameObject* child : children) {
    child->SetActive(false);
    Engine::Object::Destroy(child);
  }
}

// A handle whose object is gone yields null and is skipped, so callers can show or hide parts
// without checking them first.
template <typename T>
void ShowPart(const Engine::Handle<T>& part, bool shown) {
  if (T* live = part.Get()) Show(&live->GetGameObject(), shown);
}

// An empty captain id is no captain, as the slot reads it.
std::optional<std::string> CaptainOf(const std::optional<std::string>& id) {
  return id && !id->empty() ? id : std::nullopt;
}

// The returned pointer leads into the roster's own list, so use it at once and don't keep it
// across anything that may change the roster. No session, no roster or an unknown id all give
// null.
const Core::CaptainSaveData* OwnedCaptain(const Session::GameSession* session, const std::string& id) {
  const Core::CaptainRosterSaveData* roster = session ? session->Captains() : nullptr;
  if (!roster) return nullptr;
  for (const Core::CaptainSaveData& captain : roster->Owned)
    if (captain.CaptainId && *captain.CaptainId == id) return &captain;
  return nullptr;
}

// Gives nothing when no save is pending, when it has no requestId or when that isn't a string. The
// text is copied out because it belongs to the local JSON value, which dies on return.
std::optional<std::string> PendingRequestId(const HudContext& context, int32_t slot) {
  const std::optional<Engine::Json::Value> pending = DispatchDraftSaving::PendingDispatchSave184(context, slot);
  const Engine::Json::Value* id = pending ? pending->AsObject().Find("requestId") : nullptr;
  const std::string* text = id ? id->TryGetString() : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

GameObject* FrontierCardOf(HudContext& context) {
  return context.Call("FrontierCard", context.HooksOf<SheetHostHooks>().FrontierCard);
}

// One drawn sheet: its parts and the draft's rules. Kept by the open sheet's scope; every
// callback reaches it through a weak pointer.
struct PreparationSheet : std::enable_shared_from_this<PreparationSheet> {
  // Only references are stored here, so the context and scope must outlive the sheet. The
  // remaining members are filled in by DrawDispatchPreparation184, and choice must be set before
  // the rules below run, as they use it unchecked.
  PreparationSheet(HudContext& context, SheetScope& scope) : context(context), scope(scope) {}

  HudContext& context;
  SheetScope& scope;
  // Starts the names of many of the sheet's objects, and PinDispatchTravel184 finds two of them by
  // it, so both calls need the same prefix. The value "Pvp" also selects the unit rule in Allowed.
  std::string prefix;
  bool gather = false;
  // Left empty, this accepts no fleet: Accepts and Ready both answer false. An empty journey
  // merely leaves the travel line blank.
  DispatchPreparation::Compatible compatible;
  DispatchPreparation::Journey journey;
  std::function<void()> manageRoster;
  ScreenIdentity identity;
  std::shared_ptr<DispatchSelection> choice;
  // While the captain picker is open CanApply is false, so nothing can be saved or reported ready
  // until the choice is used or cancelled.
  bool choosingCaptain = false;

  Engine::Handle<RectTransform> root;
  // The position in this list is the slot index; Paint relies on it to match buttons with slots.
  std::vector<Engine::Handle<Button>> slotButtons;
  Engine::Handle<Button> save;
  Engine::Handle<Text> units;
  Engine::Handle<Text> tonnage;
  Engine::Handle<Button> captainButton;
  Engine::Handle<Engine::UI::Image> portrait;
  Engine::Handle<Text> placeholder;
  Engine::Handle<Text> captainName;
  Engine::Handle<Text> captainLine;
  Engine::Handle<RectTransform> choices;
  Engine::Handle<RectTransform> percentCard;
  std::function<void()> percentRefresh;
  Engine::Handle<RectTransform> grid;
  Engine::Handle<RectTransform> toolRow;
  std::array<Engine::Handle<Button>, 3> tools;
  Engine::Handle<Text> status;
  Engine::Handle<Text> travel;
  Engine::Handle<Button> reload;
  Engine::Handle<Button> retry;
  // One entry for each drawn unit row, replaced whenever BuildUnits redraws them. Paint calls them
  // all.
  std::vector<std::function<void()>> rowRefreshes;
  // Set only while the captain picker is open; CloseCaptain clears it so that Paint stops
  // refreshing a hidden picker.
  std::function<void()> captainRefresh;
  // The fingerprint is the dearest read of a paint and nothing changes the fleet during one:
  // a paint takes it once for every part it refreshes.
  std::optional<bool> paintBaseline;
  // True while the embedding screen's refresh is running, so that a nested OnChanged can't start
  // it again and recurse without end.
  bool notifying = false;

  // Works only once a shared pointer owns the sheet, so not from the constructor. Listeners that
  // hold this instead of a shared pointer don't keep a closed sheet alive.
  std::weak_ptr<PreparationSheet> Weak() { return weak_from_this(); }
  // `action` on the live sheet; nothing once the scope let it go.
  template <typename F>
  std::function<void()> Bound(F action) {
    // The lock keeps the sheet alive until the action returns, even if the action leads the scope
    // to let it go.
    return [weak = Weak(), action] {
      if (const std::shared_ptr<PreparationSheet> live = weak.lock()) action(*live);
    };
  }
  template <typename F>
  std::function<bool()> Test(F test) {
    // A sheet that is gone answers false, which reads as "not allowed" to every widget given such
    // a test.
    return [weak = Weak(), test] {
      const std::shared_ptr<PreparationSheet> live = weak.lock();
      return live && test(*live);
    };
  }

  Session::GameSession* SessionOf() const { return context.Session(); }
  Fleets::FleetAllocationService* FleetsOf() const { return SessionOf() ? SessionOf()->Fleets() : nullptr; }
  const Core::GameDatabase* Database() const { return SessionOf() ? SessionOf()->Database() : nullptr; }
  const Core::FleetSlotSaveData* Slot(int32_t index) const {
    const Fleets::FleetAllocationService* fleets = FleetsOf();
    return fleets && index >= 0 ? fleets->Slot(index) : nullptr;
  }
  int32_t SlotCount() const {
    const Fleets::FleetAllocationService* fleets = FleetsOf();
    return fleets ? static_cast<int32_t>(fleets->Slots().size()) : 0;
  }
  double Capacity() const { return FleetsOf() ? FleetsOf()->MarchCapacity() : 0; }
  bool Preparing() const { return context.Busy().dispatchPreparing; }
  bool EditDuringRefresh() const { return HudEditGates(context).CanEditDuringRefresh(); }

  // Needs the drawn root to be alive and visible and the captured screen identity to hold still.
  // Before Build sets root this is false, so Select and Paint would do nothing.
  bool Current() const {
    const RectTransform* rect = root.Get();
    return rect && rect->GetGameObject().ActiveInHierarchy() && identity.Current(context);
  }
  // Outside a paint the fingerprint is taken anew on each call, so a press is checked against the
  // fleet as it is then and not as last painted.
  bool Baseline() const {
    if (paintBaseline) return *paintBaseline;
    return choice->Slot >= 0 && choice->Expected == FleetEditorState183(context, choice->Slot, false);
  }
  // The gate for every edit of the draft. Choosing another slot and reloading leave out the
  // baseline test on purpose, since Select stores a new fingerprint.
  bool CanChange() const { return Current() && Baseline() && !Preparing() && EditDuringRefresh(); }
  // No captain is valid, because one is optional. A chosen captain must be owned, in the active
  // roster, and either free or already assigned to this very slot; without that last case a
  // fleet's own captain would count as busy.
  bool CaptainValid() const {
    if (!choice->CaptainId || choice->CaptainId->empty()) return true;
    const std::string& id = *choice->CaptainId;
    const Core::CaptainRosterSaveData* roster = SessionOf() ? SessionOf()->Captains() : nullptr;
    if (!OwnedCaptain(SessionOf(), id) || !roster) return false;
    bool active = false;
    for (const std::string& member : roster->ActiveRoster) active = active || member == id;
    if (!active) return false;
    const Captains::CaptainAllocationService* allocations = SessionOf()->CaptainAllocation();
    const Core::FleetSlotSaveData* slot = Slot(choice->Slot);
    return (allocations && allocations->IsFree(id)) || (slot && CaptainOf(slot->AssignedCaptainId) == id);
  }
  // Says nothing about a running preparation or the edit gates; callers that need those ask
  // CanChange as well.
  bool CanApply() const {
    return !choosingCaptain && Current() && Baseline() && choice->Draft &&
           DispatchPreparation::Editable(Slot(choice->Slot)) && CaptainValid();
  }
  // Describes the slot as it would look once the draft is saved, so that the compatible and
  // journey callbacks can judge an unsaved fleet. Rows with a count of 0 are left out: requests of
  // 5, 0 and 2 give two entries.
  Core::FleetSlotSaveData Preview() const {
    Core::FleetSlotSaveData preview;
    preview.SlotIndex = choice->Slot;
    preview.State = Core::FleetSlotState::Allocated;
    preview.AssignedCaptainId = choice->CaptainId;
    if (choice->Draft)
      for (const FleetUnitRequest& request : choice->Draft->Requests())
        if (request.Count > 0)
          preview.Entries.push_back({request.UnitId, request.Tier, request.Count, 0, std::nullopt});
    return preview;
  }
  bool Ready() const { return CanApply() && compatible && compatible(Preview()); }

  // Gathering takes Haulers alone. Otherwise the prefix "Pvp" applies the colony attack rule and
  // any other prefix the creature hunt rule.
  bool Allowed(const std::string& unitId) const {
    if (gather) return unitId == Fleets::MissionHullRules::HaulerUnitId;
    const Core::GameDatabase* database = Database();
    const Core::UnitDefinition* unit = database ? database->GetUnit(unitId) : nullptr;
    return prefix == "Pvp" ? Fleets::MissionHullRules::CanJoinColonyAttack(unit)
                           : Fleets::MissionHullRules::CanJoinCreatureHunt(unit);
  }
  // Units already in the slot count as available beside the ready reserve, since they can be kept
  // or replaced. With 10 ready in reserve and 4 healthy in the slot, the same unit and tier is
  // listed twice, as 10 and as 4. Damaged units don't count.
  std::vector<FleetUnitRequest> Available(int32_t index) const {
    std::vector<FleetUnitRequest> available;
    const Core::FleetSaveData* fleet = SessionOf() ? SessionOf()->Fleet() : nullptr;
    if (fleet)
      for (const Core::UnitInventoryEntry& entry : fleet->Inventory)
        if (entry.UnitId && entry.ReadyCount > 0 && Allowed(*entry.UnitId))
          available.push_back({*entry.UnitId, entry.Tier, entry.ReadyCount});
    if (const Core::FleetSlotSaveData* slot = Slot(index))
      for (const Core::FleetUnitEntry& entry : slot->Entries)
        if (entry.UnitId && entry.HealthyCount > 0 && Allowed(*entry.UnitId))
          available.push_back({*entry.UnitId, entry.Tier, entry.HealthyCount});
    return available;
  }
  bool Accepts(const Core::FleetSlotSaveData* slot) const { return slot && compatible && compatible(*slot); }

  // Tries four tests in order of preference over the editable slots: one with a pending save, one
  // whose saved fleet already fits the mission, one with units to choose from, then any. Once a
  // slot is chosen the later passes end at once. If slot 0 is merely editable and slot 2 fits,
  // slot 2 wins.
  void FirstSlot() {
    const int32_t count = SlotCount();
    std::optional<int32_t> chosen;
    const auto first = [&](const std::function<bool(int32_t)>& test) {
      for (int32_t i = 0; i < count && !chosen; ++i)
        if (DispatchPreparation::Editable(Slot(i)) && test(i)) chosen = i;
    };
    first([this](int32_t i) { return DispatchDraftSaving::PendingDispatchSave184(context, i).has_value(); });
    first([this](int32_t i) { return Accepts(Slot(i)); });
    first([this](int32_t i) { return !Available(i).empty(); });
    first([](int32_t) { return true; });
    if (chosen) {
      Select(*chosen, true);
    } else {
      // With an empty fingerprint nothing stale can be taken for a match, and the paint still
      // brings the sheet to a defined state.
      choice->Expected.clear();
      Paint();
    }
  }

  // Loads a slot and discards whatever the draft held. A running preparation blocks a press but
  // not the initial selection, so a sheet drawn during one still shows a fleet. A slot that isn't
  // editable leaves the present selection untouched.
  void Select(int32_t index, bool initial) {
    if (!Current() || (Preparing() && !initial)) return;
    const Core::FleetSlotSaveData* slot = Slot(index);
    const Core::GameDatabase* database = Database();
    if (!DispatchPreparation::Editable(slot) || !database) return;
    choice->Slot = index;
    choice->CaptainId = CaptainOf(slot->AssignedCaptainId);
    // Taken in the same step as the slot's data, so the fingerprint describes the fleet the draft
    // is built from. Paint offers the retry only for the pending save noted just below.
    choice->Expected = FleetEditorState183(context, index, false);
    choice->PendingSaveId = PendingRequestId(context, index);
    std::vector<FleetUnitRequest> start;
    // A saved fleet that fits the mission is the starting point, counting healthy units only. Any
    // other slot starts from a suggestion made from the reserve within the march capacity.
    if (Accepts(slot)) {
      for (const Core::FleetUnitEntry& entry : slot->Entries)
        if (entry.UnitId && entry.HealthyCount > 0) start.push_back({*entry.UnitId, entry.Tier, entry.HealthyCount});
    } else {
      // The session needs no check here, because the database found above came from it.
      const Core::FleetSaveData* fleet = SessionOf()->Fleet();
      start = Fleets::DispatchFleetSuggestion::ForEmptySlot(
          slot,
          fleet ? std::span<const Core::UnitInventoryEntry>(fleet->Inventory)
                : std::span<const Core::UnitInventoryEntry>(),
          *database, Capacity(), gather);
    }
    choice->Draft.emplace(*database, Capacity(), Available(index), start);
    // Closing comes first to bring the unit rows and tools back; the picker's widgets belong to
    // the former slot and are then removed.
    CloseCaptain();
    DestroyChildren(choices.Get());
    BuildUnits();
    OnChanged();
  }

  // Keeps the player's counts but measures them against what is available now, and accepts the
  // present fleet state as the new baseline. It doesn't repaint, so the caller has to follow with
  // a refresh.
  void Rebase() {
    const Core::GameDatabase* database = Database();
    if (!Current() || !choice->Draft || choice->Slot < 0 || !database) return;
    // A copy is needed because emplace destroys the old draft before the new one is built.
    const std::vector<FleetUnitRequest> kept = choice->Draft->Requests();
    choice->Draft.emplace(*database, Capacity(), Available(choice->Slot), kept);
    choice->Expected = FleetEditorState183(context, choice->Slot, false);
  }

  // The pointer leads into the draft and dies with it, so look the row up again after a Select or
  // Rebase.
  const Fleets::DispatchDraftRow184* RowOf(const std::string& unitId, int32_t tier) const {
    if (!choice->Draft) return nullptr;
    for (const Fleets::DispatchDraftRow184& row : choice->Draft->Rows())
      if (row.UnitId() == unitId && row.Tier() == tier) return &row;
    return nullptr;
  }

  // Redraws a row for each unit and tier in the draft. The callbacks remember the unit id and
  // tier, not the row, because Rebase replaces the draft without redrawing; a row that has
  // vanished by then shows empty values.
  void BuildUnits() {
    RectTransform* units = grid.Get();
    if (!units) return;
    DestroyChildren(units);
    rowRefreshes.clear();
    if (!choice->Draft) return;
    const bool english = context.English();
    const UnitTexts texts(context);
    const Core::GameDatabase* database = Database();
    for (const Fleets::DispatchDraftRow184& row : choice->Draft->Rows()) {
      const std::string unitId = row.UnitId();
      const int32_t tier = row.Tier();
      const std::string tierText =
          Core::UnitTierNames::HasTiers(unitId) && tier >= 1 && tier <= 10 ? "T" + std::to_string(tier) : "";
      const int shipClass = HudRules::ShipClassIndex(unitId, database);
      rowRefreshes.push_back(DispatchUnitRow207::Draw(
          scope, *units, prefix + "Unit_" + unitId + "_T" + std::to_string(tier), texts.UnitTitle(unitId, tier),
          tierText,
          [weak = Weak(), unitId, tier] {
            const std::shared_ptr<PreparationSheet> live = weak.lock();
            const Fleets::DispatchDraftRow184* now = live ? live->RowOf(unitId, tier) : nullptr;
            if (!now) return DispatchUnitValues{};
            const Fleets::DispatchDraft184& draft = *live->choice->Draft;
            // A row can grow while units are left and its tonnage fits the remaining space. With a
            // capacity of 100 and 92 used, a row whose Tonnage() is 8 can still grow and one at 9
            // can't.
            const bool more =
                now->Count() < now->Available() && now->Tonnage() <= draft.Capacity() - draft.UsedTonnage();
            return DispatchUnitValues{now->Count(), now->Available(), more};
          },
          Test([](PreparationSheet& sheet) { return sheet.CanChange(); }),
          [weak = Weak(), unitId, tier](int32_t count) {
            const std::shared_ptr<PreparationSheet> live = weak.lock();
            if (live && live->choice->Draft) live->choice->Draft->SetCount(unitId, tier, count);
          },
          Bound([](PreparationSheet& sheet) { sheet.OnChanged(); }),
          [shipClass](RectTransform& box) {
            RectTransform& art = UiBuilder::Create("Art", box);
            UiBuilder::Stretch(art, 0);
            auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
            std::shared_ptr<const Engine::Sprite> sprite = ShipyardShipArt::LoadIllustration(shipClass);
            // Without the class's art the box stays empty rather than a blank white plate.
            Show(&art.GetGameObject(), sprite != nullptr);
            // The move must stay after the visibility test above, since a moved-from shared
            // pointer is null and the art would then be hidden.
            image->SetSprite(std::move(sprite));
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
          },
          english));
    }
    // An empty list could look like a sheet that failed to load, so a line says what to do to get
    // units; its wording depends on gather.
    if (rowRefreshes.empty()) {
      Text& empty = Line("NoUnits", *units, 14, Tables::Muted, TextAnchor::MiddleCenter);
      empty.SetText(gather
                        ? context.L("Hazır Hauler yok. Sivil Tersane'de üret veya onar, sonra teslim al.",
                                    "No ready Haulers. Produce or repair them at the Civilian Shipyard, then "
                                    "collect.")
                        : context.L("Bu görev için hazır gemi yok. Tersanede üretim veya onarımı tamamla ve teslim al.",
                                    "No ready ships for this mission. Complete and collect production or repairs at "
                                    "the shipyard."));
      UiBuilder::FixedHeight(empty.GetGameObject(), 50);
    }
  }

  // The common end of every edit: the sheet paints itself first, then the embedding screen updates
  // what depends on the selection.
  void OnChanged() {
    Paint();
    // The embedding screen's live refresh may itself call OnChanged: that one only paints.
    if (!Current() || notifying) return;
    // Held as a local copy, so the function stays callable even if the host replaces its own
    // during the call.
    const std::function<void()> details = context.Sheets().RefreshDetails();
    if (!details) return;
    notifying = true;
    // The destructor clears the flag on every way out, an exception included; left set, it would
    // silence all later refreshes.
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{notifying};
    details();
  }

  // Only hides the picker; its widgets stay until the next opening or Select destroys them. Hiding
  // also disarms them, because the picker's own liveness test needs its container to be active.
  void CloseCaptain() {
    choosingCaptain = false;
    ShowPart(choices, false);
    ShowPart(grid, true);
    ShowPart(toolRow, true);
    ShowPart(percentCard, true);
    captainRefresh = nullptr;
  }

  // Works as a toggle: a second press closes the picker and leaves the captain as it was. The unit
  // list, tools and percentages give way to the picker while it is open.
  void PressCaptain() {
    if (!CanChange()) return;
    if (choosingCaptain) {
      CloseCaptain();
    } else if (RectTransform* container = choices.Get()) {
      DestroyChildren(container);
      choosingCaptain = true;
      // Shown before the picker is drawn, because the picker's editable test answers false while
      // its container is hidden.
      ShowPart(choices, true);
      ShowPart(grid, false);
      ShowPart(toolRow, false);
      ShowPart(percentCard, false);
      captainRefresh = DispatchPreparation::DrawDispatchCaptainChoices207(
          context, *container, choice->Slot, choice->CaptainId,
          Test([](PreparationSheet& sheet) { return sheet.CanChange(); }),
          [weak = Weak()](const std::optional<std::string>& id) {
            const std::shared_ptr<PreparationSheet> live = weak.lock();
            if (!live) return;
            // An empty id from the picker becomes no captain, the same form Select stores, so
            // later comparisons with the slot hold.
            live->choice->CaptainId = CaptainOf(id);
            live->CloseCaptain();
            live->OnChanged();
          },
          Bound([](PreparationSheet& sheet) {
            sheet.CloseCaptain();
            sheet.OnChanged();
          }),
          manageRoster);
    }
    OnChanged();
  }

  // A picture replaces the plus sign whenever the captain's card has one, and exactly one of the
  // two is shown. Without an owned captain the texts invite a choice and say that it is optional.
  void PaintCaptain() {
    const Session::GameSession* session = SessionOf();
    const std::optional<std::string>& id = choice->CaptainId;
    const Core::CaptainSaveData* owned = id ? OwnedCaptain(session, *id) : nullptr;
    std::shared_ptr<const Engine::Sprite> picture;
    if (id) picture = CaptainCard207For(context, *id, true, std::nullopt, false).Portrait;
    if (Engine::UI::Image* image = portrait.Get()) {
      image->SetSprite(picture);
      Show(&image->GetGameObject(), picture != nullptr);
    }
    ShowPart(placeholder, picture == nullptr);
    SetText(captainName.Get(),
            owned ? Captains::CaptainNames::Full(*id, *id) : context.L("Kaptan seç", "Select captain"));
    SetText(captainLine.Get(),
            owned ? context.L("Seviye ", "Level ") + std::to_string(owned->Level) + "  ·  " +
                        context.L("Rütbe ", "Rank ") + std::to_string(owned->Rank) + "\n" +
                        context.L("Değiştirmek için dokun", "Tap to change")
                  : context.L("İsteğe bağlı · Kaptansız gönderebilirsin", "Optional · Can send without a captain"));
  }

  // Brings every widget into line with the present state and changes no draft, so it can be called
  // at any time. A sheet that isn't current paints nothing.
  void Paint() {
    if (!Current()) return;
    // Any older value must go first, or the Baseline call below would return it instead of reading
    // the fleet.
    paintBaseline.reset();
    const bool b = Baseline();
    paintBaseline = b;
    // Clears the value on each way out, including the early return for a missing draft; kept any
    // longer, it would let later presses pass on an old answer.
    struct Forget {
      std::optional<bool>& kept;
      ~Forget() { kept.reset(); }
    } forget{paintBaseline};
    const bool c = CanChange();
    const bool preparing = Preparing();
    const bool edit = EditDuringRefresh();
    const Server::ArenaRemoteClient* remote = context.Remote();

    const std::optional<std::string> pending =
        choice->Slot >= 0 ? PendingRequestId(context, choice->Slot) : std::nullopt;
    // The first test matters: two absent ids compare equal, and the retry would show with nothing
    // pending.
    const bool retryShown = pending && pending == choice->PendingSaveId;
    ShowPart(retry, retryShown);
    SetInteractable(retry.Get(), retryShown && !preparing && !(remote && remote->Busy()));

    for (const Engine::Handle<Button>& tool : tools) SetInteractable(tool.Get(), c);
    // Both are needed: c covers a current baseline, a running preparation and the edit gate,
    // CanApply the open picker, the draft, the slot and the captain.
    SetInteractable(save.Get(), c && CanApply());
    SetInteractable(captainButton.Get(), c);

    for (size_t i = 0; i < slotButtons.size(); ++i) {
      Button* button = slotButtons[i].Get();
      if (!button) continue;
      const int32_t index = static_cast<int32_t>(i);
      const Core::FleetSlotSaveData* slot = Slot(index);
      // A slot can be chosen if it has units to offer or a captain to change. An editable slot
      // with neither stays disabled, although FirstSlot may still open it as its last resort.
      const bool usable = DispatchPreparation::Editable(slot) &&
                          (!Available(index).empty() || CaptainOf(slot->AssignedCaptainId).has_value());
      SetInteractable(button, !preparing && edit && usable);
      SetBackground(*button, index == choice->Slot ? DispatchPreparation::SelectedSlot : Tables::Surface);
    }

    // Without a slot the sheet still says why nothing can be chosen, and offers the reload.
    ShowPart(reload, !b);
    SetInteractable(reload.Get(), !preparing && edit);
    // Everything below reads the draft, so this return has to stay ahead of it.
    if (!choice->Draft) {
      PaintStatus(b, false);
      SetText(travel.Get(), "");
      return;
    }

    if (percentRefresh) percentRefresh();
    for (const std::function<void()>& refresh : rowRefreshes) refresh();
    const Fleets::DispatchDraft184& draft = *choice->Draft;
    SetText(units.Get(), context.L("Birim  ", "Units  ") + Engine::FormatNumber(draft.TotalCount(), "N0"));
    SetText(tonnage.Get(), context.L("Tonaj  ", "Tonnage  ") + Engine::FormatNumber(draft.UsedTonnage(), "N0") + " / " +
                               Engine::FormatNumber(draft.Capacity(), "N0"));
    PaintCaptain();
    // Worked out once and passed on, because it builds a preview and runs the mission's compatible
    // callback. The journey text is asked for only when the fleet is ready.
    const bool ready = Ready();
    PaintStatus(b, ready);
    SetText(travel.Get(), ready && journey ? journey(Preview()) : std::string());
    if (captainRefresh) captainRefresh();
  }

  // Gathers the facts and leaves the wording to StatusLine, which needs no sheet.
  void PaintStatus(bool b, bool ready) {
    DispatchPreparation::StatusFacts facts;
    facts.preparing = Preparing();
    facts.preparationStatus = choice->PreparationStatus;
    facts.baselineMatches = b;
    if (choice->StatusReason) facts.reason = choice->StatusReason();
    facts.homeError = context.SharedWorld().HomeError();
    facts.choosingCaptain = choosingCaptain;
    facts.captainValid = CaptainValid();
    facts.ready = ready;
    if (choice->Draft) {
      const Core::FleetSlotSaveData* slot = Slot(choice->Slot);
      // The draft differs when its units or its captain do. Both captains go through CaptainOf, so
      // an empty id and an absent one are the same and don't count as a change.
      facts.differs = DispatchDraftSaving::DispatchComposition184(choice->Draft->Requests()) !=
                          DispatchDraftSaving::DispatchComposition184(slot) ||
                      CaptainOf(choice->CaptainId) != (slot ? CaptainOf(slot->AssignedCaptainId) : std::nullopt);
    }
    facts.gather = gather;
    if (Text* line = status.Get()) {
      line->SetText(DispatchPreparation::StatusLine(facts, context.English()));
      line->SetColor(b ? Tables::Muted : Tables::Gold);
    }
  }

  // Creates the widgets in the order they appear and stores a handle to each that Paint or the
  // picker touches later. Texts and states are mostly filled in by the first paint.
  void Build(RectTransform& content) {
    const bool english = context.English();
    RectTransform& sheet = Group(prefix + "Preparation", content, true, 5, 0);
    root = &sheet;

    RectTransform& slots = Group("Slots", sheet, false, 4, 38);
    // The number of slot buttons is fixed here, so further slots appear only when the sheet is
    // drawn again. Slot index 0 carries the caption "1".
    for (int32_t i = 0; i < SlotCount(); ++i) {
      Button& button = CaptionButton("Slot" + std::to_string(i + 1), slots, std::to_string(i + 1), 14);
      Width(button, 0, 1);
      // The baseline isn't asked for, so a player can still move to another slot after the fleet
      // has changed.
      button.AddListener(Bound([i](PreparationSheet& live) {
        if (live.Current() && !live.Preparing() && live.EditDuringRefresh()) live.Select(i, false);
      }));
      slotButtons.emplace_back(&button);
    }
    Button& saveButton = CaptionButton(prefix + "Save", slots, context.L("Kaydet", "Save"), 12);
    Width(saveButton, 62, 0);
    // "Kaydet" is wider than the caption's inset box: it stays one line over the button's face.
    if (Text* caption = CaptionOf(saveButton)) caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    // Both rules are checked again on the press, because the fleet may have changed since the last
    // paint enabled the button.
    saveButton.AddListener(Bound([](PreparationSheet& live) {
      if (live.CanChange() && live.CanApply())
        live.context.StartRoutine(DispatchDraftSaving::SaveDispatchOnly184(live.context, live.choice));
    }));
    save = &saveButton;

    Engine::UI::Image& capacity = UiBuilder::Panel("Capacity", sheet, Tables::Surface);
    UiBuilder::FixedHeight(capacity.GetGameObject(), 38);
    Text& unitLine = Line("Units", *capacity.GetRectTransform(), 13, Tables::Ink, TextAnchor::MiddleLeft);
    Place(*unitLine.GetRectTransform(), 0, 0, 0.5f, 1, 10, 0, 0, 0);
    units = &unitLine;
    Text& tonnageLine = Line("Tonnage", *capacity.GetRectTransform(), 12, Tables::Cyan, TextAnchor::MiddleRight);
    Place(*tonnageLine.GetRectTransform(), 0.4f, 0, 1, 1, 0, 0, -10, 0);
    tonnage = &tonnageLine;

    Button& captain = CaptionButton(prefix + "Captain", sheet, "", 12);
    UiBuilder::FixedHeight(captain.GetGameObject(), 86);
    RectTransform& captainRect = *captain.GetRectTransform();
    RectTransform& portraitRect = UiBuilder::Create("Portrait", captainRect);
    // Both horizontal anchors sit on the left edge, so the portrait is 78 - 8 = 70 wide at any
    // sheet width, while its height follows the button less 8 at each end. The texts start at 88,
    // leaving a gap of 10.
    Place(portraitRect, 0, 0, 0, 1, 8, 8, 78, -8);
    auto* image = portraitRect.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    portrait = image;
    Text& plus = Line("Placeholder", captainRect, 36, Tables::Ink, TextAnchor::MiddleCenter);
    plus.SetText("+");
    Place(*plus.GetRectTransform(), 0, 0, 0, 1, 8, 8, 78, -8);
    placeholder = &plus;
    Text& name = Line("CaptainName", captainRect, 16, Tables::Gold, TextAnchor::MiddleLeft);
    Place(*name.GetRectTransform(), 0, 0.5f, 1, 1, 88, 0, -8, -4);
    BestFit(name, 11, 16);
    captainName = &name;
    Text& detail = Line("CaptainLine", captainRect, 12, Tables::Ink, TextAnchor::MiddleLeft);
    Place(*detail.GetRectTransform(), 0, 0, 1, 0.5f, 88, 4, -8, 0);
    BestFit(detail, 9, 12);
    captainLine = &detail;
    captain.AddListener(Bound([](PreparationSheet& live) { live.PressCaptain(); }));
    captainButton = &captain;

    RectTransform& picker = UiBuilder::Create("CaptainChoices", sheet);
    UiBuilder::VerticalGroup(picker.GetGameObject(), 4, {2, 2, 2, 2});
    // Hidden until PressCaptain opens it, which also fills it.
    Show(&picker.GetGameObject(), false);
    choices = &picker;

    const DispatchUnitRow207::PercentCard shares = DispatchUnitRow207::DrawPercentages(
        scope, sheet, prefix + "Percentages", Test([](PreparationSheet& live) { return live.CanChange(); }),
        [weak = Weak()](int32_t percent) {
          const std::shared_ptr<PreparationSheet> live = weak.lock();
          if (live && live->choice->Draft) live->choice->Draft->SetAvailablePercent(percent);
        },
        Bound([](PreparationSheet& live) { live.OnChanged(); }), english);
    percentCard = shares.Card;
    percentRefresh = shares.Refresh;

    grid = &Group(prefix + "Units", sheet, true, 5, 0);

    RectTransform& row = Group("Tools", sheet, false, 4, 40);
    toolRow = &row;
    using Operation = void (Fleets::DispatchDraft184::*)();
    struct Tool {
      const char* name;
      std::string caption;
      Operation operation;
    };
    // The loop below runs over tools, so this list needs exactly as many entries as that array.
    // Each entry names a draft method without arguments, which lets one listener serve all three
    // buttons.
    const Tool list[] = {{"Clear", context.L("Boşalt", "Clear"), &Fleets::DispatchDraft184::Clear},
                         {"Equalize", context.L("Eşitle", "Equalize"), &Fleets::DispatchDraft184::Equalize},
                         {"Max", context.L("Azami", "Max"), &Fleets::DispatchDraft184::Fill}};
    for (size_t i = 0; i < tools.size(); ++i) {
      Button& tool = CaptionButton(prefix + list[i].name, row, list[i].caption, 12);
      Width(tool, 0, 1);
      tool.AddListener(Bound([operation = list[i].operation](PreparationSheet& live) {
        if (!live.CanChange() || !live.choice->Draft) return;
        ((*live.choice->Draft).*operation)();
        live.OnChanged();
      }));
      tools[i] = &tool;
    }

    Text& statusLine = Line(prefix + "Status", sheet, 11, Tables::Muted, TextAnchor::MiddleCenter);
    BestFit(statusLine, 10, 11);
    UiBuilder::FixedHeight(statusLine.GetGameObject(), 30);
    status = &statusLine;
    Text& travelLine = Line(prefix + "Travel", sheet, 13, Tables::Gold, TextAnchor::MiddleCenter);
    UiBuilder::FixedHeight(travelLine.GetGameObject(), 25);
    travel = &travelLine;

    Button& reloadButton =
        CaptionButton(prefix + "Reload", sheet, context.L("Güncel filoyu yükle", "Reload current fleet"), 13);
    UiBuilder::FixedHeight(reloadButton.GetGameObject(), 38);
    Show(&reloadButton.GetGameObject(), false);
    reloadButton.AddListener(Bound([](PreparationSheet& live) {
      if (!live.Current() || live.Preparing() || !live.EditDuringRefresh()) return;
      // Cleared before Select, whose paint would otherwise go on showing the old error. Unsaved
      // edits are dropped, since Select starts again from the slot.
      live.context.SharedWorld().SetHomeError(std::nullopt);
      live.Select(live.choice->Slot, false);
    }));
    reload = &reloadButton;

    Button& retryButton = CaptionButton(prefix + "CompletePending", sheet,
                                        context.L("Bekleyen filo kaydını tamamla", "Complete pending fleet save"), 13);
    UiBuilder::FixedHeight(retryButton.GetGameObject(), 40);
    Show(&retryButton.GetGameObject(), false);
    retryButton.AddListener(Bound([](PreparationSheet& live) {
      live.context.StartRoutine(DispatchDraftSaving::RetryDispatchSave184(live.context, live.choice));
    }));
    retry = &retryButton;
  }

  // Connects the selection to this sheet. The sheet owns the selection through a shared pointer,
  // so these callbacks hold it weakly; a strong pointer would make a cycle that never gets freed.
  void Wire() {
    DispatchSelection& selection = *choice;
    selection.Refresh = Bound([](PreparationSheet& live) { live.Paint(); });
    selection.OnChanged = Bound([](PreparationSheet& live) { live.OnChanged(); });
    selection.Rebase = Bound([](PreparationSheet& live) { live.Rebase(); });
    selection.Ready = Test([](PreparationSheet& live) { return live.Ready(); });
    selection.CanApply = Test([](PreparationSheet& live) { return live.CanApply(); });
    selection.IsCurrent = Test([](PreparationSheet& live) { return live.Current(); });
    selection.BaselineMatches = Test([](PreparationSheet& live) { return live.Baseline(); });
    // After the sheet is gone the caller gets a default slot, not the last preview, so it should
    // ask Ready or IsCurrent first.
    selection.Preview = [weak = Weak()] {
      const std::shared_ptr<PreparationSheet> live = weak.lock();
      return live ? live->Preview() : Core::FleetSlotSaveData{};
    };
  }
};

}  // namespace

// Decides whether a slot may be used for a new dispatch. Besides the allocation service's own
// rules it refuses left-over legacy cargo and any damaged unit: an entry with 5 healthy and 1
// damaged rules out the whole slot.
bool DispatchPreparation::Editable(const Core::FleetSlotSaveData* slot) {
  if (!slot || !Fleets::FleetAllocationService::IsEditable(slot) || Fleets::FleetAllocationService::IsLoaded(slot))
    return false;
  if (slot->LegacyCargo && slot->LegacyCargo->Total() > 0) return false;
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    if (entry.DamagedCount != 0) return false;
  return true;
}

// The first fact that applies wins, so the order is the priority: progress of a preparation, a
// changed fleet, then errors, and the fleet's own state last. Moving a line changes what the
// player is told first.
std::string DispatchPreparation::StatusLine(const StatusFacts& facts, bool english) {
  const auto l = [english](const char* tr, const char* en) { return std::string(english ? en : tr); };
  // A preparation without a status text falls through to the facts below, so the line never ends
  // up blank for that reason.
  if (facts.preparing && facts.preparationStatus) return *facts.preparationStatus;
  if (!facts.baselineMatches)
    return l("Filo veya rezerv değişti. Seçimini güncelle.", "Fleet or reserve changed. Reload your selection.");
  if (facts.reason && !facts.reason->empty()) return *facts.reason;
  if (facts.homeError) return *facts.homeError;
  if (facts.choosingCaptain) return l("Kaptan seçimini kullan veya vazgeç.", "Use or cancel your captain selection.");
  if (!facts.captainValid) return l("Kaptan başka görevde.", "Captain is on another duty.");
  // Must precede the plain ready case, which would otherwise hide that the selection has unsaved
  // changes.
  if (facts.ready && facts.differs) return l("Seçim hazır · Kaydet veya gönder", "Selection ready · Save or send");
  if (facts.ready) return l("Filo hazır", "Fleet ready");
  if (facts.gather)
    return l("Toplama için uygun bir Hauler filosu seç.", "Select a suitable Hauler fleet for gathering.");
  return l("Uygun bir filo seç. Robotlar yalnız gönderilemez.", "Select a valid fleet. Robots cannot travel alone.");
}

// The caller receives a usable selection in either case, never null. Its callbacks may outlive the
// sheet and then answer false, do nothing or return a default slot.
std::shared_ptr<DispatchSelection> DispatchPreparation::DrawDispatchPreparation184(HudContext& context,
                                                                                   const std::string& prefix,
                                                                                   bool gather, Compatible compatible,
                                                                                   Journey journey,
                                                                                   std::function<void()> manageRoster) {
  auto selection = std::make_shared<DispatchSelection>();
  SheetScope* scope = context.Sheets().Scope();
  RectTransform* content = context.Sheets().Content();
  // Every callback is still given a body, because calling an empty std::function throws.
  if (!scope || !content) {
    // Nothing drawn: a selection that answers false and paints nothing.
    selection->Refresh = [] {};
    selection->OnChanged = [] {};
    selection->Rebase = [] {};
    selection->Ready = [] { return false; };
    selection->CanApply = [] { return false; };
    selection->IsCurrent = [] { return false; };
    selection->BaselineMatches = [] { return false; };
    selection->Preview = [] { return Core::FleetSlotSaveData{}; };
    return selection;
  }
  ExpandDispatch184(context);
  const std::shared_ptr<PreparationSheet> sheet = scope->Keep<PreparationSheet>(context, *scope);
  sheet->prefix = prefix;
  sheet->gather = gather;
  sheet->compatible = std::move(compatible);
  sheet->journey = std::move(journey);
  sheet->manageRoster = std::move(manageRoster);
  // Captured before anything is drawn, so the sheet belongs to the screen it was requested for and
  // stops reacting when that screen is replaced.
  sheet->identity = ScreenIdentity::Capture(context, *scope);
  sheet->choice = selection;
  sheet->Build(*content);
  sheet->Wire();
  // Has to come last: its paint needs the handles from Build, and it may run the embedding
  // screen's refresh, which can call the functions set by Wire.
  sheet->FirstSlot();
  return selection;
}

// A second entry point with the same behaviour; it only passes its arguments on.
std::shared_ptr<DispatchSelection> DispatchPreparation::DrawDispatchPicker(HudContext& context,
                                                                           const std::string& prefix, bool gather,
                                                                           Compatible compatible, Journey journey,
                                                                           std::function<void()> manageRoster) {
  return DrawDispatchPreparation184(context, prefix, gather, std::move(compatible), std::move(journey),
                                    std::move(manageRoster));
}

// Stretches the card over its parent with a margin of 6 on each side and tightens the content's
// spacing. A missing card or content is simply skipped.
void DispatchPreparation::ExpandDispatch184(HudContext& context) {
  if (GameObject* card = FrontierCardOf(context)) {
    Place(RectTransform::Require(*card), 0, 0, 1, 1, 6, 6, -6, -6);
    // The largest index asks for the last place among the siblings, so that the enlarged card is
    // drawn over its neighbours.
    card->SetSiblingIndex(INT_MAX);
  }
  if (RectTransform* content = context.Sheets().Content())
    if (auto* group = content->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetSpacing(5);
}

// Moves the travel and status lines out of the scrolling content into the card's footer, where
// they stay in view. The sheet must have been drawn with the same prefix. Its handles point to the
// objects and not to their paths, so Paint goes on updating both lines after the move.
void DispatchPreparation::PinDispatchTravel184(HudContext& context, const std::string& prefix,
                                               const std::optional<std::string>& warning) {
  RectTransform* content = context.Sheets().Content();
  GameObject* card = FrontierCardOf(context);
  if (!content || !card) return;
  GameObject* travel = content->GetGameObject().Find(prefix + "Preparation/" + prefix + "Travel");
  GameObject* status = content->GetGameObject().Find(prefix + "Preparation/" + prefix + "Status");
  GameObject* footer = nullptr;
  // Takes the first active child of that name; an inactive one is passed over.
  for (size_t i = 0; i < card->ChildCount() && !footer; ++i)
    if (GameObject* child = card->Child(i); child && child->Name() == "PinnedActions" && child->ActiveInHierarchy())
      footer = child;
  // Nothing has been moved or resized up to here, so a missing part leaves the layout as it was.
  // The status line is optional.
  if (!travel || !footer) return;
  const bool w = warning && !warning->empty();
  RectTransform& pinned = RectTransform::Require(*footer);
  Place(pinned, 0, 0, 1, 0, 12, 8, -12, DispatchUnitRow207::FooterTop(w));
  // Only the first direct child with a button is laid out, over the lowest 52 units of the footer;
  // the offsets below are stacked on that height.
  for (size_t i = 0; i < footer->ChildCount(); ++i)
    if (GameObject* child = footer->Child(i); child && child->GetComponent<Button>()) {
      Place(RectTransform::Require(*child), 0, 0, 1, 0, 0, 0, 0, 52);
      break;
    }
  travel->SetParent(footer);
  // Hung from the footer's top edge, 26 high, so it keeps its place whether or not a warning makes
  // the footer taller.
  Place(RectTransform::Require(*travel), 0, 1, 1, 1, 2, -28, -2, -2);
  if (status) {
    status->SetParent(footer);
    // Without a warning the status fills 56 to 88, just above the button. A warning takes 53 to
    // 75, so the status moves up by 22 to 78 to 110.
    Place(RectTransform::Require(*status), 0, 0, 1, 0, 0, w ? 78.f : 56.f, 0, w ? 110.f : 88.f);
  }
  if (w) {
    Text& line = Line(prefix + "TravelWarning", pinned, 10, Tables::Muted, TextAnchor::MiddleCenter);
    line.SetText(*warning);
    BestFit(line, 9, 10);
    Place(*line.GetRectTransform(), 0, 0, 1, 0, 0, 53, 0, 75);
  }
  // The viewport's bottom edge is raised to make room for the footer; otherwise the last rows
  // would scroll beneath it. It takes the same w as the footer, so the two heights change
  // together.
  if (GameObject* viewport = card->FindChild("Viewport"))
    RectTransform::Require(*viewport).SetOffsetMin({ViewportLeft, DispatchUnitRow207::ViewportBottom(w)});
}

// Draws the one-captain picker into parent and returns the function that refreshes it, which the
// caller should run when the draft or fleet changes. The callbacks hold context by reference, so
// it has to outlive the widgets.
std::function<void()> DispatchPreparation::DrawDispatchCaptainChoices207(
    HudContext& context, RectTransform& parent, int32_t slot, std::optional<std::string> initial,
    std::function<bool()> editable, std::function<void(const std::optional<std::string>&)> apply,
    std::function<void()> cancel, std::function<void()> manageRoster) {
  const SheetScope* scope = context.Sheets().Scope();
  const ScreenIdentity identity = scope ? ScreenIdentity::Capture(context, *scope) : ScreenIdentity::Capture(context);
  const Engine::Handle<RectTransform> host(&parent);
  // Goes by the parent's handle and the screen's identity, so the picker stops responding once its
  // container is hidden, destroyed or left behind by a screen change.
  const auto live = [&context, identity, host] {
    const RectTransform* rect = host.Get();
    return rect && rect->GetGameObject().ActiveInHierarchy() && identity.Current(context);
  };
  // An empty editable function counts as "no", so a caller has to pass one for the picker to be
  // usable.
  const auto may = [live, editable] { return live() && editable && editable(); };
  const bool english = context.English();
  // Without a roster callback neither the hint nor the button is drawn, as there would be nowhere
  // to go.
  if (manageRoster) {
    Text& hint = Line("DispatchRosterHint208", parent, 12, Tables::Muted, TextAnchor::MiddleCenter);
    hint.SetText(
        context.L("Kadro dışındaki kaptanı önce aktif kadroya ekle. Dönüşte kaydedilmiş filo yeniden yüklenir.",
                  "Add an inactive captain to the active roster first. Returning reloads the saved fleet."));
    UiBuilder::FixedHeight(hint.GetGameObject(), 54);
    Button& roster =
        CaptionButton("DispatchRoster208", parent, context.L("Aktif kadroyu yönet", "Manage active roster"), 14);
    UiBuilder::FixedHeight(roster.GetGameObject(), 46);
    roster.AddListener([may, manageRoster] {
      if (may()) manageRoster();
    });
  }
  CaptainSelectionCards207::Picker picker;
  picker.key = "CaptainPicker207";
  // Slots count from 0 and the title from 1, so slot 2 is shown as "Fleet 3".
  picker.title = context.L("Filo ", "Fleet ") + std::to_string(slot + 1) + context.L(" · 1 kaptan", " · 1 captain");
  picker.initial = std::move(initial);
  // Captains are read again on each call, so a refresh picks up changes in the roster and in who
  // is free. Without a session the list is empty.
  picker.options = [&context, slot, english] {
    CaptainSelectionCards207::Options options;
    const Session::GameSession* session = context.Session();
    if (!session) return options;
    for (const Captains::DispatchCaptainChoice207& choice :
         Captains::DispatchCaptainPicker207::Choices(session->Captains(), session->CaptainAllocation(), slot))
      options.push_back(
          CaptainCard207For(context, choice.Id, choice.Available,
                            std::string(Captains::DispatchCaptainPicker207::Availability(&choice, english)), false));
    return options;
  };
  picker.current = may;
  picker.apply = std::move(apply);
  picker.cancel = std::move(cancel);
  picker.english = english;
  // Lets the player take the captain off again, in keeping with CaptainValid, which accepts a
  // fleet without one.
  picker.allowNone = true;
  picker.scale = 1;
  picker.formationSlots = 1;
  return CaptainSelectionCards207::Choose(parent, std::move(picker));
}

}  // namespace QuarnHalvane::UI
