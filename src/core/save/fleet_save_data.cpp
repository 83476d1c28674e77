/*
 * Answers questions about a fleet save and describes its records to the JSON layer. The unit
 * lookups walk short lists from the front and go through one shared search, so the ready, damaged
 * and owned counts come from the same line. Travel progress is worked out from the leg's two
 * timestamps and a time given by the caller. The rest is one name table per enum and one field
 * list per record. Lists nest by type: the save reaches its slots, and a slot its cargo and
 * travel, through the members' own overloads.
 */
#include "core/save/fleet_save_data.h"

#include <algorithm>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

// Ties the tier bound used by the field lists below to the limit the fleet code sees; raising just
// one of them stops the build.
static_assert(SaveBounds::UnitTier.max == FleetSaveData::MaxTier);
// 10 s, or 20 s with combat; -1 when not set.
constexpr Engine::Json::Range<int32_t> PreparationSeconds{-1, 20};

}  // namespace

// The caller supplies the time, so the result depends on nothing but the leg and the argument. A
// leg from 100 to 200 seen at 150 gives 50 / 100 = 0.5.
double FleetTravelSaveData::ProgressAt(int64_t now) const {
  // Differences in double: timestamps from a damaged save must not overflow.
  const double span = static_cast<double>(ArrivesAt) - static_cast<double>(StartedAt);
  // Catches equal and reversed times before the division. A leg from 100 to 50 has a span of -50
  // and counts as done, whatever the time is.
  if (span < 1.0) return 1.0;
  // The clamp covers times outside the leg: from 100 to 200, a time of 50 gives -0.5 and becomes
  // 0, and 250 gives 1.5 and becomes 1.
  return std::clamp((static_cast<double>(now) - static_cast<double>(StartedAt)) / span, 0.0, 1.0);
}

// The pointer refers into Inventory itself, so it must not be kept across a change that adds,
// removes or reassigns lines.
const UnitInventoryEntry* FleetSaveData::Find(std::string_view unitId, int32_t tier) const {
  for (const UnitInventoryEntry& line : Inventory) {
    // The id is tested for presence before it is read, so a line without one is passed over, even
    // when an empty id is asked for. The comparison is case-sensitive, and the tier has to match
    // exactly: a higher tier does not stand in for a lower one.
    if (line.UnitId && *line.UnitId == unitId && line.Tier == tier) return &line;
  }
  return nullptr;
}

int32_t FleetSaveData::ReadyOf(std::string_view unitId, int32_t tier) const {
  const UnitInventoryEntry* line = Find(unitId, tier);
  // A unit with no line counts as zero, so callers need not tell "none listed" from "none ready".
  return line ? line->ReadyCount : 0;
}

int32_t FleetSaveData::DamagedOf(std::string_view unitId, int32_t tier) const {
  const UnitInventoryEntry* line = Find(unitId, tier);
  return line ? line->DamagedCount : 0;
}

int64_t FleetSaveData::OwnedOf(std::string_view unitId, int32_t tier) const {
  // The first operand is widened before the addition, so the sum is done in 64 bits and two counts
  // near the int32 limit still add up correctly.
  return int64_t{ReadyOf(unitId, tier)} + DamagedOf(unitId, tier);
}

int32_t FleetSaveData::UnlockedTierOf(std::string_view unitId) const {
  for (const TierUnlockEntry& line : UnlockedTiers) {
    if (line.UnitId && *line.UnitId == unitId) return line.HighestTier;
  }
  // Agrees with the default HighestTier of an unlock line, so a unit that was never listed is
  // treated like one with a fresh entry.
  return 1;
}

// These strings are what a save holds. An enumerator can be renamed in code as long as its string
// stays, but a changed string no longer matches the saves already written.
const Engine::Json::EnumNames<FleetSlotState>& JsonEnumNames(Engine::Json::Tag<FleetSlotState>) {
  static const Engine::Json::EnumNames<FleetSlotState> names{
      {FleetSlotState::Empty, "Empty"},
      {FleetSlotState::Allocated, "Allocated"},
      {FleetSlotState::Outbound, "Outbound"},
      {FleetSlotState::AtTarget, "AtTarget"},
      {FleetSlotState::Returning, "Returning"},
      {FleetSlotState::Unloading, "Unloading"},
      {FleetSlotState::SharedWorld, "SharedWorld"},
  };
  return names;
}

const Engine::Json::EnumNames<TargetKind>& JsonEnumNames(Engine::Json::Tag<TargetKind>) {
  static const Engine::Json::EnumNames<TargetKind> names{
      {TargetKind::CoordinateOnly, "CoordinateOnly"},
      {TargetKind::StaticMapObject, "StaticMapObject"},
      {TargetKind::Creature, "Creature"},
      {TargetKind::Debris, "Debris"},
      {TargetKind::Colony, "Colony"},
      {TargetKind::ExplorationSignal, "ExplorationSignal"},
      {TargetKind::WorldResource, "WorldResource"},
  };
  return names;
}

const Engine::Json::EnumNames<ReturnDisposition>& JsonEnumNames(Engine::Json::Tag<ReturnDisposition>) {
  static const Engine::Json::EnumNames<ReturnDisposition> names{
      {ReturnDisposition::PreserveAllocation, "PreserveAllocation"},
      {ReturnDisposition::DepositMissionOutcome, "DepositMissionOutcome"},
  };
  return names;
}

// The key "Count" goes to LegacyCount, not to ReadyCount, so migration can still see that an old
// save gave a single number. Being optional, it stays out of the text when unset.
const Engine::Json::RecordFields<UnitInventoryEntry>& JsonFields(Engine::Json::Tag<UnitInventoryEntry>) {
  using D = UnitInventoryEntry;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("UnitId", &D::UnitId)
                                 .Field("Tier", &D::Tier, SaveBounds::UnitTier)
                                 .Field("ReadyCount", &D::ReadyCount)
                                 .Field("DamagedCount", &D::DamagedCount)
                                 .Field("Count", &D::LegacyCount);
  return fields;
}

const Engine::Json::RecordFields<FleetInventoryEntry>& JsonFields(Engine::Json::Tag<FleetInventoryEntry>) {
  using D = FleetInventoryEntry;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("UnitId", &D::UnitId)
                                 .Field("Tier", &D::Tier, SaveBounds::UnitTier)
                                 .Field("Count", &D::Count);
  return fields;
}

const Engine::Json::RecordFields<FleetTemplateSaveData>& JsonFields(Engine::Json::Tag<FleetTemplateSaveData>) {
  using D = FleetTemplateSaveData;
  static const auto fields = Engine::Json::RecordFields<D>().Field("Name", &D::Name).Field("Entries", &D::Entries);
  return fields;
}

const Engine::Json::RecordFields<ActiveFleetSaveData>& JsonFields(Engine::Json::Tag<ActiveFleetSaveData>) {
  using D = ActiveFleetSaveData;
  // IsEmpty is a computed entry: it is written from the method each time, and a value found in the
  // text is ignored, so it cannot disagree with Entries.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Entries", &D::Entries)
                                 .Field("AssignedCaptainId", &D::AssignedCaptainId)
                                 .Computed("IsEmpty", &D::IsEmpty);
  return fields;
}

const Engine::Json::RecordFields<TierUnlockEntry>& JsonFields(Engine::Json::Tag<TierUnlockEntry>) {
  using D = TierUnlockEntry;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("UnitId", &D::UnitId)
                                 .Field("HighestTier", &D::HighestTier, SaveBounds::UnitTier);
  return fields;
}

// TotalCount is derived and never written.
const Engine::Json::RecordFields<FleetUnitEntry>& JsonFields(Engine::Json::Tag<FleetUnitEntry>) {
  using D = FleetUnitEntry;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("UnitId", &D::UnitId)
                                 .Field("Tier", &D::Tier, SaveBounds::UnitTier)
                                 .Field("HealthyCount", &D::HealthyCount)
                                 .Field("DamagedCount", &D::DamagedCount)
                                 .Field("Count", &D::LegacyCount);
  return fields;
}

// Total is derived and never written.
const Engine::Json::RecordFields<FleetCargo>& JsonFields(Engine::Json::Tag<FleetCargo>) {
  using D = FleetCargo;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Metal", &D::Metal, SaveBounds::Count)
                                 .Field("Ionex", &D::Ionex, SaveBounds::Count)
                                 .Field("Crystal", &D::Crystal, SaveBounds::Count)
                                 .Field("Water", &D::Water, SaveBounds::Count);
  return fields;
}

const Engine::Json::RecordFields<FleetTravelSaveData>& JsonFields(Engine::Json::Tag<FleetTravelSaveData>) {
  using D = FleetTravelSaveData;
  // The key "TargetKind" belongs to the member Kind; the other keys match their members. The range
  // for the preparation time starts at -1 to let the "not set" value through, where a lower limit
  // of 0 would shut it out.
  static const auto fields =
      Engine::Json::RecordFields<D>()
          .Field("OriginX", &D::OriginX, SaveBounds::MapCoordinate)
          .Field("OriginY", &D::OriginY, SaveBounds::MapCoordinate)
          .Field("DestinationX", &D::DestinationX, SaveBounds::MapCoordinate)
          .Field("DestinationY", &D::DestinationY, SaveBounds::MapCoordinate)
          .Field("TargetPacked", &D::TargetPacked)
          .Field("TargetKind", &D::Kind)
          .Field("TargetObjectId", &D::TargetObjectId)
          .Field("TargetOwnerId", &D::TargetOwnerId)
          .Field("StartedAt", &D::StartedAt, SaveBounds::Time)
          .Field("ArrivesAt", &D::ArrivesAt, SaveBounds::Time)
          .Field("ExplorationPreparationSeconds", &D::ExplorationPreparationSeconds, PreparationSeconds)
          .Field("FluxSpent", &D::FluxSpent, SaveBounds::Count)
          .Field("Disposition", &D::Disposition);
  return fields;
}

const Engine::Json::RecordFields<FleetSlotSaveData>& JsonFields(Engine::Json::Tag<FleetSlotSaveData>) {
  using D = FleetSlotSaveData;
  // Cargo and the older "SalvageCargo" fill separate members, so reading one never overwrites the
  // other and migration can decide what to do when a save has both.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("SlotIndex", &D::SlotIndex)
                                 .Field("State", &D::State)
                                 .Field("Entries", &D::Entries)
                                 .Field("AssignedCaptainId", &D::AssignedCaptainId)
                                 .Field("Cargo", &D::Cargo)
                                 .Field("SalvageCargo", &D::LegacyCargo)
                                 .Field("Travel", &D::Travel);
  return fields;
}

const Engine::Json::RecordFields<FleetSaveData>& JsonFields(Engine::Json::Tag<FleetSaveData>) {
  using D = FleetSaveData;
  // The order of these calls is the order of the keys in the written save, which the round-trip
  // tests compare as text.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Inventory", &D::Inventory)
                                 .Field("Templates", &D::Templates)
                                 .Field("Slots", &D::Slots)
                                 .Field("ActiveFleet", &D::ActiveFleet)
                                 .Field("UnlockedTiers", &D::UnlockedTiers);
  return fields;
}

}  // namespace QuarnHalvane::Core
