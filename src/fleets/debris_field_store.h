#pragma once

#include <cstdint>
#include <vector>

#include "core/debris_outcome.h"
#include "core/save/debris_save_data.h"
#include "core/world_geometry.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"
#include "fleets/debris_field.h"

namespace QuarnHalvane::Core {
class GameClock;
}

namespace QuarnHalvane::Fleets {

// The live debris fields of the local world map, at most one live field per square: battles add
// to the field already on their square, or open one. Fields go when they expire or are emptied.
// Ids are never reused, across saves too; once they run out no field opens. The store never asks
// the server: the online game's fields are the server's own. Main thread only.
class DebrisFieldStore final : public Economy::ISettleParticipant {
 public:
  // Throws Engine::ArgumentNullError naming "clock". Not owned.
  explicit DebrisFieldStore(const Core::GameClock* clock);
  DebrisFieldStore(const DebrisFieldStore&) = delete;
  DebrisFieldStore& operator=(const DebrisFieldStore&) = delete;

  // In opening order. The pointers Find, LiveAt and Contribute give hold until the next change.
  const std::vector<DebrisField>& Fields() const { return fields; }
  int32_t NextId() const { return nextId; }
  const DebrisField* Find(int32_t id) const;
  // With something left and not expired at now, in store order.
  std::vector<const DebrisField*> Live(int64_t now) const;
  // Null for an invalid square or none live there.
  const DebrisField* LiveAt(const Core::WorldCoordinate& square, int64_t now) const;

  // The field that took the debris; null (and nothing changes) for an invalid square, an outcome
  // not meeting the threshold, or when no id is left to open a field with.
  const DebrisField* Contribute(const Core::WorldCoordinate& square, const Core::DebrisOutcome& outcome, int64_t now);
  // Salvage taking from a field of this store; an emptied field goes at once.
  void Take(const DebrisField* field, int32_t metal, int32_t ionex, int32_t crystal);

  // Removes empty fields and those expired at the time.
  void SettleUpTo(int64_t timestamp) override;
  void Settle();

  // The save's "Debris".
  Core::DebrisSaveData Capture() const;
  // Replaces the fields by the section's restore at the clock's now (null: none, next id 1); no
  // Changed.
  void LoadFrom(const Core::DebrisSaveData* data);

  // After a contribution, a take, or a settle that removed a field.
  Engine::Event<>& Changed() { return changed; }

 private:
  const Core::GameClock* clock;
  std::vector<DebrisField> fields;
  int32_t nextId = 1;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Fleets
