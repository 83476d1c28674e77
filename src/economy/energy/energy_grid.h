#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modifiers/modifier_target.h"
#include "economy/energy/energy_caption.h"
#include "economy/energy/energy_distribution.h"
#include "economy/production/production_energy.h"

namespace QuarnHalvane::Core {
class GameClock;
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class BuildingInstance;
class EnergyAutomation;
class IProductionSource;
class ModifierService;
class ResourceEnergyAllocations;

// The colony's one account of electric power: the supply of the buildings that output energy,
// the passive draw of the buildings, and the energy committed by running jobs. It keeps no clock
// and no result of its own: every question measures anew from the current state at its
// evaluation time. Measurements are single precision, requests and allocations double.
//
// Production asks many questions in a row while nothing changes (the rates of one window);
// between BeginQueries and the matching EndQueries the grid answers them from one distribution.
// What the sources ask of it is kept from one such batch to the next while every source is a
// building whose revision has not moved and the bonuses, shares, ceilings, jobs and commitments
// read the same; the supply, which follows the fuel in store, is measured anew in every batch,
// and the distribution is solved again only when it or the claims have moved.
class EnergyGrid final : public IProductionEnergy {
 public:
  static constexpr const char* VoidReactorId = "VoidReactor";
  static constexpr const char* FusionReactorId = "FusionReactor";
  // Consumer ids of the jobs of services not built yet; each moves to its service's header when
  // the service joins (research's are ResearchManager's). The defence repair's is not the colony
  // action's "defense-repair".
  static constexpr const char* ArsenalCraftJobId = "arsenal-craft";
  static constexpr const char* DefenceRepairJobId = "defence-repair";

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
  // Distribute().Covers(id, nominal), answered inside a batch from the batch's distribution
  // without building the full result. A job service that changes its jobs between two questions
  // ends the batch in between.
  bool Covers(std::string_view id, double nominal) const;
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
  // The bonuses stay what they are while the modifier list is the same and no entry of an energy
  // target starts or ends: from `from` up to, not including, `until`.
  struct BonusCache {
    bool valid = false;
    uint64_t revision = 0;
    int64_t from = 0;
    int64_t until = 0;
    Bonuses bonuses;
  };
  struct Measurement {
    float supply = 0;
    float passive = 0;
    float stabilization = 0;
  };
  struct SourceEntry {
    IProductionSource* source;
    // Null for a source that is not a building.
    const BuildingInstance* building;
    // A building's unique id never changes: read once, when it registers.
    std::string id;
    bool voidReactor;
    bool fusionReactor;
  };
  // One distribution, kept while a batch of queries runs: what each claim was granted and which
  // claim is each registered source's. The full result is built only when asked for.
  struct Solved {
    bool valid = false;
    // Some id is shared by two consumers: answers come from the full result.
    bool sharedIds = false;
    // What each claim was granted; the sources' efficiencies, worked out when first asked
    // (NaN until then).
    std::vector<double> granted;
    std::vector<float> efficiency;
    std::optional<EnergyDistributionResult> full;
    // What `granted` was solved from, kept past the batch: the same claims on the same supply
    // grant the same again, so the next batch need not solve.
    bool solvedBefore = false;
    uint64_t solvedGeneration = 0;
    double solvedSupply = 0;
  };
  // What measuring learnt of one source.
  struct SourceDraw {
    float draw;
    double share;
    int32_t claim;
    EnergyCutOrder cut;
  };

  Bonuses ReadBonuses() const;
  double Bonus(Core::ModifierTarget target, int64_t at) const;
  float DrawWith(const IProductionSource& source, const Bonuses& bonuses) const;
  double CommittedWith(const Bonuses& bonuses) const;
  bool IsFuelled(const SourceEntry& entry) const;
  bool MixedReactorsActiveNow() const;
  // The registered entry of the source; null for a source not registered.
  const SourceEntry* Find(const IProductionSource* source) const;
  void OnSourcesChanged();
  // What a batch's distributions share whatever the refill guard says: the draws and claims of
  // the sources, the jobs, the committed energy.
  struct Demand {
    // Built, and checked in the running batch.
    bool built = false;
    bool valid = false;
    // What it was built from.
    uint64_t structure = 0;
    Bonuses bonuses;
    std::vector<uint64_t> revisions;
    std::array<double, 8> sharesAndCeilings{};
    float passive = 0;
    float committed = 0;
    std::vector<EnergyClaim> claims;
    std::vector<SourceDraw> draws;
    std::vector<EnergyConsumer> jobs;
    // The sources that output energy: their position and output.
    std::vector<std::pair<size_t, float>> outputs;
    // Some id is shared by two consumers.
    bool sharedIds = false;
    // Moves every time the claims are built anew.
    uint64_t generation = 0;
  };

  // The passive load; the sources' claims, and what each source draws, when asked.
  float MeasurePassive(const Bonuses& bonuses, std::vector<EnergyClaim>* claims, std::vector<SourceDraw>* draws) const;
  // The fuelled sources' output with the output bonuses; of the outputs given, when given.
  float RawSupply(const Bonuses& bonuses, const std::vector<std::pair<size_t, float>>* outputs = nullptr) const;
  static Measurement Combine(float raw, float passive, float committed, const Bonuses& bonuses);
  Measurement MeasureWith(const Bonuses& bonuses, std::vector<EnergyClaim>* claims,
                          std::vector<SourceDraw>* draws) const;
  static float EfficiencyOf(EnergyCutOrder cut, float draw, double share, double allocation, const Bonuses& bonuses);
  std::array<double, 8> SharesAndCeilings() const;
  // Whether the kept demand still reads as it did; else builds it anew.
  void CheckDemand(const Bonuses& bonuses) const;
  void Changed();
  void AppendJobs(const Bonuses& bonuses, std::vector<EnergyConsumer>& consumers) const;
  EnergyDistributionResult DistributeWith(const Bonuses& bonuses) const;
  // The batch's distribution for the refill guard's current state.
  Solved& MemoSolved() const;
  void Forget() const;

  std::vector<SourceEntry> entries;
  std::vector<IProductionSource*> sources;
  // Whether two registered sources share a consumer id.
  bool sharedSourceIds = false;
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
  // Moves with every change of sources, hooks and registrations.
  uint64_t structure = 0;
  int32_t queryDepth = 0;
  mutable BonusCache bonusCache;
  // Indexed by whether the refill guard was set.
  mutable Solved solved[2];
  mutable Demand demand;
  // The jobs read to check the demand.
  mutable std::vector<EnergyConsumer> jobScratch;
  // Production asks for the sources in registration order.
  mutable size_t lookupHint = 0;
  // Job services ask whether their jobs are covered in their own order.
  mutable size_t coverHint = 0;
};

}  // namespace QuarnHalvane::Economy
