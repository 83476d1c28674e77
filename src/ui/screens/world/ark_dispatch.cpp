/*
 * Draws the frontier card that dispatches an Ark fleet to a site or calls an outbound one back,
 * and starts the matching server commands. The constructor puts the drawing method into a hook,
 * through which other screens open the card. A drawing reads the session's Ark section and the
 * fleet slots afresh and adds its rows from top to bottom, ending early when the server link is
 * closed or a command is still unresolved. Buttons carry the values they were drawn with, and a
 * tap has to pass the card's guard before it redraws the card or reaches Send.
 */
#include "ui/screens/world/ark_dispatch.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "core/save/fleet_save_data.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_service.h"
#include "server/arena_remote_client.h"
#include "server/world_section_reads_207.h"
#include "session/game_session.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/screens/world/frontier_card_scope.h"
#include "ui/screens/world/frontier_screen.h"

namespace QuarnHalvane::UI {

namespace Json = Engine::Json;

namespace {

constexpr float CardHeight = 560;
// Slots 0 to 4 are looked at; the labels show them as fleets 1 to 5.
constexpr int32_t SlotCount = 5;

// A null member and a non-string value match nothing, so the result of Find can be passed in
// unchecked.
bool TextIs(const Json::Value* member, std::string_view expected) {
  const std::string* text = member ? member->TryGetString() : nullptr;
  return text && *text == expected;
}

// An idle fleet at home with at least one healthy Ark.
bool CarriesArk(const Core::FleetSlotSaveData* slot) {
  if (!slot || slot->State != Core::FleetSlotState::Allocated) return false;
  // The tier is ignored and damaged units do not count: an Ark entry with 0 healthy and 2 damaged
  // leaves the fleet off the card.
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    if (entry.UnitId == "Unit_Ark" && entry.HealthyCount > 0) return true;
  return false;
}

}  // namespace

ArkDispatch::ArkDispatch(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier)
    : context(context), sheet(sheet), frontier(frontier) {
  // The hook keeps a plain pointer to this object, so it may be called only during the object's
  // lifetime.
  context.HooksOf<FrontierHooks>().ShowArkDispatch207 = [this](const std::string& siteId) {
    ShowArkDispatch207(siteId);
  };
}

std::string ArkDispatch::Outcome207(const Json::Value* outcome, bool english) {
  const auto L = [english](const char* tr, const char* en) { return std::string(english ? en : tr); };
  if (TextIs(outcome, "Founded")) return L("Sömürge kuruldu.", "Colony founded.");
  if (TextIs(outcome, "Recalled")) return L("Filo geri çağrıldı.", "Fleet recalled.");
  if (TextIs(outcome, "TerritoryLost"))
    return L("Hedefin Birlik bağlantısı kayboldu.", "The target lost its alliance connection.");
  if (TextIs(outcome, "TargetTaken")) return L("Hedef artık dolu.", "The target is already taken.");
  if (TextIs(outcome, "NoSite") || TextIs(outcome, "MapChanged"))
    return L("Hedef artık uygun değil.", "The target is no longer available.");
  // Also reached for a null pointer, JSON null or a number. A returning mission without an
  // "Outcome" therefore reads as a founding whose conditions were not met.
  return L("Kuruluş şartları karşılanamadı.", "The founding conditions were not met.");
}

void ArkDispatch::Send(const std::string& action, Json::Value values) {
  // Asked for again here, because a tap comes later than the drawing that found a client.
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote) return;
  // The empty last argument passes no still-wanted check along, so the command is not tied to the
  // card staying open. Nothing here redraws the card when the command ends.
  context.StartRoutine(remote->ColonyCommand(action, std::move(values), {}, "ark", {}));
}

void ArkDispatch::ShowArkDispatch207(const std::string& siteId) {
  frontier.ClearWorldDetails();
  frontier.BeginFrontierCard(context.L("ARK GÖNDERİMİ", "ARK DISPATCH"), CardHeight);
  sheet.ClearCardFooter();
  Engine::GameObject* card = frontier.FrontierCard();
  Engine::UI::RectTransform* rows = context.Sheets().Content();
  if (!card || !rows || !frontier.FrontierFullscreen()) return;

  Server::ArenaRemoteClient* remote = context.Remote();
  const Session::GameSession* session = context.Session();
  // Without a session this is a null value, which is no object and so leaves the card closed
  // below.
  const Json::Value section = session ? session->ServerArk207() : Json::Value();
  const bool open = remote && remote->Configured() &&
                    Server::WorldSectionReads207::Integer(section.IsObject() ? section.Find("Protocol") : nullptr) == 1;
  // One of the two notices is drawn in either case. It has to come before the buttons, since the
  // scope that guards them is opened on its parent.
  Engine::UI::Text* first =
      open ? sheet.Notice(context.L("Kuruluş 50 Flux. Ark yalnız başarılı kuruluşta tüketilir; eskort ayrı dönüşle "
                                    "gelir.",
                                    "Founding costs 50 Flux. The Ark is used up only by a successful founding; the "
                                    "escort comes back on its own return."),
                          rows)
           : sheet.Notice(context.L("Bu kayıt için sunucu sömürge bağlantısı açık değil. Eski sömürgeler otomatik "
                                    "aktarılmadı; hesabını eşitle.",
                                    "The server's settlement link is not open for this save. Older settlements were "
                                    "not carried over; sync your account."),
                          rows);
  if (!first) return;
  // The card's taps act only while it is on screen for the account it was drawn for.
  SheetScope& scope = FrontierCardScope::Open(*first->GetGameObject().Parent(), *card, *rows);
  const ScreenIdentity drawnFor = ScreenIdentity::Capture(context, scope);
  // The scope is captured by reference because this helper is used only during the drawing. The
  // callback that outlives it holds its own copies of the identity and the action.
  const auto guarded = [this, &scope, drawnFor](std::function<void()> action) {
    return scope.Guard([this, drawnFor, action = std::move(action)] {
      if (drawnFor.Current(context)) action();
    });
  };
  // Past this point both remote and session are non-null: open needs a configured client, and a
  // section that is an object needs a session. The code below relies on that without testing
  // again.
  if (!open) return;

  if (const std::optional<std::string>& error = remote->Error()) sheet.Notice(*error, rows);
  // Added before the wait check, so the card can still be redrawn while a command is pending. The
  // site id is copied into the handler, as the parameter is a reference that may not last until
  // the tap.
  sheet.ActionButton("Ark207Refresh", context.L("Durumu yenile", "Refresh state"),
                     guarded([this, siteId] { ShowArkDispatch207(siteId); }), rows);
  // Returning here leaves out the send and recall buttons, so this card offers no second command
  // while one is unresolved.
  if (remote->Busy() || remote->Connection().PendingColony) {
    sheet.Notice(context.L("Bekleyen koloni işleminin sonucu eşitleniyor.",
                           "The result of the pending colony operation is being synced."),
                 rows);
    return;
  }

  const Fleets::FleetAllocationService* fleets = session->Fleets();
  bool offered = false;
  for (int32_t index = 0; index < SlotCount; ++index) {
    if (!CarriesArk(fleets ? fleets->Slot(index) : nullptr)) continue;
    offered = true;
    Json::Object values;
    values.Set("target", siteId);
    // The command carries the zero-based index while the label adds one: slot 1 is shown as "Fleet
    // 2".
    values.Set("slot", index);
    values.Set("mapVersion", MapVersion);
    // Send gets a copy of the values, so the button still holds them for another tap.
    sheet.ActionButton("Ark207Slot" + std::to_string(index),
                       context.L("Filo ", "Fleet ") + std::to_string(index + 1) + context.L(" · Gönder", " · Send"),
                       guarded([this, values = Json::Value(std::move(values))] { Send("dispatch", values); }), rows);
  }
  // No return here: a player without a ready fleet still sees the missions and can recall one.
  if (!offered)
    sheet.Notice(context.L("Hazır, Ark taşıyan bir filo gerekli.", "A ready fleet that carries an Ark is required."),
                 rows);

  const Json::Value* missions = section.Find("Missions");
  const Json::Array* list = missions ? missions->TryGetArray() : nullptr;
  // A "Missions" member that is absent or no array ends the card without a message.
  if (!list) return;
  const bool english = context.English();
  for (const Json::Value& mission : *list) {
    if (!mission.IsObject()) continue;
    const Json::Value* phase = mission.Find("Phase");
    if (TextIs(phase, "outbound")) {
      sheet.Notice(context.L("Ark hedefe gidiyor.", "The Ark is on its way to the target."), rows);
      const Json::Value* id = mission.Find("Id");
      const std::string* idText = id ? id->TryGetString() : nullptr;
      std::optional<int64_t> idNumber = Server::WorldSectionReads207::Integer(id);
      // An id may be text or an integer. With neither, the mission keeps its notice but gets no
      // recall button, as there would be nothing to name it by.
      if (!idText && !idNumber) continue;
      Json::Object values;
      // The id goes back in the JSON type it came in, so a number is not turned into text.
      values.Set("mission", *id);
      sheet.ActionButton("Ark207Recall" + (idText ? *idText : std::to_string(*idNumber)),
                         context.L("Geri çağır · 50 Velix", "Recall · 50 Velix"),
                         guarded([this, values = Json::Value(std::move(values))] { Send("recall", values); }), rows);
      continue;
    }
    // A phase other than "outbound" and "complete", a missing one included, reads as returning.
    // With "MapChanged" that gives "The target is no longer available. The fleet is on its way
    // back."
    sheet.Notice(Outcome207(mission.Find("Outcome"), english) +
                     (TextIs(phase, "complete") ? context.L(" Görev tamamlandı.", " Mission completed.")
                                                : context.L(" Filo dönüşte.", " The fleet is on its way back.")),
                 rows);
  }
}

}  // namespace QuarnHalvane::UI
