#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The structure a defence repair works on. Saved by name.
enum class DefenseRepairTarget : int32_t { None = 0, CommandCentre = 1, Barrier = 2, Tower = 3 };

struct DefenseRepairCostEntry {
  std::optional<std::string> ResourceId;
  double Amount = 0;

  bool operator==(const DefenseRepairCostEntry&) const = default;
};

// The save's "DefenseRepair": the running repair job, present only while one runs.
struct DefenseRepairSaveData {
  DefenseRepairTarget Target = DefenseRepairTarget::None;
  int32_t TowerIndex = 0;
  double RepairAmountHealth = 0;
  int64_t StartedAt = 0;
  // Pushed back by each span the repair stood still for energy.
  int64_t CompletesAt = 0;
  std::vector<DefenseRepairCostEntry> Cost;
  // Negative: not known when saved, taken from the commitment table on restore.
  double EnergyCommitment = -1;
  bool EnergyStalled = false;

  // Written for readers of the file; never read back, the target decides.
  bool IsActive() const { return Target != DefenseRepairTarget::None; }

  bool operator==(const DefenseRepairSaveData&) const = default;
};

// The repair job to resume, if any: a job without a target is no job, and one that did not
// know its energy need takes `tableCommitment`, the table's value at the current defence
// control level.
std::optional<DefenseRepairSaveData> RestoredDefenseRepair(const std::optional<DefenseRepairSaveData>& saved,
                                                           double tableCommitment);

const Engine::Json::EnumNames<DefenseRepairTarget>& JsonEnumNames(Engine::Json::Tag<DefenseRepairTarget>);
const Engine::Json::RecordFields<DefenseRepairCostEntry>& JsonFields(Engine::Json::Tag<DefenseRepairCostEntry>);
const Engine::Json::RecordFields<DefenseRepairSaveData>& JsonFields(Engine::Json::Tag<DefenseRepairSaveData>);

}  // namespace QuarnHalvane::Core
