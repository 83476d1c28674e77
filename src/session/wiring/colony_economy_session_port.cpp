/*
 * Lets the colony economy merge act on the running session. The port methods forward to the
 * session object, and the free function at the end runs one merge through that port. A merge can
 * end in a true return, a false return with or without an error text, or an exception, and the
 * function folds these into applied, staged or refused. The services must hold the port before a
 * merge can go ahead.
 */
#include "session/wiring/colony_economy_session_port.h"

#include <exception>
#include <optional>
#include <utility>

#include "colony_link/colony_world_link.h"
#include "core/save/game_save_data.h"
#include "session/game_session.h"
#include "session/session_services.h"

namespace QuarnHalvane::Session {

GameSaveData ColonyEconomySessionPort::CaptureForAccountMigration() { return session.CaptureForAccountMigration(); }

bool ColonyEconomySessionPort::StageCloudWorld(const std::string& json, int64_t revision,
                                               const Engine::Json::Value* checkpoint, bool resolvePvp,
                                               bool freshColony) {
  return session.StageCloudWorld(json, revision, checkpoint, resolvePvp, freshColony);
}

bool ColonyEconomySessionPort::ApplyServerColonyEconomy(const Engine::Json::Value* before,
                                                        const Engine::Json::Value& merged) {
  return session.ApplyServerColonyEconomy(before, merged);
}

bool ColonyEconomySessionPort::HasColonyLink() const { return session.ColonyLink() != nullptr; }

// No link means no traffic of its own to wait for, so the answer is then false.
bool ColonyEconomySessionPort::ColonyLinkNetworkBusy() const {
  const ColonyLink::ColonyWorldLink* link = session.ColonyLink();
  return link != nullptr && link->NetworkBusy();
}

Server::ColonyMergeOutcome MergeServerWorld(SessionServices& s, Core::ArenaConnection& connection,
                                            const Core::ArenaRemoteView& view, bool acceptedWorldSave) {
  Server::ColonyMergeOutcome outcome;
  // With no port there is nothing to merge into, so the reply is refused before a client is built.
  if (s.colonyEconomySession == nullptr) {
    outcome.Error = std::string(Server::ArenaRemoteHooks::MergeUnavailable);
    return outcome;
  }
  // Handed to the client below and read after the call: it tells a refusal from a staging.
  std::optional<std::string> error;
  Server::ColonyEconomyClient client{connection, &view, error, *s.colonyEconomySession};
  try {
    if (Server::ColonyEconomyApply::TryApplyColonyEconomy(client, acceptedWorldSave)) {
      outcome.Result = Server::ColonyMergeOutcome::Kind::Applied;
      return outcome;
    }
  } catch (const std::exception& failure) {
    // A reply's merge runs inside the client's request: what failed is told, never thrown on.
    const bool latched = s.saveBlockedReason != nullptr && s.saveBlockedReason->has_value();
    outcome.Error = latched ? **s.saveBlockedReason : std::string(failure.what());
    return outcome;
  }
  // A false return alone does not say what happened: with a text the merge was refused, without
  // one the world was staged.
  if (error) {
    outcome.Error = std::move(error);
  } else {
    outcome.Result = Server::ColonyMergeOutcome::Kind::Staged;
  }
  return outcome;
}

}  // namespace QuarnHalvane::Session
