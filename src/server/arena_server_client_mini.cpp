/*
 * Starts and closes mini-game runs on the server. The intent is saved before a start is sent, so
 * an interrupted start can still be closed later; it is cleared when the run may launch or when
 * the server's view shows it closed. Starting and cancelling share one closing routine, and
 * miniStartBusy207 keeps them from overlapping.
 */
#include <utility>

#include "engine/crypto/guid.h"
#include "server/arena_server_client.h"
#include "server/i_remote_client_session.h"
#include "server/mini_start_lease_207.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// Runs at every end of a start once it was sent, an early destruction included.
struct OnEnd {
  // An empty function is skipped. A copy of this object would run it a second time.
  std::function<void()> run;
  ~OnEnd() {
    if (run) run();
  }
};

}  // namespace

// An intent belongs to one address, account and linked profile; without a profile it matches
// nothing.
bool ArenaServerClient::MiniScope207(const Core::MiniStartIntent207& intent) const {
  const std::optional<std::string> profile = session.LinkedProfile();
  return MiniStartIntent207Rules::Matches(intent, connection.Url, connection.PlayerId,
                                          profile ? std::optional<std::string_view>(*profile) : std::nullopt);
}

bool ArenaServerClient::ClearMiniStart207(const Core::MiniStartIntent207& intent) {
  if (!connection.PendingMiniStart207 || *connection.PendingMiniStart207 != intent || !MiniScope207(intent))
    return false;
  // Cleared first because the save writes the connection as it stands. If saving fails the intent
  // is put back, so memory does not claim a cleared start.
  connection.PendingMiniStart207.reset();
  if (session.SaveNow() != IRemoteClientSession::SaveResult::Saved || session.IsSaveBlocked()) {
    connection.PendingMiniStart207 = intent;
    error = session.SaveBlockedReason();
    return false;
  }
  return true;
}

Engine::Routine ArenaServerClient::StartMiniRun207(Core::MiniKind kind, std::function<bool()> requested,
                                                   std::function<void(const Core::MiniRun& run)> launch,
                                                   std::function<void()> finished) {
  // These early returns do not call `finished`.
  if (miniStartBusy207 || Busy() || !Configured() || session.IsSaveBlocked() || connection.PendingMiniStart207)
    co_return;
  Core::MiniStartIntent207 intent;
  intent.RunId = Engine::Guid::NewGuid().ToString();
  intent.Endpoint = connection.Url;
  intent.Account = connection.PlayerId;
  intent.Profile = session.LinkedProfile().value_or(std::string());
  intent.Kind = kind;
  if (!MiniScope207(intent)) co_return;

  const SharedWorldSession207 scope = CaptureSession();
  connection.PendingMiniStart207 = intent;
  if (session.SaveNow() != IRemoteClientSession::SaveResult::Saved || session.IsSaveBlocked()) {
    // Nothing left the device and nothing is on disk: no start to close later.
    connection.PendingMiniStart207.reset();
    error = session.SaveBlockedReason();
    if (finished) finished();
    co_return;
  }

  miniStartBusy207 = true;
  // The flag falls before `finished` runs, so the callback may start again. The reference is to
  // the routine's own parameter, which outlives this local; the client must outlive the routine.
  OnEnd end{[this, &finished] {
    miniStartBusy207 = false;
    if (finished) finished();
  }};
  Json::Object body;
  body.Set("runId", intent.RunId);
  body.Set("game", Core::MiniKindName(kind));
  body.Set("config", intent.Config);
  // An unchanged serial later means that no new view arrived, so an old one can't pass for the
  // answer.
  const uint64_t before = viewSerial;
  Engine::Routine sending = Send("mini-start", Json::Value(std::move(body)), {});
  co_await sending;

  // Another account's reply proves nothing about this start: it stays stored for a close there.
  if (!ScopeHolds(scope)) co_return;
  if (!error && viewSerial != before) {
    if (const Core::MiniRun* run = MiniStartIntent207Rules::Active(intent, View())) {
      const Core::MiniRun started = *run;
      // The order matters: an unwanted or unclearable start keeps its intent and falls through to
      // the close below.
      if (requested && requested() && ClearMiniStart207(intent)) {
        if (launch) launch(started);
        co_return;
      }
    }
  }
  Engine::Routine closing = CloseMiniStartCore207(intent);
  co_await closing;
}

Engine::Routine ArenaServerClient::CancelMiniStart207(std::function<void()> finished) {
  if (!connection.PendingMiniStart207 || miniStartBusy207 || Busy() || !Configured() || session.IsSaveBlocked())
    co_return;
  miniStartBusy207 = true;
  OnEnd end{[this, &finished] {
    miniStartBusy207 = false;
    if (finished) finished();
  }};
  Engine::Routine closing = CloseMiniStartCore207(*connection.PendingMiniStart207);
  co_await closing;
}

// Takes the intent by value, since clearing resets the stored one while this still runs.
Engine::Routine ArenaServerClient::CloseMiniStartCore207(Core::MiniStartIntent207 intent) {
  if (!MiniScope207(intent)) {
    error = std::string(MiniOtherScopeText);
    co_return;
  }
  const SharedWorldSession207 scope = CaptureSession();
  Json::Object body;
  body.Set("runId", intent.RunId);
  body.Set("cancelStart", true);
  const uint64_t before = viewSerial;
  Engine::Routine sending = SendCore("mini-stop", Json::Value(std::move(body)), {}, false, nullptr);
  co_await sending;
  if (ScopeHolds(scope) && !error && viewSerial != before && MiniStartIntent207Rules::Closed(intent, View()) &&
      ClearMiniStart207(intent))
    co_return;
  // Keeps a more exact error, such as a failed save's reason.
  if (!error) error = std::string(MiniCloseUnconfirmedText);
}

}  // namespace QuarnHalvane::Server
