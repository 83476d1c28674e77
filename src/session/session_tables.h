#pragma once

// Adding a service: write src/session/wiring/<service>_wiring.{h,cpp}, a struct of static
// functions, one per step of the service (build with its hooks and registrations, restore, new
// colony, settle, save section), and name each in the service's rows of session_tables.cpp, whose
// places already stand (a row without an action). The wiring file holds the service in a slot of
// its own (session/session_slots.h), filled by its build step, and its header declares the
// service's accessor, `<Service>Of(const SessionServices&)` and `<Service>Of(const GameSession&)`,
// as ArsenalWiring does. The build picks up new files by itself; nothing else is edited, and no
// screen rebuilds but the ones that include the new wiring header.

#include <cstdint>
#include <span>
#include <string_view>

#include "economy/production/offline_report.h"
#include "session/session_step.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
struct GameSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Session {

struct SessionServices;

// The session's order of building, restoring, starting, settling and saving, as ordered tables
// of named rows; GameSession walks them. The order is the game's: services receive what exists
// when they are built, the building manager settles its participants and the energy grid its
// sources in registration order, and handlers run in subscription order.
//
// Every service has its rows in place from the start. A service not built yet keeps rows with a
// name and no action; adding it is filling those rows with its wiring's steps: its construction
// with the hooks and registrations of its row, its restore and new-colony steps, its settle steps
// (each named once and listed by the tick, the save and the absence that run it), its save
// section, and, for a chain service, its chain row. The tables hold only the order; what a step
// does is in its service's wiring (src/session/wiring/).
struct SessionTables {
  // What the session's steps log under.
  static constexpr const char* LogContext = "GameSession";

  // What one settle walk shares: the clock's now, read once, and the absence's report.
  struct SettleRun {
    int64_t now = 0;
    Economy::OfflineReport report;
  };
  // One source of the production system's outside boundary.
  struct BoundaryStep {
    const char* name;
    int64_t (*nextAfter)(const SessionServices&, int64_t at) = nullptr;
  };

  using BuildStep = SessionStep<SessionServices&, const GameSaveData*>;
  using RestoreStep = SessionStep<SessionServices&, const GameSaveData&>;
  using NewColonyStep = SessionStep<SessionServices&>;
  using SettleStep = SessionStep<SessionServices&, SettleRun&>;
  using SaveStep = SessionStep<SessionServices&, GameSaveData&>;
  using BoundaryHandlerStep = SessionStep<SessionServices&, int64_t>;
  using ColonyChainStep = ChainStep<SessionServices>;
  using ColonyChainTable = ChainTable<SessionServices>;

  // Every service in construction order, with its hooks; given the save to restore, or null for
  // a new colony. The colony row restores or starts the colony, the rows after it attach what
  // needs the finished colony.
  static std::span<const BuildStep> Construction();
  // The colony from a save. Its "restored-stock floor" row runs RestoreUnderStockFloor.
  static std::span<const RestoreStep> Restore();
  // The restore steps during which the saved stock is a floor under the capacity.
  static std::span<const RestoreStep> RestoreUnderStockFloor();
  static std::span<const NewColonyStep> NewColony();
  // The simulation tick.
  static std::span<const SettleStep> Tick();
  // What a save settles, the clock's mark among it.
  static std::span<const SettleStep> Save();
  // Time away, up to the clock's mark.
  static std::span<const SettleStep> Absence();
  // The save record: the live records brought up to date, then the sections.
  static std::span<const SaveStep> SaveSections();
  // The production system's outside boundary is the earliest of these.
  static std::span<const BoundaryStep> ExternalBoundaries();
  // What settles when production has finished a window at an outside boundary.
  static std::span<const BoundaryHandlerStep> ExternalBoundaryCompleted();
  // The colony chain: assaults, alliance, colonisation, settlements and logistics, from the
  // alliance model's settled-to time.
  static const ColonyChainTable& ColonyChain();

  // The walks.
  static void Build(SessionServices& services, const GameSaveData* save);
  static void RestoreFrom(SessionServices& services, const GameSaveData& data);
  static void StartNewColony(SessionServices& services);
  static void RunTick(SessionServices& services, int64_t now);
  static void SettleForSave(SessionServices& services, int64_t now);
  static Economy::OfflineReport SettleAbsence(SessionServices& services, int64_t now);
  // Throws std::logic_error before the services are built.
  static GameSaveData BuildSaveData(SessionServices& services);
  static int64_t ExternalNextBoundary(const SessionServices& services, int64_t at);

  // The effective draw of the colony's first building of the kind, 0 without one (the energy
  // wiring's, as the automation reads it).
  static double FullDrawOfFlexible(const SessionServices& services, std::string_view definitionId);
};

}  // namespace QuarnHalvane::Session
