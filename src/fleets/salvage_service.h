#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/world_geometry.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"
#include "fleets/fleet_travel_result.h"
#include "fleets/salvage_result.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
struct FleetSlotSaveData;
struct UnitDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class FluxService;
class ModifierService;
class ResourceInventory;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Mail {
class MailboxService;
}

namespace QuarnHalvane::Fleets {

class DebrisField;
class DebrisFieldStore;
class FleetAllocationService;
class FleetTravelService;

// Salvage missions: a march slot with salvagers flies to a live debris field for Flux, loads as
// much of it as its hold takes when it arrives, and brings it home, where the cargo of every slot
// that is home is poured into the main colony's store as far as it has room; what does not fit
// waits aboard for a later settle. A field that is gone when the fleet arrives costs nothing: the
// Flux comes back with a notice. A mission has no record of its own: it is a slot on a debris
// leg, and the field is reserved for it from dispatch to collection. Orders check in a fixed
// order and change nothing when refused. Stands still while the server decides. Main thread only.
class SalvageService final : public Economy::ISettleParticipant {
 public:
  static constexpr std::string_view SalvagerUnitId = "Unit_Salvager";
  static constexpr int32_t FluxCost = 10;

  using PlayerColony = std::function<Core::WorldCoordinate()>;

  // Throws Engine::ArgumentNullError naming the first missing one of "flux", "mail", "clock",
  // "database", "fleets", "travel", "debris", "inventory" and "playerColony". The modifiers may
  // be absent (no cargo bonus). None is owned.
  SalvageService(const Core::GameClock* clock, const Core::GameDatabase* database, FleetAllocationService* fleets,
                 FleetTravelService* travel, DebrisFieldStore* debris, Economy::ResourceInventory* inventory,
                 Economy::FluxService* flux, Mail::MailboxService* mail, PlayerColony playerColony,
                 const Economy::ModifierService* modifiers);
  SalvageService(const SalvageService&) = delete;
  SalvageService& operator=(const SalvageService&) = delete;

  // True while the server owns the colony economy or a server is configured; empty answers false.
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }
  bool RemoteAuthority() const { return remoteAuthority && remoteAuthority(); }

  // Holds. A slot's hold that is not a whole number an int can carry reads 0 here.
  double CargoOf(const Core::UnitDefinition* unit, int32_t tier) const;
  double CargoOf(const Core::UnitDefinition* unit, int32_t tier, int64_t time) const;
  double RawCapacityOf(int32_t slotIndex) const;
  double RawCapacityOf(int32_t slotIndex, int64_t time) const;
  int32_t CapacityOf(int32_t slotIndex) const;
  bool HasSalvager(int32_t slotIndex) const;

  // The field a slot flies to or waits at; 0 for none.
  int32_t SalvageTargetOf(int32_t slotIndex) const;
  // The first slot salvaging the field; -1 for none.
  int32_t FleetSalvaging(int32_t debrisId) const;
  bool IsReserved(int32_t debrisId) const { return FleetSalvaging(debrisId) >= 0; }

  // The live fields, nearest to the colony's cell first (ties by id) and at most maxResults when
  // above 0; without a colony cell, every live field in store order.
  std::vector<const DebrisField*> Search(int32_t maxResults) const;

  SalvageResult CanSalvage(int32_t slotIndex, int32_t debrisId) const;
  // Spends the Flux and sends the slot; a dispatch refused after the spend is refunded.
  SalvageResult TrySalvage(int32_t slotIndex, int32_t debrisId);
  // Throws the cargo of a slot that is home overboard.
  SalvageResult DiscardCargo(int32_t slotIndex);
  // Throws Engine::ArgumentOutOfRangeError for a travel refusal no salvage order can meet.
  static SalvageResult Translate(FleetTravelResult result);

  // The next arrival of a salvage leg, out or home, after the time; the largest time for none
  // and while the server decides.
  int64_t NextBoundaryAfter(int64_t time) const;
  // Collects at every slot that has arrived at its field, then unloads every slot that is home,
  // in slot order.
  void SettleUpTo(int64_t timestamp) override;
  void Settle();

  static void Split(const DebrisField& field, int64_t total, int32_t& metal, int32_t& ionex, int32_t& crystal);
  // The main colony's store, by resource id; returns what is left undelivered.
  int32_t Deliver(std::string_view resourceId, int32_t amount);

  // After a mission was sent or cargo discarded, and once per settle that changed anything.
  Engine::Event<>& Changed() { return changed; }

 private:
  bool Collect(int32_t slotIndex, int64_t time);
  bool Unload(Core::FleetSlotSaveData& slot);

  const Core::GameClock* clock;
  const Core::GameDatabase* database;
  FleetAllocationService* fleets;
  FleetTravelService* travel;
  DebrisFieldStore* debris;
  Economy::ResourceInventory* inventory;
  Economy::FluxService* flux;
  Mail::MailboxService* mail;
  PlayerColony playerColony;
  const Economy::ModifierService* modifiers;
  std::function<bool()> remoteAuthority;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Fleets
