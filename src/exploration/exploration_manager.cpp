/*
 * Runs timed stage runs and a network of signal missions out of one saved state. Once
 * AttachNetwork has migrated the save, no stage run can start, and Settle only closes the last
 * one. DispatchSignal sends a fleet out, and SettleNetwork then replays due steps in time order:
 * arrival, stay, return. Steps pass data on through the mission record, where Phase picks the next
 * step, NextAt its moment and Failure the outcome. Fleets, cargo, population and rewards are
 * reached through the colony hooks.
 */
#include "exploration/exploration_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <limits>
#include "captains/captain_acquisition.h"
#include "captains/captain_allocation_service.h"
#include "core/blank_text.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/i_arena_cosmetics.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "core/world_distance.h"
#include "economy/population/population_service.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/flux_service.h"
#include "engine/text/saturating_math.h"
#include "exploration/exploration_power.h"
#include "exploration/exploration_schedule.h"
#include "exploration/exploration_stages.h"
#include "exploration/signal_archive.h"
#include "exploration/signal_combat_budget.h"
#include "fleets/cargo_capacity_rules.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/creature_mission_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_result.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/gathering_rules.h"
#include "fleets/mission_hull_rules.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Exploration {
namespace {

constexpr int32_t MaxTier = 10;
constexpr int32_t MaxBanked = 4;
// The eight directions of the target walk, clockwise from east.
constexpr int32_t WalkX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
// Read together with WalkX by index: direction 3 is the step (-1, 1).
constexpr int32_t WalkY[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// These names become part of the command text kept in the save, so a changed spelling would make a
// repeated request look like a different one.
const char* RouteName(Core::SignalRoute route) {
  switch (route) {
    case Core::SignalRoute::Safe:
      return "Safe";
    case Core::SignalRoute::Balanced:
      return "Balanced";
    case Core::SignalRoute::Dangerous:
      return "Dangerous";
  }
  return "Safe";
}

// Characters, not bytes: a UTF-8 sequence counts once.
std::size_t CharacterCount(std::string_view text) {
  // Skips continuation bytes, whose top two bits are 10. A letter stored as C5 9F counts once,
  // because 9F masked with C0 gives 80.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Whether a mission still claims its cell, which keeps FindSignalTarget from giving it to another.
// Abandoning clears Reserved, but the returning phase holds the cell until the fleet is home.
bool HoldsTarget(const Core::SignalMission& mission) {
  return mission.Phase == Core::SignalPhase::Offered || mission.Phase == Core::SignalPhase::Returning ||
         mission.Reserved;
}

}  // namespace

ExplorationManager::ExplorationManager(Core::GameClock& clock, Economy::FluxService& flux) : clock(clock), flux(flux) {}

// The catalogue and the server check are replaced on each call, while the migration below runs
// once per save, guarded by LegacyMigrated.
void ExplorationManager::AttachNetwork(int32_t worldSeed, Core::SignalCatalog catalogue,
                                       std::function<bool()> serverRunsNetwork) {
  attached = true;
  signalCatalog = std::move(catalogue);
  this->serverRunsNetwork = std::move(serverRunsNetwork);
  Core::SignalNetworkSave& network = state.Network;
  if (network.LegacyMigrated) return;

  if (state.Active && state.CompletedUncollected > 0) {
    Core::ExplorationMissionSaveData& run = *state.Active;
    // Finished but uncollected runs become a plain reward, priced by the run's own stage and
    // efficiency.
    network.LegacyReward += ExplorationStages::RewardFor(run.Stage, run.Efficiency) * state.CompletedUncollected;
    const int64_t banked = int64_t{state.CompletedUncollected} * ExplorationSchedule::MissionSeconds;
    // Moves the start past the time just paid for, so it is not paid again: with two runs banked
    // it advances by two mission lengths. The limit of the elapsed time keeps the start from
    // passing the present.
    run.StartedTimestamp += std::min(clock.ElapsedSince(run.StartedTimestamp), banked);
  }
  state.CompletedUncollected = 0;
  network.LegacyMigrated = true;
  network.Seed = worldSeed;
  // Without an active run there is nothing left for Settle to close.
  network.LegacyFinished = !state.Active;
}

// Returns how many stage runs were newly banked by this call. On a migrated save that is zero, and
// the call pays the last run once and advances the network instead.
int32_t ExplorationManager::Settle(int32_t vipLevel) {
  if (state.Network.LegacyMigrated) {
    Core::SignalNetworkSave& network = state.Network;
    if (state.Active && !network.LegacyFinished &&
        clock.ElapsedSince(state.Active->StartedTimestamp) >= ExplorationSchedule::MissionSeconds) {
      network.LegacyReward += ExplorationStages::RewardFor(state.Active->Stage, state.Active->Efficiency);
      network.LegacyFinished = true;
      // Clearing the run and setting LegacyFinished together keep the reward from being added a
      // second time.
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
  // Counts all runs completed since the start, not just the new ones, up to what the VIP level may
  // store. With one banked and three completed, the call banks and returns two.
  const int32_t completed =
      std::min(ExplorationSchedule::CompletedIn(clock.ElapsedSince(state.Active->StartedTimestamp), vipLevel),
               ExplorationSchedule::MaxStoredFor(vipLevel));
  // A lower total, as after a drop in VIP level, never takes back what is already banked.
  if (state.CompletedUncollected >= completed) return 0;
  const int32_t banked = completed - state.CompletedUncollected;
  state.CompletedUncollected = completed;
  return banked;
}

// Brings the missions up to the given time one step at a time, so that a long absence plays out in
// the same order as frequent settling. Does nothing while the clock is rewound or a server runs
// the network.
void ExplorationManager::SettleNetwork(int64_t time) {
  if (!attached || settling || clock.IsClockRewound() || ServerRunsNetwork()) return;
  settling = true;
  // Clears the flag on every way out, exceptions included. While it is set, a hook or listener
  // that settles again returns at once instead of stepping a mission twice.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{settling};

  std::vector<Core::SignalMission>& missions = state.Network.Missions;
  while (true) {
    // Searched anew after each step, because a step may schedule another that is due as well. At
    // time 120 with missions due at 70 and 100, the first goes first; if it is then due at 90, it
    // goes again before the other. Equal times are ordered by id.
    Core::SignalMission* due = nullptr;
    for (Core::SignalMission& mission : missions) {
      if (!mission.UnderWay() || mission.NextAt < 1 || mission.NextAt > time) continue;
      if (due == nullptr || mission.NextAt < due->NextAt || (mission.NextAt == due->NextAt && mission.Id < due->Id))
        due = &mission;
    }
    if (due == nullptr) break;
    // Copied first, since the step overwrites NextAt.
    const int64_t at = due->NextAt;
    // The colony is advanced to this moment before the step, so the step sees it as it stood then
    // and not as it is at the end.
    if (colony.BringUpTo) colony.BringUpTo(at);
    switch (due->Phase) {
      case Core::SignalPhase::Outbound:
        StepArrival(*due, at);
        break;
      case Core::SignalPhase::Interacting:
        StepStayEnd(*due, at);
        break;
      default:
        StepHome(*due, at);
        break;
    }
  }

  // Hands over rescued people once their fleet is home. The flag is set only when the population
  // accepts them, so they are counted once.
  for (Core::SignalMission& mission : missions) {
    if (!mission.Success || mission.ReturnedAt <= 0 || mission.RescuePopulation <= 0 || mission.PopulationDelivered)
      continue;
    // People who do not fit yet are offered again at the next settle.
    if (colony.Population != nullptr && colony.Population->TryReceiveRescue(mission.RescuePopulation))
      mission.PopulationDelivered = true;
  }
  // Settling for an earlier time does not move the mark back.
  state.Network.SettledAt = std::max(state.Network.SettledAt, time);
  RefreshSignals();
}

// The next moment strictly after the given time at which a mission changes, or the largest value
// when none is waiting. A caller advancing time can stop there.
int64_t ExplorationManager::NextSignalBoundaryAfter(int64_t time) const {
  int64_t next = std::numeric_limits<int64_t>::max();
  if (!attached || ServerRunsNetwork()) return next;
  for (const Core::SignalMission& mission : state.Network.Missions)
    if (mission.UnderWay() && mission.NextAt > time) next = std::min(next, mission.NextAt);
  return next;
}

// Opens the stay, or fights at once for the combat kinds. The mission fails if its fleet is not at
// the target, since every later step acts on that fleet.
void ExplorationManager::StepArrival(Core::SignalMission& mission, int64_t at) {
  const Core::FleetSlotSaveData* slot = colony.Slots != nullptr ? colony.Slots->Slot(mission.Slot) : nullptr;
  if (slot == nullptr || slot->State != Core::FleetSlotState::AtTarget) {
    mission.Failure = "TargetUnavailable";
    mission.Reserved = false;
    mission.Phase = Core::SignalPhase::Failed;
    return;
  }
  mission.Phase = Core::SignalPhase::Interacting;
  switch (mission.Kind) {
    case Core::SignalKind::Mine: {
      // Uses the command centre level stored with the mission, not today's, so an upgrade on the
      // way does not change the yield.
      const Core::SignalReference* row = signalCatalog.For(mission.CommandCentre);
      const double multiplier =
          colony.GatheringMultiplier ? colony.GatheringMultiplier(mission.Resource.value_or("Metal"), at) : 1.0;
      const double rate = Fleets::GatheringRules::PerHour(row != nullptr ? row->GatherPerHour : 0.0, multiplier);
      // A node of 400 with a rate of 50 takes 400 / (8 × 50) × 3600 = 3600 seconds.
      const double seconds = std::ceil(mission.NodeAmount / (8.0 * rate) * 3600.0);
      // A rate that is not a number fails as no rate does; a stay too long to count saturates.
      if (!(8.0 * rate > 0) || std::isnan(seconds)) {
        mission.Failure = GatheringMissing;
        mission.Reserved = false;
        mission.Phase = Core::SignalPhase::Failed;
        if (colony.Travel != nullptr)
          colony.Travel->SendHomeAt(mission.Slot, at, Core::ReturnDisposition::PreserveAllocation);
        return;
      }
      mission.InteractionSeconds = seconds;
      // Converting a double beyond the 64-bit range is undefined, so anything near that limit
      // becomes the maximum instead.
      const int64_t stay = seconds >= 9.2e18 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(seconds);
      // A stay lasts at least one second, so its end falls after the arrival even for a tiny node.
      mission.NextAt = Engine::SaturatingAdd(at, std::max<int64_t>(1, stay));
      return;
    }
    case Core::SignalKind::Creature:
    case Core::SignalKind::Deep: {
      mission.EnemyBudget = SignalCombatBudget::For(mission.Kind, mission.CommandCentre, mission.Route);
      // The index comes from the address, so the mission must be the element inside the saved list
      // and never a copy.
      const int32_t position = static_cast<int32_t>(&mission - state.Network.Missions.data());
      const auto hulls = [](const Core::FleetSlotSaveData* s) {
        int64_t total = 0;
        if (s != nullptr)
          for (const Core::FleetUnitEntry& entry : s->Entries) total += entry.TotalCount();
        return total;
      };
      // Counted before the battle, because the fight changes the slot's entries.
      const int64_t before = hulls(slot);
      const Core::WorldCoordinate cell = Core::WorldCoordinate::FromPacked(mission.TargetPacked);
      std::optional<Fleets::CreatureMissionResult> result;
      if (colony.Battles != nullptr && cell.IsValid()) {
        constexpr Core::CreatureVariant Variants[3] = {Core::CreatureVariant::Raider, Core::CreatureVariant::Guardian,
                                                       Core::CreatureVariant::Warship};
        // Id, level and variant all follow from the mission, so the same mission meets the same
        // enemy: index 4 gives id 5 and, as 4 % 3 is 1, a Guardian.
        World::CreatureSlot creature(position + 1, cell, std::clamp(mission.EnemyLevel, 1, 30), Variants[position % 3]);
        result = colony.Battles->ResolveOwned(mission.Slot, at, &creature, mission.EnemyBudget);
      }
      const Core::FleetSlotSaveData* after = colony.Slots->Slot(mission.Slot);
      mission.BattleSeconds = result && result->IsResolved() ? result->Report.DurationSeconds : 0.0;
      // Twenty hulls before and fourteen after add six losses. A slot that is gone counts as zero
      // hulls, and a gain counts as no loss.
      const int64_t lost = std::clamp<int64_t>(before - hulls(after), 0, std::numeric_limits<int32_t>::max());
      mission.PermanentLosses = static_cast<int32_t>(
          std::min<int64_t>(int64_t{mission.PermanentLosses} + lost, std::numeric_limits<int32_t>::max()));
      // The reward is credited when the battle is won, not when the fleet gets home.
      if (result && result->CreatureKilled) {
        DeliverSignal(mission, at);
      } else {
        // Kept on the mission until StepHome hands it to the network as the reason.
        mission.Failure = result && result->Error ? *result->Error : std::string(BattleLost);
        // A battle that could not be fought leaves the fleet at the target; it comes home all the same.
        if (after != nullptr && after->State == Core::FleetSlotState::AtTarget && colony.Travel != nullptr)
          colony.Travel->SendHomeAt(mission.Slot, at, Core::ReturnDisposition::PreserveAllocation);
      }
      mission.Phase = Core::SignalPhase::Returning;
      // Read after the fleet has been turned around, since only then does the slot hold the
      // arrival time at home.
      mission.NextAt = ReturnArrival(mission.Slot, at);
      return;
    }
    default:
      // The remaining kinds stay for a fixed time.
      mission.InteractionSeconds = StaySeconds;
      mission.NextAt = Engine::SaturatingAdd(at, StaySeconds);
      return;
  }
}

// Ends a stay: loads the ore for a mine, credits the mission and sends the fleet home. A fleet
// that left the target early earns nothing.
void ExplorationManager::StepStayEnd(Core::SignalMission& mission, int64_t at) {
  Core::FleetSlotSaveData* slot = colony.Slots != nullptr ? colony.Slots->Slot(mission.Slot) : nullptr;
  if (slot == nullptr || slot->State != Core::FleetSlotState::AtTarget) {
    mission.Failure = FleetNotAtTarget;
    mission.Reserved = false;
    mission.Phase = Core::SignalPhase::Failed;
    return;
  }
  if (mission.Kind == Core::SignalKind::Mine) {
    // The ore has to be aboard before the fleet is sent off to deposit it.
    if (!slot->Cargo) slot->Cargo.emplace();
    // The hold is 32-bit: a full one stays full.
    slot->Cargo->Metal = static_cast<int32_t>(std::min<int64_t>(
        int64_t{slot->Cargo->Metal} + std::max(0, mission.NodeAmount), std::numeric_limits<int32_t>::max()));
  }
  DeliverSignal(mission, at);
  if (colony.Travel != nullptr)
    colony.Travel->SendHomeAt(mission.Slot, at, Core::ReturnDisposition::DepositMissionOutcome);
  mission.Phase = Core::SignalPhase::Returning;
  mission.NextAt = ReturnArrival(mission.Slot, at);
}

void ExplorationManager::StepHome(Core::SignalMission& mission, int64_t at) {
  // Zero takes the mission out of the schedule, as SettleNetwork skips any time below one.
  mission.NextAt = 0;
  mission.ReturnedAt = at;
  // Raised before the outcome is settled, so listeners see the return time but not yet the final
  // phase.
  signalReturned.Raise(mission);
  // Giving up counts as a finished mission; other failures go to the network, with a lost battle
  // as the reason when none was recorded.
  if (mission.Success || mission.Failure == Abandoned) {
    mission.Phase = Core::SignalPhase::Resolved;
    return;
  }
  Signals().Fail(mission, at, mission.Failure.value_or(BattleLost), true);
}

// When the fleet gets home, never earlier than the fallback, so the steps cannot run backwards in
// time. Without a returning fleet it answers the fallback itself, which makes the homecoming due
// at once.
int64_t ExplorationManager::ReturnArrival(int32_t slotIndex, int64_t fallback) const {
  const Core::FleetSlotSaveData* slot = colony.Slots != nullptr ? colony.Slots->Slot(slotIndex) : nullptr;
  if (slot == nullptr || slot->State != Core::FleetSlotState::Returning || !slot->Travel) return fallback;
  return std::max(fallback, slot->Travel->ArrivesAt);
}

void ExplorationManager::DeliverSignal(Core::SignalMission& mission, int64_t at) {
  // Nothing below is credited when the network does not accept the success.
  if (!Signals().Succeed(&mission, at)) return;
  if (Core::IArenaCosmetics* cosmetics = colony.Cosmetics ? colony.Cosmetics() : nullptr)
    SignalArchive::Deliver(state.Network, *cosmetics);
  // Resource ids that the database does not know are skipped.
  if (colony.Inventory != nullptr && colony.Database != nullptr)
    for (const auto& [resourceId, amount] : mission.Package)
      if (const Core::ResourceDefinition* resource = colony.Database->GetResource(resourceId))
        colony.Inventory->ForceAdd(resource, static_cast<double>(amount));
  if (colony.RecordExploration) colony.RecordExploration(mission.Id, SignalNetwork::Day(at));
  DeliverSeals();
}

void ExplorationManager::DeliverSeals() {
  // Without a roster the seals wait: the acquisition would answer none left.
  Core::CaptainRosterSaveData* roster = colony.Roster ? colony.Roster() : nullptr;
  if (roster == nullptr) return;
  const int64_t held = state.Network.Seals;
  // The roster takes a 32-bit count; anything above that stays in the network for a later call.
  const int32_t pending = static_cast<int32_t>(std::clamp<int64_t>(held, 0, std::numeric_limits<int32_t>::max()));
  // Keeps what the roster did not take: with 5 held and 2 handed back, 5 - 5 + 2 = 2 remain.
  state.Network.Seals = held - pending + Captains::CaptainAcquisition::DeliverExplorationSeals(roster, pending);
}

void ExplorationManager::RefreshSignals() {
  if (!attached) return;
  const int32_t commandCentre = colony.CommandCentre ? colony.CommandCentre() : 0;
  // Lets the network fill in resource, enemy and target for the missions it creates, which need
  // the colony to work out.
  const SignalNetwork::Prepare prepare = [this](Core::SignalMission& mission) { PrepareSignal(mission); };
  Signals().Generate(
      clock.Now(), commandCentre, "local", false, [](int64_t) { return std::optional<std::string>(); }, prepare);
  // A mine offered before any hauler could reach it gets its ore once haulers are there. This
  // runs every second, so the cargo is worked out once for all of them: preparing a signal
  // changes nothing the cargo is counted from.
  std::optional<double> cargo;
  for (Core::SignalMission& mission : state.Network.Missions) {
    if (mission.Kind != Core::SignalKind::Mine || mission.Phase != Core::SignalPhase::Offered ||
        mission.NodeAmount >= 1)
      continue;
    // Nothing is counted when no mine is waiting for its ore.
    if (!cargo) cargo = AvailableCargo();
    Prepare(mission, commandCentre, *cargo);
  }
}

void ExplorationManager::PrepareSignal(Core::SignalMission& mission) const {
  Prepare(mission, CommandCentreLevel(), AvailableCargo());
}

// Fills in a mission's resource, enemy level, ore and target. The cargo is passed in so that a
// caller with several missions counts it once.
void ExplorationManager::Prepare(Core::SignalMission& mission, int32_t commandCentre, double cargo) const {
  mission.Resource = "Metal";
  // Four below the command centre and at least one: level 12 meets level 8, level 3 meets level 1.
  mission.EnemyLevel = std::max(1, commandCentre - 4);
  mission.NodeAmount = Core::SignalCatalog::NodeAmount(signalCatalog.For(commandCentre), cargo);
  // A mine without ore gets no target, so DispatchSignal refuses it until RefreshSignals finds
  // haulers and prepares it again.
  if (mission.Kind == Core::SignalKind::Mine && mission.NodeAmount < 1) {
    mission.TargetPacked = -1;
    return;
  }
  mission.TargetPacked = FindSignalTarget(mission).PackedIndex();
}

// Looks outward from the colony and returns the first cell that is on the map, unoccupied, in the
// home region, unclaimed and within the allowed march time. Answers an invalid cell when the
// colony has no place or no cell fits.
Core::WorldCoordinate ExplorationManager::FindSignalTarget(const Core::SignalMission&) const {
  const Core::WorldCoordinate home = colony.ColonyCell ? colony.ColonyCell() : Core::WorldCoordinate::Invalid();
  if (!home.IsValid()) return Core::WorldCoordinate::Invalid();

  double speed = 0;
  if (colony.Database != nullptr && colony.Units != nullptr) {
    for (const Core::UnitDefinition* unit : colony.Database->Units()) {
      // Finds the fastest unit type with a ready hull, robots aside; types no faster than the best
      // so far are skipped before their tiers are counted.
      if (unit == nullptr || unit->IsRobot() || unit->travelSpeed <= speed) continue;
      for (int32_t tier = 1; tier <= unit->TierCount(); ++tier) {
        if (colony.Units->ReadyOf(unit->id, tier) > 0) {
          speed = unit->travelSpeed;
          break;
        }
      }
    }
  }
  // With nothing ready to fly, a default speed still lets signals be placed.
  if (speed <= 0) speed = DefaultSearchSpeed;
  const double bonus = colony.Travel != nullptr ? colony.Travel->SpeedBonus() : 0.0;
  const World::WorldMap* world = colony.World ? colony.World() : nullptr;
  const Core::WorldRegion region = home.Region();
  const Core::WorldPoint from = home.Centre();
  const int32_t sequence = state.Network.Sequence;

  for (int32_t ring = 1; ring <= TargetRings; ++ring) {
    // Each ring tries eight cells, not its whole edge: ring 3 looks at offsets such as (3, 0) and
    // (3, 3). The saved sequence turns the starting side: 10 begins at direction 2, and -3 at
    // direction 5. The sum is taken in 64 bits so that a large sequence cannot overflow it.
    for (int32_t step = 0; step < 8; ++step) {
      // The sequence may be any saved number; the direction stays within the eight.
      const int32_t direction = static_cast<int32_t>(((int64_t{step} + sequence) % 8 + 8) % 8);
      const Core::WorldCoordinate cell =
          Core::WorldCoordinate::At(home.X() + ring * WalkX[direction], home.Y() + ring * WalkY[direction]);
      if (!cell.IsValid()) continue;
      if (world != nullptr && world->IsOccupied(cell)) continue;
      if (cell.Region() != region) continue;
      const int32_t packed = cell.PackedIndex();
      const bool taken =
          std::any_of(state.Network.Missions.begin(), state.Network.Missions.end(),
                      [packed](const Core::SignalMission& m) { return m.TargetPacked == packed && HoldsTarget(m); });
      if (taken) continue;
      const int64_t seconds =
          Core::WorldDistance::MarchSecondsAt(Core::WorldDistance::Between(from, cell.Centre()), speed, bonus);
      if (seconds >= TargetMinSeconds && seconds <= TargetMaxSeconds) return cell;
    }
  }
  return Core::WorldCoordinate::Invalid();
}

// How much ore the haulers at hand could carry in one march. Fills the march capacity from the
// highest tier down; zero without a hauler definition or any hauler ready.
double ExplorationManager::AvailableCargo() const {
  if (colony.Database == nullptr) return 0;
  const Core::UnitDefinition* hauler = colony.Database->GetUnit(Fleets::CargoCapacityRules::HaulerUnitId);
  if (hauler == nullptr) return 0;
  // The march capacity reads the research: it is asked only once there is a hauler to fit.
  std::optional<double> room;
  double cargo = 0;
  for (int32_t tier = Core::UnitDefinition::MaxTier; tier >= 1; --tier) {
    int64_t have = colony.Units != nullptr ? colony.Units->ReadyOf(hauler->id, tier) : 0;
    if (colony.Slots != nullptr) {
      for (const Core::FleetSlotSaveData& slot : colony.Slots->Slots()) {
        // Haulers in fleets that have not left count as at hand, on top of the ready ones; those
        // under way do not.
        if (slot.State != Core::FleetSlotState::Empty && slot.State != Core::FleetSlotState::Allocated) continue;
        for (const Core::FleetUnitEntry& entry : slot.Entries)
          if (entry.UnitId == hauler->id && entry.Tier == tier) have += std::max(0, entry.HealthyCount);
      }
    }
    if (have <= 0) continue;
    if (!room) room = colony.Slots != nullptr ? colony.Slots->MarchCapacity() : 0.0;
    // A hull without tonnage takes no room, so every one of them fits.
    const double fit =
        hauler->tonnage > 0 ? std::floor(std::max(0.0, *room) / hauler->tonnage) : static_cast<double>(have);
    // With room 50 and tonnage 4, twelve fit; if only eight of this tier exist they take 32, and
    // the 18 left hold four of the next tier.
    const double n = std::min(static_cast<double>(have), fit);
    if (n <= 0) continue;
    *room -= hauler->tonnage * n;
    cargo += Fleets::CargoCapacityRules::HaulerPlunderCapacity(colony.Database, tier) * n;
  }
  return cargo;
}

// The text a request id is remembered by, such as an id followed by ":2:Safe". The same mission,
// slot and route give the same text.
std::string ExplorationManager::CommandText(std::string_view missionId, int32_t slotIndex, Core::SignalRoute route) {
  return std::string(missionId) + ":" + std::to_string(slotIndex) + ":" + RouteName(route);
}

// Sends a fleet to a signal; returns nothing on success and the reason otherwise. The checks come
// before the fleet is moved, so a refusal leaves fleet and mission as they were.
std::optional<std::string> ExplorationManager::DispatchSignal(std::string_view missionId, int32_t slotIndex,
                                                              Core::SignalRoute route, std::string_view requestId) {
  if (!attached) return NotLinked;
  // Runs before the mission is looked up, since generating signals may change the list that the
  // pointer leads into.
  RefreshSignals();
  SignalNetwork network = Signals();
  Core::SignalMission* mission = network.Find(missionId);
  if (Core::IsBlank(requestId) || CharacterCount(requestId) > MaxRequestIdLength) return RequestIdNeeded;
  const std::string command = CommandText(missionId, slotIndex, route);
  // A repeated request with the same command succeeds without sending a second fleet; the same id
  // with another command is refused.
  if (const auto known = state.Network.Commands.find(std::string(requestId)); known != state.Network.Commands.end())
    return known->second == command ? std::nullopt : std::optional<std::string>(RequestIdUsed);

  const int64_t now = clock.Now();
  if (std::optional<std::string> refusal = network.CanAccept(mission, now)) return refusal;
  if (mission->TargetPacked < 0) return NoReachableTarget;
  if (mission->Kind == Core::SignalKind::Colossal) return RallyNeeded;
  if (colony.Travel == nullptr || colony.Slots == nullptr)
    return Fleets::FleetTravelResultName(Fleets::FleetTravelResult::InvalidSlot);
  const Core::WorldCoordinate target = Core::WorldCoordinate::FromPacked(mission->TargetPacked);
  if (const Fleets::FleetTravelResult result = colony.Travel->CanDispatch(slotIndex, target);
      result != Fleets::FleetTravelResult::Success)
    return Fleets::FleetTravelResultName(result);

  const int32_t current = CommandCentreLevel();
  const bool mine = mission->Kind == Core::SignalKind::Mine;
  if (mine && (mission->NodeAmount < 1 || signalCatalog.For(current) == nullptr)) return CatalogueMissing;
  if (mine || mission->Kind == Core::SignalKind::Rescue) {
    // A mine needs haulers for its whole node, a rescue at least some room.
    const double needed = mine ? std::max(1.0, static_cast<double>(mission->NodeAmount)) : 1.0;
    if (SignalCargo(slotIndex) < needed) return CargoShort;
  }
  const bool combat = mission->Kind == Core::SignalKind::Creature || mission->Kind == Core::SignalKind::Deep;
  const Core::FleetSlotSaveData* slot = colony.Slots->Slot(slotIndex);
  // A fighting fleet must be able to fire and contain no hull that is barred from such a mission.
  if (combat && (!Fleets::MissionHullRules::CanOpenFire(slot, colony.Database) ||
                 Fleets::MissionHullRules::FirstIllegal(slot, colony.Database, false)))
    return WarFleetNeeded;

  // A repeated attempt keeps the level of the mission's earlier one: first tried at level 6 and
  // again at level 9, it is still reckoned at 6.
  const int32_t commandCentre = mission->Attempts > 0 ? mission->CommandCentre : current;
  const int32_t position = static_cast<int32_t>(mission - state.Network.Missions.data());
  // From here the fleet is on its way, so nothing after this may refuse. The id passed is the same
  // index plus one that StepArrival gives the creature.
  if (const Fleets::FleetTravelResult result =
          colony.Travel->TryDispatchExploration(slotIndex, target, position + 1, combat);
      result != Fleets::FleetTravelResult::Success)
    return Fleets::FleetTravelResultName(result);

  const Core::SignalReference* row = signalCatalog.For(commandCentre);
  const int32_t region = colony.DeepestRegion ? colony.DeepestRegion() : 1;
  network.Accept(*mission, now, slotIndex, commandCentre, region, signalCatalog.Version, route,
                 row != nullptr ? row->ProductionPerHour : std::map<std::string, double>{});
  const Core::FleetSlotSaveData* sent = colony.Slots->Slot(slotIndex);
  // Ties the mission to the fleet's own arrival, which is what SettleNetwork waits for.
  mission->NextAt = sent != nullptr && sent->Travel ? sent->Travel->ArrivesAt : now;
  // Remembered only after success, so a refused request may be tried again under the same id.
  state.Network.Commands[std::string(requestId)] = command;
  SaveGame();
  return std::nullopt;
}

std::optional<std::string> ExplorationManager::AbandonSignal(std::string_view missionId) {
  Core::SignalMission* mission = Signals().Find(missionId);
  if (mission == nullptr || !mission->Reserved) return NoActiveMission;
  if (colony.Travel == nullptr) return Fleets::FleetTravelResultName(Fleets::FleetTravelResult::InvalidSlot);
  // The recall comes first: if the fleet cannot turn back, the mission goes on unchanged.
  if (const Fleets::FleetTravelResult result = colony.Travel->TryRecall(mission->Slot);
      result != Fleets::FleetTravelResult::Success)
    return Fleets::FleetTravelResultName(result);
  // StepHome reads this reason to close the mission instead of failing it. Clearing Reserved makes
  // a second call answer that no mission is active.
  mission->Failure = Abandoned;
  mission->Reserved = false;
  mission->Phase = Core::SignalPhase::Returning;
  const Core::FleetSlotSaveData* slot = colony.Slots != nullptr ? colony.Slots->Slot(mission->Slot) : nullptr;
  mission->NextAt = slot != nullptr && slot->Travel ? slot->Travel->ArrivesAt : clock.Now();
  SaveGame();
  return std::nullopt;
}

bool ExplorationManager::RescanSignal(std::string_view missionId) {
  const bool replaced =
      Signals().Rescan(missionId, clock.Now(), [this](Core::SignalMission& mission) { PrepareSignal(mission); });
  // Saves only when a signal was really replaced.
  if (replaced) SaveGame();
  return replaced;
}

// What the healthy haulers in one slot can carry; other units add nothing. Unlike AvailableCargo
// it looks at a formed fleet, so march capacity plays no part.
double ExplorationManager::SignalCargo(int32_t slotIndex) const {
  if (colony.Slots == nullptr || colony.Database == nullptr) return 0;
  const Core::FleetSlotSaveData* slot = colony.Slots->Slot(slotIndex);
  if (slot == nullptr) return 0;
  double cargo = 0;
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    if (entry.UnitId == Fleets::CargoCapacityRules::HaulerUnitId && entry.HealthyCount > 0)
      cargo += Fleets::CargoCapacityRules::HaulerPlunderCapacity(colony.Database, entry.Tier) * entry.HealthyCount;
  return cargo;
}

// Replaces the whole state, starting empty when the save has no such section, and brings loaded
// values back into range before anything is reckoned from them.
void ExplorationManager::LoadFromSnapshot(const Core::ExplorationSaveData* section) {
  state = section != nullptr ? *section : Core::ExplorationSaveData{};
  state.ApplyLoadRules();
  state.HighestUnlockedStage = std::clamp(state.HighestUnlockedStage, 1, ExplorationStages::Count);
  // Banked runs are priced by the active run's stage, so without one they have no value.
  if (!state.Active) {
    state.CompletedUncollected = 0;
    return;
  }
  Core::ExplorationMissionSaveData& run = *state.Active;
  run.Tier = std::clamp(run.Tier, 1, MaxTier);
  const int64_t now = clock.Now();
  // A start in the future or before the first second begins again now; otherwise a zero would
  // count as decades of finished runs.
  if (run.StartedTimestamp > now || run.StartedTimestamp < 1) run.StartedTimestamp = now;
  state.CompletedUncollected = std::clamp(state.CompletedUncollected, 0, MaxBanked);
}

// An empty id matches nobody, not even a run saved with an empty captain.
bool ExplorationManager::IsDeployed(std::string_view captainId) const {
  return !captainId.empty() && state.Active && state.Active->CaptainId && *state.Active->CaptainId == captainId;
}

// Checks a launch without changing anything and answers the first reason against it. The order
// matters to callers: the captain lookup must succeed before the level is read for the strength
// check.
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
  // The allocation service decides when there is one; the active fleet's captain is compared only
  // without it.
  if (allocations != nullptr) {
    if (!allocations->IsFree(captainId)) return R::CaptainAlreadyDeployed;
  } else if (activeFleet != nullptr && activeFleet->AssignedCaptainId && *activeFleet->AssignedCaptainId == captainId) {
    return R::CaptainAlreadyDeployed;
  }
  if (stage < 1 || stage > ExplorationStages::Count || stage > state.HighestUnlockedStage) return R::StageNotUnlocked;
  if (fleet == nullptr || fleet->ReadyOf(unitId, tier) < 1) return R::UnitNotOwned;
  if (fleet->UnlockedTierOf(unitId) < tier) return R::TierNotUnlocked;
  // The small margin keeps a rounding error from refusing a fleet that is exactly strong enough.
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
  // Paid before any state changes, so a failed payment leaves no run behind.
  if (!flux.TrySpend(LaunchFlux)) return false;
  Core::ExplorationMissionSaveData run;
  run.CaptainId = std::string(captainId);
  run.UnitId = std::string(unitId);
  run.Tier = tier;
  run.Stage = stage;
  run.StartedTimestamp = clock.Now();
  // Fixed at launch, so later levels do not change this run's reward. The captain exists here
  // because CanLaunch has just found it.
  run.Efficiency = EfficiencyOf(speed, health, attack, Find(roster, captainId)->Level, stage);
  state.Active = std::move(run);
  state.CompletedUncollected = 0;
  return true;
}

// Settles first so that runs finished up to now are included, then pays for all banked runs at
// once. The run itself stays active and goes on.
double ExplorationManager::Collect(int32_t vipLevel) {
  Settle(vipLevel);
  if (!state.Active || state.CompletedUncollected <= 0) return 0;
  Core::ExplorationMissionSaveData& run = *state.Active;
  const double reward = ExplorationStages::RewardFor(run.Stage, run.Efficiency);
  // Opens only the next stage, and only from the highest one: with stage 4 highest, a strong
  // enough run on 4 opens 5, while one on 2 opens nothing. The last stage has none after it.
  if (ExplorationStages::Unlocks(run.Efficiency) && run.Stage <= ExplorationStages::Count - 1 &&
      run.Stage >= state.HighestUnlockedStage)
    state.HighestUnlockedStage = run.Stage + 1;
  const int64_t elapsed = clock.ElapsedSince(run.StartedTimestamp);
  // Sets the start back by the carried seconds, so time already spent on the next run is kept: 500
  // carried seconds put it 500 seconds before now.
  run.StartedTimestamp = clock.Now() - ExplorationSchedule::CarrySeconds(elapsed, vipLevel);
  const int32_t collected = state.CompletedUncollected;
  state.CompletedUncollected = 0;
  return reward * collected;
}

double ExplorationManager::EfficiencyOf(double speed, double health, double attack, int32_t captainLevel,
                                        int32_t stage) {
  return ExplorationStages::EfficiencyOf(ExplorationPower::Final(speed, health, attack, captainLevel), stage);
}

// The result points into the roster given, so it is valid only as long as that list is unchanged.
// Null for an empty id or no match.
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

// Whether a run has a known stage and a finite, positive efficiency; a value that is not a number
// fails the test as well.
bool ExplorationManager::IsPayable(const Core::ExplorationMissionSaveData& run) {
  return run.Stage >= 1 && run.Stage <= ExplorationStages::Count && std::isfinite(run.Efficiency) && run.Efficiency > 0;
}

int64_t ExplorationManager::Clamp(int64_t value, int64_t low, int64_t high) { return std::clamp(value, low, high); }

}  // namespace QuarnHalvane::Exploration
