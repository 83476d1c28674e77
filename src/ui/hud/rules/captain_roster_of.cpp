/*
 * Chooses between two rosters: it copies the session's own first, then tries to read one out of
 * the remote client's world JSON. Each early return hands back the untouched own copy, and without
 * a session or roster that copy is an empty one.
 */
#include "ui/hud/rules/captain_roster_of.h"

#include <string>
#include <string_view>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {

Core::CaptainRosterSaveData CaptainRosterOf(const HudContext& context) {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  Core::CaptainRosterSaveData own =
      session && session->Captains() ? *session->Captains() : Core::CaptainRosterSaveData{};
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  // A non-null view implies a non-null remote, so the revision test may dereference it.
  if (!view || view->WorldRevision == remote->Connection().AppliedWorldRevision || !view->WorldJson ||
      view->WorldJson->empty())
    return own;
  // Only the captain section is built; the rest of the world is left out as the parse goes.
  Engine::Json::ParseOptions options = Core::GameSaveData::ParseOptions();
  options.MayDrop = [](std::string_view name) { return name != "Captains"; };
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(*view->WorldJson, options);
  const Engine::Json::Object* world = parsed.ok ? parsed.Value.TryGetObject() : nullptr;
  const Engine::Json::Value* section = world ? world->Find("Captains") : nullptr;
  // A readable world without the section falls back quietly. A failed parse or a root that is not
  // an object also leaves section null, but goes on to the warning.
  if (parsed.ok && world && !section) return own;
  // Read into a separate object, so a half-read section cannot leak into own.
  Core::CaptainRosterSaveData server;
  Engine::Json::ReadContext read;
  if (!section || !Engine::Json::FromJson(*section, server, read)) {
    Engine::Log::Warning("[ColonyHud] The server's world revision " + std::to_string(view->WorldRevision) +
                         " holds no readable captain section; the colony's own roster is shown.");
    return own;
  }
  return server;
}

}  // namespace QuarnHalvane::UI
