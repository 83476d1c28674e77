/*
 * Lists the owned captains for one march slot and keeps the player's pending pick until it is
 * confirmed or cancelled. Choices builds the list from the roster and the allocation service;
 * Select, CanUse and Confirm look ids up in the list the caller passes in, so a change of duty
 * shows only once that list is built again. Nothing here writes to the roster or the allocations.
 * Once closed is set, Select, CanUse and Confirm refuse, and no method opens the picker again.
 */
#include "captains/dispatch_captain_picker_207.h"

#include <algorithm>
#include <unordered_set>

#include "captains/captain_allocation_service.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {

namespace {

// The result points into the caller's list, so it holds only as long as that list does.
const DispatchCaptainChoice207* FindChoice(std::span<const DispatchCaptainChoice207> current, std::string_view id) {
  for (const DispatchCaptainChoice207& choice : current)
    if (choice.Id == id) return &choice;
  return nullptr;
}

}  // namespace

std::vector<DispatchCaptainChoice207> DispatchCaptainPicker207::Choices(const Core::CaptainRosterSaveData* roster,
                                                                        const CaptainAllocationService* allocations,
                                                                        int32_t slot) {
  std::vector<DispatchCaptainChoice207> choices;
  if (roster == nullptr || allocations == nullptr || slot < 0) return choices;
  // The service is asked with the slot number as the owner's text, so slot 1 asks as "1".
  const std::string owner = std::to_string(slot);
  std::unordered_set<std::string_view> seen;
  for (const Core::CaptainSaveData& record : roster->Owned) {
    // Records without an id are skipped, and insert reports false for an id met before: with
    // levels 40 and then 99 under one id, the list shows 40.
    if (!record.CaptainId || !seen.insert(*record.CaptainId).second) continue;
    const std::string& id = *record.CaptainId;
    DispatchCaptainChoice207 choice;
    choice.Id = id;
    choice.Level = record.Level;
    choice.Rank = record.Rank;
    choice.Active =
        std::find(roster->ActiveRoster.begin(), roster->ActiveRoster.end(), id) != roster->ActiveRoster.end();
    choice.Available = choice.Active && allocations->IsFreeFor(id, CaptainOwnerKind::Fleet, owner);
    choice.Duty = allocations->Find(id).Kind;
    choices.push_back(std::move(choice));
  }
  // Ids are unique by now, so the last comparison settles every tie and the result does not depend
  // on the roster's order.
  std::stable_sort(choices.begin(), choices.end(),
                   [](const DispatchCaptainChoice207& a, const DispatchCaptainChoice207& b) {
                     if (a.Available != b.Available) return a.Available;
                     if (a.Level != b.Level) return a.Level > b.Level;
                     if (a.Rank != b.Rank) return a.Rank > b.Rank;
                     return a.Id < b.Id;
                   });
  return choices;
}

bool DispatchCaptainPicker207::CanUse(std::span<const DispatchCaptainChoice207> current, bool editable) const {
  if (closed || !editable) return false;
  if (!selected || selected->empty()) return true;
  const DispatchCaptainChoice207* choice = FindChoice(current, *selected);
  return choice != nullptr && choice->Available;
}

bool DispatchCaptainPicker207::Select(std::string_view id, std::span<const DispatchCaptainChoice207> current,
                                      bool editable) {
  if (closed || !editable) return false;
  if (!id.empty()) {
    const DispatchCaptainChoice207* choice = FindChoice(current, id);
    if (choice == nullptr || !choice->Available) return false;
    selected = std::string(id);
  } else {
    selected.reset();
  }
  return true;
}

bool DispatchCaptainPicker207::Confirm(std::span<const DispatchCaptainChoice207> current, bool editable,
                                       std::optional<std::string>& captain) {
  // Cleared before the check, so a refused confirmation cannot leave the caller holding an earlier
  // captain.
  captain.reset();
  if (!CanUse(current, editable)) return false;
  if (selected && !selected->empty()) captain = selected;
  closed = true;
  return true;
}

std::string_view DispatchCaptainPicker207::Availability(const DispatchCaptainChoice207* choice, bool english) {
  if (choice == nullptr) return english ? "No longer owned" : "Artık sahip değilsin";
  if (!choice->Active) return english ? "Outside active roster" : "Aktif kadroda değil";
  // Tested before the duty: a captain who already leads this slot has the duty Fleet and must read
  // as available, not as on another fleet.
  if (choice->Available) return english ? "Available" : "Uygun";
  switch (choice->Duty) {
    case CaptainOwnerKind::Fleet:
      return english ? "On another fleet" : "Başka filoda";
    case CaptainOwnerKind::Exploration:
      return english ? "Exploring" : "Keşifte";
    case CaptainOwnerKind::Garrison:
      return english ? "In garrison" : "Garnizonda";
    case CaptainOwnerKind::None:
      break;
  }
  return english ? "Unavailable" : "Uygun değil";
}

}  // namespace QuarnHalvane::Captains
