#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// What a march slot is doing. Saved by name.
enum class FleetSlotState : int32_t {
  Empty = 0,
  Allocated = 1,  // units assigned, at home
  Outbound = 2,
  AtTarget = 3,
  Returning = 4,
  Unloading = 5,  // home with cargo to unload
  SharedWorld = 6,
};

// The kind of a march (or mail) target. Saved by name.
enum class TargetKind : int32_t {
  CoordinateOnly = 0,
  StaticMapObject = 1,
  Creature = 2,
  Debris = 3,
  Colony = 4,
  ExplorationSignal = 5,
  WorldResource = 6,
};

// What a returning slot does when it is home.
enum class ReturnDisposition : int32_t { PreserveAllocation = 0, DepositMissionOutcome = 1 };

// Units at home of one unit id and tier.
struct UnitInventoryEntry {
  std::optional<std::string> UnitId;
  int32_t Tier = 1;
  int32_t ReadyCount = 0;
  int32_t DamagedCount = 0;
  // "Count" of saves before ready and damaged units were told apart; migration moves it.
  std::optional<int32_t> LegacyCount;
};

// One line of a template or of the active fleet.
struct FleetInventoryEntry {
  std::optional<std::string> UnitId;
  int32_t Tier = 1;
  int32_t Count = 0;
};

struct FleetTemplateSaveData {
  std::optional<std::string> Name;
  std::vector<FleetInventoryEntry> Entries;
};

// The fleet composition being edited.
struct ActiveFleetSaveData {
  std::vector<FleetInventoryEntry> Entries;
  std::optional<std::string> AssignedCaptainId;

  bool IsEmpty() const { return Entries.empty(); }
};

struct TierUnlockEntry {
  std::optional<std::string> UnitId;
  int32_t HighestTier = 1;
};

// One unit line of a march slot.
struct FleetUnitEntry {
  std::optional<std::string> UnitId;
  int32_t Tier = 1;
  int32_t HealthyCount = 0;
  int32_t DamagedCount = 0;
  // "Count" of saves before damaged units marched; migration moves it.
  std::optional<int32_t> LegacyCount;

  int64_t TotalCount() const { return int64_t{HealthyCount} + DamagedCount; }
};

// Resources carried by a slot (also carried by mail, salvage and colony records).
struct FleetCargo {
  int32_t Metal = 0;
  int32_t Ionex = 0;
  int32_t Crystal = 0;
  int32_t Water = 0;

  // Widened so that four large loads cannot overflow.
  int64_t Total() const { return int64_t{Metal} + Ionex + Crystal + Water; }
};

// One travel leg of a slot, in world-map cells with fractions.
struct FleetTravelSaveData {
  double OriginX = 0;
  double OriginY = 0;
  double DestinationX = 0;
  double DestinationY = 0;
  // X + Y × 1000; -1 for none.
  int32_t TargetPacked = -1;
  std::optional<TargetKind> Kind;  // "TargetKind"
  int32_t TargetObjectId = 0;
  std::optional<std::string> TargetOwnerId;
  int64_t StartedAt = 0;
  int64_t ArrivesAt = 0;
  // 10, or 20 with combat; -1 when not set.
  int32_t ExplorationPreparationSeconds = -1;
  // Refunded when the march has to be returned.
  int32_t FluxSpent = 0;
  ReturnDisposition Disposition = ReturnDisposition::PreserveAllocation;

  // Share of the leg done at `now`, 0 to 1; 1 for a leg shorter than a second.
  double ProgressAt(int64_t now) const;
};

// One march slot.
struct FleetSlotSaveData {
  int32_t SlotIndex = 0;
  FleetSlotState State = FleetSlotState::Empty;
  std::vector<FleetUnitEntry> Entries;
  // A captain leads at most one slot.
  std::optional<std::string> AssignedCaptainId;
  std::optional<FleetCargo> Cargo;
  // "SalvageCargo" of older saves; migration moves it into Cargo.
  std::optional<FleetCargo> LegacyCargo;
  std::optional<FleetTravelSaveData> Travel;
};

// The save's "Fleet": the live state of the fleet services, changed in place.
struct FleetSaveData {
  static constexpr int32_t MaxTier = 10;
  static constexpr int32_t SlotCount = 5;

  std::vector<UnitInventoryEntry> Inventory;
  std::vector<FleetTemplateSaveData> Templates;
  std::vector<FleetSlotSaveData> Slots;
  ActiveFleetSaveData ActiveFleet;
  std::vector<TierUnlockEntry> UnlockedTiers;

  // The first inventory line of exactly that unit id and tier, or nullptr.
  const UnitInventoryEntry* Find(std::string_view unitId, int32_t tier) const;
  int32_t ReadyOf(std::string_view unitId, int32_t tier) const;
  int32_t DamagedOf(std::string_view unitId, int32_t tier) const;
  int64_t OwnedOf(std::string_view unitId, int32_t tier) const;
  // HighestTier of the unit's first unlock line; 1 without one.
  int32_t UnlockedTierOf(std::string_view unitId) const;
};

const Engine::Json::EnumNames<FleetSlotState>& JsonEnumNames(Engine::Json::Tag<FleetSlotState>);
const Engine::Json::EnumNames<TargetKind>& JsonEnumNames(Engine::Json::Tag<TargetKind>);
const Engine::Json::EnumNames<ReturnDisposition>& JsonEnumNames(Engine::Json::Tag<ReturnDisposition>);
const Engine::Json::RecordFields<UnitInventoryEntry>& JsonFields(Engine::Json::Tag<UnitInventoryEntry>);
const Engine::Json::RecordFields<FleetInventoryEntry>& JsonFields(Engine::Json::Tag<FleetInventoryEntry>);
const Engine::Json::RecordFields<FleetTemplateSaveData>& JsonFields(Engine::Json::Tag<FleetTemplateSaveData>);
const Engine::Json::RecordFields<ActiveFleetSaveData>& JsonFields(Engine::Json::Tag<ActiveFleetSaveData>);
const Engine::Json::RecordFields<TierUnlockEntry>& JsonFields(Engine::Json::Tag<TierUnlockEntry>);
const Engine::Json::RecordFields<FleetUnitEntry>& JsonFields(Engine::Json::Tag<FleetUnitEntry>);
const Engine::Json::RecordFields<FleetCargo>& JsonFields(Engine::Json::Tag<FleetCargo>);
const Engine::Json::RecordFields<FleetTravelSaveData>& JsonFields(Engine::Json::Tag<FleetTravelSaveData>);
const Engine::Json::RecordFields<FleetSlotSaveData>& JsonFields(Engine::Json::Tag<FleetSlotSaveData>);
const Engine::Json::RecordFields<FleetSaveData>& JsonFields(Engine::Json::Tag<FleetSaveData>);

}  // namespace QuarnHalvane::Core
