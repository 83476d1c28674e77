/*
 * Keeps a captain's level and banked experience in step. Both Grant and RemainderTowardNext repair
 * the record first, so even asking for the remainder can change it.
 */
#include "captains/captain_progress.h"

#include <algorithm>

#include "captains/captain_experience.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {

int64_t CaptainProgress::BankedFor(int32_t level) { return CaptainExperience::TotalExperienceTo(level); }

void CaptainProgress::EnsureConsistent(Core::CaptainSaveData& captain) {
  captain.Level = std::clamp(captain.Level, CaptainExperience::MinLevel, CaptainExperience::MaxLevel);
  const int64_t banked = BankedFor(captain.Level);
  // A level 5 record with zero experience keeps its level and receives the total that level 5
  // stands for.
  if (captain.Experience < banked) {
    captain.Experience = banked;
    return;
  }
  int64_t remainder = 0;
  captain.Level = CaptainExperience::LevelFor(captain.Experience, remainder);
}

int32_t CaptainProgress::Grant(Core::CaptainSaveData* captain, int64_t amount) {
  if (!captain || amount < 1) return 0;
  // Must run before the old level is noted; otherwise levels corrected by the repair would be
  // counted as gained by the grant.
  EnsureConsistent(*captain);
  int64_t total = 0;
  // A bank that cannot hold the grant keeps what it had rather than wrapping.
  if (__builtin_add_overflow(captain->Experience, amount, &total)) return 0;
  const int32_t before = captain->Level;
  int64_t remainder = 0;
  captain->Experience = total;
  captain->Level = CaptainExperience::LevelFor(total, remainder);
  return captain->Level - before;
}

int64_t CaptainProgress::RemainderTowardNext(Core::CaptainSaveData* captain) {
  if (!captain) return 0;
  EnsureConsistent(*captain);
  int64_t remainder = 0;
  CaptainExperience::LevelFor(captain->Experience, remainder);
  return remainder;
}

}  // namespace QuarnHalvane::Captains
