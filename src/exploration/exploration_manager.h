#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/exploration_save_data.h"
#include "core/signal_catalog.h"
#include "core/world_geometry.h"
#include "engine/core/event.h"
#include "exploration/exploration_action_result.h"
#include "exploration/signal_network.h"

namespace QuarnHalvane::Core {
class GameClock;
struct ActiveFleetSaveData;
struct CaptainRosterSaveData;
struct CaptainSaveData;
struct FleetSaveData;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Core {
class IArenaCosmetics;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class FluxService;
class PopulationService;
class ResourceInventory;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Fleets {
class CreatureCombatResolver;
class FleetAllocationService;
class FleetTravelService;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::World {
class WorldMap;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Captains {
class CaptainAllocationService;
}  // namespace QuarnHalvane::Captains

namespace QuarnHalvane::Exploration {

// The colony's exploration service. It owns the live "Exploration" section and is the entry to
// the signal network. It also carries the retired idle stage runs: once attached to the network
// an old save is migrated once, no new run can start, and a run still going is booked once when
// it has run its four hours, which frees its captain.
class ExplorationManager {
 public:
  // What the signals use of the colony. Nothing is owned; a missing member reads as none: no
  // units, no slots, no map, an unknown colony cell, Command Centre level 0.
  struct SignalColony {
    const Core::GameDatabase* Database = nullptr;
    Fleets::FleetAllocationService* Slots = nullptr;
    Fleets::FleetTravelService* Travel = nullptr;
    const Economy::UnitProductionService* Units = nullptr;
    std::function<const World::WorldMap*()> World;
    std::function<Core::WorldCoordinate()> ColonyCell;
    std::function<int32_t()> CommandCentre;
    // The deepest world region the player has reached; 1 without one.
    std::function<int32_t()> DeepestRegion;
    // Asks for the game to be saved after a signal order changed the network.
    std::function<void()> SaveGame;
    // What a mission steps with: the population and fleet travel brought up to a time, the
    // colony's gathering multiplier of a resource at a time, the battles, and where a success
    // is paid.
    std::function<void(int64_t)> BringUpTo;
    std::function<double(std::string_view resource, int64_t time)> GatheringMultiplier;
    Fleets::CreatureCombatResolver* Battles = nullptr;
    Economy::ResourceInventory* Inventory = nullptr;
    Economy::PopulationService* Population = nullptr;
    std::function<Core::IArenaCosmetics*()> Cosmetics;
    std::function<Core::CaptainRosterSaveData*()> Roster;
    // The quest event of a success, once per mission: its id and the day of the success.
    std::function<void(const std::string& missionId, int64_t day)> RecordExploration;
  };

  static constexpr const char* NotLinked = "Keşif bağlantısı hazır değil.";
  static constexpr const char* RequestIdNeeded = "İşlem kimliği gerekli.";
  static constexpr const char* RequestIdUsed = "İşlem kimliği başka emir için kullanılmış.";
  static constexpr const char* NoReachableTarget = "Erişilebilir hedef bulunamadı.";
  static constexpr const char* RallyNeeded = "Rally bağlantısı gerekli.";
  static constexpr const char* CatalogueMissing = "Toplama referans kataloğu eksik.";
  static constexpr const char* CargoShort = "Uygun Hauler/kargo yetersiz.";
  static constexpr const char* WarFleetNeeded = "Gerçek savaş filosu gerekli.";
  static constexpr const char* NoActiveMission = "Etkin görev bulunamadı.";
  static constexpr const char* Abandoned = "Abandoned";
  static constexpr const char* GatheringMissing = "Toplama içeriği eksik.";
  static constexpr const char* FleetNotAtTarget = "Filo hedefte değil.";
  static constexpr const char* BattleLost = "Savaş kaybedildi.";
  // The stay at a solar, rescue or colossal signal.
  static constexpr int64_t StaySeconds = 60;
  // Longer request ids are refused, so that the stored commands stay small.
  static constexpr std::size_t MaxRequestIdLength = 128;

  // How far a signal lies: its target is the first cell whose march takes this long.
  static constexpr int64_t TargetMinSeconds = 210;
  static constexpr int64_t TargetMaxSeconds = 360;
  static constexpr int32_t TargetRings = 30;
  // The march speed when the colony has no ready ship.
  static constexpr double DefaultSearchSpeed = 10;
  // The flux of a stage run.
  static constexpr int32_t LaunchFlux = 10;

  // Starts with a new section.
  ExplorationManager(Core::GameClock& clock, Economy::FluxService& flux);

  // Links the network: the catalogue its signals are paid from, the world's seed (1 without a
  // world) and whether a server client runs the network (empty: never). Migrates the section
  // once.
  void AttachNetwork(int32_t worldSeed, Core::SignalCatalog catalogue, std::function<bool()> serverRunsNetwork = {});
  bool NetworkAttached() const { return attached; }
  void AttachColony(SignalColony colony) { this->colony = std::move(colony); }

  // Generates the due batches of signals and prepares again every offered mine without ore;
  // nothing before AttachNetwork.
  void RefreshSignals();
  // A new signal's resource, enemy level, ore load and target.
  void PrepareSignal(Core::SignalMission& mission) const;
  // The first cell, ring by ring from the colony and turning with the network's sequence, in
  // the colony's region, free on the map and not the target of a signal on offer or under way,
  // that the fastest ready ship reaches in 210 to 360 s. Invalid when none is, or when the
  // colony's cell is not known.
  Core::WorldCoordinate FindSignalTarget(const Core::SignalMission& mission) const;
  // The hauler cargo of the best haulers one slot could carry now: ready at home, or in a slot
  // that is not out.
  double AvailableCargo() const;
  // The hauler cargo of the slot's healthy haulers; 0 for no such slot.
  double SignalCargo(int32_t slotIndex) const;

  // Sends the slot to the signal; none on success, else the first refusal, with nothing
  // changed. The request id makes it idempotent: the same order again succeeds without a second
  // fleet, another order under the same id is refused.
  std::optional<std::string> DispatchSignal(std::string_view missionId, int32_t slotIndex, Core::SignalRoute route,
                                            std::string_view requestId);
  // Calls a reserved signal's fleet home by the paid recall; the signal ends without success.
  std::optional<std::string> AbandonSignal(std::string_view missionId);
  // Replaces one of today's offers by another kind; true when it did.
  bool RescanSignal(std::string_view missionId);
  // "local:signal:12:3:Balanced": the order a request id stands for.
  static std::string CommandText(std::string_view missionId, int32_t slotIndex, Core::SignalRoute route);

  // Called every simulation second, when saving and after time away, with the player's VIP
  // level. Before the migration it banks finished runs and returns how many it newly banked;
  // after it, it books a finished run and bounds the local network, and returns 0.
  int32_t Settle(int32_t vipLevel);
  // Steps the missions due up to the time, in time order (ties by id): arrival, the stay or the
  // battle, the return home. Nothing moves before AttachNetwork, while the clock is rewound, or
  // while a server client runs the network.
  void SettleNetwork(int64_t time);
  void SettleUpTo(int64_t time) { SettleNetwork(time); }
  // The next step time after the time; the largest 64-bit value for none, and while a server
  // client runs the network.
  int64_t NextSignalBoundaryAfter(int64_t time) const;
  // Books a success once and pays it: archive cosmetics, the package, the quest event, seals.
  void DeliverSignal(Core::SignalMission& mission, int64_t at);
  // Turns the network's seals into captain shards; the seals left over stay.
  void DeliverSeals();
  // A mission's fleet is home, for the quest runtime.
  Engine::Event<const Core::SignalMission&>& SignalReturned() { return signalReturned; }

  // Replaces the live section by a copy of the given one (a new one for null) and repairs it.
  void LoadFromSnapshot(const Core::ExplorationSaveData* section);
  // The live section itself.
  const Core::ExplorationSaveData& ToSnapshot() const { return state; }

  int32_t HighestUnlockedStage() const { return state.HighestUnlockedStage; }
  const std::optional<Core::ExplorationMissionSaveData>& Active() const { return state.Active; }
  bool IsRunning() const { return state.Active.has_value(); }
  int32_t CompletedUncollected() const { return state.CompletedUncollected; }
  const Core::SignalCatalog& Catalog() const { return signalCatalog; }
  // The rules over the live section's network.
  SignalNetwork Signals() { return SignalNetwork(state.Network); }
  bool IsDeployed(std::string_view captainId) const;

  // The retired stage runs: no screen calls these, and since every attached manager is migrated
  // no run launches.
  ExplorationActionResult CanLaunch(std::string_view unitId, int32_t tier, double speed, double health, double attack,
                                    int32_t stage, std::string_view captainId,
                                    const Core::CaptainRosterSaveData* roster, const Core::FleetSaveData* fleet,
                                    const Core::ActiveFleetSaveData* activeFleet,
                                    const Captains::CaptainAllocationService* allocations) const;
  bool TryLaunch(std::string_view unitId, int32_t tier, double speed, double health, double attack, int32_t stage,
                 std::string_view captainId, const Core::CaptainRosterSaveData* roster,
                 const Core::FleetSaveData* fleet, const Core::ActiveFleetSaveData* activeFleet,
                 const Captains::CaptainAllocationService* allocations);
  // The reward of the banked runs; the unfinished part of the current one carries over.
  double Collect(int32_t vipLevel);
  void Recall() { state.Active.reset(); }

  static double EfficiencyOf(double speed, double health, double attack, int32_t captainLevel, int32_t stage);
  static const Core::CaptainSaveData* Find(const Core::CaptainRosterSaveData* roster, std::string_view captainId);
  static bool IsOnRoster(const Core::CaptainRosterSaveData* roster, std::string_view captainId);
  // A stage of 1 to 10 and a finite efficiency above 0.
  static bool IsPayable(const Core::ExplorationMissionSaveData& run);
  static int64_t Clamp(int64_t value, int64_t low, int64_t high);

 private:
  bool ServerRunsNetwork() const { return serverRunsNetwork && serverRunsNetwork(); }
  int32_t CommandCentreLevel() const { return colony.CommandCentre ? colony.CommandCentre() : 0; }
  void SaveGame() const {
    if (colony.SaveGame) colony.SaveGame();
  }

  Core::GameClock& clock;
  Economy::FluxService& flux;
  Core::ExplorationSaveData state;
  bool attached = false;
  Core::SignalCatalog signalCatalog;
  std::function<bool()> serverRunsNetwork;
  SignalColony colony;
  bool settling = false;
  Engine::Event<const Core::SignalMission&> signalReturned;

  // PrepareSignal with the Command Centre level and the cargo already read.
  void Prepare(Core::SignalMission& mission, int32_t commandCentre, double cargo) const;
  void StepArrival(Core::SignalMission& mission, int64_t at);
  void StepStayEnd(Core::SignalMission& mission, int64_t at);
  void StepHome(Core::SignalMission& mission, int64_t at);
  int64_t ReturnArrival(int32_t slotIndex, int64_t fallback) const;
};

}  // namespace QuarnHalvane::Exploration
