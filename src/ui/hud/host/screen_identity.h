#pragma once

#include <cstdint>
#include <string>

#include "ui/hud/host/sheet_scope.h"

namespace QuarnHalvane::Server {
class ArenaRemoteClient;
}  // namespace QuarnHalvane::Server
namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::UI {

class HudContext;

// Whom a drawing was made for: its sheet, the session, the server client, the signed-in player
// and the client's credential generation, which stands for the token no screen keeps. A request's
// answer, a routine or a late tap acts only while `Current` holds, so nothing lands on another
// account, another colony or a sheet the player has left.
struct ScreenIdentity {
  SheetTicket sheet;
  const Session::GameSession* session = nullptr;
  const Server::ArenaRemoteClient* client = nullptr;
  std::string playerId;
  int64_t generation = 0;
  bool sheetBound = false;

  // The identity of the context now; with a scope, also bound to that sheet.
  static ScreenIdentity Capture(const HudContext& context);
  static ScreenIdentity Capture(const HudContext& context, const SheetScope& scope);
  // Whether the context is still the one captured and, if bound, the sheet still open.
  bool Current(const HudContext& context) const;
};

}  // namespace QuarnHalvane::UI
