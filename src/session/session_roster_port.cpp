/*
 * Gives the active roster its reads, ticks and saves by forwarding to the game session, and joins
 * the session's captains, database and production when captain modifiers are published again. It
 * stores no results of its own.
 */
#include "session/session_roster_port.h"

#include "economy/production/production_system.h"
#include "fleets/captain_modifier_publisher.h"
#include "session/game_session.h"
#include "session/save_storage.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

bool SessionRosterPort::IsReady() const { return session.IsReady(); }

bool SessionRosterPort::IsSaveBlocked() const { return session.IsSaveBlocked(); }

CaptainRosterSaveData* SessionRosterPort::Captains() const { return session.Captains(); }

const Captains::CaptainAllocationService* SessionRosterPort::CaptainAllocation() const {
  return session.CaptainAllocation();
}

void SessionRosterPort::SimulationTick() { session.SimulationTick(); }

void SessionRosterPort::RepublishCaptainModifiers() {
  Economy::ProductionSystem* production = session.ProductionSystem();
  // All three inputs are fetched at the call, so the modifiers follow the roster as it stands now;
  // without a production system the publisher gets a null modifier service.
  Fleets::CaptainModifierPublisher::Republish(session.Captains(), session.Database(),
                                              production ? &production->ModifierService() : nullptr);
}

void SessionRosterPort::SaveNow() {
  try {
    session.SaveNow();
  } catch (const SaveConflictException&) {
    // Latched by the session: every later save refuses and says why.
  }
}

}  // namespace QuarnHalvane::Session
