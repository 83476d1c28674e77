#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One research lane of the save. A lane without a research id is free.
struct ResearchJobSaveData {
  std::optional<std::string> ActiveResearchId;
  int32_t ActiveTargetLevel = 0;
  int64_t ActiveStartTimestamp = 0;
  // Already moved by stalls and speed-ups.
  int64_t ActiveEndTimestamp = 0;
  // Negative: loading recomputes it from the research.
  double ActiveEnergyCommitment = -1;
  bool ActiveEnergyStalled = false;

  bool HoldsJob() const { return ActiveResearchId && !ActiveResearchId->empty(); }
};

// The save's "Research": the first lane in its own fields, the completed levels and the second
// lane while it holds a job.
struct ResearchSaveData : ResearchJobSaveData {
  std::map<std::string, int32_t> CompletedLevels;
  std::optional<ResearchJobSaveData> SecondaryResearch;
};

const Engine::Json::RecordFields<ResearchJobSaveData>& JsonFields(Engine::Json::Tag<ResearchJobSaveData>);
const Engine::Json::RecordFields<ResearchSaveData>& JsonFields(Engine::Json::Tag<ResearchSaveData>);

}  // namespace QuarnHalvane::Core
