#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "captains/dispatch_captain_choice_207.h"

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

class CaptainAllocationService;

// The captain choice of one open dispatch preparation. It keeps the player's pending choice and
// hands it back only while it is still valid at confirmation; where a captain serves is the
// allocation service's to say, and the assignment is made afterwards by the slot. `current` is
// the list of the latest Choices; `editable` is the caller's word that the slot may still change.
class DispatchCaptainPicker207 {
 public:
  // None: the slot goes without a captain.
  explicit DispatchCaptainPicker207(std::optional<std::string> selected = std::nullopt)
      : selected(std::move(selected)) {}

  // Every owned captain once (the first record of an id), available ones first, then level,
  // rank (both descending) and id. Empty without a roster, without allocations or for a slot
  // below 0.
  static std::vector<DispatchCaptainChoice207> Choices(const Core::CaptainRosterSaveData* roster,
                                                       const CaptainAllocationService* allocations, int32_t slot);

  const std::optional<std::string>& Selected() const { return selected; }
  bool Closed() const { return closed; }

  // Whether the pending choice may be confirmed now: no captain, or one still available.
  bool CanUse(std::span<const DispatchCaptainChoice207> current, bool editable) const;
  // An empty id chooses no captain; any other must be an available choice of `current`. A
  // refusal keeps the previous choice.
  bool Select(std::string_view id, std::span<const DispatchCaptainChoice207> current, bool editable);
  // Closes the picker with the choice (none for no captain) while it may be used; else leaves
  // it open, `captain` none.
  bool Confirm(std::span<const DispatchCaptainChoice207> current, bool editable, std::optional<std::string>& captain);
  void Cancel() { closed = true; }

  // The choice's status line; a missing choice is a captain no longer owned.
  static std::string_view Availability(const DispatchCaptainChoice207* choice, bool english);

 private:
  std::optional<std::string> selected;
  bool closed = false;
};

}  // namespace QuarnHalvane::Captains
