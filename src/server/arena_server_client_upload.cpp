// The world upload of ArenaServerClient: the local save goes to "world-save" as one stored
// body, built once and re-sent under its first request id until a reply of its own send has
// been accepted. The body is never logged (it holds the whole save).
#include "server/arena_server_client.h"

#include <stdexcept>
#include <utility>

#include "engine/core/argument_error.h"
#include "engine/crypto/guid.h"
#include "server/colony_economy_snapshot.h"
#include "server/i_remote_client_session.h"
#include "server/pending_world_save_207.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

constexpr std::string_view CheckConnectionText = "Hesap bağlantısını kontrol edin.";

class CompleteConflictError final : public std::runtime_error {
 public:
  CompleteConflictError()
      : std::runtime_error("[ArenaServerClient] The save conflicted while the world upload was completed.") {}
};

}  // namespace

Json::Value ArenaServerClient::BuildWorldSaveBody() const {
  Json::Value save = worldCapture207();
  if (Json::Object* sections = save.TryGetObject()) {
    sections->Remove("Arena");
    sections->Remove("Quests");
    // The server's own sections go back as the server last gave them, not as the phone has them.
    if (connection.ColonyEconomy && connection.WorldCheckpoint) {
      const Json::Value& checkpoint = *connection.WorldCheckpoint;
      for (const std::string_view name : ColonyEconomySnapshot::Fields()) {
        const Json::Value* kept = checkpoint.Find(name);
        sections->Set(std::string(name), kept ? *kept : Json::Value(nullptr));
      }
    }
  }
  Json::Object body;
  body.Set("requestId", Engine::Guid::NewGuid().ToString());
  body.Set("revision", connection.AppliedWorldRevision);
  body.Set("save", std::move(save));
  return Json::Value(std::move(body));
}

Engine::Routine ArenaServerClient::UploadWorld(std::function<void()> finished) {
  if (Busy()) co_return;
  if (!Configured() || session.IsSaveBlocked()) {
    error = session.IsSaveBlocked() ? session.SaveBlockedReason() : std::string(CheckConnectionText);
    if (finished) finished();
    co_return;
  }

  // The flag belongs to this run: a later run that took it over keeps it when this one ends.
  struct Release {
    ArenaServerClient& client;
    std::shared_ptr<const int> owner;
    void Now() {
      if (owner && client.worldUploadOwner207 == owner) {
        client.worldUploadOwner207.reset();
        client.worldUploadBusy = false;
      }
      owner.reset();
    }
    ~Release() { Now(); }
  };
  Release release{*this, std::make_shared<const int>(0)};
  worldUploadOwner207 = release.owner;
  worldUploadBusy = true;
  try {
    Engine::Routine core = UploadWorldCore({}, true);
    co_await core;
  } catch (...) {
    if (!error) error = std::string(UploadFailedText);
    release.Now();
    if (finished) finished();
    throw;
  }
  release.Now();
  if (finished) finished();
}

Engine::Routine ArenaServerClient::UploadWorldCore(std::function<void()> finished, bool colonyOwner) {
  const auto call = [&finished] {
    if (finished) finished();
  };
  // No deadline: the link's own requests end within the shared-world client's time-out.
  while (session.ColonyLinkNetworkBusy()) co_await Engine::NextFrame();

  if (connection.ColonyEconomy && !connection.PendingProgress) {
    Engine::Routine read = SendCore("world", Json::Value(), {}, colonyOwner, nullptr);
    co_await read;
    if (error) co_return call();
    if (!MergeCurrentView()) co_return call();
  }
  if (!CanUploadWorld() && !connection.PendingProgress) {
    error = std::string(OtherDeviceText);
    co_return call();
  }
  if (!connection.PendingProgress) {
    if (!worldCapture207) {
      error = std::string(ArenaRemoteHooks::UploadUnavailable);
      co_return call();
    }
    // On disk before it leaves: a restart re-sends this very body.
    connection.PendingProgress = BuildWorldSaveBody();
    Save();
  }

  PendingWorldSave207 guard(connection);
  const uint64_t before = viewSerial;
  Engine::Routine send = SendCore("world-save", *connection.PendingProgress, {}, colonyOwner, nullptr);
  co_await send;
  if (session.IsSaveBlocked()) {
    error = session.SaveBlockedReason();
    co_return call();
  }
  // Only a reply to this send acknowledges the body: a send that never left (the transport
  // taken) keeps it stored.
  if (!error && viewSerial != before) CompletePendingWorldSave207();
  guard.Returned();
  call();
}

void ArenaServerClient::CompletePendingWorldSave207() {
  std::optional<Json::Value> taken = std::exchange(connection.PendingProgress, std::nullopt);
  const auto putBack = [&] {
    if (!connection.PendingProgress && taken) connection.PendingProgress = std::move(taken);
  };
  IRemoteClientSession::SaveResult saved = IRemoteClientSession::SaveResult::Saved;
  try {
    saved = session.SaveNow();
  } catch (...) {
    error = std::string(CompleteFailedText);
    putBack();
    throw;
  }
  if (saved == IRemoteClientSession::SaveResult::Conflict) {
    error = std::string(CompleteFailedText);
    putBack();
    throw CompleteConflictError();
  }
  if (saved == IRemoteClientSession::SaveResult::Blocked || session.IsSaveBlocked()) {
    error = session.SaveBlockedReason();
    putBack();
  }
}

Engine::Routine ArenaServerClient::ReadWorldForScreen207(std::shared_ptr<const ClientRequestCancellation207> owner,
                                                         std::function<void()> finished) {
  if (!owner) throw Engine::ArgumentNullError("owner");
  return SendCore("world", Json::Value(), std::move(finished), false, std::move(owner));
}

}  // namespace QuarnHalvane::Server
