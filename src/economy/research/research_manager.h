#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/countdown.h"
#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"
#include "core/research_definition.h"
#include "core/resource_amount.h"
#include "core/save/production_modifier_save_data.h"
#include "core/save/research_save_data.h"
#include "economy/energy/energy_distribution.h"
#include "economy/production/production_source.h"
#include "economy/research/running_research.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class BuildingManager;
class EnergyAutomation;
class ProductionSystem;
class ResourceInventory;

// Why a research cannot start its next level; Success when it can.
enum class ResearchActionResult : int32_t {
  Success = 0,
  UnknownResearch = 1,
  DisabledInCurrentPhase = 2,
  ResearchCenterLevelTooLow = 3,
  PrerequisiteNotMet = 4,
  MaxLevelReached = 5,
  CannotAfford = 6,
  AlreadyResearching = 7,
};

// One research lane. Free while it has no research.
struct ResearchJob {
  int32_t Slot = 0;
  const Core::ResearchDefinition* Research = nullptr;
  int32_t TargetLevel = 0;
  Core::Countdown Countdown;
  double Commitment = 0;
  // The last settle found the commitment not covered.
  bool Stalled = false;

  bool Active() const { return Research != nullptr; }
  // The job's consumer id in the energy grid: ResearchManager::EnergyJobId for the first lane,
  // SecondLaneEnergyJobId for the second.
  const char* EnergyId() const;
  // "research:{id}:{target}:{start}", the speed-up target key; empty while free.
  std::string Id() const;
  // "{id}:{target}:{start}", the key of the progress and completion events.
  std::string EventKey() const;
};

// The colony's research: the catalogue's levels with the levels carried over from replaced
// definitions, the bonuses completed levels publish under "research:" + id, research might, and
// the jobs of up to two lanes with their costs, energy commitments, stalls, speed-ups and
// completion. Main thread only; events are raised inside the operation that causes them.
class ResearchManager final : public ISettleParticipant, public IRunningResearch {
 public:
  // The save leaves entries of this source out, since research publishes them again.
  static constexpr const char* ModifierSourcePrefix = Core::ProductionModifierSaveData::ResearchSourcePrefix;
  static constexpr const char* T10ProtocolId = "R2_T10";
  static constexpr int32_t T10ProtocolStages = 10;
  // The first lane's consumer id in the energy grid, and the name research's commitments and
  // jobs are registered under with it.
  static constexpr const char* EnergyJobId = "research";
  static constexpr const char* SecondLaneEnergyJobId = "research:2";
  static constexpr float MaxCostSaving = 0.03f;

  // Texts of the research screens.
  static constexpr const char* ArchivedText = "Eski kayıt: ilerleme ve kazanılmış bonuslar korunuyor.";
  static constexpr const char* MaxLevelText = "Azami seviye tamamlandı.";
  static constexpr const char* RunningText = "Bu araştırma zaten sürüyor.";
  static constexpr const char* BothLanesFullText = "İki araştırma hattı da dolu.";
  static constexpr const char* LaneFullText =
      "Araştırma hattı dolu. İkinci hat için Birliğinize bağlı 4 Sinyal gerekir.";
  static constexpr const char* CannotAffordText = "Gerekli kaynaklar yetersiz.";
  static constexpr const char* MissingDefinitionText = "Eksik tanım";

  // What the modifier model keys research effects by.
  struct ResearchEffectKey {
    Core::ModifierTarget Target = Core::ModifierTarget::ResourceProduction;
    std::string ResourceId;  // empty for none
    Core::ModifierScope Scope;

    bool operator==(const ResearchEffectKey& other) const {
      return Target == other.Target && ResourceId == other.ResourceId && Scope.SameAs(other.Scope);
    }
  };
  struct ResearchEffectKeyHash {
    size_t operator()(const ResearchEffectKey& key) const;
  };
  // In first-seen order, so that publishing is stable.
  using EffectList = std::vector<std::pair<ResearchEffectKey, float>>;

  struct Requirement {
    std::string Text;
    bool Met = false;
  };

  // Throws Engine::ArgumentNullError naming "database", "clock", "inventory" or
  // "productionSystem". Without buildings the Research Centre reads level 0. None is owned.
  ResearchManager(const Core::GameDatabase* database, Core::GameClock* clock, ResourceInventory* inventory,
                  ProductionSystem* productionSystem, const BuildingManager* buildings);
  ~ResearchManager() override;
  ResearchManager(const ResearchManager&) = delete;
  ResearchManager& operator=(const ResearchManager&) = delete;

  // Wiring.
  void AttachEnergy(std::function<EnergyDistributionResult()> distribution);
  void AttachAutomation(EnergyAutomation* automation) { this->automation = automation; }
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }
  void SetSecondLaneAvailable(std::function<bool()> hook) { secondLaneAvailable = std::move(hook); }
  void SetSpecialBalance(std::function<int64_t(const std::string&)> hook) { specialBalance = std::move(hook); }
  void SetSpecialSpend(std::function<bool(const std::string&, int64_t)> hook) { specialSpend = std::move(hook); }

  // Levels and the catalogue.
  int32_t GetLevel(const Core::ResearchDefinition* research) const;
  int32_t StoredLevel(const Core::ResearchDefinition* research) const;
  int32_t MigratedLevel(const Core::ResearchDefinition* research) const;
  const std::vector<const Core::ResearchDefinition*>& All() const;
  int32_t T10ProtocolStage() const;
  bool HasReglCatalogue() const;
  bool IsArchived(const Core::ResearchDefinition* research) const;
  const Core::ResearchDefinition* ReplacementFor(const Core::ResearchDefinition* research) const;
  int64_t GetResearchMight() const;
  float GetMultiplier(Core::ModifierTarget target, const Core::ResourceDefinition* resource) const;
  EffectList AccumulatedEffects(const Core::ResearchDefinition* research) const;
  const std::map<std::string, int32_t, std::less<>>& CompletedLevels() const { return completedLevels; }

  // Publishes every research with levels, or whose previous definition has stored levels.
  void ReapplyAllModifiers();

  // Lanes.
  const std::array<ResearchJob, 2>& Jobs() const { return jobs; }
  int32_t AvailableLanes() const;
  const ResearchJob* FreeJob() const;
  const ResearchJob* FindJob(const Core::ResearchDefinition* research) const;
  const ResearchJob* FirstJob() const;
  const Core::ResearchDefinition* ActiveResearch() const;
  int32_t ActiveTargetLevel() const;
  Core::Countdown ActiveCountdown() const;
  bool EnergyStalled() const;
  bool IsResearching() const;
  double CommittedEnergy() const;
  void EnergyJobs(std::vector<EnergyConsumer>& out) const;
  int32_t ResearchCenterLevel() const;

  // Starting.
  std::vector<Core::ResourceAmount> QuotedCost(std::span<const Core::ResourceAmount> basis) const;
  ResearchActionResult CanResearch(const Core::ResearchDefinition* research) const;
  bool ArePrerequisitesMet(const Core::ResearchDefinition* research) const;
  bool GroupsMet(std::span<const Core::ResearchGateGroup> groups) const;
  std::vector<Requirement> Requirements(const Core::ResearchDefinition* research, int32_t level) const;
  std::string BlockReason(const Core::ResearchDefinition* research) const;
  // The balance of a special currency; 0 while the committee runtime has not supplied one.
  int64_t SpecialBalance(const std::string& currency) const;

  bool TryStartResearch(const Core::ResearchDefinition* research);
  bool TrySpeedUp(std::string_view researchId, int32_t target, int64_t startedAt, int64_t seconds);
  void SettleUpTo(int64_t timestamp) override;
  bool CompleteFinished();
  void RescaleRemainingResearch(int64_t timestamp, float previous, float next) override;

  // Saving.
  Core::ResearchSaveData ToSnapshot() const;
  // Replaces levels and lanes; settled from settledAt (now when absent).
  void LoadFromSnapshot(const Core::ResearchSaveData* snapshot, std::optional<int64_t> settledAt);

  Engine::Event<>& ResearchChanged() { return researchChanged; }
  // Key, from, to of every powered interval of a running job.
  Engine::Event<const std::string&, int64_t, int64_t>& WorkProgressed() { return workProgressed; }
  // Key and end of every completed job.
  Engine::Event<const std::string&, int64_t>& ResearchCompleted() { return researchCompleted; }

 private:
  void ApplyModifier(const Core::ResearchDefinition* research);
  void AddLevels(const Core::ResearchDefinition* research, int32_t upTo, EffectList& into) const;
  bool OptionMet(const Core::ResearchPrerequisite& option) const;
  bool GroupMet(const Core::ResearchGateGroup& group) const;
  int32_t HighestBuildingLevel(std::string_view buildingId) const;
  bool RemoteAuthorityHolds() const { return remoteAuthority && remoteAuthority(); }
  ResearchJob* MutableFreeJob();
  void ClearJob(ResearchJob& job);
  void LoadLane(ResearchJob& job, const Core::ResearchJobSaveData* record, const ResearchJob& other);
  static void FillRecord(const ResearchJob& job, Core::ResearchJobSaveData& record);
  std::string GroupText(const Core::ResearchGateGroup& group) const;

  const Core::GameDatabase* database;
  Core::GameClock* clock;
  ResourceInventory* inventory;
  ProductionSystem* productionSystem;
  const BuildingManager* buildings;
  EnergyAutomation* automation = nullptr;

  std::map<std::string, int32_t, std::less<>> completedLevels;
  std::array<ResearchJob, 2> jobs;
  std::function<bool()> secondLaneAvailable;
  std::function<EnergyDistributionResult()> distribution;
  int64_t energySettleTime = 0;
  std::function<int64_t(const std::string&)> specialBalance;
  std::function<bool(const std::string&, int64_t)> specialSpend;
  std::function<bool()> remoteAuthority;

  Engine::Event<> researchChanged;
  Engine::Event<const std::string&, int64_t, int64_t> workProgressed;
  Engine::Event<const std::string&, int64_t> researchCompleted;
};

inline const char* ResearchJob::EnergyId() const {
  return Slot == 0 ? ResearchManager::EnergyJobId : ResearchManager::SecondLaneEnergyJobId;
}

}  // namespace QuarnHalvane::Economy
