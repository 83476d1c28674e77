/*
 * Holds the debris fields by value in one vector, in opening order, and hands out pointers into
 * it. Battles add through Contribute, salvage removes through Take, and settling sweeps out what
 * is empty or expired. Expired fields stay in the vector until a settle, so lookups by time test
 * IsLive themselves. Capture and LoadFrom carry the fields and the id counter through a save.
 */
#include "fleets/debris_field_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "core/game_clock.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Fleets {

namespace {

// The last id is never handed out: a store at it has no next id to move on to.
constexpr int32_t LastNextId = std::numeric_limits<int32_t>::max();

}  // namespace

// The clock must outlive the store, as Settle and LoadFrom read it later.
DebrisFieldStore::DebrisFieldStore(const Core::GameClock* clock) : clock(clock) {
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
}

// Looks at the id alone, so it can return a field that has expired but has not been settled away
// yet.
const DebrisField* DebrisFieldStore::Find(int32_t id) const {
  for (const DebrisField& field : fields)
    if (field.Id() == id) return &field;
  return nullptr;
}

// The pointers lead into the store's own vector and go stale with the next change, like those of
// the single lookups.
std::vector<const DebrisField*> DebrisFieldStore::Live(int64_t now) const {
  std::vector<const DebrisField*> live;
  for (const DebrisField& field : fields)
    if (field.IsLive(now)) live.push_back(&field);
  return live;
}

const DebrisField* DebrisFieldStore::LiveAt(const Core::WorldCoordinate& square, int64_t now) const {
  if (!square.IsValid()) return nullptr;
  for (const DebrisField& field : fields)
    if (field.Coordinate() == square && field.IsLive(now)) return &field;
  return nullptr;
}

// Merges into the live field on the square if there is one, and otherwise opens a new one. An
// expired field still waiting for a settle is passed over, so it may share the square with its
// successor for a while.
const DebrisField* DebrisFieldStore::Contribute(const Core::WorldCoordinate& square, const Core::DebrisOutcome& outcome,
                                                int64_t now) {
  // Only the flag decides: rubble below the battles' threshold still opens a field.
  if (!square.IsValid() || !outcome.MeetsSpawnThreshold) return nullptr;
  for (DebrisField& field : fields) {
    if (!(field.Coordinate() == square && field.IsLive(now))) continue;
    // The field keeps its id and expiry.
    field.Merge(outcome);
    changed.Raise();
    return &field;
  }
  // Stands after the search for a live field, so merging goes on even when the ids are used up.
  // The highest id handed out is 2147483646; the counter then rests at the maximum.
  if (nextId >= LastNextId) {
    Engine::Log::Warning(fmt::format("[DebrisFieldStore] No debris id is left; {0} at {1} opens no field.",
                                     outcome.ToString(), square.ToString()));
    return nullptr;
  }
  // Growing the vector may move every field, which invalidates pointers given out earlier; the one
  // returned below is taken afterwards.
  fields.emplace_back(nextId++, square, now, outcome);
  changed.Raise();
  return &fields.back();
}

void DebrisFieldStore::Take(const DebrisField* field, int32_t metal, int32_t ionex, int32_t crystal) {
  if (field == nullptr) return;
  // Matches by address and not by id, which also gets from the caller's const pointer to the field
  // that may be changed. A pointer to a copy, or to another store's field, matches nothing and is
  // ignored.
  const auto found = std::find_if(fields.begin(), fields.end(), [field](const DebrisField& f) { return &f == field; });
  if (found == fields.end()) return;
  found->Take(metal, ionex, crystal);
  // Erasing shifts the later fields down, so the caller's pointer must not be used after a take
  // that empties the field.
  if (found->RemainingTotal() < 1) fields.erase(found);
  changed.Raise();
}

// A field goes at its expiry second, matching IsLive: one expiring at 7200 survives a settle at
// 7199 and is removed at 7200.
void DebrisFieldStore::SettleUpTo(int64_t timestamp) {
  const size_t removed = std::erase_if(
      fields, [timestamp](const DebrisField& f) { return f.RemainingTotal() < 1 || f.ExpiresAt() <= timestamp; });
  // Raised once however many fields went, and not at all when none did.
  if (removed > 0) changed.Raise();
}

void DebrisFieldStore::Settle() { SettleUpTo(clock->Now()); }

Core::DebrisSaveData DebrisFieldStore::Capture() const {
  Core::DebrisSaveData data;
  data.Fields.reserve(fields.size());
  for (const DebrisField& field : fields)
    data.Fields.emplace_back(Core::DebrisFieldSaveData{.Id = field.Id(),
                                                       .Packed = field.Coordinate().PackedIndex(),
                                                       .SpawnedAt = field.SpawnedAt(),
                                                       .ExpiresAt = field.ExpiresAt(),
                                                       .RemainingMetal = field.RemainingMetal(),
                                                       .RemainingIonex = field.RemainingIonex(),
                                                       .RemainingCrystal = field.RemainingCrystal()});
  // Saved apart from the rows, because fields already gone have used up ids that the remaining
  // rows no longer show.
  data.NextId = nextId;
  return data;
}

// Clears first, so nothing of the earlier state survives a load, and a null section leaves an
// empty store that starts again at id 1.
void DebrisFieldStore::LoadFrom(const Core::DebrisSaveData* data) {
  fields.clear();
  nextId = 1;
  if (data != nullptr) {
    const Core::DebrisSaveData restored = Core::RestoredDebris(*data, clock->Now());
    for (const std::optional<Core::DebrisFieldSaveData>& row : restored.Fields)
      fields.emplace_back(row->Id, Core::WorldCoordinate::FromPacked(row->Packed), row->SpawnedAt, row->ExpiresAt,
                          row->RemainingMetal, row->RemainingIonex, row->RemainingCrystal);
    // Keeps the counter at 1 or above, whatever the restored section holds.
    nextId = std::max(restored.NextId, 1);
  }
}

}  // namespace QuarnHalvane::Fleets
