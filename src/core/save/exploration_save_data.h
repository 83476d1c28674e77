#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

enum class SignalKind : int32_t {
  Solar = 0,
  Mine = 1,
  Creature = 2,
  Rescue = 3,
  Colossal = 4,
  Deep = 5,
};

enum class SignalPhase : int32_t {
  Offered = 0,
  Outbound = 1,
  Interacting = 2,
  Returning = 3,
  Resolved = 4,
  Failed = 5,
  Expired = 6,
};

enum class SignalRoute : int32_t {
  Safe = 0,
  Balanced = 1,
  Dangerous = 2,
};

// One signal of the network.
struct SignalMission {
  std::string Id;
  std::string Owner;
  int64_t Day = 0;
  std::optional<std::string> EventId;
  SignalKind Kind = SignalKind::Solar;
  SignalPhase Phase = SignalPhase::Offered;
  bool Guided = false;
  bool Success = false;
  bool Reserved = false;
  bool Read = false;
  // Carried for the server's copy; the local rules neither set nor read it.
  bool Compensated = false;
  int32_t Attempts = 0;
  int32_t Slot = -1;
  int32_t TargetPacked = -1;
  int32_t CommandCentre = 0;
  int32_t Region = 1;
  std::optional<std::string> CatalogVersion;
  SignalRoute Route = SignalRoute::Safe;
  int64_t AcceptedAt = 0;
  int64_t CompletedAt = 0;
  int64_t NextAt = 0;
  int64_t ReturnedAt = 0;
  double InteractionSeconds = 0;
  std::optional<std::string> Resource;
  int32_t NodeAmount = 0;
  int32_t RescuePopulation = 0;
  bool PopulationDelivered = false;
  int32_t Seals = 0;
  double RewardMinutes = 0;
  std::map<std::string, int64_t> Package;
  std::map<std::string, double> ReferenceHourly;
  bool PackagePending = false;
  std::optional<std::string> Failure;
  std::optional<std::string> RallyId;
  int32_t EnemyLevel = 0;
  double EnemyBudget = 1.0;
  double BattleSeconds = 0;
  int32_t PermanentLosses = 0;

  // Under way: its fleet is out for it.
  bool UnderWay() const {
    return Phase == SignalPhase::Outbound || Phase == SignalPhase::Interacting || Phase == SignalPhase::Returning;
  }
  // Succeeded with people the colony has not taken in yet.
  bool OwesRescue() const { return Success && RescuePopulation > 0 && !PopulationDelivered; }

  bool operator==(const SignalMission&) const = default;
};

// The exploration signal network of one player; its lists are in creation order and its sets
// are arrays in the order their members were added.
struct SignalNetworkSave {
  int64_t OpenedDay = -1;
  int64_t LastGeneratedDay = -1;
  int64_t SettledAt = 0;
  int32_t Sequence = 0;
  int32_t Seed = 0;
  int64_t Coupons = 0;
  int64_t Seals = 0;
  int32_t TotalSuccess = 0;
  bool LegacyMigrated = false;
  bool LegacyFinished = false;
  double LegacyReward = 0;
  std::vector<SignalMission> Missions;
  std::vector<int32_t> Archive;
  std::vector<std::string> Receipts;
  std::map<std::string, std::string> Commands;
  std::map<std::string, int32_t> EventSuccess;
  std::vector<int64_t> RescannedDays;

  static constexpr int32_t ArchiveRecords = 24;

  // A restored network's repairs, each said once: missions without an id, with a kind, phase or
  // route that names nothing, or repeating an id are dropped; so are archive entries outside the
  // records and repeated set members; an hourly reference that is not a finite amount of 0 or
  // more pays 0; Sequence rises to the highest mission number, so that no id is issued twice.
  void Repair();

  bool operator==(const SignalNetworkSave&) const = default;
};

// The earlier model's idle exploration run.
struct ExplorationMissionSaveData {
  std::optional<std::string> CaptainId;
  std::optional<std::string> UnitId;
  int32_t Tier = 1;
  int32_t Stage = 1;
  int64_t StartedTimestamp = 0;
  double Efficiency = 0;

  bool operator==(const ExplorationMissionSaveData&) const = default;
};

// The save's "Exploration": the live state of exploration, written as it stands.
struct ExplorationSaveData {
  SignalNetworkSave Network;
  int32_t HighestUnlockedStage = 1;
  std::optional<ExplorationMissionSaveData> Active;
  int32_t CompletedUncollected = 0;

  // The restore's rules: a run whose stage is outside 1 to 10 or whose efficiency is not a
  // finite positive number is dropped, with one warning; the network is repaired.
  void ApplyLoadRules();

  // Reads the missions of a raw "Exploration" section one by one, so that a damaged mission
  // costs only itself: one that is null or has a member that does not fit (a kind that names
  // nothing) is dropped with a warning. They are taken out of the section (its array left
  // empty); nothing when the section holds no array of missions, which is left for the reader.
  // The missions count against the records' bound of `records` when given: past it, nothing is
  // taken and `records` says so.
  static std::optional<std::vector<SignalMission>> TakeMissions(Engine::Json::Value& section,
                                                                Engine::Json::ReadContext* records = nullptr);

  bool operator==(const ExplorationSaveData&) const = default;
};

const Engine::Json::EnumNames<SignalKind>& JsonEnumNames(Engine::Json::Tag<SignalKind>);
const Engine::Json::EnumNames<SignalPhase>& JsonEnumNames(Engine::Json::Tag<SignalPhase>);
const Engine::Json::EnumNames<SignalRoute>& JsonEnumNames(Engine::Json::Tag<SignalRoute>);
const Engine::Json::RecordFields<SignalMission>& JsonFields(Engine::Json::Tag<SignalMission>);
const Engine::Json::RecordFields<SignalNetworkSave>& JsonFields(Engine::Json::Tag<SignalNetworkSave>);
const Engine::Json::RecordFields<ExplorationMissionSaveData>& JsonFields(Engine::Json::Tag<ExplorationMissionSaveData>);
const Engine::Json::RecordFields<ExplorationSaveData>& JsonFields(Engine::Json::Tag<ExplorationSaveData>);

}  // namespace QuarnHalvane::Core
