#pragma once

// Test-only: a colony composed by the session's own tables, without the engine or a save file.

#include <cstdint>
#include <optional>
#include <string>

#include "core/game_clock.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "session/session_services.h"
#include "session/session_tables.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Testing {

// A new colony exactly as the game starts one, at a chosen time on a fake clock: the session's
// construction table without a save (which starts the new colony on the game data's world),
// ticked by the session's own tick. Tests that play the economy with the game's wiring use it,
// so that they cannot drift from the game.
class SessionColony {
 public:
  SessionColony(const Core::GameDatabase& database, int64_t start) : clock(start) {
    services.database = &database;
    services.clock = &clock.Clock();
    services.saveBlockedReason = &saveBlockedReason;
    Session::SessionTables::Build(services, nullptr);
  }
  // The colony restored from a save, as the game restores one.
  SessionColony(const Core::GameDatabase& database, int64_t start, const Core::GameSaveData& save) : clock(start) {
    services.database = &database;
    services.clock = &clock.Clock();
    services.saveBlockedReason = &saveBlockedReason;
    Session::SessionTables::Build(services, &save);
  }
  SessionColony(const SessionColony&) = delete;
  SessionColony& operator=(const SessionColony&) = delete;

  // The session's simulation tick at the clock's now.
  void Tick() { Session::SessionTables::RunTick(services, clock.Clock().Now()); }
  // The save record the session would write now.
  Core::GameSaveData Save() { return Session::SessionTables::BuildSaveData(services); }

  Economy::ResourceInventory& Inventory() { return *services.inventory; }
  Economy::ProductionSystem& Production() { return *services.productionSystem; }
  Economy::BuildingManager& Buildings() { return *services.buildings; }
  Economy::PrologueSupport& Prologue() { return *services.prologue; }

  FakeClock clock;
  std::optional<std::string> saveBlockedReason;
  Session::SessionServices services;
};

}  // namespace QuarnHalvane::Testing
