#pragma once

#include <string>
#include <utility>
#include <vector>

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Committee {
class CommitteeRuntime;
}  // namespace QuarnHalvane::Committee

namespace QuarnHalvane::Session {

class GameSession;

// How the committee event joins the session: one CommitteeRuntime over the session's port,
// built after the quest service whose saved progress holds its ledger, subscribed to the
// colony's events, refreshed in every tick and before every save. Its packs are the session's
// event crates. Held in a slot of this wiring's own.
struct CommitteeWiring {
  using Run = SessionTables::SettleRun;

  static void Build(SessionServices& s, const GameSaveData* save);
  static void Refresh(SessionServices& s, Run& run);
  // Every running job of the colony and its full duration in seconds, as the event scores it:
  // constructions, sub-units, research, unit production lanes (repairs excepted) and the craft.
  static std::vector<std::pair<std::string, double>> RunningJobs(const SessionServices& s);
};

// The session's committee runtime; null until its construction row has run.
Committee::CommitteeRuntime* CommitteeOf(const SessionServices& s);
Committee::CommitteeRuntime* CommitteeOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
