/*
 * Turns a confirmed split of shares into permanent additive modifiers under one source and keeps
 * running constructions and research in step with the speeds they give. A draft is set freely,
 * checked by CanConfirm and made active by Confirm; Load and the building manager's completion
 * boundary lead to the same Publish. Confirm and RefreshAtBoundary read the speeds first, publish
 * next and rescale last, since the rescaling needs the speeds from both sides of the change. Load
 * publishes without rescaling. The state holds both splits, and publishedLevel tells whether the
 * pool in use still fits the level.
 */
#include "economy/population/population_allocation.h"

#include <string>
#include <utility>
#include <vector>

#include "core/game_clock.h"
#include "core/modifiers/production_modifier.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/building_production.h"
#include "economy/production/modifier_service.h"
#include "economy/research/running_research.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Economy {

using Core::ModifierTarget;
using Core::PopulationShares;

namespace {

// Checks each share alone: 60 and 50 pass here although they add up to 110, which is left to
// IsValid in CanConfirm.
bool SharesInRange(const PopulationShares& shares) {
  for (int32_t role = 0; role < PopulationShares::RoleCount; ++role) {
    const int32_t share = shares.Get(role);
    if (share < 0 || share > 100) return false;
  }
  return true;
}

PopulationShares AllWorkers() {
  PopulationShares shares;
  shares.Workers = 100;
  return shares;
}

}  // namespace

PopulationAllocation::PopulationAllocation(Core::GameClock* clock, BuildingManager* buildings,
                                           IBuildingProduction* production, IRunningResearch* research,
                                           std::function<void()> settle)
    : clock(clock), buildings(buildings), production(production), research(research), settle(std::move(settle)) {
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  if (production == nullptr) throw Engine::ArgumentNullError("production");
  // Nothing is published here; the level is only remembered, so that a boundary without a level
  // change does no work.
  publishedLevel = buildings->CommandCenterLevel();
  boundaryToken = buildings->CompletionBoundaryReached().Subscribe([this](int64_t at) { RefreshAtBoundary(at); });
}

// The handler captures this, so it must be gone before the object is; the manager has to be alive
// here.
PopulationAllocation::~PopulationAllocation() { buildings->CompletionBoundaryReached().Unsubscribe(boundaryToken); }

bool PopulationAllocation::IsUnlocked() const { return buildings->CommandCenterLevel() >= UnlockLevel; }

double PopulationAllocation::Pool() const { return PoolAt(buildings->CommandCenterLevel()); }

double PopulationAllocation::PoolAt(int32_t level) {
  if (level < 10) return 0.0;
  if (level < 15) return 0.02;
  if (level < 20) return 0.04;
  if (level < 25) return 0.06;
  if (level < 30) return 0.08;
  return 0.10;
}

bool PopulationAllocation::SetDraft(const PopulationShares* shares) {
  if (shares == nullptr || !SharesInRange(*shares)) return false;
  state.Draft = shares->Copy();
  changed.Raise();
  return true;
}

void PopulationAllocation::RevertDraft() {
  state.Draft = state.Confirmed ? state.Active.Copy() : AllWorkers();
  changed.Raise();
}

PopulationApplyResult PopulationAllocation::CanConfirm() const {
  if (!IsUnlocked()) return PopulationApplyResult::Locked;
  if (!state.Draft.IsValid()) return PopulationApplyResult::InvalidShares;
  if (state.Draft.Nurses != 0) return PopulationApplyResult::UnsupportedRole;
  if (state.Confirmed && clock->Now() < state.ReadyAt) return PopulationApplyResult::CoolingDown;
  if (state.Confirmed && state.Draft == state.Active) return PopulationApplyResult::Unchanged;
  return PopulationApplyResult::Success;
}

PopulationApplyResult PopulationAllocation::Confirm() {
  PopulationApplyResult result = CanConfirm();
  if (result != PopulationApplyResult::Success) return result;
  // The bonuses count from now: everything before is settled at the old rates.
  if (settle) settle();
  // Settling runs the caller's code, which may change the level or the draft, so the earlier
  // answer no longer counts.
  result = CanConfirm();
  if (result != PopulationApplyResult::Success) return result;
  // One reading of the clock, taken after settling, serves the cooldown and the rescaling alike.
  const int64_t now = clock->Now();
  // Must come before Publish: afterwards both readings would be equal and the running jobs would
  // not be adjusted.
  const Speeds before = SpeedsAt(now);
  state.Active = state.Draft.Copy();
  state.Confirmed = true;
  state.ReadyAt = now + CooldownSeconds;
  Publish();
  Rescale(now, before);
  changed.Raise();
  return PopulationApplyResult::Success;
}

void PopulationAllocation::Load(const Core::PopulationAllocationSave* saved) {
  state = saved != nullptr ? *saved : Core::PopulationAllocationSave();
  if (state.Confirmed && (!state.Active.IsValid() || state.Active.Nurses != 0)) {
    Engine::Log::Warning(
        "[PopulationAllocation] The saved split in force is not a valid split; it is no longer "
        "confirmed and publishes nothing.");
    state.Confirmed = false;
  }
  const int64_t now = clock->Now();
  // The first test also keeps the subtraction from overflowing on a hugely negative ReadyAt.
  if (state.ReadyAt > now && state.ReadyAt - now > Core::GameClock::MaxPlausibleJumpSeconds) {
    Engine::Log::Warning("[PopulationAllocation] ReadyAt " + std::to_string(state.ReadyAt) +
                         " lies more than 30 days after now (" + std::to_string(now) + "); the split may change now.");
    state.ReadyAt = now;
  }
  Publish();
}

void PopulationAllocation::RefreshAtBoundary(int64_t timestamp) {
  // A boundary can also belong to another building; without a new level neither the modifiers nor
  // the jobs are touched.
  if (buildings->CommandCenterLevel() == publishedLevel) return;
  const Speeds before = SpeedsAt(timestamp);
  Publish();
  Rescale(timestamp, before);
  changed.Raise();
}

PopulationAllocation::Speeds PopulationAllocation::SpeedsAt(int64_t timestamp) const {
  const ModifierService& modifiers = production->ModifierService();
  return {modifiers.GetMultiplier(ModifierTarget::ConstructionSpeed, timestamp),
          modifiers.GetMultiplier(ModifierTarget::ResearchSpeed, timestamp)};
}

void PopulationAllocation::Publish() {
  const int32_t level = buildings->CommandCenterLevel();
  // Set even when nothing is published, so that a locked or unconfirmed split is not handled again
  // at each boundary.
  publishedLevel = level;
  std::vector<Core::ProductionModifier> entries;
  if (state.Confirmed && level >= UnlockLevel) {
    const double pool = PoolAt(level);
    const std::pair<int32_t, ModifierTarget> roles[] = {{state.Active.Workers, ModifierTarget::ResourceProduction},
                                                        {state.Active.Engineers, ModifierTarget::ConstructionSpeed},
                                                        {state.Active.Scientists, ModifierTarget::ResearchSpeed},
                                                        {state.Active.Military, ModifierTarget::ColonyDefense}};
    // A role without a share gets no entry; with no entries at all, the replacement below
    // withdraws the earlier ones.
    for (const auto& [share, target] : roles) {
      if (share <= 0) continue;
      // At level 15 with 25 Engineers: 1 + 0.04 × 25 / 100 = 1.01, which is an additive share of
      // 0.01.
      const double multiplier = 1.0 + pool * share / 100.0;
      entries.push_back(Core::ProductionModifier::Permanent(Source, static_cast<float>(multiplier), target, "",
                                                            Core::ModifierOperation::Additive));
    }
  }
  // One change of the list, so that its listeners run once.
  production->ModifierService().ReplaceSource(Source, entries);
}

void PopulationAllocation::Rescale(int64_t timestamp, const Speeds& before) {
  const Speeds after = SpeedsAt(timestamp);
  buildings->RescaleRemainingConstruction(timestamp, before.construction, after.construction);
  if (research != nullptr) research->RescaleRemainingResearch(timestamp, before.research, after.research);
}

}  // namespace QuarnHalvane::Economy
