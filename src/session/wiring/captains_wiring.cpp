/*
 * Keeps the captain roster as a record owned by the session and passes its effects on to the
 * production modifiers. Restoring and starting each put a new roster object in place, which leaves
 * pointers to the earlier one dangling, and both end by republishing from the new one.
 */
#include "session/wiring/captains_wiring.h"

#include <memory>

#include "captains/captain_acquisition.h"
#include "captains/captain_allocation_service.h"
#include "captains/captain_development.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "fleets/captain_modifier_publisher.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void CaptainsWiring::BuildAllocation(SessionServices& s, const GameSaveData*) {
  s.captainAllocation = std::make_unique<Captains::CaptainAllocationService>();
}

void CaptainsWiring::FollowCommandCentre(SessionServices& s) {
  // The roster is fetched at each event, so the handler follows a replaced one.
  s.buildings->BuildingChanged().Subscribe([&s](Economy::BuildingInstance&) {
    Captains::CaptainAcquisition::ApplyCommandCentre(s.captains.get(), s.buildings->CommandCenterLevel());
  });
}

void CaptainsWiring::RestoreRoster(SessionServices& s, const GameSaveData& data) {
  s.captains = std::make_unique<CaptainRosterSaveData>(data.Captains);
  // Buildings must be restored by now for the level to be right, and granting before publishing
  // lets a captain gained here count in the modifiers.
  Captains::CaptainAcquisition::ApplyCommandCentre(s.captains.get(), s.buildings->CommandCenterLevel());
  PublishCaptainModifiers(s);
}

void CaptainsWiring::StartRoster(SessionServices& s) {
  s.captains = std::make_unique<CaptainRosterSaveData>(CaptainRosterSaveData::New());
  Captains::CaptainDevelopment::Migrate(*s.captains);
  PublishCaptainModifiers(s);
}

void CaptainsWiring::PublishCaptainModifiers(SessionServices& s) {
  Fleets::CaptainModifierPublisher::Republish(s.captains.get(), s.database, &s.productionSystem->ModifierService());
}

void CaptainsWiring::SaveRoster(SessionServices& s, GameSaveData& data) { data.Captains = *s.captains; }

}  // namespace QuarnHalvane::Session
