#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/save/fleet_save_data.h"
#include "fleets/dispatch_draft_184.h"

namespace QuarnHalvane::UI {

// The state of one drawn dispatch preparation sheet, shared with the screen that embeds it and
// with the save routines. The sheet fills the callbacks; each one does nothing (or answers
// false) once the sheet is gone, so a routine that outlives the sheet touches nothing.
struct DispatchSelection {
  // The chosen march slot; -1 while none is chosen (then there is no draft).
  int32_t Slot = -1;
  std::optional<Fleets::DispatchDraft184> Draft;
  // None: the fleet goes without a captain.
  std::optional<std::string> CaptainId;
  // The slot's fingerprint when the draft was built or last rebased; empty without a slot.
  std::string Expected;
  // The request id of this slot's fleet save still pending at the server.
  std::optional<std::string> PendingSaveId;
  // The progress text of a running save or send.
  std::optional<std::string> PreparationStatus;

  std::function<void()> Refresh;
  std::function<void()> OnChanged;
  // Rebuilds the draft from the slot as it is now, keeping the selected counts.
  std::function<void()> Rebase;
  std::function<bool()> Ready;
  std::function<bool()> CanApply;
  std::function<bool()> IsCurrent;
  std::function<bool()> BaselineMatches;
  // Set by the embedding screen: an extra condition for sending.
  std::function<bool()> CanStart;
  // The slot as it would be after saving the draft.
  std::function<Core::FleetSlotSaveData()> Preview;
  // Set by the embedding screen: a status that wins over the sheet's own.
  std::function<std::optional<std::string>()> StatusReason;

  // The callbacks as the routines call them: an unset one does nothing or answers false.
  static bool Holds(const std::function<bool()>& test) { return test && test(); }
  static void Run(const std::function<void()>& action) {
    if (action) action();
  }
};

}  // namespace QuarnHalvane::UI
