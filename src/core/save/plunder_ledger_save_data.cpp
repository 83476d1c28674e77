/*
 * Answers how often one owner has plundered another on a given day, clears out entries of other
 * days, and maps the ledger to JSON. Day keys from DayKeyOf are what Prune and CountFor compare,
 * by equality alone.
 */
#include "core/save/plunder_ledger_save_data.h"

#include "core/game_reset_calendar.h"
#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

bool HasId(const std::optional<std::string>& id) { return id && !id->empty(); }

}  // namespace

// Times of zero or below give key 0 without consulting the calendar.
int64_t PlunderLedgerSaveData::DayKeyOf(int64_t unixSeconds) {
  return unixSeconds < 1 ? 0 : GameResetCalendar::Day(unixSeconds);
}

void PlunderLedgerSaveData::Prune(int64_t currentDayKey) {
  std::erase_if(Entries, [currentDayKey](const std::optional<PlunderLedgerEntry>& entry) {
    // Later days are dropped as well as earlier ones, along with null entries and those lacking
    // either owner. Survivors keep their order.
    return !entry || entry->DayKey != currentDayKey || !HasId(entry->AttackerOwnerId) || !HasId(entry->DefenderOwnerId);
  });
}

// Direction matters: A against B is counted apart from B against A. The first match decides, so
// two entries for one pair and day holding 2 and 3 give 2, not 5.
int32_t PlunderLedgerSaveData::CountFor(std::string_view attackerOwnerId, std::string_view defenderOwnerId,
                                        int64_t dayKey) const {
  // Without this, an empty id could match an entry stored with an empty owner.
  if (attackerOwnerId.empty() || defenderOwnerId.empty()) return 0;
  for (const std::optional<PlunderLedgerEntry>& entry : Entries) {
    if (entry && entry->DayKey == dayKey && entry->AttackerOwnerId == attackerOwnerId &&
        entry->DefenderOwnerId == defenderOwnerId)
      return entry->SuccessfulPlunders;
  }
  return 0;
}

const Engine::Json::RecordFields<PlunderLedgerEntry>& JsonFields(Engine::Json::Tag<PlunderLedgerEntry>) {
  using D = PlunderLedgerEntry;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("AttackerOwnerId", &D::AttackerOwnerId)
                                 .Field("DefenderOwnerId", &D::DefenderOwnerId)
                                 .Field("DayKey", &D::DayKey, SaveBounds::Day)
                                 .Field("SuccessfulPlunders", &D::SuccessfulPlunders, SaveBounds::Count);
  return fields;
}

const Engine::Json::RecordFields<PlunderLedgerSaveData>& JsonFields(Engine::Json::Tag<PlunderLedgerSaveData>) {
  static const auto fields =
      Engine::Json::RecordFields<PlunderLedgerSaveData>().Field("Entries", &PlunderLedgerSaveData::Entries);
  return fields;
}

}  // namespace QuarnHalvane::Core
