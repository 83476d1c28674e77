#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {
struct CaptainSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

// The experience bank of one captain record: `Experience` is the banked total of the band
// table, and `Level` always follows it.
struct CaptainProgress {
  static int64_t BankedFor(int32_t level);
  // Level held to 1..300; an Experience below what the level banks is raised to it, otherwise
  // the level follows the Experience.
  static void EnsureConsistent(Core::CaptainSaveData& captain);
  // Levels gained; 0 for no captain, an amount below 1, or an amount the bank cannot hold.
  static int32_t Grant(Core::CaptainSaveData* captain, int64_t amount);
  static int64_t RemainderTowardNext(Core::CaptainSaveData* captain);
};

}  // namespace QuarnHalvane::Captains
