#include "exploration/exploration_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "captains/captain_allocation_service.h"
#include "core/game_clock.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "economy/wallet/flux_service.h"
#include "exploration/exploration_power.h"
#include "exploration/exploration_schedule.h"
#include "exploration/exploration_stages.h"

namespace QuarnHalvane::Exploration {
namespace {

constexpr int32_t MaxTier = 10;
constexpr int32_t MaxBanked = 4;

}  // namespace

ExplorationManager::ExplorationManager(Core::GameClock& clock, Economy::FluxService& flux) : clock(clock), flux(flux) {}

void ExplorationManager::AttachNetwork(int32_t worldSeed, Core::SignalCatalog catalogue,
                                       std::function<bool()> serverRunsNetwork) {
  attached = true;
  signalCatalog = std::move(catalogue);
  this->serverRunsNetwork = std::move(serverRunsNetwork);
  Core::SignalNetworkSave& network = state.Network;
  if (network.LegacyMigrated) return;

  if (state.Active && state.CompletedUncollected > 0) {
    Core::ExplorationMissionSaveData& run = *state.Active;
    network.LegacyReward += ExplorationStages::RewardFor(run.Stage, run.Efficiency) * state.CompletedUncollected;
    const int64_t banked = int64_t{state.CompletedUncollected} * ExplorationSchedule::MissionSeconds;
    run.StartedTimestamp += std::min(clock.ElapsedSince(run.StartedTimestamp), banked);
  }
  state.CompletedUncollected = 0;
  network.LegacyMigrated = true;
  network.Seed = worldSeed;
  network.LegacyFinished = !state.Active;
}

int32_t ExplorationManager::Settle(int32_t vipLevel) {
  if (state.Network.LegacyMigrated) {
    Core::SignalNetworkSave& network = state.Network;
    if (state.Active && !network.LegacyFinished &&
        clock.ElapsedSince(state.Active->StartedTimestamp) >= ExplorationSchedule::MissionSeconds) {
      network.LegacyReward += ExplorationStages::RewardFor(state.Active->Stage, state.Active->Efficiency);
      network.LegacyFinished = true;
      state.Active.reset();
      state.CompletedUncollected = 0;
    }
    const int64_t now = clock.Now();
    SettleNetwork(now);
    // The save is written every minute and the network grows every day; a server keeps its own.
    if (attached && !ServerRunsNetwork()) Signals().Bound(now);
    return 0;
  }
  if (!state.Active) return 0;
  const int32_t completed =
      std::min(ExplorationSchedule::CompletedIn(clock.ElapsedSince(state.Active->StartedTimestamp), vipLevel),
               ExplorationSchedule::MaxStoredFor(vipLevel));
  if (state.CompletedUncollected >= completed) return 0;
  const int32_t banked = completed - state.CompletedUncollected;
  state.CompletedUncollected = completed;
  return banked;
}

void ExplorationManager::SettleNetwork(int64_t) {}

void ExplorationManager::LoadFromSnapshot(const Core::ExplorationSaveData* section) {
  state = section != nullptr ? *section : Core::ExplorationSaveData{};
  state.ApplyLoadRules();
  state.HighestUnlockedStage = std::clamp(state.HighestUnlockedStage, 1, ExplorationStages::Count);
  if (!state.Active) {
    state.CompletedUncollected = 0;
    return;
  }
  Core::ExplorationMissionSaveData& run = *state.Active;
  run.Tier = std::clamp(run.Tier, 1, MaxTier);
  const int64_t now = clock.Now();
  if (run.StartedTimestamp > now || run.StartedTimestamp < 1) run.StartedTimestamp = now;
  state.CompletedUncollected = std::clamp(state.CompletedUncollected, 0, MaxBanked);
}

bool ExplorationManager::IsDeployed(std::string_view captainId) const {
  return !captainId.empty() && state.Active && state.Active->CaptainId && *state.Active->CaptainId == captainId;
}

ExplorationActionResult ExplorationManager::CanLaunch(
    std::string_view unitId, int32_t tier, double speed, double health, double attack, int32_t stage,
    std::string_view captainId, const Core::CaptainRosterSaveData* roster, const Core::FleetSaveData* fleet,
    const Core::ActiveFleetSaveData* activeFleet, const Captains::CaptainAllocationService* allocations) const {
  using R = ExplorationActionResult;
  if (state.Network.LegacyMigrated) return R::StageNotUnlocked;
  if (state.Active) return R::AlreadyRunning;
  const Core::CaptainSaveData* captain = Find(roster, captainId);
  if (captain == nullptr) return R::UnknownCaptain;
  if (!IsOnRoster(roster, captainId)) return R::CaptainNotOnRoster;
  if (allocations != nullptr) {
    if (!allocations->IsFree(captainId)) return R::CaptainAlreadyDeployed;
  } else if (activeFleet != nullptr && activeFleet->AssignedCaptainId && *activeFleet->AssignedCaptainId == captainId) {
    return R::CaptainAlreadyDeployed;
  }
  if (stage < 1 || stage > ExplorationStages::Count || stage > state.HighestUnlockedStage) return R::StageNotUnlocked;
  if (fleet == nullptr || fleet->ReadyOf(unitId, tier) < 1) return R::UnitNotOwned;
  if (fleet->UnlockedTierOf(unitId) < tier) return R::TierNotUnlocked;
  if (EfficiencyOf(speed, health, attack, captain->Level, stage) <
      ExplorationStages::MinimumEfficiency - ExplorationStages::Epsilon)
    return R::NotStrongEnough;
  if (!flux.CanAfford(LaunchFlux)) return R::NotEnoughFlux;
  return R::Success;
}

bool ExplorationManager::TryLaunch(std::string_view unitId, int32_t tier, double speed, double health, double attack,
                                   int32_t stage, std::string_view captainId, const Core::CaptainRosterSaveData* roster,
                                   const Core::FleetSaveData* fleet, const Core::ActiveFleetSaveData* activeFleet,
                                   const Captains::CaptainAllocationService* allocations) {
  if (CanLaunch(unitId, tier, speed, health, attack, stage, captainId, roster, fleet, activeFleet, allocations) !=
      ExplorationActionResult::Success)
    return false;
  if (!flux.TrySpend(LaunchFlux)) return false;
  Core::ExplorationMissionSaveData run;
  run.CaptainId = std::string(captainId);
  run.UnitId = std::string(unitId);
  run.Tier = tier;
  run.Stage = stage;
  run.StartedTimestamp = clock.Now();
  run.Efficiency = EfficiencyOf(speed, health, attack, Find(roster, captainId)->Level, stage);
  state.Active = std::move(run);
  state.CompletedUncollected = 0;
  return true;
}

double ExplorationManager::Collect(int32_t vipLevel) {
  Settle(vipLevel);
  if (!state.Active || state.CompletedUncollected <= 0) return 0;
  Core::ExplorationMissionSaveData& run = *state.Active;
  const double reward = ExplorationStages::RewardFor(run.Stage, run.Efficiency);
  if (ExplorationStages::Unlocks(run.Efficiency) && run.Stage <= ExplorationStages::Count - 1 &&
      run.Stage >= state.HighestUnlockedStage)
    state.HighestUnlockedStage = run.Stage + 1;
  const int64_t elapsed = clock.ElapsedSince(run.StartedTimestamp);
  run.StartedTimestamp = clock.Now() - ExplorationSchedule::CarrySeconds(elapsed, vipLevel);
  const int32_t collected = state.CompletedUncollected;
  state.CompletedUncollected = 0;
  return reward * collected;
}

double ExplorationManager::EfficiencyOf(double speed, double health, double attack, int32_t captainLevel,
                                        int32_t stage) {
  return ExplorationStages::EfficiencyOf(ExplorationPower::Final(speed, health, attack, captainLevel), stage);
}

const Core::CaptainSaveData* ExplorationManager::Find(const Core::CaptainRosterSaveData* roster,
                                                      std::string_view captainId) {
  if (roster == nullptr || captainId.empty()) return nullptr;
  for (const Core::CaptainSaveData& captain : roster->Owned)
    if (captain.CaptainId && *captain.CaptainId == captainId) return &captain;
  return nullptr;
}

bool ExplorationManager::IsOnRoster(const Core::CaptainRosterSaveData* roster, std::string_view captainId) {
  if (roster == nullptr) return false;
  return std::find(roster->ActiveRoster.begin(), roster->ActiveRoster.end(), captainId) != roster->ActiveRoster.end();
}

bool ExplorationManager::IsPayable(const Core::ExplorationMissionSaveData& run) {
  return run.Stage >= 1 && run.Stage <= ExplorationStages::Count && std::isfinite(run.Efficiency) && run.Efficiency > 0;
}

int64_t ExplorationManager::Clamp(int64_t value, int64_t low, int64_t high) { return std::clamp(value, low, high); }

}  // namespace QuarnHalvane::Exploration
