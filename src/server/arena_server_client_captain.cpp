// The captain development command.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "server/alliance_world_apply_207.h"
#include "server/arena_server_client.h"
#include "server/command_busy_flag.h"
#include "server/i_remote_client_session.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// Runs one captain development command, or repeats the one still waiting in
// connection.PendingCaptain. DevelopCaptain leads through DevelopCaptainOwned207, which guards the
// entry and calls back, to DevelopCaptainCore182, which waits for the transport, uploads the
// world, stores the body and sends it. The body is cleared only after a new view has arrived and
// TryApplyCaptainDevelopment has accepted it. A failure is left in `error`.
constexpr std::string_view CheckConnectionText = "Hesap bağlantısını kontrol edin.";
constexpr std::string_view WaitText = "Bağlantı beklemesi uzadı. İşlem gönderilmedi; tekrar deneyin.";
constexpr std::string_view PendingCaptainText = "Önce bekleyen kaptan işlemini tamamlayın.";
constexpr std::string_view NoPendingText = "Bekleyen kaptan işlemi bulunamadı.";
constexpr std::string_view PendingFleetText = "Önce bekleyen filo veya eşya işlemini tamamlayın.";
constexpr std::string_view SyncText = "Kaptan gelişimi için hesap eşitlemesini tamamlayın.";
constexpr std::string_view UnreadablePayloadText = "Kaptan işlemi okunamadı. İşlem gönderilmedi.";

}  // namespace

Engine::Routine ArenaServerClient::DevelopCaptain(std::optional<Json::Value> payload, std::function<void()> finished) {
  return FinishCommand207(DevelopCaptainOwned207(std::move(payload), std::move(finished)));
}

Engine::Routine ArenaServerClient::DevelopCaptainOwned207(std::optional<Json::Value> payload,
                                                          std::function<void()> finished) {
  if (captainCommandBusy || colonyCommandBusy || allianceCommandBusy ||
      (transportBusy && !backgroundRefresh && !worldUploadBusy))
    co_return;
  if (!session.Ready() || !Configured() || session.IsSaveBlocked()) {
    error = session.IsSaveBlocked() ? session.SaveBlockedReason() : std::string(CheckConnectionText);
    if (finished) finished();
    co_return;
  }
  // Shuts out colony, alliance and further captain commands that test this flag while the core is
  // suspended.
  CommandBusyFlag busy(captainCommandBusy);
  lastInteraction140 = Now();
  Engine::Routine core = DevelopCaptainCore182(std::move(payload));
  co_await core;
  busy.Clear();
  if (finished) finished();
}

Engine::Routine ArenaServerClient::DevelopCaptainCore182(std::optional<Json::Value> payload) {
  bool ranOut = false;
  Engine::Routine wait = WaitForTransport(ranOut);
  co_await wait;
  if (ranOut) {
    error = std::string(WaitText);
    co_return;
  }
  // The wait gives other code time to run, so the conditions tested at the entry may no longer
  // hold.
  if (!session.Ready() || !Configured()) {
    error = session.IsSaveBlocked() ? session.SaveBlockedReason() : std::string(CheckConnectionText);
    co_return;
  }
  if (session.IsSaveBlocked()) {
    error = session.SaveBlockedReason();
    co_return;
  }

  // The payload decides between a new command and a retry. With a body pending, an absent payload
  // means "send it again" and a present one is refused; with nothing pending, an absent payload is
  // refused.
  if (connection.PendingCaptain) {
    if (payload) {
      error = std::string(PendingCaptainText);
      co_return;
    }
  } else {
    if (!payload) {
      error = std::string(NoPendingText);
      co_return;
    }
    // Holds back new commands only; a captain command already stored is retried despite a pending
    // signal or world use.
    if (connection.PendingSignal || connection.PendingWorldUse) {
      error = std::string(PendingFleetText);
      co_return;
    }
    // The body is edited through AsObject below, so any other JSON kind has to be turned away
    // first.
    if (!payload->IsObject()) {
      error = std::string(UnreadablePayloadText);
      co_return;
    }
    // Pending progress is let through to the upload step. Whether the world can be uploaded is
    // then tested again afterwards, this time without that exception.
    if (!CanUploadWorld() && !connection.PendingProgress) {
      error = std::string(SyncText);
      co_return;
    }
    Engine::Routine upload = UploadFirst(true);
    co_await upload;
    if (error) co_return;
    if (!CanUploadWorld()) {
      error = std::string(SyncText);
      co_return;
    }
    Json::Value body = std::move(*payload);
    // Set after the upload so that it names the revision the upload left. Nothing else is added
    // here, so the caller's payload must bring the rest of the command.
    body.AsObject().Set("worldRevision", connection.AppliedWorldRevision);
    // On disk before it leaves: a crash from here on re-sends this very body.
    connection.PendingCaptain = std::move(body);
    Save();
  }

  // Covers both paths: a save just blocked for a new body, and a retry. The body stays pending and
  // nothing is sent.
  if (session.IsSaveBlocked()) {
    error = session.SaveBlockedReason();
    co_return;
  }
  const uint64_t before = viewSerial;
  Engine::Routine send = SendCore("captain-develop", *connection.PendingCaptain, {}, true, nullptr);
  co_await send;
  // Only this send's own reply acknowledges the command.
  if (!error && viewSerial == before) error = std::string(AllianceWorldApply207::CaptainNotVerifiedText);
  // If applying fails, the body remains and the next call without a payload sends it again.
  if (!error && connection.PendingCaptain && TryApplyCaptainDevelopment()) ClearAcknowledged(connection.PendingCaptain);
}

}  // namespace QuarnHalvane::Server
