/*
 * Filters the pending colony expeditions of a loaded save and describes the colonisation records
 * to the JSON layer. RestoredColonisation builds a fresh section, leaving its input untouched, and
 * reports each entry it drops. The tables after it fix the stored names, their order and the
 * bounds on times. They are function-local statics, built on first use and returned by reference,
 * so the reference stays good for later calls.
 */
#include "core/save/colonisation_save_data.h"

#include <fmt/format.h>

#include <set>
#include <string>

#include "core/save/fleet_save_data.h"
#include "core/save/save_bounds.h"
#include "core/world_geometry.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

// The cell as X and Y; null for no cell (a negative packed index).
Engine::Json::Value CoordinateOf(const ColonyExpeditionReport& report) {
  const WorldCoordinate cell = WorldCoordinate::FromPacked(report.TargetCoordinate);
  if (!cell.IsValid()) return Engine::Json::Value();
  Engine::Json::Object object;
  object.Set("X", Engine::Json::Value(cell.X()));
  object.Set("Y", Engine::Json::Value(cell.Y()));
  return Engine::Json::Value(std::move(object));
}

}  // namespace

ColonisationSaveData RestoredColonisation(const ColonisationSaveData& saved) {
  ColonisationSaveData restored;
  restored.SettledTo = saved.SettledTo;
  restored.Reports = saved.Reports;
  // Slots and settlement ids claimed by the expeditions kept so far. Both start empty on each
  // call, so duplicates are judged within this one section.
  std::set<int32_t> slots;
  std::set<std::string> carried;
  for (const ColonyExpeditionSaveData& expedition : saved.Pending) {
    // The range test comes first so that an impossible slot never enters the set: with five slots,
    // -1 and 5 both stop here.
    if (expedition.SlotIndex < 0 || expedition.SlotIndex >= FleetSaveData::SlotCount) {
      Engine::ReportRepair(fmt::format("[SaveService] Dropping the colony expedition of fleet slot {0}: no such slot.",
                                       expedition.SlotIndex));
      continue;
    }
    // insert gives false in second when the slot is already claimed, so testing and claiming are
    // one step. The earlier entry in saved order wins, whatever the arrival times.
    if (!slots.insert(expedition.SlotIndex).second) {
      Engine::ReportRepair(fmt::format(
          "[SaveService] Fleet slot {0} carries two colony expeditions; keeping the first.", expedition.SlotIndex));
      continue;
    }
    // An expedition without a packed settlement skips this test. The id is claimed only after the
    // slot check has passed, so an entry dropped for its slot does not block its settlement for a
    // later entry.
    if (expedition.PackedSettlementId && !carried.insert(*expedition.PackedSettlementId).second) {
      // This entry claimed the slot a moment ago and is now dropped, so the claim is given back.
      // With col_a on slot 1, then col_a and col_b both on slot 2, the col_b entry is kept.
      slots.erase(expedition.SlotIndex);
      Engine::ReportRepair(
          fmt::format("[SaveService] Packed settlement {0} rides two colony expeditions; keeping the first.",
                      *expedition.PackedSettlementId));
      continue;
    }
    restored.Pending.push_back(expedition);
  }
  return restored;
}

const Engine::Json::EnumNames<ColonyExpeditionOutcome>& JsonEnumNames(Engine::Json::Tag<ColonyExpeditionOutcome>) {
  // A new enumerator needs a row here too, because the text holds the name and not the number.
  static const Engine::Json::EnumNames<ColonyExpeditionOutcome> names{
      {ColonyExpeditionOutcome::Pending, "Pending"},         {ColonyExpeditionOutcome::Founded, "Founded"},
      {ColonyExpeditionOutcome::TargetTaken, "TargetTaken"}, {ColonyExpeditionOutcome::TerritoryLost, "TerritoryLost"},
      {ColonyExpeditionOutcome::NoSite, "NoSite"},           {ColonyExpeditionOutcome::NotEligible, "NotEligible"},
  };
  return names;
}

const Engine::Json::RecordFields<ColonyExpeditionSaveData>& JsonFields(Engine::Json::Tag<ColonyExpeditionSaveData>) {
  using D = ColonyExpeditionSaveData;
  // ArrivesAt is the one member with bounds here. The slot's range is left to
  // RestoredColonisation, which can drop the whole entry.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("PackedSettlementId", &D::PackedSettlementId)
                                 .Field("SlotIndex", &D::SlotIndex)
                                 .Field("TargetObjectId", &D::TargetObjectId)
                                 .Field("TargetCoordinate", &D::TargetCoordinate)
                                 .Field("ArrivesAt", &D::ArrivesAt, SaveBounds::Time);
  return fields;
}

const Engine::Json::RecordFields<ColonyExpeditionReport>& JsonFields(Engine::Json::Tag<ColonyExpeditionReport>) {
  using D = ColonyExpeditionReport;
  // Computed takes a function of the whole record instead of a member pointer, so Coordinate has
  // no storage of its own and follows TargetCoordinate.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("SlotIndex", &D::SlotIndex)
                                 .Field("TargetObjectId", &D::TargetObjectId)
                                 .Field("TargetCoordinate", &D::TargetCoordinate)
                                 .Field("ArrivedAt", &D::ArrivedAt, SaveBounds::Time)
                                 .Field("Outcome", &D::Outcome)
                                 .Field("SettlementId", &D::SettlementId)
                                 .Computed("Coordinate", &CoordinateOf);
  return fields;
}

const Engine::Json::RecordFields<ColonisationSaveData>& JsonFields(Engine::Json::Tag<ColonisationSaveData>) {
  using D = ColonisationSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("SettledTo", &D::SettledTo, SaveBounds::Time)
                                 .Field("Pending", &D::Pending)
                                 .Field("Reports", &D::Reports);
  return fields;
}

}  // namespace QuarnHalvane::Core
