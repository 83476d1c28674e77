#include "fleets/salvage_service.h"

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "engine/core/argument_error.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/salvage_rules_207.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetSlotState;

}  // namespace

SalvageService::SalvageService(const Core::GameClock* clock, const Core::GameDatabase* database,
                               FleetAllocationService* fleets, Economy::ResourceInventory* inventory)
    : clock(clock), database(database), fleets(fleets), inventory(inventory) {
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
}

int32_t SalvageService::Deliver(std::string_view resourceId, int32_t amount) {
  return SalvageRules207::Deliver(*inventory, database->GetResource(resourceId), amount);
}

bool SalvageService::Unload(Core::FleetSlotSaveData& slot) {
  if (slot.Travel) return false;
  if (slot.State != FleetSlotState::Empty && slot.State != FleetSlotState::Allocated &&
      slot.State != FleetSlotState::Unloading)
    return false;
  if (!slot.Cargo) {
    // Unloading with nothing aboard (a save's leftover) would refuse every dispatch for good.
    if (slot.State != FleetSlotState::Unloading) return false;
    slot.State = FleetSlotState::Empty;
    return true;
  }
  Core::FleetCargo& cargo = *slot.Cargo;
  const int64_t before = cargo.Total();
  cargo.Metal = Deliver("Metal", cargo.Metal);
  cargo.Ionex = Deliver("Ionex", cargo.Ionex);
  cargo.Crystal = Deliver("EnergyCrystal", cargo.Crystal);
  cargo.Water = Deliver("Water", cargo.Water);
  const int64_t after = cargo.Total();
  if (after < 1) {
    slot.Cargo.reset();
    if (slot.State == FleetSlotState::Unloading) slot.State = FleetSlotState::Empty;
  }
  return after != before;
}

void SalvageService::SettleUpTo(int64_t) {
  if (remoteAuthority && remoteAuthority()) return;
  bool any = false;
  for (Core::FleetSlotSaveData& slot : fleets->Slots()) any = Unload(slot) || any;
  if (any) changed.Raise();
}

void SalvageService::Settle() { SettleUpTo(clock->Now()); }

}  // namespace QuarnHalvane::Fleets
