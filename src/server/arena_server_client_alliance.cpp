// The alliance command and the appliers of alliance and captain results.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/crypto/guid.h"
#include "server/alliance_world_apply_207.h"
#include "server/arena_server_client.h"
#include "server/command_busy_flag.h"
#include "server/i_remote_client_session.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// Carries one alliance command from request to acknowledged result. AllianceCommand passes through
// AllianceCommandOwned207, which holds the guards, the busy flag and the callback, to
// AllianceCommandCore194, which does the network steps. A new command reads and applies the
// current alliance world, uploads the colony, and stores its body in connection.PendingAlliance
// before sending it. The body stays there until a reply to the send has been applied, so a failed
// attempt is repeated by the next call. Failures travel in the shared `error` member, and
// viewSerial tells whether a send brought a new view.
constexpr std::string_view AllianceConnectionText = "Birlik işlemi için hesap bağlantısını kontrol edin.";
constexpr std::string_view AllianceWaitText = "Bağlantı beklemesi uzadı. Birlik işlemi gönderilmedi; tekrar deneyin.";

}  // namespace

// Polls once per frame until all four users of the network are idle. The flags are tested before
// the deadline, so a transport that frees up on the last frame still counts as free. `ranOut`
// refers to a variable of the caller, which must outlive the wait.
Engine::Routine ArenaServerClient::WaitForTransport(bool& ranOut) {
  ranOut = false;
  const double deadline = Now() + TransportWaitSeconds;
  while (transportBusy || backgroundRefresh || worldUploadBusy || session.ColonyLinkNetworkBusy()) {
    if (Now() >= deadline) {
      ranOut = true;
      co_return;
    }
    co_await Engine::NextFrame();
  }
}

// Empties the slot and saves, but restores the body if the save throws or is blocked. Without
// that, memory would say the command is done while the stored record still holds it.
void ArenaServerClient::ClearAcknowledged(std::optional<Json::Value>& slot) {
  std::optional<Json::Value> body = std::exchange(slot, std::nullopt);
  const auto putBack = [&] {
    // Fills only an empty slot, so a newer body placed there in the meantime is not overwritten.
    if (!slot) slot = std::move(body);
  };
  try {
    Save();
  } catch (...) {
    putBack();
    throw;
  }
  if (session.IsSaveBlocked()) {
    putBack();
    error = session.SaveBlockedReason();
  }
}

Engine::Routine ArenaServerClient::AllianceCommand(std::string action, Json::Value values,
                                                   std::function<void()> finished) {
  return FinishCommand207(AllianceCommandOwned207(std::move(action), std::move(values), std::move(finished)));
}

Engine::Routine ArenaServerClient::AllianceCommandOwned207(std::string action, Json::Value values,
                                                           std::function<void()> finished) {
  // A transport held by a background refresh or a world upload does not refuse the command, since
  // the core waits for those to end. With transportBusy alone set, the command stops here.
  if (allianceCommandBusy || colonyCommandBusy || captainCommandBusy ||
      (transportBusy && !backgroundRefresh && !worldUploadBusy))
    co_return;
  if (!Configured() || session.IsSaveBlocked()) {
    error = session.IsSaveBlocked() ? session.SaveBlockedReason() : std::string(AllianceConnectionText);
    if (finished) finished();
    co_return;
  }
  // Taken before the first suspension, so a second command started while this one waits is turned
  // away by the check above.
  CommandBusyFlag busy(allianceCommandBusy);
  lastInteraction140 = Now();
  Engine::Routine core = AllianceCommandCore194(std::move(action), std::move(values));
  co_await core;
  // Cleared before the callback, so that `finished` can start the next command at once.
  busy.Clear();
  if (finished) finished();
}

Engine::Routine ArenaServerClient::AllianceCommandCore194(std::string action, Json::Value values) {
  bool ranOut = false;
  Engine::Routine wait = WaitForTransport(ranOut);
  co_await wait;
  if (ranOut) {
    error = std::string(AllianceWaitText);
    co_return;
  }
  // Checked again because the wait can span many frames, in which the account may sign out or
  // saving may become blocked.
  if (!Configured() || session.IsSaveBlocked()) {
    error = session.IsSaveBlocked() ? session.SaveBlockedReason() : std::string(AllianceConnectionText);
    co_return;
  }

  // A stored command goes first: `action` and `values` are then ignored, even for "view", and the
  // stored body is sent again.
  if (!connection.PendingAlliance) {
    Json::Object view;
    view.Set("action", "view");
    const uint64_t viewed = viewSerial;
    Engine::Routine read = SendCore("alliance", Json::Value(std::move(view)), {}, true, nullptr);
    co_await read;
    // No error with an unchanged serial means that no new view arrived, so there is nothing to
    // build the command on.
    if (!error && viewSerial == viewed) error = std::string(AllianceWorldApply207::NotVerifiedText);
    if (error || !TryApplyAllianceWorld() || action == "view") co_return;

    Engine::Routine upload = UploadFirst(true);
    co_await upload;
    if (error) co_return;
    Json::Object body = values.IsObject() ? std::move(values.AsObject()) : Json::Object();
    body.Set("action", action);
    body.Set("requestId", Engine::Guid::NewGuid().ToString());
    // Read after the apply and the upload, so the command names the revision those steps left
    // behind.
    body.Set("revision", connection.AppliedWorldRevision);
    // On disk before it leaves: a crash from here on re-sends this very body.
    connection.PendingAlliance = Json::Value(std::move(body));
    Save();
    if (session.IsSaveBlocked()) {
      error = session.SaveBlockedReason();
      co_return;
    }
  }

  const uint64_t before = viewSerial;
  Engine::Routine send = SendCore("alliance", *connection.PendingAlliance, {}, true, nullptr);
  co_await send;
  // Only this send's own reply acknowledges the command.
  if (!error && viewSerial == before) error = std::string(AllianceWorldApply207::NotVerifiedText);
  // The slot is tested again because it could have been emptied during the send.
  if (!error && connection.PendingAlliance && TryApplyAllianceWorld()) ClearAcknowledged(connection.PendingAlliance);
}

bool ArenaServerClient::TryApplyAllianceWorld() {
  AllianceWorldClient client{connection, View(), error, session, Configured(), [this] { return MergeCurrentView(); }};
  return AllianceWorldApply207::TryApplyAllianceWorld(client);
}

bool ArenaServerClient::TryApplyMilitaryProduction(const Json::Object& before, const Json::Object& after) {
  AllianceWorldClient client{connection, View(), error, session, Configured(), [this] { return MergeCurrentView(); }};
  if (error) return false;
  if (!client.View) {
    error = std::string(AllianceWorldApply207::NotVerifiedText);
    return false;
  }
  return AllianceWorldApply207::TryApplyMilitaryProduction(client, before, after);
}

bool ArenaServerClient::TryApplyCaptainDevelopment() {
  AllianceWorldClient client{connection, View(), error, session, Configured(), [this] { return MergeCurrentView(); }};
  return AllianceWorldApply207::TryApplyCaptainDevelopment(client);
}

}  // namespace QuarnHalvane::Server
