#pragma once

#include <cstdint>
#include <vector>

#include "core/world_geometry.h"
#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
struct ResourceAmount;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Alliance {
class AllianceService;
class AllianceTerritory;
class TerritoryAssaultService;
}  // namespace QuarnHalvane::Alliance

namespace QuarnHalvane::Session {

class GameSession;

// The alliance model and the territory assaults: the model over the game data, inventory and
// clock, whose fallen and lapsed structures leave their rubble as debris where they stood; the
// assaults over the march slots and their travel, refused while the server decides, whose
// battles leave their debris at the structure. Both restore from and save into "Alliance" and
// "Assaults", and settle in the colony chain, assaults first; the alliance model keeps the
// chain's cursor. Both are held in slots of this wiring's own.
struct AllianceWiring {
  static void BuildAlliance(SessionServices& s, const GameSaveData* save);
  static void BuildAssaults(SessionServices& s, const GameSaveData* save);
  // A cursor saved more than the clock ever counts of time away is not walked step by step.
  static void RestoreAlliance(SessionServices& s, const GameSaveData& data);
  static void RestoreAssaults(SessionServices& s, const GameSaveData& data);
  static void SaveAlliance(SessionServices& s, GameSaveData& data);
  static void SaveAssaults(SessionServices& s, GameSaveData& data);

  static void SettleAssaultsAt(SessionServices& s, int64_t at);
  static int64_t NextAssaultBoundaryAfter(const SessionServices& s, int64_t after);
  static void SettleAllianceAt(SessionServices& s, int64_t at);
  static int64_t NextAllianceBoundaryAfter(const SessionServices& s, int64_t after);

  // The colony chain's cursor: the alliance model's settled-to time; INT64_MAX (nothing moves)
  // until the model is built. Moving it never goes back.
  static int64_t SettledTo(const SessionServices& s);
  static void RestoreSettledTo(SessionServices& s, int64_t at);

  // A fallen structure's rubble, rounded half to even into whole Metal, Ionex and EnergyCrystal:
  // a debris field at its rubble square, now, when they come to 1 or more.
  static void SpillRubble(SessionServices& s, const WorldCoordinate& where,
                          const std::vector<Core::ResourceAmount>& rubble);
};

// The session's services; null until their construction rows have run.
Alliance::AllianceService* AlliancesOf(const SessionServices& s);
Alliance::AllianceService* AlliancesOf(const GameSession& session);
Alliance::TerritoryAssaultService* TerritoryAssaultsOf(const SessionServices& s);
Alliance::TerritoryAssaultService* TerritoryAssaultsOf(const GameSession& session);
// The player's own territory while a member; none otherwise.
const Alliance::AllianceTerritory* OwnTerritoryOf(const SessionServices& s);

}  // namespace QuarnHalvane::Session
