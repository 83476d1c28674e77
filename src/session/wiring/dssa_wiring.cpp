/*
 * Keeps the progress record in a session slot and gives the ladder a port onto the services.
 * Restore or StartNew fills the slot, Replace overwrites the record, and Save copies it out. The
 * port reaches the same record through DssaOf, so changes made through it are what the next save
 * writes.
 */
#include "session/wiring/dssa_wiring.h"

#include <utility>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/save/dssa_progress_state.h"
#include "core/save/game_save_data.h"
#include "dssa/i_dssa_session.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"

namespace QuarnHalvane::Session {

namespace {

const SessionSlot<Core::DssaProgressState> DssaSlot;

// Holds a reference to the services, not a copy, so a port must not outlive them. A service that
// is not there yet reads as null, level 0, time 0 or not built.
class SessionDssaPort final : public Dssa::IDssaSession {
 public:
  explicit SessionDssaPort(const SessionServices& s) : s(s) {}

  CaptainRosterSaveData* Roster() const override { return s.captains.get(); }
  const GameDatabase* Database() const override { return s.database; }
  const Economy::ModifierService* Modifiers() const override {
    return s.productionSystem ? &s.productionSystem->ModifierService() : nullptr;
  }
  Core::DssaProgressState* Progress() const override { return DssaOf(s); }
  int64_t Now() const override { return s.clock != nullptr ? s.clock->Now() : 0; }
  int32_t CommandCentreLevel() const override { return s.buildings ? s.buildings->CommandCenterLevel() : 0; }
  bool HasBuilt(std::string_view definitionId) const override {
    if (!s.buildings) return false;
    // An unfinished building does not end the search: with two of the same id, the first under
    // construction and the second built, the answer is true.
    for (const Economy::BuildingInstance* building : s.buildings->GetAll()) {
      if (building != nullptr && building->Definition().id == definitionId && building->IsBuilt()) return true;
    }
    return false;
  }

 private:
  const SessionServices& s;
};

}  // namespace

Core::DssaProgressState* DssaOf(const SessionServices& s) { return DssaSlot.Get(s.slots); }

Core::DssaProgressState* DssaOf(const GameSession& session) { return DssaSlot.Get(session.Slots()); }

void DssaWiring::Restore(SessionServices& s, const GameSaveData& data) {
  DssaSlot.Fill(s.slots, std::make_unique<Core::DssaProgressState>(data.Dssa));
}

void DssaWiring::StartNew(SessionServices& s) {
  DssaSlot.Fill(s.slots, std::make_unique<Core::DssaProgressState>(Core::DssaProgressState::Fresh()));
}

void DssaWiring::Save(SessionServices& s, GameSaveData& data) {
  // Without a record the section in the data is left as it was.
  if (const Core::DssaProgressState* state = DssaOf(s)) data.Dssa = *state;
}

void DssaWiring::Replace(SessionServices& s, const Core::DssaProgressState& state) {
  // Copying into the live record keeps its address, so pointers already taken from DssaOf stay
  // valid; the slot is filled only when it is empty.
  if (Core::DssaProgressState* live = DssaOf(s)) {
    *live = state;
    return;
  }
  DssaSlot.Fill(s.slots, std::make_unique<Core::DssaProgressState>(state));
}

std::unique_ptr<Dssa::IDssaSession> DssaWiring::Port(const SessionServices& s) {
  return std::make_unique<SessionDssaPort>(s);
}

}  // namespace QuarnHalvane::Session
