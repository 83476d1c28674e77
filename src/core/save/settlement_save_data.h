#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Numbers of the settlement records' plain-number members. The records keep whatever number
// they read, so a save written back is unchanged; the restore rules judge them.
enum class SettlementState : int32_t { Established = 0, Packed = 1 };

enum class ColonyBuildingKind : int32_t {
  Headquarters = 0,
  MetalMine = 1,
  IonexExtractor = 2,
  WaterFacility = 3,
  CrystalHarvester = 4,
  Warehouse = 5,
  LogisticsCenter = 6,
  FrontierReactor = 7,
  SpaceShipyard = 8,
  CivilShipyard = 9,
  SentinelTower = 10,
};

bool IsDefinedColonyBuildingKind(int32_t kind);

// A resource amount of a settlement store or of shipment cargo.
struct SettlementStoreSaveData {
  std::optional<std::string> ResourceId;
  double Amount = 0;

  bool operator==(const SettlementStoreSaveData&) const = default;
};

struct SettlementBuildingSaveData {
  int32_t Kind = 0;  // ColonyBuildingKind
  int32_t Level = 0;

  bool operator==(const SettlementBuildingSaveData&) const = default;
};

// One settlement of the save's "Settlements".
struct SettlementSaveData {
  static constexpr int32_t NoQueue = -1;

  std::optional<std::string> SettlementId;
  int32_t SiteObjectId = -1;  // -1 while packed
  int32_t Coordinate = -1;
  int32_t State = 0;  // SettlementState
  std::vector<SettlementBuildingSaveData> Levels;
  int32_t QueuedKind = NoQueue;  // ColonyBuildingKind
  int64_t QueueCompletesAt = 0;
  // Seconds a packed settlement's raise still needs; never written as null.
  std::optional<int64_t> PausedQueueSeconds;
  bool AutoUpgradeEnabled = false;
  std::optional<std::string> QueueJobId;
  std::optional<std::string> PendingHelpJobId;
  int64_t ProducedUpTo = 0;
  std::vector<SettlementStoreSaveData> Stored;

  bool operator==(const SettlementSaveData&) const = default;
};

// The settlement the registry rebuilds, or none for a record without an id. An undefined
// state is logged and taken as established; level rows of an undefined kind are dropped
// (logged), and so are levels below 1; an undefined queued kind is logged and read as no
// queue. Without a queue the job ids and paused seconds go; paused seconds stay only for a
// packed settlement, from 0; an empty job id leaves the fresh one of the restore. Store
// entries keep a resource id and an amount above 0.
std::optional<SettlementSaveData> RestoredSettlement(const SettlementSaveData& saved);

const Engine::Json::RecordFields<SettlementStoreSaveData>& JsonFields(Engine::Json::Tag<SettlementStoreSaveData>);
const Engine::Json::RecordFields<SettlementBuildingSaveData>& JsonFields(Engine::Json::Tag<SettlementBuildingSaveData>);
const Engine::Json::RecordFields<SettlementSaveData>& JsonFields(Engine::Json::Tag<SettlementSaveData>);

}  // namespace QuarnHalvane::Core
