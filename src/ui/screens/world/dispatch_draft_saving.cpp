/*
 * Brings a fleet slot to what the dispatch sheet has drafted, units first and captain second,
 * through server commands when the client is configured and through the local allocation service
 * otherwise. SaveDispatchOnly184 wraps the shared SaveDispatchDraft184 in the busy flag and the
 * clean-up at the end, while RetryDispatchSave184 sends a save again that is still waiting in the
 * connection. The routines can be suspended while the screen, the account or the slot changes, so
 * they check again after waiting instead of relying on what they saw before. The shared selection
 * carries the state between them: PreparationStatus is the text the sheet shows, and PendingSaveId
 * ties a waiting command to the selection that asked for it.
 */
#include "ui/screens/world/dispatch_draft_saving.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "engine/core/runtime.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/rules/fleet_editor_state_183.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/screens/world/dispatch_selection.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;

double RealNow() { return Engine::Runtime::Current().Time().RealtimeSinceStartup(); }

// The common form of a saved slot entry and a requested unit, so that the two can be compared
// through one key.
struct Line {
  std::string unit;
  int32_t tier;
  int64_t count;
};

// Sorting makes the key independent of the order in which units were picked: 5 Raiders and 1 Ark,
// both of tier 1, give "Unit_Ark:1:1|Unit_Raider:1:5" either way. Lines of the same unit and tier
// are not merged, so 2 and 3 do not equal 5. No lines give an empty key.
std::string KeyOf(std::vector<Line> lines) {
  std::sort(lines.begin(), lines.end(),
            [](const Line& a, const Line& b) { return std::tie(a.unit, a.tier) < std::tie(b.unit, b.tier); });
  std::string key;
  for (const Line& line : lines) {
    if (!key.empty()) key += '|';
    key += line.unit + ":" + std::to_string(line.tier) + ":" + std::to_string(line.count);
  }
  return key;
}

// An empty captain id is no captain, as the slot and the server read it.
std::optional<std::string> CaptainOf(const std::optional<std::string>& id) {
  return id && !id->empty() ? id : std::nullopt;
}

Fleets::FleetAllocationService* FleetsOf(const HudContext& context) {
  return context.Session() ? context.Session()->Fleets() : nullptr;
}

// Looked up anew at each call, since a sync may change the slot while a routine is suspended.
const Core::FleetSlotSaveData* SlotOf(const HudContext& context, int32_t slot) {
  const Fleets::FleetAllocationService* fleets = FleetsOf(context);
  return fleets ? fleets->Slot(slot) : nullptr;
}

void SetHomeError(HudContext& context, std::optional<std::string> text) {
  context.SharedWorld().SetHomeError(std::move(text));
}

// Reading the result as an object relies on PendingDispatchSave184 returning nothing but objects.
// A missing id, or one that is no text, counts as no pending request.
std::optional<std::string> PendingRequestId(const HudContext& context, int32_t slot) {
  const std::optional<Json::Value> pending = DispatchDraftSaving::PendingDispatchSave184(context, slot);
  const Json::Value* id = pending ? pending->AsObject().Find("requestId") : nullptr;
  const std::string* text = id ? id->TryGetString() : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

// The checks every step repeats, against what the routine started with.
struct SaveChecks {
  HudContext& context;
  // Shared ownership keeps the selection alive while a routine is suspended, even when the sheet
  // has let go of it.
  std::shared_ptr<DispatchSelection> choice;
  ScreenIdentity identity;

  // Both parts are needed: the identity covers the screen, and the selection's own callback tells
  // whether the sheet still uses it.
  bool Current() const { return identity.Current(context) && DispatchSelection::Holds(choice->IsCurrent); }
  // Unlike Waiting, which is polled until it clears, a false result here ends the save. Without a
  // client just the session's own block counts.
  bool Unblocked() const {
    const Session::GameSession* session = context.Session();
    if (!session || session->IsSaveBlocked()) return false;
    const Server::ArenaRemoteClient* remote = context.Remote();
    if (!remote) return true;
    const Server::ArenaConnection& connection = remote->Connection();
    if (connection.PendingColony || connection.PendingPvp || connection.PendingProgress) return false;
    if (remote->ColonyCommandBusy() || remote->CaptainCommandBusy()) return false;
    const Server::ArenaRemoteView* view = remote->View();
    // The slots may be compared with the draft only when the latest view has been applied to them.
    // With revision 8 in the view and 7 applied, the slot still shows older units, so the save is
    // refused.
    return !view || view->WorldRevision == connection.AppliedWorldRevision;
  }
  bool SameUnits(int32_t slot, const std::vector<Fleets::FleetUnitRequest>& desired) const {
    // A missing slot and an empty one give the same key, so both match a draft without units.
    return DispatchDraftSaving::DispatchComposition184(SlotOf(context, slot)) ==
           DispatchDraftSaving::DispatchComposition184(desired);
  }
  std::optional<std::string> Assigned(int32_t slot) const {
    const Core::FleetSlotSaveData* data = SlotOf(context, slot);
    return data ? CaptainOf(data->AssignedCaptainId) : std::nullopt;
  }
  bool Waiting() const {
    const Server::ArenaRemoteClient* remote = context.Remote();
    const HudBusyFlags& busy = context.Busy();
    return (remote && remote->Busy()) || busy.homeBusy || busy.pvpSyncBusy ||
           context.Call("ColonyLinkNetworkBusy", context.HooksOf<PollHooks>().ColonyLinkNetworkBusy);
  }
  const std::string& L(const std::string& tr, const std::string& en) const { return context.L(tr, en); }
};

// Ends an outer dispatch routine on every way out, a stop from outside included: the status
// cleared and the sheet repainted while it is still on screen. Declared before the busy scope,
// so the flag is already clear when the sheet repaints.
struct RoutineEnd {
  HudContext& context;
  std::shared_ptr<DispatchSelection> choice;
  ScreenIdentity identity;
  ~RoutineEnd() {
    // Cleared before OnChanged runs, so the repaint does not show the finished routine's status
    // again. The clearing also happens when the sheet is no longer current; just the repaint
    // depends on that.
    choice->PreparationStatus.reset();
    if (identity.Current(context) && DispatchSelection::Holds(choice->IsCurrent))
      DispatchSelection::Run(choice->OnChanged);
  }
};

}  // namespace

// Damaged units are left out, so a slot matches a draft by its healthy units alone.
std::string DispatchDraftSaving::DispatchComposition184(const Core::FleetSlotSaveData* slot) {
  std::vector<Line> lines;
  if (slot) {
    for (const Core::FleetUnitEntry& entry : slot->Entries)
      if (entry.HealthyCount > 0) lines.push_back({entry.UnitId.value_or(""), entry.Tier, entry.HealthyCount});
  }
  return KeyOf(std::move(lines));
}

// Counts of zero or less are dropped, so a unit set back to 0 in the draft equals one that was
// never picked.
std::string DispatchDraftSaving::DispatchComposition184(std::span<const Fleets::FleetUnitRequest> requests) {
  std::vector<Line> lines;
  for (const Fleets::FleetUnitRequest& request : requests)
    if (request.Count > 0) lines.push_back({request.UnitId, request.Tier, request.Count});
  return KeyOf(std::move(lines));
}

// Finds the waiting command only if it saves this very slot's units or captain. A pending command
// for another slot, or with another action such as "dispatch", yields nothing, so it can't be
// taken for a draft save. The result is a copy and stays valid when the connection's own command
// is cleared.
std::optional<Json::Value> DispatchDraftSaving::PendingDispatchSave184(const HudContext& context, int32_t slot) {
  const Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote) return std::nullopt;
  const std::optional<Json::Value>& pending = remote->Connection().PendingColony;
  const Json::Object* body = pending ? pending->TryGetObject() : nullptr;
  if (!body) return std::nullopt;
  const Json::Value* index = body->Find("slot");
  const std::optional<int64_t> number = index && index->IsInteger() ? index->TryGetInt64() : std::nullopt;
  if (!number || *number != slot) return std::nullopt;
  const Json::Value* action = body->Find("action");
  const std::string* name = action ? action->TryGetString() : nullptr;
  if (!name || (*name != "fleet-composition" && *name != "fleet-captain")) return std::nullopt;
  return *pending;
}

void DispatchDraftSaving::SetDispatchStatus208(DispatchSelection& choice, std::optional<std::string> message) {
  // The wait loop sets its message once per frame; this return keeps the sheet from refreshing
  // each time.
  if (message == choice.PreparationStatus) return;
  choice.PreparationStatus = std::move(message);
  if (DispatchSelection::Holds(choice.IsCurrent)) DispatchSelection::Run(choice.Refresh);
}

// Calls success only after units and captain have been found in the slot as drafted; the other
// exits return without it, with or without a message. The caller has to hold the busy flag and
// clear the status, as this routine does neither.
Engine::Routine DispatchDraftSaving::SaveDispatchDraft184(HudContext& context,
                                                          std::shared_ptr<DispatchSelection> choice,
                                                          std::function<void()> success) {
  const SaveChecks checks{context, choice, ScreenIdentity::Capture(context)};
  Server::ArenaRemoteClient* remote = context.Remote();
  // Set once, so the limit covers the whole wait and not each action waited for.
  const double deadline = RealNow() + FreeRoadSeconds;
  SetDispatchStatus208(*choice, checks.L("Filo hazırlanıyor…", "Preparing fleet…"));

  while (checks.Waiting()) {
    if (!checks.Current()) co_return;
    SetDispatchStatus208(
        *choice, checks.L("Önceki işlemin tamamlanması bekleniyor…", "Waiting for the previous action to finish…"));
    // Tested after the status is set and before the next frame, so a wait that has used up its
    // time ends with a message instead of another poll.
    if (RealNow() >= deadline) {
      SetHomeError(context, checks.L("Bağlantı bekleniyor. Tekrar dene.", "Waiting for connection. Try again."));
      co_return;
    }
    co_await Engine::NextFrame();
  }

  if (!checks.Current() || !checks.Unblocked() || !DispatchSelection::Holds(choice->CanApply) || !choice->Draft)
    co_return;
  // Slot, units and captain are copied before the first command. Later edits in the sheet then
  // can't change what is sent or what the result is compared with.
  const int32_t slot = choice->Slot;
  const std::vector<Fleets::FleetUnitRequest> desired = choice->Draft->Requests();
  const std::optional<std::string> captain = CaptainOf(choice->CaptainId);
  const bool server = remote && remote->Configured();
  // Refers to the checks in this routine's own frame, which stays alive while the command is
  // awaited.
  const auto stillCurrent = [&checks] { return checks.Current(); };

  // Units that already match need no command, so a change of captain alone goes straight to the
  // second step.
  if (!checks.SameUnits(slot, desired)) {
    if (server) {
      SetDispatchStatus208(*choice, checks.L("Filo seçimi kaydediliyor…", "Saving fleet selection…"));
      const Core::FleetSlotSaveData* before = SlotOf(context, slot);
      Json::Array entries;
      for (const Fleets::FleetUnitRequest& request : desired) {
        if (request.Count <= 0) continue;
        Json::Object entry;
        entry.Set("unit", request.UnitId);
        entry.Set("tier", request.Tier);
        entry.Set("count", request.Count);
        entries.emplace_back(std::move(entry));
      }
      Json::Object values;
      values.Set("slot", slot);
      // True only when the slot was seen empty just before sending; a slot that can't be found
      // gives false.
      values.Set("expectEmpty", before && before->State == Core::FleetSlotState::Empty);
      values.Set("entries", Json::Value(std::move(entries)));
      co_await remote->ColonyCommand("fleet-composition", Json::Value(std::move(values)), {}, "colony", stillCurrent);
      // Keeps the id of a command that is still waiting, which RetryDispatchSave184 compares
      // later, and clears it when none is left for this slot.
      if (checks.Current()) choice->PendingSaveId = PendingRequestId(context, slot);
      // The lack of an error is not enough: the slot itself must now show the units asked for,
      // with nothing pending and the latest view applied.
      if (!remote->Error() && checks.Unblocked() && checks.SameUnits(slot, desired)) {
        if (!checks.Current()) co_return;
        DispatchSelection::Run(choice->Rebase);
      } else {
        if (checks.Current())
          SetHomeError(context, remote->Error() ? *remote->Error()
                                                : checks.L("Filo kaydedilemedi. Tekrar dene.",
                                                           "Fleet could not be saved. Try again."));
        co_return;
      }
    } else {
      Fleets::FleetAllocationService* fleets = FleetsOf(context);
      if (!fleets) co_return;
      // The local service answers at once, so there is no pending command to remember on this
      // path.
      const Fleets::FleetAllocationResult result = fleets->TrySetComposition(slot, desired);
      if (result != Fleets::FleetAllocationResult::Success) {
        SetHomeError(context, AllocationNotice(AllocationResultName(result), context.English()));
        co_return;
      }
      if (!checks.Current()) co_return;
      DispatchSelection::Run(choice->Rebase);
    }
  }

  // The first step may have been suspended for some time, so all conditions are tested again
  // before the captain is touched.
  if (!checks.Current() || !checks.Unblocked() || !DispatchSelection::Holds(choice->CanApply)) co_return;

  // Empty ids were turned into no captain on both sides, so an unassigned slot and a draft without
  // a captain are equal and send nothing.
  if (checks.Assigned(slot) != captain) {
    if (server) {
      SetDispatchStatus208(*choice, checks.L("Kaptan seçimi kaydediliyor…", "Saving captain selection…"));
      Json::Object values;
      values.Set("slot", slot);
      // No captain goes to the server as JSON null, while the local service below gets an empty
      // string for the same choice.
      values.Set("captain", captain ? Json::Value(*captain) : Json::Value());
      co_await remote->ColonyCommand("fleet-captain", Json::Value(std::move(values)), {}, "colony", stillCurrent);
      if (checks.Current()) choice->PendingSaveId = PendingRequestId(context, slot);
      // Units saved in the first step stay saved when this one fails; nothing is rolled back.
      if (remote->Error() || !checks.Unblocked() || checks.Assigned(slot) != captain) {
        if (checks.Current())
          SetHomeError(context, remote->Error() ? *remote->Error()
                                                : checks.L("Kaptan atanamadı. Filon kolonide.",
                                                           "Captain could not be assigned. Your fleet is at home."));
        co_return;
      }
      if (!checks.Current()) co_return;
      DispatchSelection::Run(choice->Rebase);
    } else {
      Fleets::FleetAllocationService* fleets = FleetsOf(context);
      if (!fleets) co_return;
      const Fleets::FleetAllocationResult result = fleets->TryAssignCaptain(slot, captain.value_or(""));
      if (result != Fleets::FleetAllocationResult::Success) {
        SetHomeError(context, AllocationNotice(AllocationResultName(result), context.English()));
        co_return;
      }
      if (!checks.Current()) co_return;
      DispatchSelection::Run(choice->Rebase);
    }
  }

  // Comes before the last check, so the changes are written even if that check then ends the
  // routine without calling success.
  if (Session::GameSession* session = context.Session()) session->SaveNow();
  if (!checks.Current() || !checks.Unblocked() || !checks.SameUnits(slot, desired) ||
      checks.Assigned(slot) != captain || !DispatchSelection::Holds(choice->CanApply))
    co_return;
  // Also covers the case in which neither step had anything to change and so none has rebased the
  // selection yet.
  DispatchSelection::Run(choice->Rebase);
  if (success) success();
}

Engine::Routine DispatchDraftSaving::SaveDispatchOnly184(HudContext& context,
                                                         std::shared_ptr<DispatchSelection> choice) {
  // Tested before the objects below exist, so a refused call neither clears the status of a
  // running save nor touches its busy flag.
  if (context.Busy().dispatchPreparing || !HudEditGates(context).CanEditDuringRefresh() ||
      !DispatchSelection::Holds(choice->CanApply))
    co_return;
  const ScreenIdentity identity = ScreenIdentity::Capture(context);
  const RoutineEnd end{context, choice, identity};
  const HudBusyScope preparing(context.Busy().dispatchPreparing);
  // Captured by reference, which holds because this routine's frame outlives the one it awaits.
  bool saved = false;
  co_await SaveDispatchDraft184(context, choice, [&saved] { saved = true; });
  // Clears an older message after a full save only; otherwise the error set by the draft routine
  // stays on screen.
  if (saved && identity.Current(context) && DispatchSelection::Holds(choice->IsCurrent))
    SetHomeError(context, std::nullopt);
}

Engine::Routine DispatchDraftSaving::RetryDispatchSave184(HudContext& context,
                                                          std::shared_ptr<DispatchSelection> choice) {
  Server::ArenaRemoteClient* remote = context.Remote();
  // The waiting command must be the one this selection started for its slot. With a different id,
  // or none, nothing is sent, so a retry can't repeat some other save.
  if (context.Busy().dispatchPreparing || !DispatchSelection::Holds(choice->IsCurrent) || !remote ||
      !remote->Configured() || !choice->PendingSaveId ||
      PendingRequestId(context, choice->Slot) != choice->PendingSaveId)
    co_return;
  const ScreenIdentity identity = ScreenIdentity::Capture(context);
  const RoutineEnd end{context, choice, identity};
  const HudBusyScope preparing(context.Busy().dispatchPreparing);
  SetDispatchStatus208(*choice, context.L("Bekleyen filo kaydı doğrulanıyor…", "Confirming pending fleet save…"));
  // No action and no values: the client re-sends the stored command as it stands, same request id.
  co_await remote->ColonyCommand("", Json::Value(), {}, "colony", {});
  if (!identity.Current(context) || !DispatchSelection::Holds(choice->IsCurrent)) co_return;
  // Both halves are needed: an empty pending slot alone doesn't tell which command ended, so the
  // id of the last request must match too.
  const bool completed = !remote->Connection().PendingColony && remote->LastColonyRequestId() == choice->PendingSaveId;
  // An error comes before completion. On completion the selection is not rebased here; the message
  // asks the player to load the current fleet instead.
  if (remote->Error())
    SetHomeError(context, *remote->Error());
  else if (completed)
    SetHomeError(context, context.L("Bekleyen kayıt tamamlandı. Güncel filoyu yükle.",
                                    "Pending save completed. Reload the current fleet."));
  else
    SetHomeError(context, context.L("Kayıt henüz doğrulanmadı. Tekrar dene.", "Save is not confirmed yet. Try again."));
}

}  // namespace QuarnHalvane::UI
