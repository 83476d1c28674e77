#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace Engine {
class Routine;
}  // namespace Engine

namespace QuarnHalvane::Economy {
class ISpeedupSession;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Core {
struct QuestProgressSave;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Quests {
class QuestRuntime;
}  // namespace QuarnHalvane::Quests

namespace QuarnHalvane::Session {

class GameSession;

// The quest service: restored from the save's quest progress with the crate catalogue of the
// server view the arena session's client starts with (the built-in one without a client or a
// view), new for a new colony, and captured into every save. Its packs are the session's quest
// crates.
//
// The quest runtime over it is built once the colony and its world link stand, before the
// committee's runtime; this wiring subscribes it to the colony's events in a fixed order and
// refreshes it in the tick and the save. It is held in a slot of this wiring's own.
struct QuestsWiring {
  using Run = SessionTables::SettleRun;

  // What the runtime reaches beyond the services. An empty member keeps the composition's own:
  // the session's tick over the tables, the owner's save (saveNow), a speed-up port of its own,
  // the arena session's client; without a routine starter no colony command can start.
  struct RuntimeHooks {
    std::function<void(Engine::Routine)> startRoutine;
    // Errors pass to the claim that saved.
    std::function<void()> save;
    std::function<void()> tick;
    std::function<Economy::ISpeedupSession*()> speedups;
    // The committee's facts; nothing until a committee runtime joins.
    std::function<void(const std::string& factId, const std::string& kind, int64_t at, double amount)> committee;
  };

  static void Restore(SessionServices& s, const GameSaveData& data);
  static void StartNew(SessionServices& s);
  static void Save(SessionServices& s, GameSaveData& data);

  static void BuildRuntime(SessionServices& s, const GameSaveData* save);
  // Members given replace the runtime's; nothing before the runtime is built.
  static void BindRuntime(SessionServices& s, RuntimeHooks hooks);
  static void Refresh(SessionServices& s, Run& run);
  // The server's quest progress over the live one, only while the server owns the colony
  // economy; the committee record is kept.
  static void ApplyServerColonyQuests(SessionServices& s, const QuestProgressSave& data);
};

// The session's quest runtime; null until its construction row has run.
Quests::QuestRuntime* QuestRuntimeOf(const SessionServices& s);
Quests::QuestRuntime* QuestRuntimeOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
