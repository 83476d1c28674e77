/*
 * Passes each call straight to the game session and keeps no state, so every answer is the
 * session's current one.
 */
#include "session/session_draw_port.h"

#include "core/save/player_progression_data.h"
#include "session/game_session.h"
#include "session/local_playtest_tools.h"
#include "session/save_storage.h"

namespace QuarnHalvane::Session {

CaptainRosterSaveData* SessionDrawPort::Captains() const { return session.Captains(); }

bool SessionDrawPort::PlaytestToolsAvailable() const { return LocalPlaytestTools::IsAvailable(session); }

int32_t SessionDrawPort::VipLevel() const {
  const PlayerProgressionData* progression = session.Progression();
  // No progression record counts as VIP level 0.
  return progression != nullptr ? progression->VipLevel : 0;
}

bool SessionDrawPort::IsSaveBlocked() const { return session.IsSaveBlocked(); }

void SessionDrawPort::SaveNow() {
  // Only a save conflict stops here; any other exception from the save reaches the caller.
  try {
    session.SaveNow();
  } catch (const SaveConflictException&) {
    // Latched by the session: every later save refuses and says why.
  }
}

}  // namespace QuarnHalvane::Session
