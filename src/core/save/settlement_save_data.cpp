/*
 * Cleans saved settlements for use by the game and describes to the JSON layer how the three
 * settlement records are read and written. The two jobs are kept apart: the field tables let
 * undefined state and kind numbers through unchanged, and only RestoredSettlement judges them. It
 * works on a copy, so the record as read stays available, and settles the state and the queued
 * kind first because the rules for job ids and paused seconds depend on both.
 */
#include "core/save/settlement_save_data.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// A plain range check, which holds only while the enum has no gaps and these two stay its lowest
// and highest members. -1 and 11 are undefined, 0 and 10 are defined.
bool IsDefinedColonyBuildingKind(int32_t kind) {
  return kind >= static_cast<int32_t>(ColonyBuildingKind::Headquarters) &&
         kind <= static_cast<int32_t>(ColonyBuildingKind::SentinelTower);
}

std::optional<SettlementSaveData> RestoredSettlement(const SettlementSaveData& saved) {
  if (!HasText(saved.SettlementId)) return std::nullopt;
  // Refers to the id in the input, not in the copy that is edited below, so the log texts and the
  // lambda can use it throughout.
  const std::string& id = *saved.SettlementId;
  SettlementSaveData settlement = saved;
  if (settlement.State != static_cast<int32_t>(SettlementState::Established) &&
      settlement.State != static_cast<int32_t>(SettlementState::Packed)) {
    Engine::ReportRepair(fmt::format(
        "[SettlementRegistry] Settlement {0} has an undefined state {1}; it stays established.", id, settlement.State));
    settlement.State = static_cast<int32_t>(SettlementState::Established);
  }
  // A defined kind with a level below 1 goes silently; an undefined kind goes with a log line
  // whatever its level. So {4, 0} leaves no trace, while {11, 2} is reported.
  std::erase_if(settlement.Levels, [&id](const SettlementBuildingSaveData& row) {
    if (IsDefinedColonyBuildingKind(row.Kind)) return row.Level < 1;
    Engine::ReportRepair(fmt::format(
        "[SettlementRegistry] Settlement {0}: dropping the level of undefined building kind {1}.", id, row.Kind));
    return true;
  });
  if (settlement.QueuedKind != SettlementSaveData::NoQueue && !IsDefinedColonyBuildingKind(settlement.QueuedKind)) {
    Engine::ReportRepair(
        fmt::format("[SettlementRegistry] Settlement {0} queues undefined building kind {1}; nothing is queued.", id,
                    settlement.QueuedKind));
    settlement.QueuedKind = SettlementSaveData::NoQueue;
  }
  // Has to come after the check above: an undefined queued kind has become NoQueue by now, and its
  // job ids and times are cleared along with it.
  const bool queued = settlement.QueuedKind != SettlementSaveData::NoQueue;
  if (!queued) {
    settlement.QueueCompletesAt = 0;
    settlement.QueueJobId.reset();
    settlement.PendingHelpJobId.reset();
  } else if (!HasText(settlement.QueueJobId)) {
    settlement.QueueJobId.reset();
  }
  // Uses the corrected state. A record with state 9 has been set to established and so loses its
  // paused seconds, queue or not.
  if (!queued || settlement.State != static_cast<int32_t>(SettlementState::Packed)) {
    settlement.PausedQueueSeconds.reset();
  } else if (settlement.PausedQueueSeconds) {
    settlement.PausedQueueSeconds = std::max<int64_t>(*settlement.PausedQueueSeconds, 0);
  }
  // Written as "not above 0" so that a NaN amount is dropped as well; a test for "0 or less" would
  // keep it. Entries with the same resource are not merged.
  std::erase_if(settlement.Stored,
                [](const SettlementStoreSaveData& entry) { return !HasText(entry.ResourceId) || !(entry.Amount > 0); });
  return settlement;
}

const Engine::Json::RecordFields<SettlementStoreSaveData>& JsonFields(Engine::Json::Tag<SettlementStoreSaveData>) {
  static const auto fields = Engine::Json::RecordFields<SettlementStoreSaveData>()
                                 .Field("ResourceId", &SettlementStoreSaveData::ResourceId)
                                 .Field("Amount", &SettlementStoreSaveData::Amount, SaveBounds::Amount);
  return fields;
}

const Engine::Json::RecordFields<SettlementBuildingSaveData>& JsonFields(
    Engine::Json::Tag<SettlementBuildingSaveData>) {
  // The kind has no bounds, unlike the level, so an undefined number such as 42 is still there
  // when the save is written back.
  static const auto fields = Engine::Json::RecordFields<SettlementBuildingSaveData>()
                                 .Field("Kind", &SettlementBuildingSaveData::Kind)
                                 .Field("Level", &SettlementBuildingSaveData::Level, SaveBounds::Count);
  return fields;
}

const Engine::Json::RecordFields<SettlementSaveData>& JsonFields(Engine::Json::Tag<SettlementSaveData>) {
  using D = SettlementSaveData;
  using Engine::Json::FieldFlags;
  // The order of the fields is the order of the members in the written text. OmitNull keeps absent
  // paused seconds out of the text even in the server profile, which writes other absent members
  // as null.
  static const auto fields =
      Engine::Json::RecordFields<D>()
          .Field("SettlementId", &D::SettlementId)
          .Field("SiteObjectId", &D::SiteObjectId)
          .Field("Coordinate", &D::Coordinate)
          .Field("State", &D::State)
          .Field("Levels", &D::Levels)
          .Field("QueuedKind", &D::QueuedKind)
          .Field("QueueCompletesAt", &D::QueueCompletesAt, SaveBounds::Time)
          .Field("PausedQueueSeconds", &D::PausedQueueSeconds, SaveBounds::Seconds, FieldFlags::OmitNull)
          .Field("AutoUpgradeEnabled", &D::AutoUpgradeEnabled)
          .Field("QueueJobId", &D::QueueJobId)
          .Field("PendingHelpJobId", &D::PendingHelpJobId)
          .Field("ProducedUpTo", &D::ProducedUpTo, SaveBounds::Time)
          .Field("Stored", &D::Stored);
  return fields;
}

}  // namespace QuarnHalvane::Core
