#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "economy/production/production_source.h"
#include "engine/core/event.h"
#include "fleets/creature_mission_result.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
struct CaptainRosterSaveData;
struct FleetSlotSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Mail {
class MailboxService;
}

namespace QuarnHalvane::World {
class CreatureSlot;
class WorldMap;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Fleets {

class CreatureHuntService;
class DebrisFieldStore;
class FleetAllocationService;
class FleetTravelService;

// Fights the battle of a march slot that reached its creature, and applies it: the slot keeps
// its survivors, the wreckage goes to the debris store at the creature's cell, a beaten
// creature respawns later, the loot goes aboard, the fleet turns home and the report is mailed.
// Battles are dated at the fleet's arrival, however late they are settled. A battle that cannot
// be fought (bad authored data) leaves the slot as it was and says why in the result's Error;
// the warning is logged once per leg. Main thread only.
class CreatureCombatResolver final : public Economy::ISettleParticipant {
 public:
  using WorldSource = std::function<World::WorldMap*()>;
  using RosterSource = std::function<const Core::CaptainRosterSaveData*()>;

  // Throws Engine::ArgumentNullError naming the first missing one of "debris", "mail", "clock",
  // "database", "fleets", "travel", "hunts", "modifiers", "units", "world" and "roster". None is
  // owned.
  CreatureCombatResolver(const Core::GameClock* clock, const Core::GameDatabase* database,
                         FleetAllocationService* fleets, FleetTravelService* travel, const CreatureHuntService* hunts,
                         const Economy::ModifierService* modifiers, Economy::UnitProductionService* units,
                         DebrisFieldStore* debris, Mail::MailboxService* mail, WorldSource world, RosterSource roster);
  CreatureCombatResolver(const CreatureCombatResolver&) = delete;
  CreatureCombatResolver& operator=(const CreatureCombatResolver&) = delete;

  // Every slot awaiting its battle, each at min(its arrival, the time).
  void SettleUpTo(int64_t timestamp) override;
  void Settle();
  // A hunt's battle at the time.
  CreatureMissionResult Resolve(int32_t slotIndex, int64_t time);
  // A signal's battle against a creature of its own, its groups cut to the budget's share (at
  // least one hull each).
  CreatureMissionResult ResolveOwned(int32_t slotIndex, int64_t time, World::CreatureSlot* creature,
                                     double enemyBudget);

  const std::optional<CreatureMissionResult>& LastResult() const { return lastResult; }
  // Every resolution, errors too; listeners count only resolved ones.
  Engine::Event<const CreatureMissionResult&>& MissionResolved() { return missionResolved; }

  // Loads the hunt's loot for a creature of the level into the slot's cargo; none when the level
  // pays nothing.
  std::optional<Core::FleetCargo> Load(Core::FleetSlotSaveData& slot, int32_t creatureLevel) const;

 private:
  CreatureMissionResult ResolveCore(int32_t slotIndex, int64_t time, World::CreatureSlot* owned, double budget);
  void Fight(CreatureMissionResult& result, Core::FleetSlotSaveData& slot, World::CreatureSlot& creature, int64_t time,
             bool owned, double budget, int32_t fluxSpent);
  void Finish(CreatureMissionResult& result);
  void WarnOnce(const CreatureMissionResult& result);

  const Core::GameClock* clock;
  const Core::GameDatabase* database;
  FleetAllocationService* fleets;
  FleetTravelService* travel;
  const CreatureHuntService* hunts;
  const Economy::ModifierService* modifiers;
  // Held for the battles of later sources, which return units to the colony themselves.
  [[maybe_unused]] Economy::UnitProductionService* units;
  DebrisFieldStore* debris;
  Mail::MailboxService* mail;
  WorldSource world;
  RosterSource roster;
  std::optional<CreatureMissionResult> lastResult;
  // The start of the leg each slot's last warning was about: a leg stuck on bad data is
  // retried every tick, and said once.
  std::map<int32_t, int64_t> warnedLegs;
  Engine::Event<const CreatureMissionResult&> missionResolved;
};

}  // namespace QuarnHalvane::Fleets
