/*
 * Creates, restores and saves the records the session itself holds. A colony begins on one of two
 * paths, from a save or new, and both must leave the carried data, the progression and the
 * population allocated, because the later steps dereference them without a test. At a save the
 * versions, the last seen time and the two records are written into the data.
 */
#include "session/wiring/colony_records_wiring.h"

#include <memory>

#include "core/game_clock.h"
#include "core/save/game_save_data.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void ColonyRecordsWiring::RestoreOrStartColony(SessionServices& s, const GameSaveData* save) {
  if (save)
    SessionTables::RestoreFrom(s, *save);
  else
    SessionTables::StartNewColony(s);
}

void ColonyRecordsWiring::RestoreRecords(SessionServices& s, const GameSaveData& data) {
  // A full copy, so the session does not depend on the loaded save staying alive.
  s.carried = std::make_unique<GameSaveData>(data);
  // The mailbox writes Mail at every save: carried, every message would be held twice in play.
  s.carried->Mail = MailboxSaveData();
  s.progression = std::make_unique<PlayerProgressionData>(data.Progression);
  s.population = std::make_unique<PopulationSaveData>(data.Population);
}

void ColonyRecordsWiring::StartRecords(SessionServices& s) {
  s.carried = std::make_unique<GameSaveData>();
  s.progression = std::make_unique<PlayerProgressionData>();
  s.population = std::make_unique<PopulationSaveData>();
}

void ColonyRecordsWiring::StartAccountClock(SessionServices& s) {
  // Needs the progression record and the clock, so StartRecords has to come first.
  s.progression->AccountCreatedTimestamp = s.clock->Now();
}

void ColonyRecordsWiring::MarkSeen(SessionServices& s, Run&) { s.clock->MarkSeen(); }

void ColonyRecordsWiring::SaveVersions(SessionServices&, GameSaveData& data) {
  // Stamps the current versions whatever the loaded save carried.
  data.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  data.SchemaVersion = GameSaveData::CurrentSchemaVersion;
}

void ColonyRecordsWiring::SaveLastSeen(SessionServices& s, GameSaveData& data) {
  data.LastSeenTimestamp = s.clock->LastSeenTimestamp();
}

void ColonyRecordsWiring::SaveProgressionAndPopulation(SessionServices& s, GameSaveData& data) {
  data.Progression = *s.progression;
  data.Population = *s.population;
}

}  // namespace QuarnHalvane::Session
