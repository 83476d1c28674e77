/*
 * Adds an owned captain to the active roster or removes one. Set checks the session and server,
 * then the captain, then the limits of the change, and returns a distinct result for each group.
 * Only a real change ticks the simulation, edits the list, republishes the modifiers and saves, in
 * that order.
 */
#include "captains/active_captain_roster.h"

#include <algorithm>
#include <string>

#include "captains/active_roster_session.h"
#include "captains/captain_allocation_service.h"
#include "captains/roster_server_state.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

// A missing client or view revision does not block; a view revision that differs from the applied
// one does.
bool ServerBlocks(const IRosterServerState* server) {
  if (!server) return false;
  if (server->Busy() || server->HasPendingProgress()) return true;
  const std::optional<int64_t> viewRevision = server->ViewWorldRevision();
  return viewRevision && *viewRevision != server->AppliedWorldRevision();
}

}  // namespace

ActiveRosterResult ActiveCaptainRoster::Set(IActiveRosterSession* session, std::string_view captainId, bool active) {
  if (!session || !session->IsReady() || session->IsSaveBlocked() || ServerBlocks(session->ServerState()))
    return ActiveRosterResult::Unavailable;
  Core::CaptainRosterSaveData* roster = session->Captains();
  const CaptainAllocationService* allocation = session->CaptainAllocation();
  if (!roster || !allocation) return ActiveRosterResult::Unavailable;

  const bool owned = std::any_of(roster->Owned.begin(), roster->Owned.end(),
                                 [&](const Core::CaptainSaveData& captain) { return captain.CaptainId == captainId; });
  if (captainId.empty() || !owned) return ActiveRosterResult::UnknownCaptain;

  // Refers into the record as it was before the tick, so it must not be read after SimulationTick.
  const std::vector<std::string>& ids = roster->ActiveRoster;
  const bool present = std::find(ids.begin(), ids.end(), captainId) != ids.end();
  // Tested ahead of the limits, so asking for a captain who is already active succeeds even on a
  // full roster, with no tick or save.
  if (present == active) return ActiveRosterResult::Success;
  if (active && ids.size() >= Core::CaptainRosterSaveData::ActiveRosterSize) return ActiveRosterResult::Full;
  // A captain the allocation service does not report as free cannot leave the roster.
  if (!active && !allocation->IsFree(captainId)) return ActiveRosterResult::Assigned;

  // Runs after the refusals, so a refused call does not advance the simulation, and before the
  // edit, so the tick still works with the old roster.
  session->SimulationTick();
  // The tick may have replaced the live record, so it is looked up again.
  roster = session->Captains();
  if (!roster) return ActiveRosterResult::Unavailable;
  std::vector<std::string>& settled = roster->ActiveRoster;
  if (active)
    settled.emplace_back(captainId);
  else
    settled.erase(std::remove(settled.begin(), settled.end(), captainId), settled.end());
  // Follows the edit so that the modifiers are republished with the new list in place, and comes
  // before the save.
  session->RepublishCaptainModifiers();
  session->SaveNow();
  return ActiveRosterResult::Success;
}

}  // namespace QuarnHalvane::Captains
