#include "session/game_session.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/colony_cell_map.h"
#include "core/colony_grid.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/time_provider.h"
#include "engine/core/game_object.h"
#include "economy/building_manager.h"
#include "economy/offline_report.h"
#include "economy/production_system.h"
#include "economy/resource_inventory.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

std::optional<std::string>& GameSession::PendingCloudProfile() {
  static std::optional<std::string> pending;
  return pending;
}

GameSession* GameSession::Create(std::shared_ptr<const GameDatabase> database, bool useFakeClock,
                                 std::string_view saveKey) {
  auto* object = Engine::GameObject::Create(ObjectName);
  // Inactive while the fields are set, so that Awake builds with them.
  object->SetActive(false);
  auto* session = object->AddComponent<GameSession>();
  session->database = std::move(database);
  session->useFakeClock = useFakeClock;
  if (!saveKey.empty()) session->saveKey = std::string(saveKey);
  object->SetActive(true);
  // Builds when activation did not wake it (an inactive parent); a session that disabled itself
  // for want of a database has said so once already.
  if (session->Enabled()) session->EnsureBuilt();
  return session;
}

bool GameSession::UsesFakeClock() const {
  return dynamic_cast<const FakeTimeProvider*>(timeProvider.get()) != nullptr;
}

void GameSession::Awake() { EnsureBuilt(); }

void GameSession::EnsureBuilt() {
  if (ready) return;
  if (!database) {
    Engine::Log::Error("[GameSession] No GameDatabase assigned. The simulation cannot start.", ObjectName);
    SetEnabled(false);
    return;
  }
  // An error while building propagates and leaves the session not ready, Ready unraised.
  BuildServices();
  ready = true;
  Ready.Raise();
}

void GameSession::BuildServices() {
  auto& pending = PendingCloudProfile();
  if (pending) {
    saveKey = *pending;
    pending.reset();
  }

  // The mark comes from the restored save once saves are loaded; a new colony starts at 0.
  const int64_t mark = 0;
  if (useFakeClock) {
    const int64_t seed = mark >= 1 ? mark : DeviceTimeProvider().NowUnixSeconds();
    timeProvider = std::make_shared<FakeTimeProvider>(seed);
    Engine::Log::Warning(fmt::format("[GameSession] Running on a fake clock seeded at {0}. Debug builds only.", seed),
                         ObjectName);
  } else {
    timeProvider = std::make_shared<DeviceTimeProvider>();
  }
  clock = std::make_unique<GameClock>(timeProvider, mark);

  // The services, in their fixed order; later ones get the ones built before them. Until
  // saves are restored every session starts a new colony, so production starts at 0.
  inventory = std::make_unique<Economy::ResourceInventory>(database.get(), clock.get());
  // No energy grid yet: production runs at full efficiency without fuel.
  productionSystem = std::make_unique<Economy::ProductionSystem>(inventory.get(), nullptr, clock.get(), 0);
  productionSystem->SetRemoteAuthority([this] { return ServerColonyEconomy(); });
  productionSystem->SetExternalNextBoundary([](int64_t at) { return GameResetCalendar::NextReset(at); });
  grid = std::make_unique<ColonyGrid>(ColonyGrid::DefaultSize, cellSize);
  buildings = std::make_unique<Economy::BuildingManager>(database.get(), clock.get(), inventory.get(),
                                                         productionSystem.get(), grid.get());
  buildings->SetRemoteAuthority([this] { return ServerColonyEconomy(); });
  cells = std::make_unique<ColonyCellMap>(grid.get(), buildings.get());

  StartNewColony();
  Engine::Log::Info(fmt::format("[GameSession] Session built on profile '{0}' with the {1}.", saveKey,
                                useFakeClock ? "fake clock" : "device clock"),
                    ObjectName);
}

void GameSession::StartNewColony() {
  SeedCommandCentre();
  buildings->RefreshStorageCapacity();
  GrantStartingResources();
}

void GameSession::SeedCommandCentre() {
  const BuildingDefinition* centre = database->CommandCenter();
  if (!centre) {
    Engine::Log::Error("[GameSession] No Command Center in the database, so a new colony has nothing to start from.",
                       ObjectName);
    return;
  }
  const auto cell = buildings->NextFixedSlot(centre);
  if (!cell) {
    Engine::Log::Error("[GameSession] '" + centre->id +
                           "' has no free authored slot, so a new colony cannot be seeded. Run Tools > Quarn Halvane "
                           "> Validate Layout.",
                       ObjectName);
    return;
  }
  buildings->Create(centre, *cell, 1, ConstructionState::Idle);
}

void GameSession::GrantStartingResources() {
  for (const ResourceAmount& grant : database->StartingResources()) {
    if (!grant.IsValid() || !(grant.amount > 0)) continue;
    const double excess = inventory->Add(grant.resource, grant.amount);
    if (excess > 0)
      Engine::Log::Warning(fmt::format("[GameSession] Starting grant of {0} {1} exceeded storage ", grant.amount,
                                       grant.resource->id) +
                               fmt::format("by {0}. Raise the resource's base capacity or lower the grant.", excess),
                           ObjectName);
  }
}

void GameSession::Start() {
  InvokeRepeating("SimulationTick", simulationIntervalSeconds, simulationIntervalSeconds, [this] { SimulationTick(); });
  InvokeRepeating("AutoSave", autoSaveIntervalSeconds, autoSaveIntervalSeconds, [this] { AutoSave(); });
  InvokeRepeating("PollColonyEconomy", PollFirstDelaySeconds, PollPeriodSeconds, [this] { PollColonyEconomy(); });
}

void GameSession::OnApplicationPause(bool paused) {
  if (!ready) return;
  if (paused)
    SaveNow();
  else
    SettleAbsence();
}

void GameSession::OnApplicationQuit() {
  if (ready) SaveNow();
}

void GameSession::SimulationTick() {
  if (!ready) return;
  // The colony's services settle in their fixed order; later services join this list.
  buildings->CompleteFinishedConstructions();
  productionSystem->Tick();
  ++simulationTicks;
}

void GameSession::AutoSave() { SaveNow(); }

void GameSession::PollColonyEconomy() {
  // The poll only ever runs while the server owns the colony economy; without a server client
  // in this build every run ends at that test.
  if (!ready || !ServerColonyEconomy()) return;
}

void GameSession::SaveNow() {
  if (!ready) return;
  if (saveBlockedReason) {
    Engine::Log::Error(
        "[GameSession] Refusing to save: " + *saveBlockedReason + " The profile on disk is left exactly as it was.",
        ObjectName);
    return;
  }
  buildings->CompleteFinishedConstructions();
  productionSystem->Tick();
  clock->MarkSeen();
  // Writing the record joins here with the save service.
}

void GameSession::SettleAbsence() {
  if (!ready) return;
  // Production for at most the offline cap, with every construction that ended meanwhile.
  const Economy::OfflineReport report = buildings->ReconcileOfflineProgress();
  clock->MarkSeen();
  if (report.CreditedSeconds() > 0 || report.HasGains()) OfflineProgressApplied.Raise(report);
}

bool GameSession::ResetFakeClockToNow() {
  if (!ready) return false;
  auto* fake = dynamic_cast<FakeTimeProvider*>(timeProvider.get());
  if (!fake) return false;
  const int64_t now = std::max(DeviceTimeProvider().NowUnixSeconds(), clock->LastSeenTimestamp());
  fake->SetNowUnixSeconds(now);
  Engine::Log::Warning(fmt::format("[GameSession] Fake clock reset to {0}.", now), ObjectName);
  SettleAbsence();
  return true;
}

void GameSession::EndForStaging(std::string stagedKey) {
  PendingCloudProfile() = std::move(stagedKey);
  ready = false;
  CancelInvoke();
}

}  // namespace QuarnHalvane::Core
