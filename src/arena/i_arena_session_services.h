#pragma once

#include <cstdint>
#include <string>

#include "arena/arena_colony_session.h"

namespace QuarnHalvane::Core {
struct ArenaMatch;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class FluxService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Arena {

class IArenaRewardMailbox;

// The game session as the arena session reaches it: the colony its squads are made of (the
// squads' port), and saving, the captain roster to grant into, the mailbox, the quests and Flux.
// Filled by the session; a service the session does not have is null.
class IArenaSessionServices : public IArenaColonySession {
 public:
  // Writes the save now; never throws.
  virtual void SaveNow() = 0;
  virtual Core::CaptainRosterSaveData* Roster() = 0;
  virtual IArenaRewardMailbox* Mailbox() = 0;
  virtual Economy::FluxService* Flux() = 0;
  // The quest service's arena facts; false when the session has no quest service.
  virtual bool HasQuests() const = 0;
  virtual void RecordArena(const Core::ArenaMatch& match, const std::string& playerId) = 0;
  virtual bool RecordArenaPreparation(int64_t day) = 0;
};

}  // namespace QuarnHalvane::Arena
