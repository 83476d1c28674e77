#include "session/game_session.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/colony_grid.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/time_provider.h"
#include "engine/core/game_object.h"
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

  // The services, in their fixed order; later ones get the ones built before them.
  inventory = std::make_unique<Economy::ResourceInventory>(database.get(), clock.get());
  grid = std::make_unique<ColonyGrid>(ColonyGrid::DefaultSize, cellSize);
  Engine::Log::Info(fmt::format("[GameSession] Session built on profile '{0}' with the {1}.", saveKey,
                                useFakeClock ? "fake clock" : "device clock"),
                    ObjectName);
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
  // The colony's services settle here, in their fixed order, as they are added to the session.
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
  clock->MarkSeen();
}

void GameSession::SettleAbsence() {
  if (!ready) return;
  clock->MarkSeen();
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
