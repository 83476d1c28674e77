/*
 * Runs through the conditions that stop a colony edit and refuses at the first that holds; with
 * neither a session nor a client, only the alliance flag can refuse.
 */
#include "ui/hud/host/hud_edit_gates.h"

#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {

bool HudEditGates::CanEditState(bool allowBackgroundRefresh) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Server::ArenaRemoteClient* remote = context.Remote();
  const bool serverOwned = session && session->ServerColonyEconomy();
  // A missing client is an unconfigured one.
  if (serverOwned && !(remote && remote->Configured())) return false;
  if (context.Busy().allianceEconomyBusy) return false;
  if (remote && remote->Connection().PendingColony) return false;
  if (session && session->IsSaveBlocked()) return false;
  if (remote && (remote->ColonyCommandBusy() || remote->CaptainCommandBusy())) return false;
  // A busy client passes only when the caller allows it, the economy is server-owned and the
  // client reports a background refresh.
  if (remote && remote->Busy() && !(allowBackgroundRefresh && serverOwned && remote->BackgroundRefresh())) return false;
  if (remote && remote->HasPendingPvp()) return false;
  if (remote && remote->Connection().PendingProgress) return false;
  // Any difference refuses, in either direction: a view at 12 with 13 applied as much as one at 8
  // with 7. Without a view there is nothing to compare.
  if (remote)
    if (const Server::ArenaRemoteView* view = remote->View();
        view && view->WorldRevision != remote->Connection().AppliedWorldRevision)
      return false;
  return true;
}

}  // namespace QuarnHalvane::UI
