#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "economy/buildings/construction_prologue.h"
#include "economy/buildings/prologue_work.h"

namespace QuarnHalvane::Core {
struct PrologueSupportSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

// The game's funding of the opening route: sixteen operations, each paid for once and finished
// in a fixed short time while the prologue runs. The prologue ends once the Command Centre
// reaches EndsAtCommandCenterLevel. The session creates one, hands it to the building manager
// as its prologue, starts it for a new colony and saves and restores it. Main thread only.
class PrologueSupport final : public IConstructionPrologue {
 public:
  static constexpr int32_t EndsAtCommandCenterLevel = 5;

  // One funded operation: the job that brings the building kind to Level.
  struct Entry {
    std::string BuildingId;
    PrologueWork Work = PrologueWork::Building;
    int32_t Level = 0;
    // How many times the operation is paid for.
    int32_t Count = 0;
    // The fixed build time, before construction speed.
    int64_t Seconds = 0;

    // "MetalMine:0:3" for the Metal mine's third level.
    std::string Key() const { return KeyFor(BuildingId, Work, Level); }
  };

  static std::string KeyFor(std::string_view buildingId, PrologueWork work, int32_t level);
  // The fixed table, in order.
  static std::span<const Entry> FundedOperations();

  // Inactive with nothing used, as a colony without a prologue.
  PrologueSupport();

  // The prologue runs, the id is not empty and the operation has an allowance left.
  bool Covers(std::string_view buildingId, PrologueWork work, int32_t level) const override;
  // The fixed time of a covered operation, else -1.
  int64_t SecondsFor(std::string_view buildingId, PrologueWork work, int32_t level) const override;
  bool TryConsume(std::string_view buildingId, PrologueWork work, int32_t level) override;
  // Gives back one consumed allowance while the prologue runs; false when there is none.
  bool Release(std::string_view buildingId, PrologueWork work, int32_t level);
  // How many times the operation with that key was consumed.
  int32_t UsedCount(std::string_view key) const;

  // A new colony: active, nothing used, not completed.
  void StartNew();
  // Ends a running prologue at that time (never below 0); nothing when it does not run.
  void Finish(int64_t at) override;
  void AcknowledgeCompletion() { completionAcknowledged = true; }

  bool IsActive() const override { return isActive; }
  // Unix seconds of the end, 0 while the prologue has not ended.
  int64_t CompletedAt() const { return completedAt; }
  bool CompletionAcknowledged() const { return completionAcknowledged; }

  // Saved form: one "Used" row per operation consumed at least once, in key order.
  Core::PrologueSupportSaveData Capture() const;
  // Replaces the state; null is a save without the section (inactive). Rows without a key or
  // with a count of 0 or less are dropped, and a negative end time is read as 0.
  void LoadFrom(const Core::PrologueSupportSaveData* data);

 private:
  int32_t AllowanceOf(const std::string& key) const;
  bool HasAllowanceLeft(const std::string& key) const;

  // Keys compare ordinally.
  std::map<std::string, int32_t, std::less<>> allowance;
  std::map<std::string, int32_t, std::less<>> used;
  bool isActive = false;
  int64_t completedAt = 0;
  bool completionAcknowledged = false;
};

}  // namespace QuarnHalvane::Economy
