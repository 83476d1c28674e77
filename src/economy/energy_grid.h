#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modifiers/modifier_target.h"
#include "economy/energy_distribution.h"
#include "economy/production_energy.h"

namespace QuarnHalvane::Core {
class GameClock;
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class EnergyAutomation;
class IProductionSource;
class ModifierService;
class ResourceEnergyAllocations;

// What the HUD's energy caption shows: demand against supply, from one measurement.
struct EnergyCaption {
  float Requested = 0;
  float Supply = 0;
  bool HasDeficit = false;
};

// The colony's one account of electric power: the supply of the buildings that output energy,
// the passive draw of the buildings, and the energy committed by running jobs. It keeps no clock
// and no result of its own: every question measures anew from the current state at its
// evaluation time. Measurements are single precision, requests and allocations double.
//
// Production asks many questions in a row while nothing changes (the rates of one window);
// between BeginQueries and the matching EndQueries the grid answers them from one distribution.
class EnergyGrid final : public IProductionEnergy {
 public:
  static constexpr const char* VoidReactorId = "VoidReactor";
  static constexpr const char* FusionReactorId = "FusionReactor";

  using FuelBalanceHook = std::function<double(const Core::ResourceDefinition* resource)>;
  using CommitmentSource = std::function<double()>;
  // Appends the service's running jobs, in its own order.
  using JobProvider = std::function<void(std::vector<EnergyConsumer>& jobs)>;

  // Sources. Register throws Engine::ArgumentNullError naming "source" for null and keeps each
  // source once.
  void Register(IProductionSource* source) override;
  bool Unregister(IProductionSource* source) override;
  const std::vector<IProductionSource*>& Sources() const { return sources; }
  // Empties sources, commitment sources and job providers.
  void Clear();

  // Hooks. None is owned; each must outlive the grid.
  void AttachModifiers(const ModifierService* service, const Core::GameClock* gameClock);
  void AttachFuelStore(FuelBalanceHook balanceOf);
  void AttachFuelInflow(NetPerHour ratePerHour);
  void AttachAllocations(const ResourceEnergyAllocations* preferences);
  void AttachAutomation(const EnergyAutomation* manager);

  // Job services, each once under its name (a name already registered, or an empty function,
  // is ignored). They are asked in registration order: unit production, defence repair, the
  // arsenal, research.
  void RegisterCommitmentSource(std::string_view name, CommitmentSource committedEnergy);
  void RegisterJobProvider(std::string_view name, JobProvider energyJobs);

  // Evaluation time.
  void EvaluateAsOf(int64_t timestamp) override;
  void EvaluateNow() override;
  // The timestamp set by EvaluateAsOf, else the clock's now (0 without a clock).
  int64_t EvaluationTime() const;

  // Research bonuses at the evaluation time.
  // The additive share of the target; 0 without modifiers or clock.
  double ResearchBonus(Core::ModifierTarget target) const;
  double WasteHeatSaving() const;
  double LoadBalanceRecovery() const;
  double StabilizationCapacity() const;
  double EffectiveCommitment(double nominal) const;

  // Per source.
  double TargetShareFor(const IProductionSource* source) const;
  double PlayerTargetShareFor(const IProductionSource* source) const;
  float EffectiveDraw(const IProductionSource* source) const;
  bool IsFuelled(const IProductionSource* source) const;
  // Whether the resource's net production is not negative. Asked from inside that net
  // production's own evaluation it answers false, so an empty fuel leaves its reactor dark.
  bool IsBeingRefilled(const Core::ResourceDefinition* resource) const;
  bool MixedReactorsActive() const;

  // Measuring and distributing.
  void Measure(float& supply, float& passive) const;
  void Measure(float& supply, float& passive, float& stabilization) const;
  EnergyDistributionResult Distribute() const;
  std::vector<EnergyConsumer> ActiveJobs() const;
  std::vector<std::string> ActiveJobIds() const;

  // IProductionEnergy.
  float EfficiencyFor(const IProductionSource& source) override;
  double ConsumptionFor(const IProductionSource& source, const Core::ResourceDefinition* resource,
                        double amountPerHour) override;
  // Saturates at INT64_MAX for an exhaustion too far away to count.
  int64_t SecondsUntilFuelRunsOut(const NetPerHour& netPerHour) override;
  void BeginQueries() override;
  void EndQueries() override;

  // Totals; each measures anew.
  float TotalSupply() const;
  float PassiveLoad() const;
  float StabilizationOutput() const;
  float CommittedEnergy() const;
  float Requested() const;
  float Allocated() const;
  float Free() const;
  float Shortfall() const;
  float Efficiency01() const;
  bool HasDeficit() const;
  EnergyCaption Caption() const;

  // Off: every query distributes anew, also inside BeginQueries (to compare against).
  void SetMemoEnabled(bool enabled);
  bool MemoEnabled() const { return memoEnabled; }

 private:
  // The research values of one evaluation time.
  struct Bonuses {
    double wasteHeat = 0;
    double loadBalance = 0;
    double stabilization = 0;
    double mineSaving = 0;
    double fusionSaving = 0;
    double reactorSync = 0;
    // Without modifiers and clock: no multipliers.
    bool attached = false;
    float consumptionMultiplier = 1;
    float outputMultiplier = 1;
  };
  struct Measurement {
    float supply = 0;
    float passive = 0;
    float stabilization = 0;
  };
  struct SourceEntry {
    IProductionSource* source;
    // Fixed for the source's life.
    bool voidReactor;
    bool fusionReactor;
  };
  struct Memo {
    std::optional<Bonuses> bonuses;
    // Indexed by whether the refill guard was set.
    std::optional<EnergyDistributionResult> distribution[2];
  };

  Bonuses ReadBonuses() const;
  Bonuses CurrentBonuses() const;
  double Bonus(Core::ModifierTarget target, int64_t at) const;
  float DrawWith(const IProductionSource& source, const Bonuses& bonuses) const;
  double CommittedWith(const Bonuses& bonuses) const;
  bool IsFuelled(const SourceEntry& entry) const;
  bool MixedReactorsActiveNow() const;
  // Fills the consumers of the sources when asked.
  Measurement MeasureWith(const Bonuses& bonuses, std::vector<EnergyConsumer>* consumers) const;
  void AppendJobs(const Bonuses& bonuses, std::vector<EnergyConsumer>& consumers) const;
  EnergyDistributionResult DistributeWith(const Bonuses& bonuses) const;
  const EnergyDistributionResult& MemoDistribution() const;
  void Forget() const;

  std::vector<SourceEntry> entries;
  std::vector<IProductionSource*> sources;
  std::vector<std::pair<std::string, CommitmentSource>> commitments;
  std::vector<std::pair<std::string, JobProvider>> jobProviders;
  const ModifierService* modifierService = nullptr;
  const Core::GameClock* clock = nullptr;
  FuelBalanceHook fuelBalance;
  NetPerHour netPerHour;
  int64_t asOf = -1;
  const ResourceEnergyAllocations* allocations = nullptr;
  const EnergyAutomation* automation = nullptr;
  mutable bool assumingEmptyMeansDark = false;
  bool memoEnabled = true;
  int32_t queryDepth = 0;
  mutable Memo memo;
};

}  // namespace QuarnHalvane::Economy
