#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the captains join the session: the allocation service where captains serve, the roster as
// a live record (restored, or new and migrated), and the Command Centre captain the roster is
// granted on every building change and on restore.
struct CaptainsWiring {
  static void BuildAllocation(SessionServices& s, const GameSaveData* save);
  // A BuildingChanged handler giving the roster the Command Centre's level. The roster is there
  // once the colony is restored or started; changes before that are met by the restore's own
  // milestone check.
  static void FollowCommandCentre(SessionServices& s);

  // Both publish the active captains' passives: the save's "captain:" entries are replaced by
  // those of the roster as it now stands.
  static void RestoreRoster(SessionServices& s, const GameSaveData& data);
  static void StartRoster(SessionServices& s);
  // The captain modifiers of the roster as it stands; whatever replaces the live roster runs it.
  static void PublishCaptainModifiers(SessionServices& s);

  static void SaveRoster(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
