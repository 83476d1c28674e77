#pragma once

#include <cstdint>

#include "captains/captain_draw_session.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

class GameSession;

// The game session as the captain chests and the key hall see it: the live roster, the play-test
// gate (closed in every build) and the progression's VIP level.
class SessionDrawPort final : public Captains::ICaptainDrawSession {
 public:
  explicit SessionDrawPort(GameSession& session) : session(session) {}

  CaptainRosterSaveData* Captains() const override;
  bool PlaytestToolsAvailable() const override;
  int32_t VipLevel() const override;
  bool IsSaveBlocked() const override;
  void SaveNow() override;

 private:
  GameSession& session;
};

}  // namespace QuarnHalvane::Session
