/*
 * Counts and applies delivered items and sends the player's item uses, offer acceptances and
 * signal commands to the server. World uses, acceptances and signals are first written to the
 * connection and saved, then sent from that stored copy, so a repeat after a failure carries the
 * same request id. World uses and signals are cleared only when a new view has arrived without an
 * error. Receipts of applied uses are kept as well, so that a delivery the server still lists is
 * not applied twice.
 */
#include <fmt/format.h>

#include <exception>
#include <set>
#include <utility>
#include <vector>

#include "economy/items/speedup_kind.h"
#include "engine/crypto/guid.h"
#include "engine/log/log.h"
#include "server/arena_server_client.h"
#include "server/i_remote_client_session.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

constexpr std::string_view FluxTube = "FluxTube10";
constexpr int32_t FluxTubeAmount = 10;
// A tube is only opened while all of it fits under the holding maximum of 2000.
constexpr int32_t FluxTubeRoomLimit = 1990;

// Serves as the full list of routes a stored signal may be sent to. The first entry is also the
// default for a command without an operation, so its place matters.
constexpr std::string_view SignalOperations[] = {"signal-dispatch", "signal-rally-open", "signal-rally-join",
                                                 "signal-rally-leave", "signal-rally-launch"};

Json::Value OptionalText(const std::optional<std::string>& text) {
  return text ? Json::Value(*text) : Json::Value(nullptr);
}

}  // namespace

// Gives 0 when there is no view, no item list, no such item or a count below zero, so callers
// never see a negative number.
int64_t ArenaServerClient::Count(std::string_view item) const {
  const ArenaRemoteView* view = View();
  if (!view || !view->Items) return 0;
  const int64_t* count = view->Items->Find(item);
  return count && *count > 0 ? *count : 0;
}

// Stores the outcome under the use's id, then trims the map once it has grown past
// AppliedUsesKept. With a limit of 3, two pending uses and five others, the two earliest others
// are dropped and five entries remain.
void ArenaServerClient::RecordAppliedUse(const std::string& id, bool applied) {
  connection.AppliedUses.insert_or_assign(id, applied);
  if (connection.AppliedUses.size() <= AppliedUsesKept) return;
  // A use the server still lists keeps its receipt however old it is, so that it is never
  // applied twice; of the others the latest are kept.
  std::set<std::string, std::less<>> pending;
  if (const ArenaRemoteView* view = View(); view && view->PendingUses)
    for (const Core::ArenaItemUse& use : *view->PendingUses) pending.insert(use.Id);
  std::size_t others = 0;
  for (const auto& [key, value] : connection.AppliedUses)
    if (!pending.contains(key)) ++others;
  // Only receipts that are not pending count towards the limit, so the map may stay larger than
  // AppliedUsesKept while the server lists many uses.
  std::size_t drop = others > AppliedUsesKept ? others - AppliedUsesKept : 0;
  if (drop == 0) return;
  Json::InsertionOrderedMap<bool> kept;
  for (const auto& [key, value] : connection.AppliedUses) {
    if (drop > 0 && !pending.contains(key)) {
      --drop;
      continue;
    }
    kept.insert_or_assign(key, value);
  }
  connection.AppliedUses = std::move(kept);
}

// Returns true only when the effect took place in the session. An unknown item, a wrong target, a
// lack of room or an exception gives false.
bool ArenaServerClient::ApplyItem(const Core::ArenaItemUse& use) {
  try {
    if (use.Item == FluxTube) {
      if (use.Target != "flux") return false;
      const std::optional<int32_t> balance = session.SettledFlux();
      // A balance of 1990 still opens the tube and ends at 2000; 1991 is refused. Without a
      // settled balance the room cannot be judged, so the use is refused too.
      if (!balance || *balance > FluxTubeRoomLimit) return false;
      session.RefundFlux(FluxTubeAmount);
      return true;
    }
    const std::optional<Economy::SpeedupItem> speedup = Economy::ParseSpeedupItem(use.Item);
    if (!speedup || speedup->minutes <= 0) return false;
    const std::vector<Economy::ArenaSpeedupJob> jobs = session.AvailableSpeedups();
    const Economy::ArenaSpeedupJob* job = Economy::FindSpeedupJob(jobs, use.Target);
    if (!job || !job->Apply) return false;
    // A general speedup fits any job, while the other kinds fit only a job of their own kind.
    if (speedup->kind != Economy::SpeedupKind::General && speedup->kind != job->Kind) return false;
    // Minutes become seconds, so 5 gives 300. Widening to 64 bits first keeps a large count from
    // overflowing in the multiplication.
    return job->Apply(int64_t{speedup->minutes} * 60);
  } catch (const std::exception& failure) {
    // The receipt says "not applied", so the server may hand the item back.
    Engine::Log::Warning(
        fmt::format("[ArenaServerClient] A delivered \"{}\" was not applied: {}", use.Item, failure.what()));
    return false;
  }
}

Engine::Routine ArenaServerClient::Use(std::string requestId, std::string item, std::string target,
                                       std::function<void()> finished) {
  const auto call = [&finished] {
    if (finished) finished();
  };
  if (!Configured() || session.IsSaveBlocked()) co_return;
  Save();
  const ArenaRemoteView* view = View();
  // Without progress in the view the use goes out directly and is not stored. With progress it
  // takes the stored route below, tied to the uploaded world's revision.
  if (!view || !view->Progress) {
    Json::Object body;
    body.Set("requestId", std::move(requestId));
    body.Set("device", connection.DeviceId);
    body.Set("item", std::move(item));
    body.Set("target", std::move(target));
    Engine::Routine sending = Send("use", Json::Value(std::move(body)), std::move(finished));
    co_await sending;
    co_return;
  }
  // A use that is still stored is sent again before a new one is accepted; the arguments of this
  // call are then ignored. The upload comes first, so a failed upload stores nothing.
  if (!connection.PendingWorldUse) {
    Engine::Routine upload = UploadFirst(false);
    co_await upload;
    if (error) co_return call();
    Core::ArenaItemUse stored;
    stored.Id = std::move(requestId);
    stored.Item = std::move(item);
    stored.Target = std::move(target);
    connection.PendingWorldUse = std::move(stored);
    Save();
  }
  // A copy, since the stored use may change during the wait; its id is compared again afterwards.
  const Core::ArenaItemUse sent = *connection.PendingWorldUse;
  Json::Object body;
  body.Set("requestId", sent.Id);
  body.Set("item", sent.Item);
  body.Set("target", sent.Target);
  body.Set("revision", connection.AppliedWorldRevision);
  const uint64_t before = viewSerial;
  Engine::Routine sending = Send("world-use", Json::Value(std::move(body)), {});
  co_await sending;
  const ArenaRemoteView* reply = View();
  // Only this send's own reply acknowledges the use; a send that never left keeps it stored.
  if (!error && viewSerial != before && reply && reply->ItemUse && reply->ItemUse->Id == sent.Id &&
      connection.PendingWorldUse && connection.PendingWorldUse->Id == sent.Id) {
    connection.PendingWorldUse.reset();
    Save();
  }
  call();
}

// While a request is pending, its id and its offer are sent again, whatever offer is passed in.
// Saving before the send lets a repeat after a restart use the same id.
Engine::Routine ArenaServerClient::Accept(std::string offer, std::function<void()> finished) {
  if (connection.PendingRequest.empty()) {
    if (session.IsSaveBlocked()) {
      error = session.SaveBlockedReason();
      if (finished) finished();
      co_return;
    }
    connection.PendingRequest = Engine::Guid::NewGuid().ToString();
    connection.PendingOffer = std::move(offer);
    Save();
  }
  Json::Object body;
  body.Set("requestId", connection.PendingRequest);
  body.Set("offerId", connection.PendingOffer);
  Engine::Routine sending = SendCore("accept", Json::Value(std::move(body)), std::move(finished), false, nullptr);
  co_await sending;
}

// A missing or null operation means "signal-dispatch". A value that is not text, or a name outside
// the list, gives nothing, and the caller then sends nothing.
std::optional<std::string> ArenaServerClient::SignalRoute(const Json::Value& body) {
  const Json::Value* operation = body.Find("operation");
  if (!operation || operation->IsNull()) return std::string(SignalOperations[0]);
  const std::string* name = operation->TryGetString();
  if (!name) return std::nullopt;
  for (std::string_view known : SignalOperations)
    if (*name == known) return *name;
  return std::nullopt;
}

Engine::Routine ArenaServerClient::DispatchSignal(std::optional<std::string> mission, int32_t slot, int32_t route,
                                                  std::function<void()> finished, std::optional<std::string> operation,
                                                  std::optional<std::string> rally) {
  const auto call = [&finished] {
    if (finished) finished();
  };
  if (transportBusy || colonyCommandBusy || captainCommandBusy || allianceCommandBusy || worldUploadBusy ||
      !Configured())
    co_return;
  // A stored command takes precedence over the arguments of this call. A new one is built only
  // after the upload, so that it carries the revision the upload has left.
  if (!connection.PendingSignal) {
    Engine::Routine upload = UploadFirst(false);
    co_await upload;
    if (error) co_return call();
    if (session.IsSaveBlocked()) {
      error = session.SaveBlockedReason();
      co_return call();
    }
    Json::Object body;
    body.Set("requestId", Engine::Guid::NewGuid().ToString());
    body.Set("mission", OptionalText(mission));
    body.Set("slot", slot);
    body.Set("route", route);
    body.Set("revision", connection.AppliedWorldRevision);
    body.Set("operation", OptionalText(operation));
    body.Set("rally", OptionalText(rally));
    // The whole body is stored, revision included, so a repeat sends exactly the same content.
    connection.PendingSignal = Json::Value(std::move(body));
    Save();
  }
  // This copy is compared with the stored command after the reply, so a command that was replaced
  // during the wait is not cleared by mistake.
  const Json::Value sent = *connection.PendingSignal;
  // The operation comes back from the save: only the signal routes are ever posted to, so an
  // edited save cannot send the bearer to another route.
  const std::optional<std::string> target = SignalRoute(sent);
  if (!target) {
    Engine::Log::Warning("[ArenaServerClient] The stored signal command names no signal operation; it is kept unsent.");
    error = std::string(UnsupportedCommandText);
    co_return call();
  }
  const uint64_t before = viewSerial;
  Engine::Routine sending = Send(*target, sent, {});
  co_await sending;
  // A send that never left (busy, unconfigured) leaves no reply and keeps the command stored.
  if (!error && viewSerial != before && connection.PendingSignal == sent) {
    connection.PendingSignal.reset();
    Save();
  }
  call();
}

}  // namespace QuarnHalvane::Server
