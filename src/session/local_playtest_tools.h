#pragma once

#include <cstdint>
#include <string_view>
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Testing {
struct LocalPlaytestToolsSeam;
}

namespace QuarnHalvane::Session {

class GameSession;

// The gate of actions that change the colony on the phone where the online game has the server
// perform them: the local premium shop and packs, VIP claims and purchases, captain draws,
// committee actions, quick finish and the HUD's local shortcuts. Closed in every build: every
// gated action refuses, and the tools change nothing. Only tests open the gate, through their
// seam; the game has no switch for it, neither a flag nor a setting.
class LocalPlaytestTools {
 public:
  static bool IsAvailable(const GameSession& session);
  // The same gate for the session's composition, which has no game session of its own.
  static bool IsAvailable();
  // The amount added; 0.
  static double FillResource(GameSession& session, std::string_view resourceId);
  // The kind by name ("General", "Construction", "Research", "Production", "Repair").
  static bool GrantSpeedup(GameSession& session, std::string_view kind, int32_t minutes);
  static bool GrantArsenalBlueprint(GameSession& session, std::string_view rarity);
  static bool CreateAlliance(GameSession& session, std::string_view name);

 private:
  friend struct Testing::LocalPlaytestToolsSeam;
  static inline bool openedByTest = false;
};

}  // namespace QuarnHalvane::Session
