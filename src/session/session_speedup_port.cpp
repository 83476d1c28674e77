/*
 * Answers the speed-up rules from the session's current state, reading the services and calling
 * the hooks anew on each call and keeping no copy of a result. Questions about the server go
 * through one lookup of the client, and its absence reads as false, zero or null. Items come from
 * separate stocks: the quest journal, the arena rewards and the server's view. The port holds the
 * services by reference, so they must outlive it.
 */
#include "session/session_speedup_port.h"

#include <map>
#include <utility>

#include "arena/arena_session.h"
#include "arena/arena_speedups.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "quests/quest_speedup_stocks.h"
#include "server/arena_remote_client.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arena_wiring.h"

namespace QuarnHalvane::Session {

SessionSpeedupPort::SessionSpeedupPort(SessionServices& services, Hooks hooks)
    : services(services), hooks(std::move(hooks)) {}

Economy::SpeedupStock* SessionSpeedupPort::JournalStock(Economy::SpeedupKind kind) {
  return services.questSpeedups ? services.questSpeedups->Stock(kind) : nullptr;
}

void SessionSpeedupPort::SetJournalStock(Economy::SpeedupKind kind, Economy::SpeedupStock stock) {
  if (services.questSpeedups) services.questSpeedups->Set(kind, stock);
}

// Asked on each call and never kept, so a client set or taken away later is seen by the next
// question. The hook is tested first because calling an empty std::function throws.
Server::ArenaRemoteClient* SessionSpeedupPort::Remote() const { return hooks.remote ? hooks.remote() : nullptr; }

bool SessionSpeedupPort::ServerOwnsColonyEconomy() const { return services.ServerColonyEconomy(); }

// A null pointer and an empty optional behind it both mean that saving is not blocked.
std::optional<std::string> SessionSpeedupPort::SaveBlockedReason() const {
  return services.saveBlockedReason != nullptr ? *services.saveBlockedReason : std::nullopt;
}

bool SessionSpeedupPort::ServerConfigured() const {
  const Server::ArenaRemoteClient* remote = Remote();
  return remote != nullptr && remote->Configured();
}

bool SessionSpeedupPort::ServerBusy() const {
  const Server::ArenaRemoteClient* remote = Remote();
  return remote != nullptr && remote->Busy();
}

bool SessionSpeedupPort::ServerHasPendingAttack() const {
  const Server::ArenaRemoteClient* remote = Remote();
  return remote != nullptr && remote->HasPendingPvp();
}

bool SessionSpeedupPort::PendingProgressCommand() const {
  const Server::ArenaRemoteClient* remote = Remote();
  return remote != nullptr && remote->Connection().PendingProgress.has_value();
}

bool SessionSpeedupPort::PendingAllianceCommand() const {
  const Server::ArenaRemoteClient* remote = Remote();
  return remote != nullptr && remote->Connection().PendingAlliance.has_value();
}

bool SessionSpeedupPort::HasServerView() const {
  const Server::ArenaRemoteClient* remote = Remote();
  return remote != nullptr && remote->View() != nullptr;
}

// Zero also stands for a missing client or view; only HasServerView tells that from a view whose
// revision is zero.
int64_t SessionSpeedupPort::ServerViewWorldRevision() const {
  const Server::ArenaRemoteClient* remote = Remote();
  return remote != nullptr && remote->View() != nullptr ? remote->View()->WorldRevision : 0;
}

int64_t SessionSpeedupPort::AppliedWorldRevision() const {
  const Server::ArenaRemoteClient* remote = Remote();
  return remote != nullptr ? remote->Connection().AppliedWorldRevision : 0;
}

// The pointer leads into the client's own view, so it is good only while that view and its items
// stay in place.
const Economy::ServerItemCounts* SessionSpeedupPort::ServerItems() const {
  const Server::ArenaRemoteClient* remote = Remote();
  const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  return view != nullptr && view->Items ? &*view->Items : nullptr;
}

// Does nothing without a client or a routine starter, and the caller is not told.
void SessionSpeedupPort::StartSpeedupCommand(Engine::Json::Value values) {
  Server::ArenaRemoteClient* remote = Remote();
  if (remote == nullptr || !hooks.startRoutine) return;
  // Started and left: the server's reply is merged into the colony later.
  hooks.startRoutine(remote->ColonyCommand("speedup", std::move(values), {}, "colony", {}));
}

int64_t SessionSpeedupPort::ArenaItemCount(std::string_view itemId) const {
  const Arena::ArenaSession* arena = ArenaOf(services);
  return arena != nullptr ? arena->Rewards().Count(itemId) : 0;
}

// Without an arena session this returns false and apply is not run.
bool SessionSpeedupPort::UseArenaItem(const std::string& requestId, const std::string& itemId, const std::string& jobId,
                                      const std::function<bool(int64_t)>& apply) {
  Arena::ArenaSession* arena = ArenaOf(services);
  return arena != nullptr && arena->Rewards().TryUseSpeedup(requestId, itemId, jobId, apply);
}

bool SessionSpeedupPort::AdjustArenaItem(const std::string& itemId, int64_t delta) {
  Arena::ArenaSession* arena = ArenaOf(services);
  if (arena == nullptr || itemId.empty()) return false;
  // A reference, so the write below lands in the captured inventory itself and not in a copy.
  std::map<std::string, int64_t>& items = arena->Rewards().Capture().Items;
  const auto held = items.find(itemId);
  const int64_t count = held == items.end() ? 0 : held->second;
  int64_t adjusted = 0;
  // The overflow test comes first because a wrapped sum could pass for a valid count. With 3 held,
  // a delta of -3 stores 0, while -4 would give -1 and is refused with the count untouched.
  if (__builtin_add_overflow(count, delta, &adjusted) || adjusted < 0) return false;
  items[itemId] = adjusted;
  return true;
}

std::vector<Economy::ArenaSpeedupJob> SessionSpeedupPort::SpeedupTargets() {
  // These three are required; research, unit production and settlements may be missing and are
  // then passed as null.
  if (services.clock == nullptr || !services.productionSystem || !services.buildings) return {};
  return Arena::ArenaSpeedups::Available({services.clock, services.productionSystem.get(), services.buildings.get(),
                                          services.research.get(), services.unitProduction.get(),
                                          services.settlementRegistry ? &settlements : nullptr});
}

Economy::DiamondWallet* SessionSpeedupPort::Wallet() { return services.wallet.get(); }

bool SessionSpeedupPort::LocalPlaytestAvailable() const { return hooks.playtestAvailable && hooks.playtestAvailable(); }

std::optional<std::string> SessionSpeedupPort::Save() {
  // The journal's stocks are flushed ahead of the save hook, so that what they still hold can go
  // into this save.
  if (services.questSpeedups) services.questSpeedups->Flush();
  return hooks.save ? hooks.save() : std::nullopt;
}

}  // namespace QuarnHalvane::Session
