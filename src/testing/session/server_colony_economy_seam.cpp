/*
 * Turns the colony economy on or off by writing the flag into the connection record that the
 * arena's remote client itself reports. When there is no client and the flag is turned on, a
 * silent one is installed first, bound to the arena section's own record. The 207 sections take
 * another way: they go straight to the economy wiring and touch neither client nor record.
 */
#include "testing/server_colony_economy_seam.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "arena/arena_session.h"
#include "core/save/arena_connection.h"
#include "engine/json/json_value.h"
#include "server/arena_remote_client.h"
#include "server/arena_server_client.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/server_economy_wiring.h"
#include "testing/fake_arena_remote_client.h"

namespace QuarnHalvane::Testing {
namespace {

// A server client over the arena section's record that never signs in and never sends.
class RecordOnlyClient final : public Server::ArenaRemoteClient {
 public:
  explicit RecordOnlyClient(Core::ArenaConnection& record) : record(record) {}

  bool Configured() const override { return false; }
  bool Busy() const override { return false; }
  bool BackgroundRefresh() const override { return false; }
  bool ColonyCommandBusy() const override { return false; }
  bool CaptainCommandBusy() const override { return false; }
  bool CanStartBackground() const override { return true; }
  bool HasPendingPvp() const override { return false; }
  const std::optional<std::string>& Error() const override { return error; }
  const Server::ArenaRemoteView* View() const override { return nullptr; }
  const Server::ArenaConnection& Connection() const override { return record; }
  // Reports completion at once although nothing was sent, so a caller that waits for the callback
  // goes on. An empty callback is skipped.
  Engine::Routine ColonyCommand(std::string, Engine::Json::Value, std::function<void()> finished, std::string,
                                std::function<bool()>) override {
    if (finished) finished();
    co_return;
  }

 protected:
  Engine::Routine Post(std::string, Engine::Json::Value) override { co_return; }

 private:
  // Refers to the arena section's record rather than copying it, so a flag written there shows
  // through Connection() at once. The record must outlive this client.
  Core::ArenaConnection& record;
  std::optional<std::string> error;
};

}  // namespace

void ServerColonyEconomySeam::Set(QuarnHalvane::Session::SessionServices& services, bool value) {
  Arena::ArenaSession* arena = QuarnHalvane::Session::ArenaOf(services);
  if (arena == nullptr) return;
  if (!arena->remote) {
    // Turning the flag off needs no client, so none is made for it.
    if (!value) return;
    arena->remote = std::make_unique<RecordOnlyClient>(arena->local.Connection);
  }
  Core::ArenaConnection* record = &arena->local.Connection;
  // The game's client and a test's keep a record of their own, which Capture copies into the section.
  if (&arena->remote->Connection() != record) {
    // The base class hands out its record read-only, so the concrete type is needed to reach one
    // that can be written. The address comparison above has already let through a client that
    // shares the section's record, such as RecordOnlyClient.
    if (auto* fake = dynamic_cast<FakeArenaRemoteClient*>(arena->remote.get())) {
      record = &fake->connection;
    } else if (auto* game = dynamic_cast<Server::ArenaServerClient*>(arena->remote.get())) {
      record = &game->Connection();
    } else {
      // With a client of another type nothing is written, not even to the section's record.
      record = nullptr;
    }
  }
  if (record != nullptr) record->ColonyEconomy = value;
}

void ServerColonyEconomySeam::Set(QuarnHalvane::Session::GameSession& session, bool value) {
  Set(*session.services, value);
}

void ServerColonyEconomySeam::SetSections207(QuarnHalvane::Session::GameSession& session,
                                             const Engine::Json::Value& salvage, const Engine::Json::Value& ark) {
  using QuarnHalvane::Session::ServerEconomyWiring;
  // A JSON null becomes a null pointer, which is how the wiring is told that the section is
  // absent.
  ServerEconomyWiring::ApplySalvage207(*session.services, salvage.IsNull() ? nullptr : &salvage);
  ServerEconomyWiring::ApplySettlement207(*session.services, ark.IsNull() ? nullptr : &ark, nullptr);
}

}  // namespace QuarnHalvane::Testing
