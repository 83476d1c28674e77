#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

struct GarrisonUnitEntry {
  std::optional<std::string> UnitId;
  int32_t Tier = 1;
  int32_t Count = 0;

  bool operator==(const GarrisonUnitEntry&) const = default;
};

// The save's "Garrison": units and captains stationed to defend the colony. Null rows are
// kept as read; the restore drops them.
struct GarrisonSaveData {
  static constexpr std::size_t MaxCaptains = 3;

  std::vector<std::optional<GarrisonUnitEntry>> Entries;
  // The first leads, the others support.
  std::vector<std::optional<std::string>> AssignedCaptainIds;

  bool operator==(const GarrisonSaveData&) const = default;
};

// The garrison to station: rows with units, tiers from 1, and up to three distinct captains,
// none when no unit is left to lead.
GarrisonSaveData RestoredGarrison(const GarrisonSaveData& saved);

const Engine::Json::RecordFields<GarrisonUnitEntry>& JsonFields(Engine::Json::Tag<GarrisonUnitEntry>);
const Engine::Json::RecordFields<GarrisonSaveData>& JsonFields(Engine::Json::Tag<GarrisonSaveData>);

}  // namespace QuarnHalvane::Core
