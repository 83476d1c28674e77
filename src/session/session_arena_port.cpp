#include "session/session_arena_port.h"

#include "core/game_clock.h"
#include "core/save/captain_roster_save_data.h"
#include "economy/buildings/building_manager.h"
#include "mail/mailbox_service.h"
#include "quests/quest_service.h"
#include "session/session_services.h"

namespace QuarnHalvane::Session {

int64_t SessionArenaPort::Now() const { return services.clock->Now(); }

void SessionArenaPort::SaveNow() {
  if (services.saveNow) services.saveNow();
}

const GameDatabase* SessionArenaPort::Database() const { return services.database; }

CaptainRosterSaveData* SessionArenaPort::Roster() { return services.captains.get(); }

int32_t SessionArenaPort::CommandCentreLevel() const {
  return services.buildings ? services.buildings->CommandCenterLevel() : 0;
}

Arena::IArenaRewardMailbox* SessionArenaPort::Mailbox() { return services.mail ? &mailbox : nullptr; }

void SessionArenaPort::Mail::FileArenaReward(int64_t week, int32_t rank, int32_t tokens) {
  if (services.mail) services.mail->FileArenaReward(week, rank, tokens);
}

Economy::FluxService* SessionArenaPort::Flux() { return services.flux.get(); }

bool SessionArenaPort::HasQuests() const { return services.quests != nullptr; }

void SessionArenaPort::RecordArena(const Core::ArenaMatch& match, const std::string& playerId) {
  if (services.quests) services.quests->RecordArena(&match, playerId);
}

bool SessionArenaPort::RecordArenaPreparation(int64_t day) {
  return services.quests && services.quests->RecordArenaPreparation(day);
}

int32_t SessionArenaPort::UnlockedRobotTier() { return 0; }

Core::ArenaTeam SessionArenaPort::BuildTeam(const std::vector<std::optional<std::string>>&, int32_t) { return {}; }

double SessionArenaPort::StrongestLegalPower(int32_t) { return 0; }

}  // namespace QuarnHalvane::Session
