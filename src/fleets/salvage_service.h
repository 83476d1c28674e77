#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "economy/production/production_source.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
struct FleetSlotSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ResourceInventory;
}

namespace QuarnHalvane::Fleets {

class FleetAllocationService;

// The cargo of march slots that are home, poured into the main colony's store as far as it has
// room; what does not fit waits aboard for a later settle, and an emptied slot that was
// unloading is free again. Salvage missions build on it. Stands still while the server decides.
// Main thread only.
class SalvageService final : public Economy::ISettleParticipant {
 public:
  // Throws Engine::ArgumentNullError naming the first missing one of "clock", "database",
  // "fleets" and "inventory". None is owned.
  SalvageService(const Core::GameClock* clock, const Core::GameDatabase* database, FleetAllocationService* fleets,
                 Economy::ResourceInventory* inventory);
  SalvageService(const SalvageService&) = delete;
  SalvageService& operator=(const SalvageService&) = delete;

  // True while the server owns the colony economy or a server is configured; empty answers false.
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }

  // The main colony's store, by resource id; returns what is left undelivered.
  int32_t Deliver(std::string_view resourceId, int32_t amount);

  // Unloads every slot at home with cargo, in slot order.
  void SettleUpTo(int64_t timestamp) override;
  void Settle();

  // Once per settle that changed a cargo.
  Engine::Event<>& Changed() { return changed; }

 private:
  bool Unload(Core::FleetSlotSaveData& slot);

  const Core::GameClock* clock;
  const Core::GameDatabase* database;
  FleetAllocationService* fleets;
  Economy::ResourceInventory* inventory;
  std::function<bool()> remoteAuthority;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Fleets
