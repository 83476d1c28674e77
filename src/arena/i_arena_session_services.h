#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/arena_team.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct ArenaMatch;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class FluxService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Arena {

class IArenaRewardMailbox;

// The game session as the arena session reaches it: the clock, saving, the captain roster and
// the Command Centre, the mailbox, the quests and Flux, and the squads the colony makes. Filled
// by the session; a service the session does not have is null.
class IArenaSessionServices {
 public:
  virtual ~IArenaSessionServices() = default;

  virtual int64_t Now() const = 0;
  // Writes the save now; never throws.
  virtual void SaveNow() = 0;
  virtual const Core::GameDatabase* Database() const = 0;
  virtual Core::CaptainRosterSaveData* Roster() = 0;
  // 0 without a Command Centre.
  virtual int32_t CommandCentreLevel() const = 0;
  virtual IArenaRewardMailbox* Mailbox() = 0;
  virtual Economy::FluxService* Flux() = 0;
  // The quest service's arena facts; false when the session has no quest service.
  virtual bool HasQuests() const = 0;
  virtual void RecordArena(const Core::ArenaMatch& match, const std::string& playerId) = 0;
  virtual bool RecordArenaPreparation(int64_t day) = 0;

  // The squads: the highest robot tier the colony unlocks now, the team a formation makes with
  // that tier (a refusal is thrown as an Engine::ArgumentError whose message the player reads),
  // and the power of the strongest legal team.
  virtual int32_t UnlockedRobotTier() = 0;
  virtual Core::ArenaTeam BuildTeam(const std::vector<std::optional<std::string>>& slots, int32_t robotTier) = 0;
  virtual double StrongestLegalPower(int32_t robotTier) = 0;
};

}  // namespace QuarnHalvane::Arena
