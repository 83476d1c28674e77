#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/modifiers/modifier_target.h"
#include "core/save/colony_logistics_save_data.h"
#include "core/world_geometry.h"
#include "engine/core/event.h"
#include "settlements/settlement_references.h"
#include "settlements/settlement_shipment.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class FluxService;
class ResourceInventory;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Settlements {

class ISettlementLogisticsSource;
class Settlement;

// Values fixed.
enum class ShipmentResult : int32_t {
  Success = 0,
  SettlementUnavailable = 1,
  SlotBusy = 2,
  NotEnoughHaulers = 3,
  ExceedsMarchCapacity = 4,
  NothingToCarry = 5,
  CannotAffordFlux = 6,
  NoPlayerColony = 7,
  ServerAuthorityRequired = 8,
};

// Hauler shipments from the settlements' stores to the main colony: one running shipment per
// settlement, sent by hand for Flux or, from VIP 10, automatically and free whenever a store is
// about to fill or holds a full convoy load. A delivery is never refused: what the colony's
// storage cannot hold is added beyond it and the resource marked. While the server decides,
// everything here stands still. Main thread only; nothing throws.
class SettlementLogistics {
 public:
  static constexpr int32_t ManualFluxCost = 5;
  static constexpr int32_t AutomaticVipLevel = 10;
  static constexpr const char* HaulerUnitId = "Unit_Hauler";
  static constexpr int32_t MinTier = 1;
  static constexpr int32_t MaxTier = 10;
  static constexpr int64_t NoBoundary = std::numeric_limits<int64_t>::max();

  // Values fixed.
  enum class AutomationState : int32_t {
    VipRequired = 0,
    Packed = 1,
    SlotBusy = 2,
    NoShips = 3,
    NoRoute = 4,
    NoCargo = 5,
    Waiting = 6,
    Ready = 7,
    SettlementUnavailable = 8,
  };

  struct AutomationQuote {
    AutomationState State = AutomationState::VipRequired;
    // Haulers by tier (index 0 for tier 1) an automatic convoy would take.
    std::array<int32_t, SettlementShipment::TierCount> Ships{};
    int32_t Count = 0;
    double Capacity = 0;
    int64_t RoundTripSeconds = 0;
    double SecondsUntilTrigger = std::numeric_limits<double>::infinity();
  };

  using ColonySquareFunction = std::function<Core::WorldCoordinate()>;
  using LevelFunction = std::function<int32_t()>;
  using OwnsSiteFunction = std::function<bool(const Settlement&)>;

  // Any collaborator may be absent: each check that needs one then refuses. None is owned.
  SettlementLogistics(const Core::GameDatabase* database, Economy::ResourceInventory* inventory,
                      Economy::UnitProductionService* units, Economy::FluxService* flux, const Core::GameClock* clock,
                      ColonySquareFunction playerColony, LevelFunction commandCentreLevel, LevelFunction vipLevel);
  SettlementLogistics(const SettlementLogistics&) = delete;
  SettlementLogistics& operator=(const SettlementLogistics&) = delete;

  // The registry outlives this service.
  void BindSettlements(const ISettlementLogisticsSource* source, OwnsSiteFunction ownsSite);

  // Settable: true while the server decides shipments.
  std::function<bool()> RemoteAuthority;
  // Optional overrides of a settlement's route, leg time and site identity.
  std::function<bool(const Settlement&)> RouteAvailable;
  std::function<int64_t(const Settlement&)> TravelSeconds;
  std::function<std::string(const Settlement&)> SiteIdentity;

  // In departure order.
  std::span<const std::unique_ptr<SettlementShipment>> Shipments() const { return shipments; }
  // The first running shipment of the settlement; null for none.
  const SettlementShipment* ShipmentFor(const std::string& settlementId) const;
  const std::set<std::string>& OverCapacityResources() const { return overCapacity; }
  bool IsOverCapacity(const std::optional<std::string>& resourceId) const;
  int64_t SettledTo() const { return settledTo; }

  bool MayDispatchAutomatically() const;
  int32_t FluxCostFor(bool automatic) const;
  int32_t ManualFluxCostNow() const { return ManualFluxCost; }

  bool IsOwned(const Settlement* settlement) const;
  // False also when the leg would never end.
  bool HasRoute(const Settlement& settlement) const;
  int32_t MarchHaulerCeiling() const;
  double HoldPerHauler(int32_t tier) const;
  // At least 1 s; 0 without squares or a hauler, Unreachable when a hauler never arrives.
  int64_t LegSeconds(const Settlement& settlement) const;
  double CargoAvailable(const Settlement& settlement) const;

  ShipmentResult CanShip(const Settlement* settlement, int32_t haulers, int32_t tier, bool automatic) const;
  ShipmentResult TryShip(Settlement* settlement, int32_t haulers, int32_t tier, bool automatic);
  AutomationQuote AutomationFor(const Settlement* settlement) const;

  // The colony chain's steps, all at one time.
  void SettleUpTo(int64_t timestamp);
  void ReleaseWhereThereIsRoom();
  void DispatchAutomaticAt(int64_t timestamp);
  int64_t NextBoundaryAfter(int64_t after) const;

  Core::ColonyLogisticsSaveData Capture() const;
  // Replaces the shipments and marks; null leaves them empty.
  void LoadFrom(const Core::ColonyLogisticsSaveData* saved);

  Engine::Event<const SettlementShipment&>& Dispatched() { return dispatched; }
  // With the amounts unloaded by resource id.
  Engine::Event<const SettlementShipment&, const std::map<std::string, double>&>& Delivered() { return delivered; }
  Engine::Event<const SettlementShipment&>& Returned() { return returned; }

 private:
  bool ServerDecides() const { return RemoteAuthority && RemoteAuthority(); }
  bool KnowsResource(const std::string& resourceId) const;
  int32_t VipLevelNow() const;
  double RegistryBonus(Core::ModifierTarget target) const;
  const SettlementReferences& References() const;
  int32_t ReadyHaulers(int32_t tier) const;
  bool HaulersBackAtSettlement(const SettlementShipment& shipment) const;
  void Fill(SettlementShipment& shipment, Settlement& settlement, double hold) const;
  void Unload(const SettlementShipment& shipment);
  void Release(const SettlementShipment& shipment);
  void Depart(std::unique_ptr<SettlementShipment> shipment, Settlement& settlement, double hold);
  // Runs every leg the time reaches; true once the haulers are home and the shipment is done.
  bool Advance(SettlementShipment& shipment, int64_t timestamp);

  const Core::GameDatabase* database;
  Economy::ResourceInventory* inventory;
  Economy::UnitProductionService* units;
  Economy::FluxService* flux;
  const Core::GameClock* clock;
  ColonySquareFunction playerColony;
  LevelFunction commandCentreLevel;
  LevelFunction vipLevel;
  const ISettlementLogisticsSource* registry = nullptr;
  OwnsSiteFunction ownsSite;
  // What the stores fill against while no registry is bound.
  SettlementReferences ownReferences;
  std::vector<std::unique_ptr<SettlementShipment>> shipments;
  std::set<std::string> overCapacity;
  int64_t settledTo = 0;
  Engine::Event<const SettlementShipment&> dispatched;
  Engine::Event<const SettlementShipment&, const std::map<std::string, double>&> delivered;
  Engine::Event<const SettlementShipment&> returned;
};

}  // namespace QuarnHalvane::Settlements
