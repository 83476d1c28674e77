/*
 * Measures the colony's power and shares it among buildings and running jobs. A distribution reads
 * the research bonuses, sums fuelled output and passive draw in MeasureWith, appends the jobs of
 * the providers and hands it all to EnergyDistribution::Solve; EfficiencyFor turns one source's
 * allocation into a working rate. Inside BeginQueries and EndQueries the bonuses and the
 * distribution are kept in memo, and Forget drops them whenever a source, hook or evaluation time
 * changes. Fuel checks may call back into production, so a guard flag keeps that loop from running
 * on.
 */
#include "economy/energy_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/resource_definition.h"
#include "economy/building_instance.h"
#include "economy/energy_automation.h"
#include "economy/modifier_service.h"
#include "economy/production_source.h"
#include "economy/resource_energy_allocations.h"
#include "engine/core/argument_error.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Economy {

namespace {

using Core::ModifierTarget;

constexpr double SecondsPerHour = 3'600.0;

// A null source, or one that is not a BuildingInstance, is of no kind: the cast yields null for
// both.
bool IsKind(const IProductionSource* source, std::string_view kind) {
  const auto* building = dynamic_cast<const BuildingInstance*>(source);
  return building != nullptr && building->Definition().id == kind;
}

// Rounded to 6 decimals, half to even, then clamped: the research values the grid reads so.
double Rounded(double share, double ceiling) { return std::clamp(Engine::RoundHalfToEven(share, 6), 0.0, ceiling); }

// Clears the refill guard however the net-production hook leaves.
class GuardScope {
 public:
  explicit GuardScope(bool& guard) : guard(guard) { guard = true; }
  // Sets the flag to false instead of restoring its old value, so scopes must not nest;
  // IsBeingRefilled returns early while the flag is set.
  ~GuardScope() { guard = false; }
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;

 private:
  bool& guard;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sources and hooks. Every change drops what a running batch of queries remembers.

void EnergyGrid::Register(IProductionSource* source) {
  if (source == nullptr) throw Engine::ArgumentNullError("source");
  if (std::find(sources.begin(), sources.end(), source) != sources.end()) return;
  sources.push_back(source);
  // entries and sources must stay parallel, index for index, because lookups find a position in
  // sources and use it in entries. The reactor kinds are settled here once, which spares a cast
  // per query.
  entries.push_back({source, IsKind(source, VoidReactorId), IsKind(source, FusionReactorId)});
  Forget();
}

bool EnergyGrid::Unregister(IProductionSource* source) {
  const auto found = std::find(sources.begin(), sources.end(), source);
  if (source == nullptr || found == sources.end()) return false;
  // The position comes from the iterator into sources, so entries has to be erased before that
  // iterator is invalidated.
  entries.erase(entries.begin() + (found - sources.begin()));
  sources.erase(found);
  Forget();
  return true;
}

// The attached hooks, the evaluation time and the query depth stay as they are.
void EnergyGrid::Clear() {
  sources.clear();
  entries.clear();
  commitments.clear();
  jobProviders.clear();
  Forget();
}

// Both are needed: with either one null, the bonuses read as zero and the multipliers as 1.
void EnergyGrid::AttachModifiers(const ModifierService* service, const Core::GameClock* gameClock) {
  modifierService = service;
  clock = gameClock;
  Forget();
}

// Without this hook the grid can't see an empty store and takes each source as fuelled.
void EnergyGrid::AttachFuelStore(FuelBalanceHook balanceOf) {
  fuelBalance = std::move(balanceOf);
  Forget();
}

// With an empty function nothing counts as being refilled, so an empty fuel darkens its source.
void EnergyGrid::AttachFuelInflow(NetPerHour ratePerHour) {
  netPerHour = std::move(ratePerHour);
  Forget();
}

void EnergyGrid::AttachAllocations(const ResourceEnergyAllocations* preferences) {
  allocations = preferences;
  Forget();
}

void EnergyGrid::AttachAutomation(const EnergyAutomation* manager) {
  automation = manager;
  Forget();
}

// The first registration under a name wins; a later one is dropped without replacing it.
// Commitments feed the measured demand while job providers feed the distribution, so a service has
// to register both to show up in both.
void EnergyGrid::RegisterCommitmentSource(std::string_view name, CommitmentSource committedEnergy) {
  if (!committedEnergy) return;
  for (const auto& [known, source] : commitments)
    if (known == name) return;
  commitments.emplace_back(std::string(name), std::move(committedEnergy));
  Forget();
}

void EnergyGrid::RegisterJobProvider(std::string_view name, JobProvider energyJobs) {
  if (!energyJobs) return;
  for (const auto& [known, provider] : jobProviders)
    if (known == name) return;
  jobProviders.emplace_back(std::string(name), std::move(energyJobs));
  Forget();
}

// A negative timestamp does not pin the time, since EvaluationTime then falls back to the clock.
void EnergyGrid::EvaluateAsOf(int64_t timestamp) {
  asOf = timestamp;
  Forget();
}

void EnergyGrid::EvaluateNow() {
  asOf = -1;
  Forget();
}

int64_t EnergyGrid::EvaluationTime() const {
  if (asOf >= 0) return asOf;
  return clock != nullptr ? clock->Now() : 0;
}

// ---------------------------------------------------------------------------------------------
// Research bonuses.

double EnergyGrid::Bonus(ModifierTarget target, int64_t at) const {
  // A missing clock gives 0 even when EvaluateAsOf has set a time.
  if (modifierService == nullptr || clock == nullptr) return 0.0;
  return static_cast<double>(modifierService->GetAdditive(target, at));
}

double EnergyGrid::ResearchBonus(ModifierTarget target) const { return Bonus(target, EvaluationTime()); }

// Waste heat, load balance and stabilization are rounded and held between 0 and their ceilings, so
// a waste heat share of 0.08 reads as 0.05. The mine and fusion savings are capped at 0.2 from
// above only, and the reactor synchronisation is taken as it comes.
EnergyGrid::Bonuses EnergyGrid::ReadBonuses() const {
  Bonuses bonuses;
  if (modifierService == nullptr || clock == nullptr) return bonuses;
  const int64_t at = EvaluationTime();
  bonuses.wasteHeat = Rounded(Bonus(ModifierTarget::WasteHeatSaving, at), 0.05);
  bonuses.loadBalance = Rounded(Bonus(ModifierTarget::LoadBalance, at), 0.05);
  bonuses.stabilization = Rounded(Bonus(ModifierTarget::GridStabilization, at), 0.10);
  bonuses.mineSaving = std::min(0.2, Bonus(ModifierTarget::ProductionEnergySaving, at));
  bonuses.fusionSaving = std::min(0.2, Bonus(ModifierTarget::FusionFuelSaving, at));
  bonuses.reactorSync = Bonus(ModifierTarget::ReactorSync, at);
  bonuses.attached = true;
  bonuses.consumptionMultiplier = modifierService->GetMultiplier(ModifierTarget::EnergyConsumption, at);
  bonuses.outputMultiplier = modifierService->GetMultiplier(ModifierTarget::EnergyOutput, at);
  return bonuses;
}

// Outside a query batch the values are read afresh, so a changed modifier shows at once; inside
// one, the first reading holds for the whole batch.
EnergyGrid::Bonuses EnergyGrid::CurrentBonuses() const {
  if (queryDepth == 0 || !memoEnabled) return ReadBonuses();
  if (!memo.bonuses) memo.bonuses = ReadBonuses();
  return *memo.bonuses;
}

double EnergyGrid::WasteHeatSaving() const { return CurrentBonuses().wasteHeat; }
double EnergyGrid::LoadBalanceRecovery() const { return CurrentBonuses().loadBalance; }
double EnergyGrid::StabilizationCapacity() const { return CurrentBonuses().stabilization; }

// A nominal 200 with a saving of 0.05 becomes 190.
double EnergyGrid::EffectiveCommitment(double nominal) const { return (1.0 - WasteHeatSaving()) * nominal; }

// ---------------------------------------------------------------------------------------------
// Per source.

double EnergyGrid::PlayerTargetShareFor(const IProductionSource* source) const {
  if (source == nullptr || allocations == nullptr) return 1.0;
  const std::string id = source->EnergyAllocationId();
  if (id.empty()) return 1.0;
  const ResourceEnergyAllocationState* state = allocations->Get(id);
  return state != nullptr ? state->Allocation01() : 1.0;
}

double EnergyGrid::TargetShareFor(const IProductionSource* source) const {
  if (source == nullptr) return 1.0;
  const std::string id = source->EnergyAllocationId();
  if (id.empty()) return 1.0;
  const ResourceEnergyAllocationState* state = allocations != nullptr ? allocations->Get(id) : nullptr;
  const double share = state != nullptr ? state->Allocation01() : 1.0;
  const double ceiling = automation != nullptr ? automation->CeilingFor(id) : 1.0;
  // The automation can lower the player's share but not raise it: a share of 0.8 under a ceiling
  // of 0.5 gives 0.5.
  return std::min(ceiling, share);
}

// The draw at full share; callers apply the target share themselves. A flexible source consuming
// 100, with a mine saving of 0.2, a waste heat saving of 0.05 and a multiplier of 2, draws 100 *
// 0.8 * 0.95 / 2 = 38.
float EnergyGrid::DrawWith(const IProductionSource& source, const Bonuses& bonuses) const {
  double factor = 1.0;
  if (source.EnergyCut() == EnergyCutOrder::FlexibleResource) factor = 1.0 - bonuses.mineSaving;
  factor *= 1.0 - bonuses.wasteHeat;
  // A multiplier of 0.01 or less would blow the draw up: it is taken for a broken bonus.
  if (bonuses.attached && bonuses.consumptionMultiplier > 0.01f)
    factor /= static_cast<double>(bonuses.consumptionMultiplier);
  return static_cast<float>(factor * static_cast<double>(source.GetEnergyConsumption()));
}

float EnergyGrid::EffectiveDraw(const IProductionSource* source) const {
  if (source == nullptr) return 0.0f;
  return DrawWith(*source, CurrentBonuses());
}

bool EnergyGrid::IsBeingRefilled(const Core::ResourceDefinition* resource) const {
  // The net rate can depend on this grid's own answers. Returning false while the guard is set
  // breaks that circle instead of recursing.
  if (!netPerHour || assumingEmptyMeansDark) return false;
  double net = 0.0;
  {
    GuardScope guard(assumingEmptyMeansDark);
    net = netPerHour(resource);
  }
  return net >= 0.0;
}

bool EnergyGrid::IsFuelled(const IProductionSource* source) const {
  if (source == nullptr) return false;
  const auto found = std::find(sources.begin(), sources.end(), source);
  if (found != sources.end()) return IsFuelled(entries[static_cast<size_t>(found - sources.begin())]);
  // A source that isn't registered gets a temporary entry. Its kind flags can be false because the
  // fuel check doesn't read them.
  return IsFuelled(SourceEntry{const_cast<IProductionSource*>(source), false, false});
}

// Each fuel with a positive rate needs stock or a refill; a single one lacking both leaves the
// source dark. The stock is asked first, so the net production is evaluated only for an empty
// fuel.
bool EnergyGrid::IsFuelled(const SourceEntry& entry) const {
  if (!fuelBalance) return true;
  for (const Core::ResourceAmount& fuel : entry.source->EnergyFuelPerHour()) {
    if (fuel.resource == nullptr || !(fuel.amount > 0.0)) continue;
    if (fuelBalance(fuel.resource) > 0.0) continue;
    if (IsBeingRefilled(fuel.resource)) continue;
    return false;
  }
  return true;
}

bool EnergyGrid::MixedReactorsActiveNow() const {
  bool voidActive = false;
  bool fusionActive = false;
  for (const SourceEntry& entry : entries) {
    if (!entry.voidReactor && !entry.fusionReactor) continue;
    // Skips a kind already known to be active and a source without output before the fuel check,
    // which may run the whole net production.
    if ((entry.voidReactor ? voidActive : fusionActive) || !(entry.source->GetEnergyOutput() > 0.0f)) continue;
    if (!IsFuelled(entry)) continue;
    (entry.voidReactor ? voidActive : fusionActive) = true;
    if (voidActive && fusionActive) return true;
  }
  return false;
}

bool EnergyGrid::MixedReactorsActive() const { return MixedReactorsActiveNow(); }

// Saves on the fuel part of a fusion reactor's input only. With 10 per hour, of which 4 are fuel,
// and a saving of 0.2, the result is 10 - 0.8 = 9.2. Other sources get their amount back
// unchanged.
double EnergyGrid::ConsumptionFor(const IProductionSource& source, const Core::ResourceDefinition* resource,
                                  double amountPerHour) {
  const auto found = std::find(sources.begin(), sources.end(), &source);
  const bool fusion = found != sources.end() ? entries[static_cast<size_t>(found - sources.begin())].fusionReactor
                                             : IsKind(&source, FusionReactorId);
  if (!fusion) return amountPerHour;
  double fuelPerHour = 0.0;
  for (const Core::ResourceAmount& fuel : source.EnergyFuelPerHour())
    if (fuel.resource == resource) fuelPerHour += fuel.amount;
  return std::max(0.0, amountPerHour - fuelPerHour * CurrentBonuses().fusionSaving);
}

// Returns the soonest exhaustion over the fuels of the registered sources, or -1 when none is
// draining or a hook is missing.
int64_t EnergyGrid::SecondsUntilFuelRunsOut(const NetPerHour& rateOf) {
  if (!fuelBalance || !rateOf) return -1;
  int64_t soonest = -1;
  for (const SourceEntry& entry : entries) {
    for (const Core::ResourceAmount& fuel : entry.source->EnergyFuelPerHour()) {
      if (fuel.resource == nullptr || !(fuel.amount > 0.0)) continue;
      const double net = rateOf(fuel.resource);
      if (!(net < 0.0)) continue;
      const double balance = fuelBalance(fuel.resource);
      // Nothing can run out sooner than now, so the search ends here.
      if (balance <= 0.0) return 0;
      // A balance of 50 at -200 per hour lasts 50 / -200 * -3600 = 900 seconds. Part seconds round
      // up.
      const double seconds = std::ceil(balance / net * -SecondsPerHour);
      if (std::isnan(seconds)) continue;
      // A large stock over a tiny drain lasts beyond any count of seconds.
      const int64_t whole = seconds >= 9.2e18 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(seconds);
      if (soonest < 0 || whole < soonest) soonest = whole;
    }
  }
  return soonest;
}

// ---------------------------------------------------------------------------------------------
// Measuring and distributing.

double EnergyGrid::CommittedWith(const Bonuses& bonuses) const {
  double sum = 0.0;
  for (const auto& [name, committed] : commitments) sum += committed();
  return sum * (1.0 - bonuses.wasteHeat);
}

EnergyGrid::Measurement EnergyGrid::MeasureWith(const Bonuses& bonuses, std::vector<EnergyConsumer>* consumers) const {
  float raw = 0.0f;
  float passive = 0.0f;
  for (const SourceEntry& entry : entries) {
    const IProductionSource& source = *entry.source;
    // A source that outputs nothing adds nothing, fuelled or not.
    const float output = source.GetEnergyOutput();
    // The output is tested first, which spares idle sources the fuel hooks.
    if (output != 0.0f && IsFuelled(entry)) raw += output;
    const float draw = DrawWith(source, bonuses);
    const double share = TargetShareFor(&source);
    // The target share scales the request, so a draw of 100 at a share of 0.5 asks for 50 and
    // counts as 50 in the passive load.
    const double request = static_cast<double>(draw) * share;
    passive += static_cast<float>(request);
    // Sources that ask for nothing are left out and later read as an allocation of 0. The start
    // time of 0 is a filler, as buildings have no job start.
    if (consumers != nullptr && request > 0.0) consumers->emplace_back(source.EnergyConsumerId(), source.EnergyCut(), request, 0);
  }
  if (bonuses.attached) {
    raw *= bonuses.outputMultiplier;
    // Without a synchronisation bonus the mix of reactors changes nothing.
    if (bonuses.reactorSync != 0.0 && MixedReactorsActiveNow())
      raw = static_cast<float>(static_cast<double>(raw) * (1.0 + bonuses.reactorSync));
  }
  Measurement measurement;
  const float committed = static_cast<float>(CommittedWith(bonuses));
  measurement.passive = passive;
  // Stabilization fills a gap but makes no surplus. With a raw output of 100, a bonus of 0.10 and
  // a demand of 115 it adds 10; with a demand of 104 it adds just 4.
  measurement.stabilization =
      std::min(std::max(0.0f, passive + committed - raw), static_cast<float>(bonuses.stabilization) * raw);
  measurement.supply = raw + measurement.stabilization;
  return measurement;
}

void EnergyGrid::Measure(float& supply, float& passive) const {
  float stabilization = 0.0f;
  Measure(supply, passive, stabilization);
}

void EnergyGrid::Measure(float& supply, float& passive, float& stabilization) const {
  const Measurement measurement = MeasureWith(CurrentBonuses(), nullptr);
  supply = measurement.supply;
  passive = measurement.passive;
  stabilization = measurement.stabilization;
}

void EnergyGrid::AppendJobs(const Bonuses& bonuses, std::vector<EnergyConsumer>& consumers) const {
  const size_t first = consumers.size();
  for (const auto& [name, provider] : jobProviders) provider(consumers);
  // Only the jobs appended here are scaled. The requests already in the list come from DrawWith,
  // which has applied the waste heat saving, and would otherwise get it twice.
  for (size_t i = first; i < consumers.size(); ++i) {
    EnergyConsumer& job = consumers[i];
    job = EnergyConsumer(job.Id(), job.Cut(), job.Request() * (1.0 - bonuses.wasteHeat), job.StartedAt());
  }
}

EnergyDistributionResult EnergyGrid::DistributeWith(const Bonuses& bonuses) const {
  std::vector<EnergyConsumer> consumers;
  consumers.reserve(entries.size() + 8);
  const Measurement measurement = MeasureWith(bonuses, &consumers);
  AppendJobs(bonuses, consumers);
  // The multiplier is the factor the job requests were scaled by, so that Covers can take a job's
  // nominal commitment.
  return EnergyDistribution::Solve(static_cast<double>(measurement.supply), consumers, 1.0 - bonuses.wasteHeat);
}

EnergyDistributionResult EnergyGrid::Distribute() const {
  if (queryDepth > 0 && memoEnabled) return MemoDistribution();
  return DistributeWith(ReadBonuses());
}

// The reference points into memo and is dead after the next Forget, so it must not be kept past
// the query.
const EnergyDistributionResult& EnergyGrid::MemoDistribution() const {
  // The guard changes what an empty fuel means, so each of its states has its own answer.
  std::optional<EnergyDistributionResult>& slot = memo.distribution[assumingEmptyMeansDark ? 1 : 0];
  if (!slot) {
    EnergyDistributionResult result = DistributeWith(CurrentBonuses());
    // The inner refill questions may have filled the slot meanwhile; both answers are the same.
    slot = std::move(result);
  }
  return *slot;
}

// The requests are the effective ones, after the waste heat saving.
std::vector<EnergyConsumer> EnergyGrid::ActiveJobs() const {
  std::vector<EnergyConsumer> jobs;
  AppendJobs(CurrentBonuses(), jobs);
  return jobs;
}

std::vector<std::string> EnergyGrid::ActiveJobIds() const {
  std::vector<std::string> ids;
  for (const EnergyConsumer& job : ActiveJobs()) ids.push_back(job.Id());
  return ids;
}

float EnergyGrid::EfficiencyFor(const IProductionSource& source) {
  const Bonuses bonuses = CurrentBonuses();
  const float draw = DrawWith(source, bonuses);
  if (!(draw > 0.0f)) return 1.0f;
  const bool memoised = queryDepth > 0 && memoEnabled;
  const EnergyDistributionResult fresh = memoised ? EnergyDistributionResult() : DistributeWith(bonuses);
  // The result is bound by reference to avoid copying the memoised distribution; fresh holds the
  // storage when there is no memo.
  const EnergyDistributionResult& result = memoised ? MemoDistribution() : fresh;
  const double allocation = result.For(source.EnergyConsumerId());
  double efficiency = static_cast<double>(static_cast<float>(allocation / static_cast<double>(draw)));
  // A flexible source that got nothing stays at 0: load balancing lifts a running source but
  // doesn't start a stopped one.
  if (source.EnergyCut() == EnergyCutOrder::FlexibleResource && allocation > 0.0) {
    const double target = TargetShareFor(&source);
    // The recovery stops at the target. With a target of 0.8 and a recovery of 0.05, an efficiency
    // of 0.70 becomes 0.75 and one of 0.78 becomes 0.8.
    if (efficiency < target) efficiency = std::min(target, efficiency + bonuses.loadBalance);
  }
  return static_cast<float>(std::clamp(efficiency, 0.0, 1.0));
}

// Batches may nest. Within one, the grid doesn't notice a changed stock, output or job, so the
// state must hold still until the matching EndQueries.
void EnergyGrid::BeginQueries() { ++queryDepth; }

void EnergyGrid::EndQueries() {
  // Only the outermost end drops the memo, and a surplus call is ignored rather than taking the
  // depth below 0.
  if (queryDepth > 0 && --queryDepth == 0) Forget();
}

// The query depth is untouched, so switching the memo back on inside a batch makes it work again
// for the rest of that batch.
void EnergyGrid::SetMemoEnabled(bool enabled) {
  memoEnabled = enabled;
  Forget();
}

// Const because the memo is mutable; it holds derived answers alone, so dropping it costs time but
// changes no state.
void EnergyGrid::Forget() const { memo = Memo(); }

// ---------------------------------------------------------------------------------------------
// Totals.

float EnergyGrid::TotalSupply() const {
  float supply = 0.0f;
  float passive = 0.0f;
  Measure(supply, passive);
  return supply;
}

float EnergyGrid::PassiveLoad() const {
  float supply = 0.0f;
  float passive = 0.0f;
  Measure(supply, passive);
  return passive;
}

float EnergyGrid::StabilizationOutput() const {
  float supply = 0.0f;
  float passive = 0.0f;
  float stabilization = 0.0f;
  Measure(supply, passive, stabilization);
  return stabilization;
}

float EnergyGrid::CommittedEnergy() const { return static_cast<float>(CommittedWith(CurrentBonuses())); }

// The demand after target shares and savings, whether or not the supply can meet it.
float EnergyGrid::Requested() const { return PassiveLoad() + CommittedEnergy(); }

// Sums what was actually granted, which can lie below both supply and demand, since a stopped job
// gives up its whole request.
float EnergyGrid::Allocated() const {
  float sum = 0.0f;
  const EnergyDistributionResult result = Distribute();
  for (const auto& [id, amount] : result.Allocations()) sum += static_cast<float>(amount);
  return sum;
}

float EnergyGrid::Free() const {
  const float free = TotalSupply() - Requested();
  return free > 0.0f ? free : 0.0f;
}

// Compares demand with supply before any distribution. At most one of this and Free is above 0 for
// the same state.
float EnergyGrid::Shortfall() const {
  const float shortfall = Requested() - TotalSupply();
  return shortfall > 0.0f ? shortfall : 0.0f;
}

float EnergyGrid::Efficiency01() const {
  const float requested = Requested();
  // No demand counts as fully supplied, which also avoids a division by zero.
  if (!(requested > 0.0f)) return 1.0f;
  return std::clamp(TotalSupply() / requested, 0.0f, 1.0f);
}

bool EnergyGrid::HasDeficit() const { return Shortfall() > 0.0f; }

EnergyCaption EnergyGrid::Caption() const {
  // One set of bonuses and one measurement serve all the fields, so the shown deficit always
  // agrees with the two shown numbers.
  const Bonuses bonuses = CurrentBonuses();
  const Measurement measurement = MeasureWith(bonuses, nullptr);
  EnergyCaption caption;
  caption.Supply = measurement.supply;
  caption.Requested = measurement.passive + static_cast<float>(CommittedWith(bonuses));
  caption.HasDeficit = caption.Requested - caption.Supply > 0.0f;
  return caption;
}

}  // namespace QuarnHalvane::Economy
