/*
 * Restores the world map's debris fields from a save and gives their JSON form. The JSON tables
 * let null rows and odd ids through; RestoredDebris then filters the rows in saved order, clamps
 * the amounts and works out the next free id. The current time is passed in, so the result depends
 * only on the arguments.
 */
#include "core/save/debris_save_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>

#include "core/save/save_bounds.h"
#include "core/world_geometry.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {

// The end is exclusive: a field whose ExpiresAt equals now is already gone.
bool DebrisFieldSaveData::IsLiveAt(int64_t now) const {
  return (RemainingMetal > 0 || RemainingIonex > 0 || RemainingCrystal > 0) && ExpiresAt > now;
}

DebrisSaveData RestoredDebris(const DebrisSaveData& saved, int64_t now) {
  DebrisSaveData debris;
  std::set<int32_t> ids;
  std::set<int32_t> liveSquares;
  int32_t highest = 0;
  for (const std::optional<DebrisFieldSaveData>& field : saved.Fields) {
    if (!field || field->Id < 1) continue;
    const WorldCoordinate square = WorldCoordinate::FromPacked(field->Packed);
    // The first row of an id wins even when it is dropped below, so a later row never revives it.
    if (!square.IsValid() || !ids.insert(field->Id).second) continue;
    DebrisFieldSaveData kept = *field;
    kept.RemainingMetal = std::max(kept.RemainingMetal, 0);
    kept.RemainingIonex = std::max(kept.RemainingIonex, 0);
    kept.RemainingCrystal = std::max(kept.RemainingCrystal, 0);
    // Liveness is tested first, so an empty or expired field never claims its square. On square
    // 30, a field with remainder -9 is kept but not live, and a later field with 1 metal is kept
    // too.
    if (kept.IsLiveAt(now) && !liveSquares.insert(kept.Packed).second) {
      Engine::ReportRepair(fmt::format("[DebrisFieldStore] Dropping debris {0}: {1} already has a live field.", kept.Id,
                                       square.ToString()));
      continue;
    }
    highest = std::max(highest, kept.Id);
    debris.Fields.emplace_back(kept);
  }
  // An id of int32 max leaves no next id; the store cannot open another field then.
  const int32_t pastHighest = highest == std::numeric_limits<int32_t>::max() ? highest : highest + 1;
  // Taking the larger value protects ids of fields that are no longer saved. With 13 as the
  // highest kept id, a saved 3 becomes 14, while a saved 40 stays.
  debris.NextId = std::max(saved.NextId, pastHighest);
  return debris;
}

const Engine::Json::RecordFields<DebrisFieldSaveData>& JsonFields(Engine::Json::Tag<DebrisFieldSaveData>) {
  using D = DebrisFieldSaveData;
  // Id and Packed carry no bound here; RestoredDebris rejects ids below 1 and invalid squares
  // itself.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Packed", &D::Packed)
                                 .Field("SpawnedAt", &D::SpawnedAt, SaveBounds::Time)
                                 .Field("ExpiresAt", &D::ExpiresAt, SaveBounds::Time)
                                 .Field("RemainingMetal", &D::RemainingMetal, SaveBounds::Count)
                                 .Field("RemainingIonex", &D::RemainingIonex, SaveBounds::Count)
                                 .Field("RemainingCrystal", &D::RemainingCrystal, SaveBounds::Count);
  return fields;
}

const Engine::Json::RecordFields<DebrisSaveData>& JsonFields(Engine::Json::Tag<DebrisSaveData>) {
  static const auto fields = Engine::Json::RecordFields<DebrisSaveData>()
                                 .Field("Fields", &DebrisSaveData::Fields)
                                 .Field("NextId", &DebrisSaveData::NextId);
  return fields;
}

}  // namespace QuarnHalvane::Core
