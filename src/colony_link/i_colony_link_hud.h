#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_request.h"
#include "core/save/test_world_state.h"
#include "core/save/world_chat_reply.h"
#include "engine/core/routine.h"

namespace QuarnHalvane::ColonyLink {

class ColonyWorldLink;

// What the colony-link sync needs of the HUD: the game session and its link, the HUD's shared
// shared-world fields, the connections and the server client. The HUD's shared-world client
// fills it.
class IColonyLinkHud {
 public:
  virtual ~IColonyLinkHud() = default;

  // The game session's link; null without a session or a link. Session() names the session,
  // so that a reply that arrives after it changed is dropped.
  virtual ColonyWorldLink* Link() = 0;
  virtual const void* Session() = 0;
  virtual bool SessionReady() = 0;
  virtual bool UsesFakeClock() = 0;
  virtual bool ServerColonyEconomy() = 0;
  virtual bool English() = 0;
  // The HUD's frame clock in seconds, unaffected by the game's time scale.
  virtual double RealTime() = 0;

  // The HUD's shared fields.
  virtual const Core::TestWorldState* HomeState() = 0;
  // Replaces the home state (stamped now) and the player's colony id in it.
  virtual void SetHomeState(Core::TestWorldState state, std::string colonyId) = 0;
  virtual void SetChatState(std::optional<Core::WorldChatReply> membership) = 0;
  virtual bool HomeBusy() = 0;
  virtual void SetHomeBusy(bool value) = 0;
  virtual std::optional<std::string> HomeError() = 0;
  virtual void SetHomeError(std::optional<std::string> value) = 0;
  virtual double HomePollAt() = 0;
  virtual void SetHomePollAt(double value) = 0;
  virtual bool DispatchPreparing() = 0;
  virtual bool PvpSyncBusy() = 0;
  // Records a refusal for the frontier chrome as a Rejected failure.
  virtual void RecordRejected(const std::string& message) = 0;

  // The connections: operator mode, the player's readiness, its bearer and player id.
  virtual bool HomeAdminEnabled() = 0;
  virtual bool HomePlayerReady() = 0;
  virtual std::string Bearer() = 0;
  virtual std::string PlayerId() = 0;

  // The server client. Each routine leaves its failure in ClientError.
  virtual bool CanStartBackground() = 0;
  virtual bool ClientBusy() = 0;
  virtual bool CanUploadWorld() = 0;
  virtual std::optional<std::string> ClientError() = 0;
  // The server's "state"; afterwards HasProgress and ColonyPvpProtocol read its view.
  virtual Engine::Routine RequestState() = 0;
  virtual bool HasProgress() = 0;
  virtual int32_t ColonyPvpProtocol() = 0;
  // The pending committee command's "action"; none when no command is pending.
  virtual std::optional<std::string> PendingCommitteeAction() = 0;
  virtual Engine::Routine CompleteCommittee() = 0;
  virtual void SetCommitteeReturn(std::string action) = 0;
  virtual bool HasPendingAlliance() = 0;
  virtual Engine::Routine CompleteAlliance() = 0;
  virtual bool HasPendingProgress() = 0;
  virtual Engine::Routine UploadWorld() = 0;
  virtual bool HasPendingPvp() = 0;
  virtual Engine::Routine SyncPvp() = 0;

  // One "colony-link" shared-world request: (reply, none) or (none, the failure's text).
  using LinkDone = std::function<void(std::optional<Core::ColonyLinkReply> reply, std::optional<std::string> error)>;
  virtual Engine::Routine SendColonyLink(const Core::ColonyLinkRequest& request, LinkDone done) = 0;
};

}  // namespace QuarnHalvane::ColonyLink
