/*
 * Builds a cleaned copy of a saved garrison, leaving the saved one untouched, and supplies the
 * tables that tie JSON names to the members of both records.
 */
#include "core/save/garrison_save_data.h"

#include <algorithm>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

GarrisonSaveData RestoredGarrison(const GarrisonSaveData& saved) {
  GarrisonSaveData garrison;
  for (const std::optional<GarrisonUnitEntry>& entry : saved.Entries) {
    // The row and its id are both optional, so each is tested before it is dereferenced.
    if (!entry || !entry->UnitId || entry->UnitId->empty() || entry->Count <= 0) continue;
    GarrisonUnitEntry kept = *entry;
    // Tier 0 or -2 becomes 1 and 4 stays 4; there is no upper bound here.
    kept.Tier = std::max(kept.Tier, 1);
    garrison.Entries.emplace_back(std::move(kept));
  }
  if (garrison.Entries.empty()) return garrison;
  for (const std::optional<std::string>& id : saved.AssignedCaptainIds) {
    // The cap counts kept captains, so nulls, blanks and repeats use no place: a, null, a, b, c, d
    // gives a, b, c.
    if (garrison.AssignedCaptainIds.size() == GarrisonSaveData::MaxCaptains) break;
    if (!id || id->empty()) continue;
    if (std::find(garrison.AssignedCaptainIds.begin(), garrison.AssignedCaptainIds.end(), id) !=
        garrison.AssignedCaptainIds.end())
      continue;
    garrison.AssignedCaptainIds.push_back(id);
  }
  return garrison;
}

const Engine::Json::RecordFields<GarrisonUnitEntry>& JsonFields(Engine::Json::Tag<GarrisonUnitEntry>) {
  using D = GarrisonUnitEntry;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("UnitId", &D::UnitId)
                                 .Field("Tier", &D::Tier, SaveBounds::UnitTier)
                                 .Field("Count", &D::Count);
  return fields;
}

const Engine::Json::RecordFields<GarrisonSaveData>& JsonFields(Engine::Json::Tag<GarrisonSaveData>) {
  using D = GarrisonSaveData;
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("Entries", &D::Entries).Field("AssignedCaptainIds", &D::AssignedCaptainIds);
  return fields;
}

}  // namespace QuarnHalvane::Core
