#include "session/local_playtest_tools.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The gate is closed: the server performs these actions, so none of them happens on the phone.

bool LocalPlaytestTools::IsAvailable(const GameSession&) { return IsAvailable(); }

bool LocalPlaytestTools::IsAvailable() { return openedByTest; }

double LocalPlaytestTools::FillResource(GameSession&, std::string_view) { return 0; }

bool LocalPlaytestTools::GrantSpeedup(GameSession&, std::string_view, int32_t) { return false; }

bool LocalPlaytestTools::GrantArsenalBlueprint(GameSession&, std::string_view) { return false; }

bool LocalPlaytestTools::CreateAlliance(GameSession&, std::string_view) { return false; }

}  // namespace QuarnHalvane::Session
