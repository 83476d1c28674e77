/*
 * Answers the colony-link sync's questions from the live owners of the data: the session, busy
 * flags and server client through `context`, the shared-world view and its errors through
 * `client`. Nothing is cached here, so a replaced or missing session or server client shows on the
 * next call. Where one is missing, the getters fall back to null, false, 0 or an empty string. The
 * network steps return routines for the caller to run, and SendColonyLink also turns an empty
 * answer into an error before passing it on.
 */
#include "ui/hud/shared_world/colony_link_port.h"

#include <utility>

#include "colony_link/colony_world_link.h"
#include "engine/core/runtime.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/shared_world/shared_world_client.h"

namespace QuarnHalvane::UI {

ColonyLink::ColonyWorldLink* ColonyLinkPort::Link() {
  Session::GameSession* session = context.Session();
  return session ? session->ColonyLink() : nullptr;
}

// Untyped, so the caller can compare it with an earlier value to notice another session but cannot
// call through it.
const void* ColonyLinkPort::Session() { return context.Session(); }

bool ColonyLinkPort::SessionReady() {
  const Session::GameSession* session = context.Session();
  return session && session->IsReady();
}

// With `passesOnDebugClock` set, a session on a fake clock answers false here, so passes are not
// held back by that clock.
bool ColonyLinkPort::UsesFakeClock() {
  const Session::GameSession* session = context.Session();
  return session && session->UsesFakeClock() && !client.passesOnDebugClock;
}

bool ColonyLinkPort::ServerColonyEconomy() {
  const Session::GameSession* session = context.Session();
  return session && session->ServerColonyEconomy();
}

bool ColonyLinkPort::English() { return context.English(); }

// The same unscaled clock that HomeRequest uses to set `homePollAt`, so the two values can be
// compared directly.
double ColonyLinkPort::RealTime() { return client.UnscaledNow(); }

// Points into the client's own optional. Do not keep it across SetHomeState or ClearHomeState, nor
// across a wait in which either may run.
const Core::TestWorldState* ColonyLinkPort::HomeState() { return client.homeState ? &*client.homeState : nullptr; }

// Goes through the client's setter rather than its field because the setter also stamps the time
// of observation, from which HomePreciseNow counts on.
void ColonyLinkPort::SetHomeState(Core::TestWorldState state, std::string colonyId) {
  client.SetHomeState(std::move(state), std::move(colonyId));
}

void ColonyLinkPort::SetChatState(std::optional<Core::WorldChatReply> membership) {
  client.chatState = std::move(membership);
}

// This is the flag HomeRequest holds while its request is out, and HomeRequest returns at once
// when it finds it set. A pass that sets it must therefore clear it on every way out.
bool ColonyLinkPort::HomeBusy() { return context.Busy().homeBusy; }
void ColonyLinkPort::SetHomeBusy(bool value) { context.Busy().homeBusy = value; }
std::optional<std::string> ColonyLinkPort::HomeError() { return client.homeError; }
void ColonyLinkPort::SetHomeError(std::optional<std::string> value) { client.homeError = std::move(value); }
double ColonyLinkPort::HomePollAt() { return client.homePollAt; }
void ColonyLinkPort::SetHomePollAt(double value) { client.homePollAt = value; }
bool ColonyLinkPort::DispatchPreparing() { return context.Busy().dispatchPreparing; }
bool ColonyLinkPort::PvpSyncBusy() { return context.Busy().pvpSyncBusy; }

// Filed under the same kind that an HTTP 400 gets from the shared-world client.
void ColonyLinkPort::RecordRejected(const std::string& message) {
  client.Record(message, FrontierFailure208::Rejected);
}

bool ColonyLinkPort::HomeAdminEnabled() { return client.HomeAdminEnabled(); }
bool ColonyLinkPort::HomePlayerReady() { return client.HomePlayerReady(); }
// HomePlayer may be the server client's connection or the record loaded from the file. A missing
// bearer becomes an empty string.
std::string ColonyLinkPort::Bearer() { return client.HomePlayer().Bearer().value_or(std::string()); }

std::string ColonyLinkPort::PlayerId() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote ? remote->Connection().PlayerId : std::string();
}

bool ColonyLinkPort::CanStartBackground() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote && remote->CanStartBackground();
}

bool ColonyLinkPort::ClientBusy() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote && remote->Busy();
}

bool ColonyLinkPort::CanUploadWorld() { return client.Accounts()->CanUploadWorld(); }

// A missing server client counts as an error of its own; with one present, null means it reports
// none.
std::optional<std::string> ColonyLinkPort::ClientError() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote) return context.L("Sunucu bağlantısı yok.", "No server connection.");
  return remote->Error();
}

// Without a server client the routine is empty, so test it with IsValid before starting it.
Engine::Routine ColonyLinkPort::RequestState() {
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote) return {};
  return remote->Send("state", Engine::Json::Value(), {}, context.RequestOwner());
}

bool ColonyLinkPort::HasProgress() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  return view && view->Progress;
}

int32_t ColonyLinkPort::ColonyPvpProtocol() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  return view ? view->ColonyPvpProtocol : 0;
}

// Null means no command is stored. A stored {"action":"vote"} gives "vote", while {"action":5} or
// a value that is no object gives an empty string, which still counts as pending.
std::optional<std::string> ColonyLinkPort::PendingCommitteeAction() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote || !remote->Connection().PendingCommittee) return std::nullopt;
  const Engine::Json::Value& pending = *remote->Connection().PendingCommittee;
  const Engine::Json::Value* action = pending.IsObject() ? pending.TryGetObject()->Find("action") : nullptr;
  const std::string* text = action ? action->TryGetString() : nullptr;
  // A stored command without a readable action is still completed; it reopens no screen.
  return text ? *text : std::string();
}

Engine::Routine ColonyLinkPort::CompleteCommittee() { return client.Accounts()->CompleteCommittee(); }

void ColonyLinkPort::SetCommitteeReturn(std::string action) { context.State().SetCommitteeReturn(action); }

bool ColonyLinkPort::HasPendingAlliance() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote && remote->Connection().PendingAlliance.has_value();
}

Engine::Routine ColonyLinkPort::CompleteAlliance() { return client.Accounts()->CompleteAlliance(); }

bool ColonyLinkPort::HasPendingProgress() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote && remote->Connection().PendingProgress.has_value();
}

Engine::Routine ColonyLinkPort::UploadWorld() { return client.Accounts()->UploadWorld(); }

bool ColonyLinkPort::HasPendingPvp() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote && remote->HasPendingPvp();
}

// Runs through the hook with an empty callback, so the caller learns of the end only by awaiting
// the routine.
Engine::Routine ColonyLinkPort::SyncPvp() {
  return context.Call("SyncPvp", context.HooksOf<PollHooks>().SyncPvp, std::function<void()>());
}

// The callback refers to the client, not to this port, so the client must outlive the request. An
// error that is already set passes through unchanged.
Engine::Routine ColonyLinkPort::SendColonyLink(const Core::ColonyLinkRequest& request, LinkDone done) {
  SharedWorldClient& owner = client;
  return client.WorldAuxRequest<Core::ColonyLinkReply>(
      "colony-link", request,
      [&owner, done = std::move(done)](std::optional<Core::ColonyLinkReply> reply, std::optional<std::string> error) {
        // A null answer carries no link state: the request's outcome is unknown.
        if (!reply && !error) {
          // False picks the wording for an answer that could not be confirmed rather than for a
          // server that could not be reached.
          error = owner.UnconfirmedNotice(false);
          owner.Record(*error, FrontierFailure208::Unconfirmed);
        }
        if (done) done(std::move(reply), std::move(error));
      });
}

}  // namespace QuarnHalvane::UI
