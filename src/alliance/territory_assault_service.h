#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "alliance/alliance_territory.h"
#include "core/debris_outcome.h"
#include "core/save/fleet_save_data.h"
#include "core/save/territory_assaults_save_data.h"
#include "core/world_geometry.h"
#include "engine/core/event.h"
#include "fleets/fleet_travel_result.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Fleets {
class FleetAllocationService;
class FleetTravelService;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::Alliance {

class AllianceService;

enum class AssaultOrderResult : int32_t {
  Success = 0,
  NoStructureThere = 1,
  OwnAlliance = 2,
  SlotBusy = 3,
  TravelRefused = 4,
  ServerAuthorityRequired = 5,
};

const char* AssaultOrderResultName(AssaultOrderResult result);

struct AssaultOrder {
  AssaultOrderResult Result = AssaultOrderResult::Success;
  // Meaningful with TravelRefused.
  Fleets::FleetTravelResult Travel = Fleets::FleetTravelResult::Success;

  bool IsSuccess() const { return Result == AssaultOrderResult::Success; }
  // "TravelRefused:AlreadyTravelling", else the result's name.
  std::string ToString() const;

  bool operator==(const AssaultOrder&) const = default;
};

enum class AssaultOutcome : int32_t {
  Pending = 0,
  DemolitionBegun = 1,
  NoTarget = 2,
  NoLongerHostile = 3,
  Repulsed = 4,
};

const char* AssaultOutcomeName(AssaultOutcome outcome);

// One resolved assault; kept in memory only.
struct AssaultReport {
  int32_t SlotIndex = 0;
  int32_t SectorColumn = 0;
  int32_t SectorRow = 0;
  // Who held the structure when the order was given.
  std::string TargetAllianceId;
  int64_t ArrivedAt = 0;
  AssaultOutcome Outcome = AssaultOutcome::Pending;
  // What began or reinforced the siege.
  double SurvivingTonnage = 0;
  // No supporting units stood at the structure.
  bool Undefended = false;
};

// Sends a march slot against another alliance's structure on the local map and, on arrival,
// fights the structure's supporting fleet (when it has one) and lays a siege with what is left.
// A fleet that began a demolition stays at the structure until its siege ends or the structure
// falls, and is then sent home; sieges are not saved, so a load sends such fleets home at once.
// While the server is the authority every order is refused; settling goes on. Main thread only;
// nothing throws while settling.
class TerritoryAssaultService {
 public:
  struct Holder {
    AllianceTerritory* Territory = nullptr;
    AllianceTerritory::Structure* Structure = nullptr;
  };

  // Throws Engine::ArgumentNullError naming the first missing one of "database", "alliances",
  // "fleets", "travel" and "modifiers". None is owned; the clock may be absent.
  TerritoryAssaultService(const Core::GameDatabase* database, AllianceService* alliances,
                          Fleets::FleetAllocationService* fleets, Fleets::FleetTravelService* travel,
                          const Economy::ModifierService* modifiers, const Core::GameClock* clock,
                          std::string attackerOwnerId);
  ~TerritoryAssaultService();
  TerritoryAssaultService(const TerritoryAssaultService&) = delete;
  TerritoryAssaultService& operator=(const TerritoryAssaultService&) = delete;

  // Empty answers false.
  std::function<bool()> RemoteAuthority;

  const std::vector<Core::TerritoryAssaultSaveData>& Pending() const { return pending; }
  // The slots whose fleet stays at a structure it besieges.
  const std::vector<Core::TerritoryAssaultSaveData>& Besieging() const { return besieging; }
  const std::vector<AssaultReport>& Reports() const { return reports; }
  int64_t SettledTo() const { return settledTo; }

  bool IsAssaulting(int32_t slotIndex) const { return Find(slotIndex) != nullptr; }
  // A refused order changes nothing.
  AssaultOrder Order(int32_t slotIndex, Core::WorldSector sector);
  // The first territory, in the alliance model's order, with a structure anchored there.
  Holder HolderOf(Core::WorldSector sector) const;
  // The earliest arrival strictly after the time; INT64_MAX without one.
  int64_t NextBoundaryAfter(int64_t after) const;
  // Resolves every assault due by the time, earliest arrival first.
  void SettleUpTo(int64_t timestamp);

  Core::TerritoryAssaultsSaveData Capture() const;
  // Bad entries are dropped with a repair warning each; besieging fleets are sent home.
  void LoadFrom(const Core::TerritoryAssaultsSaveData* data);

  // The fleet's line tonnage (healthy hulls of known units) and its healthy lines.
  double TonnageOf(std::span<const Core::FleetUnitEntry> lines) const;
  static std::vector<Core::FleetInventoryEntry> HealthyOf(std::span<const Core::FleetUnitEntry> lines);

  Engine::Event<const AssaultReport&>& AssaultResolved() { return assaultResolved; }
  // Debris of a battle at a structure, where it fell.
  Engine::Event<const Core::WorldCoordinate&, const Core::DebrisOutcome&>& UnitsLost() { return unitsLost; }

 private:
  const Core::TerritoryAssaultSaveData* Find(int32_t slotIndex) const;
  void Resolve(const Core::TerritoryAssaultSaveData& assault);
  AssaultOutcome Attempt(const Core::TerritoryAssaultSaveData& assault, const Holder& holder, AssaultReport& report);
  bool Fight(Core::FleetSlotSaveData& slot, AllianceTerritory::Structure& structure, int64_t timestamp,
             const Core::WorldCoordinate& where, double& survivingTonnage);
  void Spill(const Core::WorldCoordinate& where, const Core::DebrisOutcome& debris);
  // Sends home every besieging fleet at the sector, or every one whose siege stands no more.
  void EndSieges(std::optional<Core::WorldSector> fallen, int64_t at);
  void SendHome(int32_t slotIndex, int64_t at);

  const Core::GameDatabase* database;
  AllianceService* alliances;
  Fleets::FleetAllocationService* fleets;
  Fleets::FleetTravelService* travel;
  const Economy::ModifierService* modifiers;
  const Core::GameClock* clock;
  std::string attackerOwnerId;
  std::vector<Core::TerritoryAssaultSaveData> pending;
  std::vector<Core::TerritoryAssaultSaveData> besieging;
  std::vector<AssaultReport> reports;
  int64_t settledTo = 0;
  uint64_t siteCancelledToken = 0;
  Engine::Event<const AssaultReport&> assaultResolved;
  Engine::Event<const Core::WorldCoordinate&, const Core::DebrisOutcome&> unitsLost;
};

}  // namespace QuarnHalvane::Alliance
