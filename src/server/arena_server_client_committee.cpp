// The weekly committee command and the operator switches.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/crypto/guid.h"
#include "server/arena_server_client.h"
#include "server/committee_reply_207.h"
#include "server/i_remote_client_session.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// Sends the weekly committee command and the operator switches, each kept in its own pending slot
// of the connection until answered. CommitteeCommand stores its body, sends a copy and clears the
// slot only if a new view arrived, HasVerifiedCommittee207 accepts it and the account scope is
// still the one captured at the start. RejectCommittee207 is the other way out of that slot.
// OperatorCommand is simpler: a send without error is enough to clear its slot.
constexpr std::string_view CheckConnectionText = "Hesap bağlantısını kontrol edin.";
constexpr std::string_view BusyText = "Hesap işlemi sürüyor. Yeniden deneyin.";
constexpr std::string_view ScopeChangedText = "Hesap veya sunucu değişti; etkinlik işlemi gönderilmedi.";
constexpr std::string_view NotVerifiedText = "Etkinlik sonucu doğrulanmadı. İşlem kaydı korunuyor.";

// Equal bodies match, and so do differing ones that share a requestId string. If either id is
// absent or not a string, only full equality counts, so two bodies without ids do not match by
// accident.
bool SameCommand(const Json::Value& a, const Json::Value& b) {
  if (a == b) return true;
  const Json::Value* first = a.Find("requestId");
  const Json::Value* second = b.Find("requestId");
  const std::string* left = first ? first->TryGetString() : nullptr;
  const std::string* right = second ? second->TryGetString() : nullptr;
  return left && right && *left == *right;
}

}  // namespace

// A refusal of some other command leaves the pending one in place.
void ArenaServerClient::RejectCommittee207(const Json::Value& payload) {
  if (!connection.PendingCommittee || !SameCommand(payload, *connection.PendingCommittee)) return;
  connection.PendingCommittee.reset();
  Save();
}

bool ArenaServerClient::HasVerifiedCommittee207() const {
  if (error) return false;
  const ArenaRemoteView* view = View();
  CommitteeReply207 reply;
  if (view) {
    reply.HasError = view->Error.has_value();
    reply.PlayerId = view->PlayerId.value_or(std::string());
    reply.Committee = viewCommittee;
  }
  // Absent values are passed as empty strings and an absent view as null, leaving the decision to
  // the proof.
  return committeeProof207.Matches(
      view ? &reply : nullptr, connection.Url, connection.PlayerId, connection.Bearer().value_or(std::string()),
      session.LinkedProfile().value_or(std::string()), session.LinkedAccount().value_or(std::string()));
}

Engine::Routine ArenaServerClient::CommitteeCommand(std::string action, Json::Value values,
                                                    std::function<void()> finished) {
  // Refers to `finished` itself, so it must not be used once `finished` has been moved away. That
  // is why the "view" branch ends without it.
  const auto call = [&finished] {
    if (finished) finished();
  };
  // Nothing is waited for here: a busy client is reported through `error` and the callback
  // straight away.
  if (transportBusy || colonyCommandBusy || captainCommandBusy || allianceCommandBusy || worldUploadBusy ||
      !Configured() || session.IsSaveBlocked()) {
    if (session.IsSaveBlocked())
      error = session.SaveBlockedReason();
    else
      error = std::string(Configured() ? BusyText : CheckConnectionText);
    co_return call();
  }
  // Captured before the first suspension, so that a change of account or server during the upload
  // or the send can be noticed.
  const SharedWorldSession207 scope = CaptureSession();

  if (action == "view") {
    Json::Object view;
    view.Set("action", "view");
    Engine::Routine read = Send("committee", Json::Value(std::move(view)), std::move(finished));
    co_await read;
    co_return;
  }

  // When a command is already stored, the upload is skipped and the new `action` and `values` are
  // ignored in favour of that body.
  if (!connection.PendingCommittee) {
    Engine::Routine upload = UploadFirst(false);
    co_await upload;
    if (error) co_return call();
    if (!ScopeHolds(scope)) {
      error = std::string(ScopeChangedText);
      co_return call();
    }
    Json::Object body = values.IsObject() ? std::move(values.AsObject()) : Json::Object();
    body.Set("action", action);
    body.Set("requestId", Engine::Guid::NewGuid().ToString());
    body.Set("revision", connection.AppliedWorldRevision);
    connection.PendingCommittee = Json::Value(std::move(body));
    Save();
    if (session.IsSaveBlocked()) {
      error = session.SaveBlockedReason();
      co_return call();
    }
  }

  // A copy, because the slot may be reset or replaced while the send is suspended; it also serves
  // for the comparison afterwards.
  const Json::Value sent = *connection.PendingCommittee;
  const uint64_t before = viewSerial;
  // Goes without the callback, which must wait until the result has been verified.
  Engine::Routine send = Send("committee", sent, {});
  co_await send;
  if (error) co_return call();
  // Needs full equality, not just the same requestId, so only the very body that was sent is
  // cleared. If any condition fails, the slot is kept and the next command sends it again.
  if (viewSerial != before && HasVerifiedCommittee207() && ScopeHolds(scope) && connection.PendingCommittee &&
      *connection.PendingCommittee == sent) {
    connection.PendingCommittee.reset();
    Save();
    co_return call();
  }
  if (!error) error = std::string(NotVerifiedText);
  call();
}

Engine::Routine ArenaServerClient::OperatorCommand(std::optional<std::string> action, bool enabled,
                                                   std::function<void()> finished) {
  if (Busy() || !Configured() || session.IsSaveBlocked()) co_return;
  // A stored switch is repeated whatever `action` and `enabled` say. With nothing stored, a
  // missing action means there is nothing to retry, and the call just finishes.
  if (!connection.PendingOperator) {
    if (!action) {
      if (finished) finished();
      co_return;
    }
    Json::Object body;
    body.Set("action", *action);
    body.Set("enabled", enabled);
    body.Set("requestId", Engine::Guid::NewGuid().ToString());
    connection.PendingOperator = Json::Value(std::move(body));
    Save();
  }
  Engine::Routine send = Send("colony", *connection.PendingOperator, {});
  co_await send;
  if (!error) {
    connection.PendingOperator.reset();
    Save();
  }
  if (finished) finished();
}

}  // namespace QuarnHalvane::Server
