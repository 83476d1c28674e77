/*
 * Draws a sheet of captain cards and turns a confirmed card into one change of roster membership.
 * Opening stores a fingerprint of the data it draws from in a Sheet kept by the sheet's scope, and
 * the callbacks reach that Sheet through weak pointers. Before an edit, the fingerprint is
 * computed again and compared, so a choice made on outdated cards is dropped. An accepted change
 * goes to the colony action first and to the local roster rule only when the action declines it.
 * Both routes end in a redraw that is guarded by the sheet's ticket and keeps the scroll position.
 */
#include "ui/screens/fleets/duty_roster.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "captains/active_captain_roster.h"
#include "captains/captain_allocation_service.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/text/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/session_roster_port.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/widgets/captain_card_207_for.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/captain_selection_cards_207.h"
#include "ui/screens/fleets/fleet_scroll_183.h"

namespace QuarnHalvane::UI {

namespace Json = Engine::Json;
using Engine::UI::RectTransform;

namespace {

constexpr auto RosterSize = static_cast<int>(Core::CaptainRosterSaveData::ActiveRosterSize);

// Returns a copy, so callers may edit the list without touching the save. A missing session or
// missing captain data reads as an empty roster.
std::vector<std::string> ActiveOf(const HudContext& context) {
  const Session::GameSession* session = context.Session();
  const Core::CaptainRosterSaveData* roster = session ? session->Captains() : nullptr;
  return roster ? roster->ActiveRoster : std::vector<std::string>();
}

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Missing data still gives a valid string: no remote client writes a null actor, no roster writes
// an empty captain list, and no allocation service marks each listed captain as not free. Owned
// order is kept, so a reordering also counts as a change.
std::string DutyRosterState183(const HudContext& context) {
  const Session::GameSession* session = context.Session();
  const Server::ArenaRemoteClient* remote = context.Remote();
  Json::Object state;
  state.Set("actor", remote ? Json::Value(remote->Connection().PlayerId) : Json::Value());
  state.Set("active", Json::ToJson(ActiveOf(context), Json::Profile::Save));
  Json::Array captains;
  const Core::CaptainRosterSaveData* roster = session ? session->Captains() : nullptr;
  const Captains::CaptainAllocationService* allocation = session ? session->CaptainAllocation() : nullptr;
  if (roster)
    for (const Core::CaptainSaveData& captain : roster->Owned) {
      if (!captain.CaptainId) continue;
      Json::Object line;
      line.Set("CaptainId", *captain.CaptainId);
      line.Set("free", allocation ? allocation->IsFree(*captain.CaptainId) : false);
      captains.emplace_back(std::move(line));
    }
  state.Set("captains", Json::Value(std::move(captains)));
  return Json::WriteCompact(Json::Value(std::move(state)));
}

// Lives as long as the sheet's scope keeps it. Callbacks hold it weakly and test the lock, so one
// that runs after the sheet has gone finds nothing to act on.
struct DutyRoster::Sheet {
  std::function<void()> back;
  SheetTicket ticket;
  // The fingerprint taken when the sheet was drawn. Edits and refreshes compare a fresh one with
  // it.
  std::string shown;
  std::function<void()> pickerRefresh;
};

DutyRoster::DutyRoster(HudContext& context, SheetWidgets& sheet, ColonyActionRoad& actions, const HudEditGates& gates)
    : context(context), sheet(sheet), actions(actions), gates(gates) {
  // The hook carries a plain string, so an empty notice is turned into no notice here; otherwise
  // the sheet would get an empty paragraph.
  context.HooksOf<HubHooks>().OpenDutyRoster = [this](std::function<void()> back, const std::string& notice) {
    OpenDutyRoster(std::move(back), notice.empty() ? std::nullopt : std::optional<std::string>(notice));
  };
}

void DutyRoster::OpenDutyRoster(std::function<void()> back, const std::optional<std::string>& notice) {
  // The sheet gets its back action before the same function is moved into the state below. Moving
  // it first would hand over a moved-from function.
  SheetScope* scope = context.Sheets().OpenSheet(context.L("Aktif kaptan kadrosu", "Active captain roster"), back);
  RectTransform* rows = context.Sheets().Content();
  if (!scope || !rows) return;
  std::shared_ptr<Sheet> state = scope->Keep<Sheet>();
  state->back = std::move(back);
  state->ticket = scope->Ticket();
  state->shown = DutyRosterState183(context);
  const std::vector<std::string> active = ActiveOf(context);
  sheet.StatCards(
      "RosterCapacity", {context.L("Aktif kadro", "Active roster"), context.L("Kapasite", "Capacity")},
      {Engine::FormatNumber(static_cast<int64_t>(active.size()), "N0"), Engine::FormatNumber(RosterSize, "N0")});
  if (notice)
    if (Engine::UI::Text* line = sheet.Paragraph(*notice)) {
      line->SetColor(ColonyHudTables::Gold);
      // Rich text is off so that the notice appears literally, even if it contains markup
      // characters.
      line->SetSupportRichText(false);
    }
  HudContext* shared = &context;
  const bool english = context.English();
  const std::weak_ptr<Sheet> weak = state;
  // True only while this sheet's state exists, its ticket is open and the data still matches what
  // was drawn. The lock comes first because the other two tests read the state.
  const auto current = [shared, weak] {
    const std::shared_ptr<Sheet> live = weak.lock();
    return live && live->ticket.Open() && DutyRosterState183(*shared) == live->shown;
  };
  CaptainSelectionCards207::Picker picker;
  picker.key = "DutyCaptainChoice207";
  picker.title = context.L("Aktif kadro · 5 kaptan", "Active roster · 5 captains");
  picker.options = [shared, english] {
    CaptainSelectionCards207::Options options;
    const Session::GameSession* live = shared->Session();
    const Core::CaptainRosterSaveData* roster = live ? live->Captains() : nullptr;
    const Captains::CaptainAllocationService* allocation = live ? live->CaptainAllocation() : nullptr;
    if (!roster || !allocation) return options;
    // With four active captains 4 >= 5 is false and others may join; with five it is true. The
    // comparison also treats a longer saved list as full.
    const bool full = static_cast<int>(roster->ActiveRoster.size()) >= RosterSize;
    for (const Core::CaptainSaveData& captain : roster->Owned) {
      if (!captain.CaptainId || captain.CaptainId->empty()) continue;
      const std::string& id = *captain.CaptainId;
      const bool in = Holds(roster->ActiveRoster, id);
      bool available = false;
      std::string caption;
      // The order of the branches decides the caption. Members are settled first, so a full roster
      // does not stop a free one from leaving, while a member on duty stays locked. Only captains
      // outside the roster are tested for room.
      if (in && allocation->IsFree(id)) {
        available = true;
        caption = english ? "In roster · remove" : "Kadroda · çıkar";
      } else if (in) {
        caption = english ? "On duty" : "Görevde";
      } else if (!full) {
        available = true;
        caption = english ? "Add to roster" : "Kadroya ekle";
      } else {
        caption = english ? "Roster full" : "Kadro dolu";
      }
      options.push_back(CaptainCard207For(*shared, id, available, caption, in));
    }
    return options;
  };
  picker.current = [this, current] { return gates.CanEdit() && current(); };
  // The tests run again on confirmation, because the roster or the edit gate may have changed
  // since the card was picked. The locked pointer keeps the state alive while Change redraws the
  // sheet.
  picker.apply = [this, weak, current](const std::optional<std::string>& id) {
    const std::shared_ptr<Sheet> live = weak.lock();
    if (live && id && gates.CanEdit() && current()) Change(*live, *id);
  };
  picker.english = english;
  picker.allowNone = false;
  picker.scale = 1;
  picker.actionTitle = [shared, english](const std::string& id) -> std::optional<std::string> {
    return Holds(ActiveOf(*shared), id) ? std::string(english ? "Remove from roster" : "Kadrodan çıkar")
                                        : std::string(english ? "Add to roster" : "Kadroya ekle");
  };
  picker.formationSlots = RosterSize;
  // Shows the roster as it would be after the choice, working on the copy from ActiveOf. An empty
  // id shows it unchanged; with B01 to B04 active, B05 gives five entries and B02 gives B01, B03,
  // B04.
  picker.previewFormation = [shared](const std::string& id) -> std::optional<std::vector<std::string>> {
    std::vector<std::string> roster = ActiveOf(*shared);
    if (id.empty()) return roster;
    if (const auto found = std::find(roster.begin(), roster.end(), id); found != roster.end())
      roster.erase(found);
    else
      roster.push_back(id);
    return roster;
  };
  state->pickerRefresh = CaptainSelectionCards207::Choose(*rows, std::move(picker));
  context.Sheets().SetRefreshDetails(scope->Guard([this, weak] {
    const std::shared_ptr<Sheet> live = weak.lock();
    if (!live) return;
    // Changed data needs a full redraw, which replaces the state, so the handler returns without
    // running the old picker's refresh. With equal data, refreshing the picker is enough.
    if (DutyRosterState183(context) != live->shown) {
      RefreshDutyRoster183(live->back, std::nullopt, live->ticket);
      return;
    }
    if (live->pickerRefresh) live->pickerRefresh();
  }));
}

void DutyRoster::RefreshDutyRoster183(std::function<void()> back, const std::optional<std::string>& notice,
                                      const SheetTicket& opened) {
  if (!opened.Open()) return;
  // The scroll must be captured before opening, which rebuilds the content, and put back once the
  // new rows exist.
  const FleetScroll183 saved = FleetScroll183::Capture(context.Sheets());
  OpenDutyRoster(std::move(back), notice);
  FleetScroll183::Restore(context.Sheets(), saved);
}

void DutyRoster::Change(const Sheet& state, const std::string& captainId) {
  Session::GameSession* session = context.Session();
  if (!session) return;
  // The wanted membership is the opposite of the present one: a captain outside the roster gives
  // true and joins, a member gives false and leaves.
  const bool active = !Holds(ActiveOf(context), captainId);
  Json::Object data;
  data.Set("captain", captainId);
  data.Set("active", active);
  const Sheet copy = state;
  // A true result means the action took the change, so the local rule must not apply it as well.
  // The callback owns its copy of the state and can run after the sheet's own state has gone.
  if (actions.ColonyAction("captain-roster", Json::Value(std::move(data)),
                           [this, copy] { RefreshDutyRoster183(copy.back, std::nullopt, copy.ticket); }))
    return;
  Session::SessionRosterPort port(*session);
  const Captains::ActiveRosterResult result = Captains::ActiveCaptainRoster::Set(&port, captainId, active);
  RefreshDutyRoster183(
      copy.back,
      result == Captains::ActiveRosterResult::Success
          ? context.L("Kaydedildi.", "Saved.")
          : context.L("Kadro değişti; güncel kaydı kontrol et.", "Roster changed; check current data."),
      copy.ticket);
}

}  // namespace QuarnHalvane::UI
