#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// The exploration signal network. Its missions stay verbatim until their owner reads them;
// its sets are kept in file order, every entry read.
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
  std::vector<Engine::Json::Value> Missions;
  std::vector<int32_t> Archive;
  std::vector<std::string> Receipts;
  std::map<std::string, std::string> Commands;
  std::map<std::string, int32_t> EventSuccess;
  std::vector<int64_t> RescannedDays;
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

  // The restore's rule: a run whose stage is outside 1 to 10 or whose efficiency is not a
  // finite positive number is dropped, with one warning.
  void ApplyLoadRules();
};

const Engine::Json::RecordFields<SignalNetworkSave>& JsonFields(Engine::Json::Tag<SignalNetworkSave>);
const Engine::Json::RecordFields<ExplorationMissionSaveData>& JsonFields(Engine::Json::Tag<ExplorationMissionSaveData>);
const Engine::Json::RecordFields<ExplorationSaveData>& JsonFields(Engine::Json::Tag<ExplorationSaveData>);

}  // namespace QuarnHalvane::Core
