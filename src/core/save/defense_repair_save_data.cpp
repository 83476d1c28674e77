/*
 * Holds the JSON mapping of a defence repair job and decides which saved job is resumed. The
 * tables for the target names and the cost entries serve the Target and Cost members of the job's
 * own table, and the Tag parameter picks the overload for each type. RestoredDefenseRepair works
 * on a job already read and settles what the mapping leaves open: a job without a target, and one
 * whose energy need is unknown.
 */
#include "core/save/defense_repair_save_data.h"

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

std::optional<DefenseRepairSaveData> RestoredDefenseRepair(const std::optional<DefenseRepairSaveData>& saved,
                                                           double tableCommitment) {
  if (!saved || !saved->IsActive()) return std::nullopt;
  DefenseRepairSaveData job = *saved;
  // Any negative value counts as unknown, not just the default -1, while a saved 0 is a real
  // commitment and stays. With a table value of 12, a saved -1 becomes 12 and a saved 5 stays 5.
  if (job.EnergyCommitment < 0) job.EnergyCommitment = tableCommitment;
  return job;
}

const Engine::Json::EnumNames<DefenseRepairTarget>& JsonEnumNames(Engine::Json::Tag<DefenseRepairTarget>) {
  static const Engine::Json::EnumNames<DefenseRepairTarget> names{
      {DefenseRepairTarget::None, "None"},
      {DefenseRepairTarget::CommandCentre, "CommandCentre"},
      {DefenseRepairTarget::Barrier, "Barrier"},
      {DefenseRepairTarget::Tower, "Tower"},
  };
  return names;
}

const Engine::Json::RecordFields<DefenseRepairCostEntry>& JsonFields(Engine::Json::Tag<DefenseRepairCostEntry>) {
  static const auto fields = Engine::Json::RecordFields<DefenseRepairCostEntry>()
                                 .Field("ResourceId", &DefenseRepairCostEntry::ResourceId)
                                 .Field("Amount", &DefenseRepairCostEntry::Amount, SaveBounds::Amount);
  return fields;
}

const Engine::Json::RecordFields<DefenseRepairSaveData>& JsonFields(Engine::Json::Tag<DefenseRepairSaveData>) {
  using D = DefenseRepairSaveData;
  // EnergyCommitment is mapped without bounds, unlike the health and time members, because its
  // negative marker must survive a save and a load.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Target", &D::Target)
                                 .Field("TowerIndex", &D::TowerIndex)
                                 .Field("RepairAmountHealth", &D::RepairAmountHealth, SaveBounds::Amount)
                                 .Field("StartedAt", &D::StartedAt, SaveBounds::Time)
                                 .Field("CompletesAt", &D::CompletesAt, SaveBounds::Time)
                                 .Field("Cost", &D::Cost)
                                 .Field("EnergyCommitment", &D::EnergyCommitment)
                                 .Field("EnergyStalled", &D::EnergyStalled)
                                 .Computed("IsActive", [](const D& job) { return job.IsActive(); });
  return fields;
}

}  // namespace QuarnHalvane::Core
