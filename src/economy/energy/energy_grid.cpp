/*
 * Measures what the registered sources supply and draw, adds the jobs' commitments and answers
 * what each source or job is granted. Research bonuses are read first and scale supply, draws and
 * commitments alike; EnergyDistribution then makes the cuts. Between BeginQueries and EndQueries
 * two layers are remembered: the demand, and for each state of the refill guard a solve of that
 * demand. Changes to sources or attachments raise the structure number and drop both layers. The
 * totals at the end measure anew at each call, except Allocated, which goes through Distribute.
 */
#include "economy/energy/energy_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_source.h"
#include "engine/core/argument_error.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Economy {

namespace {

using Core::ModifierTarget;

constexpr double SecondsPerHour = 3'600.0;

bool IsKind(const IProductionSource* source, std::string_view kind) {
  // The cast yields null for a null source and for one that is not a building, so both are of no
  // kind.
  const auto* building = dynamic_cast<const BuildingInstance*>(source);
  return building != nullptr && building->Definition().id == kind;
}

// Rounded to 6 decimals, half to even, then clamped: the research values the grid reads so.
double Rounded(double share, double ceiling) { return std::clamp(Engine::RoundHalfToEven(share, 6), 0.0, ceiling); }

// Clears the refill guard however the net-production hook leaves.
class GuardScope {
 public:
  // The destructor sets false rather than the earlier value, so scopes on one flag must not nest.
  // IsBeingRefilled keeps to this by returning early while the flag is set.
  explicit GuardScope(bool& guard) : guard(guard) { guard = true; }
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
  // Registering a source twice has no effect, so it can't supply or draw twice.
  if (std::find(sources.begin(), sources.end(), source) != sources.end()) return;
  sources.push_back(source);
  // Consumer id, building and reactor kind are read once, here. The grid keeps using this copy, so
  // an id that changes after registration goes unnoticed. The entry has the same index as the
  // source in the other list.
  entries.push_back({source, dynamic_cast<const BuildingInstance*>(source), source->EnergyConsumerId(),
                     IsKind(source, VoidReactorId), IsKind(source, FusionReactorId)});
  OnSourcesChanged();
}

bool EnergyGrid::Unregister(IProductionSource* source) {
  const auto found = std::find(sources.begin(), sources.end(), source);
  if (source == nullptr || found == sources.end()) return false;
  // The index comes from the iterator into sources, so this entry has to go before that list is
  // changed.
  entries.erase(entries.begin() + (found - sources.begin()));
  sources.erase(found);
  OnSourcesChanged();
  return true;
}

void EnergyGrid::OnSourcesChanged() {
  std::vector<std::string_view> ids;
  ids.reserve(entries.size());
  for (const SourceEntry& entry : entries) ids.emplace_back(entry.id);
  std::sort(ids.begin(), ids.end());
  // Sorting brings equal ids side by side. When two sources share an id, grants can't be told
  // apart by position alone, and the queries fall back to the result keyed by id.
  sharedSourceIds = std::adjacent_find(ids.begin(), ids.end()) != ids.end();
  Changed();
}

void EnergyGrid::Changed() {
  // Forget alone would let CheckDemand find the old demand unchanged and use it again. A new
  // number forces it to be rebuilt from the current sources and attachments.
  ++structure;
  Forget();
}

const EnergyGrid::SourceEntry* EnergyGrid::Find(const IProductionSource* source) const {
  // Callers often walk the sources in registration order, so the entry after the last hit is tried
  // first, then the last hit itself. A hint is used only if it is in range and holds the wanted
  // source, so a stale one costs time but gives no wrong answer.
  for (const size_t hint : {lookupHint + 1, lookupHint}) {
    if (hint >= entries.size() || entries[hint].source != source) continue;
    lookupHint = hint;
    return &entries[hint];
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].source != source) continue;
    lookupHint = i;
    return &entries[i];
  }
  return nullptr;
}

void EnergyGrid::Clear() {
  // Sources, commitments and job providers go; the attached services, hooks and evaluation time
  // stay.
  sources.clear();
  entries.clear();
  commitments.clear();
  jobProviders.clear();
  OnSourcesChanged();
}

void EnergyGrid::AttachModifiers(const ModifierService* service, const Core::GameClock* gameClock) {
  modifierService = service;
  clock = gameClock;
  // Another service may happen to carry the same revision number, which would make the old cached
  // values look current.
  bonusCache = BonusCache();
  Changed();
}

void EnergyGrid::AttachFuelStore(FuelBalanceHook balanceOf) {
  // With an empty hook, IsFuelled treats every source as fuelled.
  fuelBalance = std::move(balanceOf);
  Changed();
}

void EnergyGrid::AttachFuelInflow(NetPerHour ratePerHour) {
  // With an empty hook, no fuel counts as being refilled, so an empty stock darkens its source.
  netPerHour = std::move(ratePerHour);
  Changed();
}

void EnergyGrid::AttachAllocations(const ResourceEnergyAllocations* preferences) {
  allocations = preferences;
  Changed();
}

void EnergyGrid::AttachAutomation(const EnergyAutomation* manager) {
  automation = manager;
  Changed();
}

void EnergyGrid::RegisterCommitmentSource(std::string_view name, CommitmentSource committedEnergy) {
  // Empty callbacks are refused here, so CommittedWith can call each one without a test.
  if (!committedEnergy) return;
  for (const auto& [known, source] : commitments)
    if (known == name) return;
  commitments.emplace_back(std::string(name), std::move(committedEnergy));
  Changed();
}

void EnergyGrid::RegisterJobProvider(std::string_view name, JobProvider energyJobs) {
  if (!energyJobs) return;
  // As with commitments, the first provider of a name stays.
  for (const auto& [known, provider] : jobProviders)
    if (known == name) return;
  jobProviders.emplace_back(std::string(name), std::move(energyJobs));
  Changed();
}

void EnergyGrid::EvaluateAsOf(int64_t timestamp) {
  // A value of 0 or more pins the evaluation time; -1 stands for the clock. The structure number
  // stays, so a demand that is the same at the new time can be used again.
  asOf = timestamp;
  Forget();
}

void EnergyGrid::EvaluateNow() {
  asOf = -1;
  Forget();
}

int64_t EnergyGrid::EvaluationTime() const {
  // A pinned time comes before the clock. Without either, everything is evaluated at 0.
  if (asOf >= 0) return asOf;
  return clock != nullptr ? clock->Now() : 0;
}

// ---------------------------------------------------------------------------------------------
// Research bonuses.

double EnergyGrid::Bonus(ModifierTarget target, int64_t at) const {
  if (modifierService == nullptr || clock == nullptr) return 0.0;
  return static_cast<double>(modifierService->GetAdditive(target, at));
}

double EnergyGrid::ResearchBonus(ModifierTarget target) const { return Bonus(target, EvaluationTime()); }

EnergyGrid::Bonuses EnergyGrid::ReadBonuses() const {
  // Without a service or a clock the default values stand, and their attached flag keeps the
  // multipliers from being applied.
  if (modifierService == nullptr || clock == nullptr) return Bonuses();
  const int64_t at = EvaluationTime();
  // The cached values hold for one revision and for times from the start of the window up to, but
  // not including, its end.
  if (bonusCache.valid && bonusCache.revision == modifierService->Revision() && bonusCache.from <= at &&
      at < bonusCache.until)
    return bonusCache.bonuses;

  Bonuses bonuses;
  bonuses.wasteHeat = Rounded(Bonus(ModifierTarget::WasteHeatSaving, at), 0.05);
  bonuses.loadBalance = Rounded(Bonus(ModifierTarget::LoadBalance, at), 0.05);
  bonuses.stabilization = Rounded(Bonus(ModifierTarget::GridStabilization, at), 0.10);
  // The two savings are capped at 0.2 but not rounded, unlike the three shares above.
  bonuses.mineSaving = std::min(0.2, Bonus(ModifierTarget::ProductionEnergySaving, at));
  bonuses.fusionSaving = std::min(0.2, Bonus(ModifierTarget::FusionFuelSaving, at));
  bonuses.reactorSync = Bonus(ModifierTarget::ReactorSync, at);
  bonuses.attached = true;
  bonuses.consumptionMultiplier = modifierService->GetMultiplier(ModifierTarget::EnergyConsumption, at);
  bonuses.outputMultiplier = modifierService->GetMultiplier(ModifierTarget::EnergyOutput, at);

  // Only the entries of these targets decide the values; between their starts and ends they hold.
  BonusCache cache{true, modifierService->Revision(), std::numeric_limits<int64_t>::min(),
                   std::numeric_limits<int64_t>::max(), bonuses};
  for (const Core::ProductionModifier& modifier : modifierService->All()) {
    switch (modifier.Target()) {
      case ModifierTarget::WasteHeatSaving:
      case ModifierTarget::LoadBalance:
      case ModifierTarget::GridStabilization:
      case ModifierTarget::ProductionEnergySaving:
      case ModifierTarget::FusionFuelSaving:
      case ModifierTarget::ReactorSync:
      case ModifierTarget::EnergyConsumption:
      case ModifierTarget::EnergyOutput:
        // Each start and end splits time. With a modifier from 100 to 200 and a reading at 150,
        // the window becomes 100 to 200; at 200 itself it no longer applies and the bonuses are
        // read anew.
        for (const int64_t change : {modifier.StartTimestamp(), modifier.EndTimestamp()}) {
          if (change <= at)
            cache.from = std::max(cache.from, change);
          else
            cache.until = std::min(cache.until, change);
        }
        break;
      default:
        break;
    }
  }
  bonusCache = cache;
  return bonuses;
}

double EnergyGrid::WasteHeatSaving() const { return ReadBonuses().wasteHeat; }
double EnergyGrid::LoadBalanceRecovery() const { return ReadBonuses().loadBalance; }
double EnergyGrid::StabilizationCapacity() const { return ReadBonuses().stabilization; }

// With a saving of 0.05, a nominal 100 is committed as 95.
double EnergyGrid::EffectiveCommitment(double nominal) const { return (1.0 - WasteHeatSaving()) * nominal; }

// ---------------------------------------------------------------------------------------------
// Per source.

double EnergyGrid::PlayerTargetShareFor(const IProductionSource* source) const {
  // This is the player's own setting, without the ceiling of the automation; TargetShareFor
  // applies both. Sources that have no allocation id run at full share.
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
  // The automation can only lower the player's share: 0.8 under a ceiling of 0.5 gives 0.5, while
  // 0.4 stays 0.4.
  return std::min(ceiling, share);
}

float EnergyGrid::DrawWith(const IProductionSource& source, const Bonuses& bonuses) const {
  // The multiplier divides, so a higher one lowers the draw. A mine of 100 with a mine saving of
  // 0.2, waste heat 0.05 and a multiplier of 1.25 draws 100 × 0.8 × 0.95 / 1.25 = 60.8.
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
  return DrawWith(*source, ReadBonuses());
}

bool EnergyGrid::IsBeingRefilled(const Core::ResourceDefinition* resource) const {
  // The hook can lead back into the grid, which would ask about the same fuel again. While the
  // guard is set, the inner question is answered with no, and so the recursion ends after one
  // level.
  if (!netPerHour || assumingEmptyMeansDark) return false;
  double net = 0.0;
  {
    GuardScope guard(assumingEmptyMeansDark);
    net = netPerHour(resource);
  }
  // A stock that is empty but exactly balanced counts as refilled.
  return net >= 0.0;
}

bool EnergyGrid::IsFuelled(const IProductionSource* source) const {
  if (source == nullptr) return false;
  if (const SourceEntry* entry = Find(source)) return IsFuelled(*entry);
  // An unregistered source gets a temporary entry. Only its fuel list is read through the pointer,
  // so the missing building, id and reactor flags don't matter here.
  return IsFuelled(SourceEntry{const_cast<IProductionSource*>(source), nullptr, {}, false, false});
}

bool EnergyGrid::IsFuelled(const SourceEntry& entry) const {
  if (!fuelBalance) return true;
  // Each fuel has to pass, by stock or by inflow. The balance is looked up first, because the
  // inflow question may set off a whole measurement.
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
    // Once a kind has an active reactor, further ones of that kind are skipped, which saves the
    // fuel questions. Output is tested before fuel for the same reason.
    if ((entry.voidReactor ? voidActive : fusionActive) || !(entry.source->GetEnergyOutput() > 0.0f)) continue;
    if (!IsFuelled(entry)) continue;
    (entry.voidReactor ? voidActive : fusionActive) = true;
    if (voidActive && fusionActive) return true;
  }
  return false;
}

bool EnergyGrid::MixedReactorsActive() const { return MixedReactorsActiveNow(); }

double EnergyGrid::ConsumptionFor(const IProductionSource& source, const Core::ResourceDefinition* resource,
                                  double amountPerHour) {
  const SourceEntry* entry = Find(&source);
  // The entry knows the kind already; a source that isn't registered is tested on the spot.
  const bool fusion = entry != nullptr ? entry->fusionReactor : IsKind(&source, FusionReactorId);
  if (!fusion) return amountPerHour;
  double fuelPerHour = 0.0;
  for (const Core::ResourceAmount& fuel : source.EnergyFuelPerHour())
    if (fuel.resource == resource) fuelPerHour += fuel.amount;
  // The saving applies to the fuel part alone. With 10 per hour consumed, all of it fuel, and a
  // saving of 0.2, 8 remain; what the source uses of the resource for other ends is not reduced.
  return std::max(0.0, amountPerHour - fuelPerHour * ReadBonuses().fusionSaving);
}

int64_t EnergyGrid::SecondsUntilFuelRunsOut(const NetPerHour& rateOf) {
  // -1 means that no end is in sight: a hook is missing, or no fuel is draining. The rate comes
  // from the caller, not from the attached inflow hook.
  if (!fuelBalance || !rateOf) return -1;
  int64_t soonest = -1;
  for (const SourceEntry& entry : entries) {
    for (const Core::ResourceAmount& fuel : entry.source->EnergyFuelPerHour()) {
      if (fuel.resource == nullptr || !(fuel.amount > 0.0)) continue;
      const double net = rateOf(fuel.resource);
      if (!(net < 0.0)) continue;
      const double balance = fuelBalance(fuel.resource);
      // Nothing can run out sooner than a fuel that is already gone, so the search ends here.
      if (balance <= 0.0) return 0;
      // The net rate is negative, so the minus sign makes the time positive: a balance of 100 at
      // -50 per hour lasts 7200 seconds. Part seconds are rounded up.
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
  // The sources report nominal energy, so the waste heat saving is taken off once, on the sum.
  return sum * (1.0 - bonuses.wasteHeat);
}

float EnergyGrid::MeasurePassive(const Bonuses& bonuses, std::vector<EnergyClaim>* claims,
                                 std::vector<SourceDraw>* draws) const {
  float passive = 0.0f;
  for (const SourceEntry& entry : entries) {
    const IProductionSource& source = *entry.source;
    const float draw = DrawWith(source, bonuses);
    const double share = TargetShareFor(&source);
    // A draw of 100 at a share of 0.6 asks for 60. The share limits the request, while the full
    // draw is kept for the efficiency later on.
    const double request = static_cast<double>(draw) * share;
    passive += static_cast<float>(request);
    // Without a claims list only the sum is wanted, and the draws are not filled either.
    if (claims == nullptr) continue;
    const bool claiming = request > 0.0;
    const EnergyCutOrder cut = source.EnergyCut();
    // One draw is kept per entry, so draws and entries share their index. The claim's position is
    // the list's size before the push on the next line, so the two must stay in this order; -1
    // marks a source that asks for nothing.
    if (draws != nullptr) draws->push_back({draw, share, claiming ? static_cast<int32_t>(claims->size()) : -1, cut});
    // The claim views the entry's id, so it is good only as long as the entries stay as they are.
    if (claiming) claims->push_back({entry.id, cut, request, 0});
  }
  return passive;
}

float EnergyGrid::RawSupply(const Bonuses& bonuses, const std::vector<std::pair<size_t, float>>* outputs) const {
  float raw = 0.0f;
  // The remembered outputs spare asking each source again. Fuel is still asked for here, so a
  // reactor that ran dry since the demand was built drops out.
  if (outputs != nullptr) {
    for (const auto& [index, output] : *outputs)
      if (IsFuelled(entries[index])) raw += output;
  } else {
    for (const SourceEntry& entry : entries) {
      // A source that outputs nothing adds nothing, fuelled or not.
      const float output = entry.source->GetEnergyOutput();
      if (output != 0.0f && IsFuelled(entry)) raw += output;
    }
  }
  // Both bonuses act on the sum of all outputs. A raw 100 with a multiplier of 1.2 and a
  // synchronisation bonus of 0.1 becomes 132 when both kinds of reactor run.
  if (bonuses.attached) {
    raw *= bonuses.outputMultiplier;
    // Without a synchronisation bonus the mix of reactors changes nothing.
    if (bonuses.reactorSync != 0.0 && MixedReactorsActiveNow())
      raw = static_cast<float>(static_cast<double>(raw) * (1.0 + bonuses.reactorSync));
  }
  return raw;
}

// Stabilisation fills a gap, up to its share of the raw supply. With raw 100 and a share of 0.10,
// a demand of 130 gets 10 and the supply is 110; a demand of 104 gets 4, and one of 90 gets
// nothing.
EnergyGrid::Measurement EnergyGrid::Combine(float raw, float passive, float committed, const Bonuses& bonuses) {
  Measurement measurement;
  measurement.passive = passive;
  measurement.stabilization =
      std::min(std::max(0.0f, passive + committed - raw), static_cast<float>(bonuses.stabilization) * raw);
  measurement.supply = raw + measurement.stabilization;
  return measurement;
}

EnergyGrid::Measurement EnergyGrid::MeasureWith(const Bonuses& bonuses, std::vector<EnergyClaim>* claims,
                                                std::vector<SourceDraw>* draws) const {
  // The same bonuses go into supply, passive load and commitments, so all three fit together.
  const float raw = RawSupply(bonuses);
  const float passive = MeasurePassive(bonuses, claims, draws);
  return Combine(raw, passive, static_cast<float>(CommittedWith(bonuses)), bonuses);
}

void EnergyGrid::Measure(float& supply, float& passive) const {
  float stabilization = 0.0f;
  Measure(supply, passive, stabilization);
}

void EnergyGrid::Measure(float& supply, float& passive, float& stabilization) const {
  const Measurement measurement = MeasureWith(ReadBonuses(), nullptr, nullptr);
  supply = measurement.supply;
  passive = measurement.passive;
  stabilization = measurement.stabilization;
}

void EnergyGrid::AppendJobs(const Bonuses& bonuses, std::vector<EnergyConsumer>& consumers) const {
  // Consumers already in the list had the waste heat saving taken off by DrawWith. Starting after
  // them keeps it from being applied twice.
  const size_t first = consumers.size();
  for (const auto& [name, provider] : jobProviders) provider(consumers);
  // A factor of 1 leaves every request as it stands: nothing to rebuild.
  if (1.0 - bonuses.wasteHeat == 1.0) return;
  for (size_t i = first; i < consumers.size(); ++i) {
    EnergyConsumer& job = consumers[i];
    // A consumer can't be changed in part, so it is replaced by a copy with the lower request.
    job = EnergyConsumer(job.Id(), job.Cut(), job.Request() * (1.0 - bonuses.wasteHeat), job.StartedAt());
  }
}

EnergyDistributionResult EnergyGrid::DistributeWith(const Bonuses& bonuses) const {
  std::vector<EnergyClaim> claims;
  claims.reserve(entries.size());
  // The size of the stabilisation follows from what the commitment sources report, while the cuts
  // fall on what the job providers list. Both have to describe the same running jobs for the
  // result to add up.
  const Measurement measurement = MeasureWith(bonuses, &claims, nullptr);
  std::vector<EnergyConsumer> consumers;
  consumers.reserve(claims.size() + 8);
  // Sources come before jobs, so if a job shares an id with a source, the job's grant is the one
  // kept.
  for (const EnergyClaim& claim : claims) consumers.emplace_back(std::string(claim.id), claim.cut, claim.request, 0);
  AppendJobs(bonuses, consumers);
  return EnergyDistribution::Solve(static_cast<double>(measurement.supply), consumers, 1.0 - bonuses.wasteHeat);
}

EnergyDistributionResult EnergyGrid::Distribute() const {
  // Outside a batch, or with the memo off, each call measures and solves anew.
  if (queryDepth == 0 || !memoEnabled) return DistributeWith(ReadBonuses());
  Solved& memo = MemoSolved();
  if (!memo.full) memo.full = DistributeWith(ReadBonuses());
  return *memo.full;
}

bool EnergyGrid::Covers(std::string_view id, double nominal) const {
  if (queryDepth > 0 && memoEnabled) {
    Solved& memo = MemoSolved();
    // Two consumers with one id need the rule that the later one wins, which the result keyed by
    // id applies; only unique ids can be looked up in the claims.
    if (!memo.sharedIds) {
      // The same test as the full result's, on the same grant: ids are unique here.
      // Services ask for their jobs in their own order: the claim after the last one asked first.
      const std::vector<EnergyClaim>& claims = demand.claims;
      double granted = 0.0;
      for (const size_t hint : {coverHint + 1, coverHint}) {
        if (hint >= claims.size() || claims[hint].id != id) continue;
        coverHint = hint;
        return memo.granted[hint] + 1e-6 >= (1.0 - demand.bonuses.wasteHeat) * nominal;
      }
      // Jobs stand behind the sources in the claims, so searching from the end finds them sooner.
      for (size_t i = claims.size(); i-- > 0;) {
        if (claims[i].id != id) continue;
        coverHint = i;
        granted = memo.granted[i];
        break;
      }
      // An id without a claim has a grant of 0 and so covers just a commitment of 0, within the
      // tolerance.
      return granted + 1e-6 >= (1.0 - demand.bonuses.wasteHeat) * nominal;
    }
  }
  return Distribute().Covers(id, nominal);
}

EnergyGrid::Solved& EnergyGrid::MemoSolved() const {
  // The guard changes what an empty fuel means, so each of its states has its own answer.
  Solved& memo = solved[assumingEmptyMeansDark ? 1 : 0];
  if (memo.valid) return memo;
  const Bonuses bonuses = ReadBonuses();
  // Both guard states share one demand, so only the first to ask has to check it. Supply depends
  // on the guard and is worked out for each.
  if (!demand.valid) CheckDemand(bonuses);
  // The refill question may fill the other state's memo meanwhile; the demand stays as it is.
  const float raw = RawSupply(bonuses, &demand.outputs);
  const Measurement measurement = Combine(raw, demand.passive, demand.committed, bonuses);
  const double supply = static_cast<double>(measurement.supply);
  // A job that never fits (a craft stalling all along) would otherwise cut the mines anew in every
  // batch of a long absence.
  if (!memo.solvedBefore || memo.solvedGeneration != demand.generation || !(memo.solvedSupply == supply)) {
    std::vector<size_t> stopped;
    EnergyDistribution::SolveClaims(supply, demand.claims, memo.granted, stopped);
    memo.solvedBefore = true;
    memo.solvedGeneration = demand.generation;
    memo.solvedSupply = supply;
  }
  // Set only once the grants are in place, so a hook that throws on the way leaves this state to
  // be worked out again.
  memo.valid = true;
  memo.sharedIds = demand.sharedIds;
  // Not a number marks an efficiency that nobody has asked for yet; EfficiencyFor fills it in on
  // first use.
  memo.efficiency.assign(entries.size(), std::numeric_limits<float>::quiet_NaN());
  return memo;
}

std::vector<EnergyConsumer> EnergyGrid::ActiveJobs() const {
  std::vector<EnergyConsumer> jobs;
  // The requests returned have the waste heat saving taken off already.
  AppendJobs(ReadBonuses(), jobs);
  return jobs;
}

std::vector<std::string> EnergyGrid::ActiveJobIds() const {
  std::vector<std::string> ids;
  for (const EnergyConsumer& job : ActiveJobs()) ids.push_back(job.Id());
  return ids;
}

std::array<double, 8> EnergyGrid::SharesAndCeilings() const {
  std::array<double, 8> values{};
  for (size_t i = 0; i < ResourceEnergyAllocations::Ids.size(); ++i) {
    const std::string_view id = ResourceEnergyAllocations::Ids[i];
    const ResourceEnergyAllocationState* state = allocations != nullptr ? allocations->Get(id) : nullptr;
    values[i] = state != nullptr ? state->Allocation01() : 1.0;
    // Ceilings stand four places behind their shares, so one comparison of the array covers both.
    values[i + 4] = automation != nullptr ? automation->CeilingFor(id) : 1.0;
  }
  return values;
}

void EnergyGrid::CheckDemand(const Bonuses& bonuses) const {
  const auto sameBonuses = [](const Bonuses& a, const Bonuses& b) {
    return a.wasteHeat == b.wasteHeat && a.loadBalance == b.loadBalance && a.stabilization == b.stabilization &&
           a.mineSaving == b.mineSaving && a.fusionSaving == b.fusionSaving && a.reactorSync == b.reactorSync &&
           a.attached == b.attached && a.consumptionMultiplier == b.consumptionMultiplier &&
           a.outputMultiplier == b.outputMultiplier;
  };
  const auto sameJobs = [](const std::vector<EnergyConsumer>& a, const std::vector<EnergyConsumer>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].Id() != b[i].Id() || a[i].Cut() != b[i].Cut() || a[i].Request() != b[i].Request() ||
          a[i].StartedAt() != b[i].StartedAt())
        return false;
    }
    return true;
  };
  // Decides whether the demand from an earlier batch still holds, cheapest tests first; the
  // providers are called only if all the others pass.
  bool holds = demand.built && demand.structure == structure && sameBonuses(demand.bonuses, bonuses) &&
               demand.revisions.size() == entries.size();
  // Revisions tell whether a building changed. A source that is not a building has none, so a
  // single one of them makes the demand be rebuilt each time.
  for (size_t i = 0; holds && i < entries.size(); ++i)
    holds = entries[i].building != nullptr && entries[i].building->Revision() == demand.revisions[i];
  holds = holds && SharesAndCeilings() == demand.sharesAndCeilings;
  // The buffer keeps its room from one check to the next.
  std::vector<EnergyConsumer>& jobs = jobScratch;
  jobs.clear();
  if (holds) {
    AppendJobs(bonuses, jobs);
    // The commitment is compared as a float because it was stored as one; the unrounded sum could
    // differ from it without any change.
    holds = sameJobs(jobs, demand.jobs) && static_cast<float>(CommittedWith(bonuses)) == demand.committed;
  }
  if (holds) {
    demand.valid = true;
    return;
  }

  // First, so that no solve of the old claims passes for one of the new, however far this gets.
  ++demand.generation;
  demand.claims.clear();
  demand.draws.clear();
  demand.jobs.clear();
  demand.outputs.clear();
  demand.revisions.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    const SourceEntry& entry = entries[i];
    // The 0 for other sources is a filler that keeps revisions and entries on the same index.
    demand.revisions.push_back(entry.building != nullptr ? entry.building->Revision() : 0);
    const float output = entry.source->GetEnergyOutput();
    if (output != 0.0f) demand.outputs.emplace_back(i, output);
  }
  // This has to run before the jobs are added, because the draws point at claims by position and
  // the sources' claims come first.
  demand.passive = MeasurePassive(bonuses, &demand.claims, &demand.draws);
  demand.committed = static_cast<float>(CommittedWith(bonuses));
  AppendJobs(bonuses, demand.jobs);
  bool sharedIds = sharedSourceIds;
  // Looks for a job id that repeats a source's claim or another job. Clashes among the sources are
  // known from registration, and one clash of either sort is enough.
  for (size_t i = 0; i < demand.jobs.size() && !sharedIds; ++i) {
    const std::string& id = demand.jobs[i].Id();
    for (const EnergyClaim& claim : demand.claims)
      if (claim.id == id) sharedIds = true;
    for (size_t k = i + 1; k < demand.jobs.size(); ++k)
      if (demand.jobs[k].Id() == id) sharedIds = true;
  }
  // The claims view ids held by the stored jobs, so that list must be complete by now and stay
  // untouched while the claims are in use. Jobs that request 0 get a claim too, unlike sources.
  for (const EnergyConsumer& job : demand.jobs)
    demand.claims.push_back({job.Id(), job.Cut(), job.Request(), job.StartedAt()});
  demand.sharedIds = sharedIds;
  demand.structure = structure;
  demand.bonuses = bonuses;
  demand.sharesAndCeilings = SharesAndCeilings();
  demand.built = true;
  demand.valid = true;
}

// Without a draw there is nothing to cut, so the efficiency is 1. A mine drawing 10 at a share of
// 0.8 and granted 5 runs at 0.5; a load balance of 0.05 lifts it to 0.55. Granted 7.8, it stops at
// 0.8 instead of 0.83. A mine granted nothing recovers nothing.
float EnergyGrid::EfficiencyOf(EnergyCutOrder cut, float draw, double share, double allocation,
                               const Bonuses& bonuses) {
  if (!(draw > 0.0f)) return 1.0f;
  double efficiency = static_cast<double>(static_cast<float>(allocation / static_cast<double>(draw)));
  // A mine cut short recovers some of its loss, never above its own share.
  if (allocation > 0.0 && cut == EnergyCutOrder::FlexibleResource && efficiency < share)
    efficiency = std::min(share, efficiency + bonuses.loadBalance);
  return static_cast<float>(std::clamp(efficiency, 0.0, 1.0));
}

float EnergyGrid::EfficiencyFor(const IProductionSource& source) {
  const SourceEntry* entry = Find(&source);
  const bool memoised = queryDepth > 0 && memoEnabled;
  if (memoised && entry != nullptr) {
    Solved& memo = MemoSolved();
    if (!memo.sharedIds) {
      // Find returns a pointer into the entries, so the distance from their start is the index
      // shared by draws and efficiencies.
      const size_t index = static_cast<size_t>(entry - entries.data());
      float& efficiency = memo.efficiency[index];
      if (std::isnan(efficiency)) {
        const SourceDraw& draw = demand.draws[index];
        // A source that asked for nothing has no claim and so no grant.
        const double allocation = draw.claim >= 0 ? memo.granted[static_cast<size_t>(draw.claim)] : 0.0;
        efficiency = EfficiencyOf(draw.cut, draw.draw, draw.share, allocation, ReadBonuses());
      }
      return efficiency;
    }
  }
  const Bonuses bonuses = ReadBonuses();
  const float draw = DrawWith(source, bonuses);
  // A source without a draw is answered before any distribution is solved.
  if (!(draw > 0.0f)) return 1.0f;
  const std::string id = entry != nullptr ? entry->id : source.EnergyConsumerId();
  double allocation = 0.0;
  if (memoised) {
    Solved& memo = MemoSolved();
    // Inside a batch this path serves shared ids and unregistered sources. The full result is
    // kept, so only the first such question pays for the solve.
    if (!memo.full) memo.full = DistributeWith(bonuses);
    allocation = memo.full->For(id);
  } else {
    allocation = DistributeWith(bonuses).For(id);
  }
  return EfficiencyOf(source.EnergyCut(), draw, TargetShareFor(&source), allocation, bonuses);
}

// Batches may nest; answers are remembered until the outermost one ends. Within a batch, a change
// the grid isn't told of, such as a fuel stock running dry, may not show in remembered answers.
void EnergyGrid::BeginQueries() { ++queryDepth; }

void EnergyGrid::EndQueries() {
  // An end without a begin is ignored and can't drive the depth below 0.
  if (queryDepth > 0 && --queryDepth == 0) Forget();
}

void EnergyGrid::SetMemoEnabled(bool enabled) {
  memoEnabled = enabled;
  Changed();
}

void EnergyGrid::Forget() const {
  // The buffers keep their room for the next batch.
  for (Solved& memo : solved) {
    memo.valid = false;
    memo.full.reset();
  }
  demand.valid = false;
}

// ---------------------------------------------------------------------------------------------
// Totals.

float EnergyGrid::TotalSupply() const {
  float supply = 0.0f;
  float passive = 0.0f;
  Measure(supply, passive);
  // Includes stabilisation, so Free, Shortfall and Efficiency01 compare demand with the supply
  // after that help.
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

float EnergyGrid::CommittedEnergy() const { return static_cast<float>(CommittedWith(ReadBonuses())); }

float EnergyGrid::Requested() const { return PassiveLoad() + CommittedEnergy(); }

float EnergyGrid::Allocated() const {
  float sum = 0.0f;
  // Sums what is left after the cuts, whereas Requested is the demand before them.
  const EnergyDistributionResult result = Distribute();
  for (const auto& [id, amount] : result.Allocations()) sum += static_cast<float>(amount);
  return sum;
}

float EnergyGrid::Free() const {
  const float free = TotalSupply() - Requested();
  return free > 0.0f ? free : 0.0f;
}

float EnergyGrid::Shortfall() const {
  // Compares demand and supply before any cut, so it can be smaller than the shortfall of a
  // distribution, which also counts energy freed by stopping whole jobs.
  const float shortfall = Requested() - TotalSupply();
  return shortfall > 0.0f ? shortfall : 0.0f;
}

float EnergyGrid::Efficiency01() const {
  const float requested = Requested();
  // No demand counts as fully served, and the division is avoided. A supply of 90 for a demand of
  // 120 gives 0.75.
  if (!(requested > 0.0f)) return 1.0f;
  return std::clamp(TotalSupply() / requested, 0.0f, 1.0f);
}

bool EnergyGrid::HasDeficit() const { return Shortfall() > 0.0f; }

EnergyCaption EnergyGrid::Caption() const {
  // One reading of the bonuses serves both figures, and the deficit is drawn from the same two
  // numbers that are shown, so the caption can't contradict itself.
  const Bonuses bonuses = ReadBonuses();
  const Measurement measurement = MeasureWith(bonuses, nullptr, nullptr);
  EnergyCaption caption;
  caption.Supply = measurement.supply;
  caption.Requested = measurement.passive + static_cast<float>(CommittedWith(bonuses));
  caption.HasDeficit = caption.Requested - caption.Supply > 0.0f;
  return caption;
}

}  // namespace QuarnHalvane::Economy
