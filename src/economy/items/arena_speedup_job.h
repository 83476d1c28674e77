#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/speedup_kind.h"

namespace QuarnHalvane::Economy {

// One running colony job that a speed-up can shorten, as the one list of busy jobs names it.
// The functions act on the live services with the target level, start and job id fixed when
// the job was listed, so a job that has since completed or restarted refuses.
struct ArenaSpeedupJob {
  // "building:...", "subunit:...", "research:...", "lane:..." or "settlement:...".
  std::string Id;
  // In Turkish; a screen of another language names the job from the parts below.
  std::string Label;
  // What the job works on: the building kind (of a building, a sub-unit or a settlement's queue),
  // the research id or the lane id; the level it reaches (0 for a lane or a settlement) and the
  // sub-unit's number from 1 (0 for none).
  std::string Subject;
  int32_t TargetLevel = 0;
  int32_t SubUnitNumber = 0;
  SpeedupKind Kind = SpeedupKind::Construction;
  // The time left when asked, never below 0.
  std::function<int64_t()> RemainingSeconds;
  // Moves the end earlier by the seconds, never before now; false for seconds below 1 or a job
  // that no longer matches.
  std::function<bool(int64_t)> Apply;
};

// The job listed under the key; null when none is.
const ArenaSpeedupJob* FindSpeedupJob(const std::vector<ArenaSpeedupJob>& jobs, std::string_view id);

// Applies the seconds to the job; when it refuses or throws, undo runs first (what was taken for
// the speed-up goes back) and the refusal or the exception follows.
bool ApplyOrUndo(const ArenaSpeedupJob& job, int64_t seconds, const std::function<void()>& undo);

}  // namespace QuarnHalvane::Economy
