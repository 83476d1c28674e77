#pragma once

#include <cstdint>
#include <string>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "engine/json/json_value.h"
#include "server/arena_remote_hooks.h"
#include "server/colony_economy_apply.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

class GameSession;
struct SessionServices;

// The running session as the colony economy merge reaches it: the capture, the staging of a
// first adoption, the application of a merged world and the shared-world link, each on the
// session as it is at the call.
class ColonyEconomySessionPort final : public Server::IColonyEconomySession {
 public:
  explicit ColonyEconomySessionPort(GameSession& session) : session(session) {}

  GameSaveData CaptureForAccountMigration() override;
  bool StageCloudWorld(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                       bool resolvePvp, bool freshColony) override;
  bool ApplyServerColonyEconomy(const Engine::Json::Value* before, const Engine::Json::Value& merged) override;
  bool HasColonyLink() const override;
  bool ColonyLinkNetworkBusy() const override;

 private:
  GameSession& session;
};

// The game's server client's merge of a reply's world into the running colony: applied, staged
// (a first adoption, which ended the session) or refused with its text. Never throws: an error
// of the capture, the staging or the application is a refusal with the error's text (the
// session's save-blocked reason when the error latched one).
Server::ColonyMergeOutcome MergeServerWorld(SessionServices& s, Core::ArenaConnection& connection,
                                            const Core::ArenaRemoteView& view, bool acceptedWorldSave);

}  // namespace QuarnHalvane::Session
