/*
 * Snapshots the context into a value that a callback carries along and later compares with the
 * live context, pointers first and the client's own fields last.
 */
#include "ui/hud/host/screen_identity.h"

#include "server/arena_remote_client.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {

ScreenIdentity ScreenIdentity::Capture(const HudContext& context) {
  ScreenIdentity identity;
  identity.session = context.Session();
  identity.client = context.Remote();
  if (identity.client) {
    identity.playerId = identity.client->Connection().PlayerId;
    identity.generation = identity.client->CredentialGeneration();
  }
  return identity;
}

ScreenIdentity ScreenIdentity::Capture(const HudContext& context, const SheetScope& scope) {
  ScreenIdentity identity = Capture(context);
  identity.sheet = scope.Ticket();
  identity.sheetBound = true;
  return identity;
}

bool ScreenIdentity::Current(const HudContext& context) const {
  if (sheetBound && !sheet.Open()) return false;
  if (context.Session() != session || context.Remote() != client) return false;
  if (!client) return true;
  // The address check above comes first: a captured client is dereferenced only while the context
  // still holds it, so one that was replaced and freed is not touched.
  return client->Connection().PlayerId == playerId && client->CredentialGeneration() == generation;
}

}  // namespace QuarnHalvane::UI
