#pragma once

// The march-slot colony of fleets_test_support.h made ready for creature hunts: battle figures
// on its hulls (tier n: attack 10n, defence 2n, health 100n), Flux, a mailbox, a debris store,
// creatures on its world map, and the hunt service and battle resolver over them.

#include <memory>
#include <vector>

#include "core/save/wallet_save_data.h"
#include "economy/wallet/flux_service.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleets_test_support.h"
#include "mail/mailbox_service.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::Fleets {

// The colony stands at (100, 100).
inline std::vector<World::CreatureSlot> HuntCreatures() {
  return {
      World::CreatureSlot(7001, Core::WorldCoordinate::At(110, 100), 1, Core::CreatureVariant::Raider),
      World::CreatureSlot(7002, Core::WorldCoordinate::At(100, 130), 12, Core::CreatureVariant::Guardian),
      World::CreatureSlot(7003, Core::WorldCoordinate::At(90, 100), 1, Core::CreatureVariant::Warship),
      World::CreatureSlot(7004, Core::WorldCoordinate::At(100, 100), 1, Core::CreatureVariant::Raider),
  };
}

class HuntColony : public FleetColony {
 public:
  explicit HuntColony(int32_t commandCentreLevel = 12, std::vector<World::CreatureSlot> creatures = HuntCreatures())
      : FleetColony(commandCentreLevel) {
    for (Core::UnitDefinition* hull : hulls)
      for (int32_t tier = 1; tier <= hull->TierCount(); ++tier) {
        Core::UnitTierData& figures = hull->tiers[static_cast<size_t>(tier - 1)];
        figures.attack = 10.0 * tier;
        figures.defense = 2.0 * tier;
        figures.health = 100.0 * tier;
      }
    world = std::make_unique<World::WorldMap>(1, 2, std::vector<World::MapObject>{}, std::move(creatures));
    flux.StartNew(FleetStart);
    hunts = std::make_unique<CreatureHuntService>(
        &clock.Clock(), &data.Database(), travel.get(), fleets.get(), &flux, &mail,
        [this]() -> const World::WorldMap* { return world.get(); }, [this] { return colony; },
        [this] { return manager.CommandCenterLevel(); });
    resolver = std::make_unique<CreatureCombatResolver>(
        &clock.Clock(), &data.Database(), fleets.get(), travel.get(), hunts.get(), &Modifiers(), units.get(), &debris,
        &mail, [this] { return world.get(); }, [this]() -> const Core::CaptainRosterSaveData* { return &roster; });
    resolver->MissionResolved().Subscribe([this](const CreatureMissionResult& result) { results.push_back(result); });
  }

  void SetFlux(int32_t balance) {
    Core::FluxSaveData state = flux.Capture();
    state.Current = balance;
    flux.LoadFrom(&state, clock.Clock().Now());
  }
  World::CreatureSlot& Creature(int32_t id) { return *world->FindSlot(id); }
  // Travel, hunts and battles settled at the clock's now, in the session's order.
  void Settle() {
    const int64_t now = clock.Clock().Now();
    travel->SettleUpTo(now);
    hunts->SettleUpTo(now);
    resolver->SettleUpTo(now);
  }
  int64_t ArrivesAt(int32_t slot) { return fleets->Slot(slot)->Travel->ArrivesAt; }

  Economy::FluxService flux{&clock.Clock()};
  Mail::MailboxService mail;
  DebrisFieldStore debris{&clock.Clock()};
  std::unique_ptr<CreatureHuntService> hunts;
  std::unique_ptr<CreatureCombatResolver> resolver;
  std::vector<CreatureMissionResult> results;
};

}  // namespace QuarnHalvane::Fleets
