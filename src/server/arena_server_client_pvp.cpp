/*
 * Sends attack and recall commands that must survive a failed exchange, and brings the world the
 * server changed through them back into the save. Each command passes through PvpCommand, which
 * uploads the world, stores the command in the connection, saves, sends, and drops it only once
 * its reply is applied. While one is stored, any further call resends it and ignores what was
 * asked. HasPvpConflict and TryStagePvpWorld compare the revision the save has applied with those
 * in the server's view; staging then merges checkpoint, local and server worlds and hands the
 * result to the session.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/crypto/guid.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/arena_server_client.h"
#include "server/colony_pvp_reconcile.h"
#include "server/i_remote_client_session.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

constexpr std::string_view NewerWorldText = "Sunucudaki yeni dünya kaydıyla devam edin.";

// The route of a stored PvP body; none for anything else, so that an edited save cannot send
// the bearer to another route.
std::optional<std::string> PvpRoute(const Json::Value& body) {
  // A missing operation and one that is not a string both give a null name and so no route.
  const Json::Value* operation = body.Find("operation");
  const std::string* name = operation ? operation->TryGetString() : nullptr;
  if (name && (*name == "pvp-dispatch" || *name == "pvp-recall")) return *name;
  return std::nullopt;
}

}  // namespace

Engine::Routine ArenaServerClient::DispatchPvp(std::string target, int32_t slot, std::function<void()> finished) {
  Json::Object intent;
  // The id is drawn once, when the command is made. A resend sends the stored body, so it carries
  // the same id.
  intent.Set("requestId", Engine::Guid::NewGuid().ToString());
  intent.Set("target", std::move(target));
  intent.Set("slot", slot);
  return PvpCommand("pvp-dispatch", Json::Value(std::move(intent)), std::move(finished));
}

Engine::Routine ArenaServerClient::RecallPvp(std::string mission, std::function<void()> finished) {
  Json::Object intent;
  intent.Set("mission", std::move(mission));
  return PvpCommand("pvp-recall", Json::Value(std::move(intent)), std::move(finished));
}

Engine::Routine ArenaServerClient::RetryPvp(std::function<void()> finished) {
  // With no operation only a stored command can go out; if none is stored, PvpCommand refuses with
  // PvpProtocolText.
  return PvpCommand(std::nullopt, Json::Value(), std::move(finished));
}

Engine::Routine ArenaServerClient::PvpCommand(std::optional<std::string> operation, Json::Value intent,
                                              std::function<void()> finished) {
  const auto call = [&finished] {
    if (finished) finished();
  };
  const auto refuse = [&](std::string_view text) {
    error = std::string(text);
    call();
  };
  // Here finished is not called and error is left alone; every later way out calls it.
  if (Busy() || !Configured()) co_return;

  if (!connection.PendingPvp) {
    const ArenaRemoteView* view = View();
    if (!operation || !intent.IsObject() || !view || view->ColonyPvpProtocol != 1) co_return refuse(PvpProtocolText);
    // The upload comes before the body is built because it may move AppliedWorldRevision, which
    // the body records.
    Engine::Routine upload = UploadFirst(false);
    co_await upload;
    if (error) co_return call();
    // The upload left the server's world ahead of the save: nothing is sent on the old one.
    if (!CanUploadWorld()) co_return refuse(NewerWorldText);
    Json::Object body = std::move(intent.AsObject());
    // These two fields follow the intent's own, giving for a recall mission, revision, operation.
    body.Set("revision", connection.AppliedWorldRevision);
    body.Set("operation", *operation);
    connection.PendingPvp = Json::Value(std::move(body));
    // The command is saved before it is sent, so that it can be repeated after a restart with an
    // unknown outcome. If saving is blocked it stays stored in memory and is not sent.
    Save();
    if (session.IsSaveBlocked()) co_return refuse(session.SaveBlockedReason());
  }

  // A copy, since the connection may change during the send; the comparison afterwards clears the
  // stored command only if it is still this one.
  const Json::Value sent = *connection.PendingPvp;
  const std::optional<std::string> route = PvpRoute(sent);
  if (!route) {
    Engine::Log::Warning("[ArenaServerClient] The stored attack command names no attack operation; it is kept unsent.");
    co_return refuse(UnsupportedCommandText);
  }
  const uint64_t before = viewSerial;
  // No callback is passed on: finished runs at the end of this routine, when the command has been
  // cleared or kept.
  Engine::Routine sending = Send(*route, sent, {});
  co_await sending;
  // Acknowledged only by this send's own reply with its world applied.
  const ArenaRemoteView* view = View();
  // A reply at world revision 45 while the save has applied 40 leaves the command stored, and the
  // next call resends it.
  if (!error && viewSerial != before && view && view->WorldRevision == connection.AppliedWorldRevision &&
      connection.PendingPvp == sent) {
    connection.PendingPvp.reset();
    Save();
  }
  call();
}

// Tells whether a standing error goes with a newer server world that PvP alone moved on. With 40
// applied, world and PvP revision 45 and base 38 it is true; a world at 46 or a base of 41 makes
// it false.
bool ArenaServerClient::HasPvpConflict() const {
  const ArenaRemoteView* view = View();
  if (!error || !view || !view->WorldJson || view->PlayerId.value_or(std::string()) != connection.PlayerId)
    return false;
  const int64_t applied = connection.AppliedWorldRevision;
  return applied < view->WorldRevision && view->WorldRevision == view->ColonyPvpRevision &&
         view->ColonyPvpBaseRevision >= 0 && applied >= view->ColonyPvpBaseRevision;
}

// Keeps the receipts after the checkpoint up to and including the view's world, in their given
// order. For checkpoint 40 and world 45, revisions 41 and 45 stay while 40 and 46 drop out.
std::vector<Core::ArenaPvpReturn> ArenaServerClient::StagedReturns(const ArenaRemoteView& view,
                                                                   int64_t checkpointRevision) {
  std::vector<Core::ArenaPvpReturn> receipts;
  if (view.ColonyReturns)
    for (const Core::ArenaPvpReturn& receipt : *view.ColonyReturns)
      if (receipt.Revision > checkpointRevision && receipt.Revision <= view.WorldRevision) receipts.push_back(receipt);
  return receipts;
}

// True only when a merged world was handed to the session. False comes with an error when staging
// was tried and refused, and without a new one when there was nothing to stage.
bool ArenaServerClient::TryStagePvpWorld() {
  const ArenaRemoteView* view = View();
  if (!view) return false;
  // Under this protocol the view goes to the economy merge, so the staging below never runs
  // alongside it.
  if (view->ColonyEconomyProtocol == 1) {
    MergeCurrentView();
    return false;
  }
  if (error || !view->WorldJson || view->PlayerId.value_or(std::string()) != connection.PlayerId ||
      session.IsSaveBlocked())
    return false;
  const int64_t applied = connection.AppliedWorldRevision;
  if (applied >= view->WorldRevision) return false;
  // The applied revision must also be the checkpoint's, since the checkpoint serves as the common
  // ancestor of the merge. An applied 40 with a checkpoint of 39 is refused.
  if (view->WorldRevision != view->ColonyPvpRevision || view->ColonyPvpBaseRevision < 0 ||
      applied < view->ColonyPvpBaseRevision || applied != connection.WorldCheckpointRevision) {
    error = std::string(PvpChangedText);
    return false;
  }

  Json::ParseResult server = Json::Parse(*view->WorldJson);
  std::optional<Json::Value> local = session.CaptureForAccountMigration();
  if (!server.ok || !server.Value.IsObject() || !local) {
    error = std::string(PvpStageFailedText);
    return false;
  }
  const std::vector<Core::ArenaPvpReturn> receipts = StagedReturns(*view, connection.WorldCheckpointRevision);

  std::optional<Json::Value> merged;
  std::string refusal;
  const Json::Value* checkpoint = connection.WorldCheckpoint ? &*connection.WorldCheckpoint : nullptr;
  // A merge that reports success but leaves no world counts as a failure too, and a refusal
  // without words gets the general text.
  if (!ColonyPvpReconcile::TryMerge(checkpoint, &*local, &server.Value, merged, refusal, &receipts) || !merged) {
    error = refusal.empty() ? std::string(PvpStageFailedText) : refusal;
    return false;
  }
  // The server's unmerged world goes along as the new checkpoint, so later local changes are
  // measured against what the server holds.
  if (!session.StageCloudWorld(Json::WriteCompact(*merged), view->WorldRevision, &server.Value, true, false)) {
    error = std::string(PvpStageFailedText);
    return false;
  }
  return true;
}

}  // namespace QuarnHalvane::Server
