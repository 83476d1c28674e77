#pragma once

#include "captains/active_roster_session.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

class GameSession;

// The game session as the active roster sees it. The server state is the screen's client's, or
// null without one (the desktop game); both outlive the port.
class SessionRosterPort final : public Captains::IActiveRosterSession {
 public:
  explicit SessionRosterPort(GameSession& session, const Captains::IRosterServerState* server = nullptr)
      : session(session), server(server) {}

  bool IsReady() const override;
  bool IsSaveBlocked() const override;
  const Captains::IRosterServerState* ServerState() const override { return server; }
  CaptainRosterSaveData* Captains() const override;
  const Captains::CaptainAllocationService* CaptainAllocation() const override;
  void SimulationTick() override;
  void RepublishCaptainModifiers() override;
  // The session latches a conflict; the roster screen learns of it through IsSaveBlocked.
  void SaveNow() override;

 private:
  GameSession& session;
  const Captains::IRosterServerState* server;
};

}  // namespace QuarnHalvane::Session
