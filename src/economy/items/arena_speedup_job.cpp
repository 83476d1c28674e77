/*
 * Looks up jobs by exact id and runs a job's Apply with undo on both failure paths.
 */
#include "economy/items/arena_speedup_job.h"

#include <algorithm>

namespace QuarnHalvane::Economy {

const ArenaSpeedupJob* FindSpeedupJob(const std::vector<ArenaSpeedupJob>& jobs, std::string_view id) {
  auto found = std::find_if(jobs.begin(), jobs.end(), [id](const ArenaSpeedupJob& job) { return job.Id == id; });
  // Points into the caller's vector, so it must not outlive a change to that vector.
  return found != jobs.end() ? &*found : nullptr;
}

bool ApplyOrUndo(const ArenaSpeedupJob& job, int64_t seconds, const std::function<void()>& undo) {
  bool applied = false;
  try {
    // An empty Apply counts as a refusal.
    applied = job.Apply && job.Apply(seconds);
  } catch (...) {
    undo();
    throw;
  }
  if (!applied) undo();
  return applied;
}

}  // namespace QuarnHalvane::Economy
