#pragma once

#include <cstdint>
#include <functional>

#include "core/save/fleet_save_data.h"
#include "core/world_geometry.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"
#include "fleets/fleet_travel_result.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class DiamondWallet;
class ModifierService;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::World {
class WorldMap;
}

namespace QuarnHalvane::Fleets {

class FleetAllocationService;

// Flies the march slots: a straight leg from the colony's cell to the target and, turned
// around, a leg home. It moves slots Allocated → Outbound → AtTarget and Returning → home;
// what happens at the target is the missions'. Positions and remaining times are worked out
// from the leg whenever asked, so nothing moves between settles. Orders check in a fixed order
// and change nothing when refused; a recall that was paid and could not turn is refunded.
// Main thread only; settling raises nothing of its own.
class FleetTravelService final : public Economy::ISettleParticipant {
 public:
  // What a recall by hand costs, in Velix.
  static constexpr int64_t RecallCost = 50;
  static constexpr int32_t SignalPreparationSeconds = 10;
  static constexpr int32_t CombatSignalPreparationSeconds = 20;

  using PlayerColony = std::function<Core::WorldCoordinate()>;
  using WorldSource = std::function<const World::WorldMap*()>;

  // Throws Engine::ArgumentNullError naming the first missing one of "units", "clock",
  // "database", "fleets", "modifiers", "diamond", "playerColony" and "world". None is owned.
  FleetTravelService(const Core::GameClock* clock, const Core::GameDatabase* database, FleetAllocationService* fleets,
                     const Economy::ModifierService* modifiers, Economy::UnitProductionService* units,
                     Economy::DiamondWallet* diamond, PlayerColony playerColony, WorldSource world);
  FleetTravelService(const FleetTravelService&) = delete;
  FleetTravelService& operator=(const FleetTravelService&) = delete;

  // Dispatch. CanDispatch checks a plain-cell order without changing anything.
  FleetTravelResult CanDispatch(int32_t slotIndex, const Core::WorldCoordinate& target) const;
  FleetTravelResult TryDispatch(int32_t slotIndex, const Core::WorldCoordinate& target);
  // The id is forced to 0 for a plain cell.
  FleetTravelResult TryDispatch(int32_t slotIndex, const Core::WorldCoordinate& target, Core::TargetKind kind,
                                int32_t targetId);
  // A signal leg: the march without its fixed minutes, after 10 s (20 s for combat) of
  // preparation at the colony.
  FleetTravelResult TryDispatchExploration(int32_t slotIndex, const Core::WorldCoordinate& target, int32_t missionId,
                                           bool combat);

  // Turning around. A recall is paid; the missions send home free, at the moment they ended.
  FleetTravelResult TryRecall(int32_t slotIndex);
  FleetTravelResult TurnAroundRefusal(int32_t slotIndex) const;
  FleetTravelResult TurnAround(int32_t slotIndex, int64_t time, Core::ReturnDisposition disposition);
  FleetTravelResult SendHomeAt(int32_t slotIndex, int64_t time, Core::ReturnDisposition disposition) {
    return TurnAround(slotIndex, time, disposition);
  }

  // Where a slot is: (0, 0) for none or an empty slot, the colony's centre while home.
  Core::WorldPoint PositionOf(int32_t slotIndex, int64_t time) const;
  // Seconds until the leg ends; 0 without a leg or once it has.
  int64_t RemainingSeconds(int32_t slotIndex, int64_t time) const;

  // Settling, every tick and before every save.
  void SettleUpTo(int64_t timestamp) override { SettleTravelUpTo(timestamp, false); }
  void Settle();
  void SettleTravelUpTo(int64_t time, bool explorationBoundary);
  // The units of a finished mission back into the colony and the captain free; cargo stays
  // aboard to be unloaded. The leg is left as it is.
  void Unload(Core::FleetSlotSaveData& slot);

  // Speeds and times the screens show.
  double SpeedBonus() const;
  double EffectiveHullSpeed(int32_t slotIndex, int64_t time, double missionBonus) const;
  int64_t TravelSecondsFor(int32_t slotIndex, double distance, Core::TargetKind kind, bool returning, bool rally) const;
  int64_t TravelSecondsFor(const Core::FleetSlotSaveData& preview, double distance, Core::TargetKind kind,
                           bool returning, bool rally) const;
  int64_t GatherOutboundSecondsFor208(int32_t slotIndex, double distance) const;
  int64_t GatherOutboundSecondsFor208(const Core::FleetSlotSaveData& preview, double distance) const;
  int64_t CreatureHuntOutboundSecondsFor(int32_t slotIndex, double distance) const;
  int64_t CreatureHuntOutboundSecondsFor(const Core::FleetSlotSaveData& preview, double distance) const;
  // The world map's occupant of the cell; 0 without a map.
  int32_t OccupantAt(const Core::WorldCoordinate& cell) const;

  // Signal legs settle only through the exploration's own settling while it has a coordinator,
  // and not at all while the server runs the exploration. An empty function answers false.
  bool ExplorationHasEventCoordinator() const { return explorationHasEventCoordinator; }
  void SetExplorationHasEventCoordinator(bool value) { explorationHasEventCoordinator = value; }
  void SetServerOwnsExploration(std::function<bool()> hook) { serverOwnsExploration = std::move(hook); }

  // After any slot changed, once per order or settle.
  Engine::Event<>& Changed() { return changed; }
  // A mission's fleet is home, before its units leave it: slot index, slot, arrival time.
  Engine::Event<int32_t, Core::FleetSlotSaveData&, int64_t>& MissionReturned() { return missionReturned; }

 private:
  FleetTravelResult Check(int32_t slotIndex, const Core::WorldCoordinate& target, Core::TargetKind kind,
                          int64_t now) const;
  Core::FleetTravelSaveData BeginLeg(const Core::FleetSlotSaveData& slot, const Core::WorldPoint& from,
                                     const Core::WorldPoint& to, const Core::WorldCoordinate& target,
                                     Core::TargetKind kind, int32_t targetId, int64_t time, bool returning) const;
  double Saving(int64_t time) const;

  const Core::GameClock* clock;
  const Core::GameDatabase* database;
  FleetAllocationService* fleets;
  const Economy::ModifierService* modifiers;
  Economy::UnitProductionService* units;
  Economy::DiamondWallet* diamond;
  PlayerColony playerColony;
  WorldSource world;
  std::function<bool()> serverOwnsExploration;
  bool explorationHasEventCoordinator = false;
  Engine::Event<> changed;
  Engine::Event<int32_t, Core::FleetSlotSaveData&, int64_t> missionReturned;
};

}  // namespace QuarnHalvane::Fleets
