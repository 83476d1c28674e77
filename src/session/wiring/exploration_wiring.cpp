#include "session/wiring/exploration_wiring.h"

#include <memory>

#include "core/save/game_save_data.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void ExplorationWiring::RestoreRecord(SessionServices& s, const GameSaveData& data) {
  s.exploration = std::make_unique<ExplorationSaveData>(data.Exploration);
}

void ExplorationWiring::SaveRecord(SessionServices& s, GameSaveData& data) { data.Exploration = *s.exploration; }

}  // namespace QuarnHalvane::Session
