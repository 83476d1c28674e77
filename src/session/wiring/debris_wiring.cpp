/*
 * Forwards the session's build, restore, settle and save steps to the debris store in the
 * services. BuildStore has to run first, since the other three use the store directly.
 */
#include "session/wiring/debris_wiring.h"

#include <memory>

#include "core/save/game_save_data.h"
#include "fleets/debris_field_store.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void DebrisWiring::BuildStore(SessionServices& s, const GameSaveData*) {
  s.debrisFields = std::make_unique<Fleets::DebrisFieldStore>(s.clock);
}

void DebrisWiring::Restore(SessionServices& s, const GameSaveData& data) { s.debrisFields->LoadFrom(&data.Debris); }

// Settles to the run's time, not to a fresh clock reading.
void DebrisWiring::Settle(SessionServices& s, Run& run) { s.debrisFields->SettleUpTo(run.now); }

void DebrisWiring::Save(SessionServices& s, GameSaveData& data) { data.Debris = s.debrisFields->Capture(); }

}  // namespace QuarnHalvane::Session
