#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "captains/captain_chest.h"
#include "captains/captain_draw_session.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Testing {

// A session for the captain draws over a roster of its own, with the play-test gate open unless
// a test closes it, and a random source that plays a script.
class FakeCaptainDrawSession final : public Captains::ICaptainDrawSession {
 public:
  Core::CaptainRosterSaveData* Captains() const override { return hasRoster ? &roster : nullptr; }
  bool PlaytestToolsAvailable() const override { return toolsOpen; }
  int32_t VipLevel() const override { return vip; }
  bool IsSaveBlocked() const override { return saveBlocked; }
  void SaveNow() override { ++saves; }

  void Own(const char* captainId, int32_t rank = 1) {
    Core::CaptainSaveData captain;
    captain.CaptainId = captainId;
    captain.Level = 1;
    captain.Rank = rank;
    roster.Owned.push_back(captain);
  }
  bool Owns(const char* captainId) const {
    for (const Core::CaptainSaveData& captain : roster.Owned)
      if (captain.CaptainId == captainId) return true;
    return false;
  }
  int32_t ShardsOf(const char* captainId) const {
    for (const Core::CaptainShardSaveData& shard : roster.Shards)
      if (shard.CaptainId == captainId) return shard.Count;
    return 0;
  }

  // Answers the script in order, then `otherwise`; records each n asked.
  Captains::DrawRandom Random() {
    return [this](int32_t n) {
      asked.push_back(n);
      if (script.empty()) return otherwise;
      const int32_t next = script.front();
      script.pop_front();
      return next;
    };
  }

  mutable Core::CaptainRosterSaveData roster;
  bool hasRoster = true;
  bool toolsOpen = true;
  int32_t vip = 0;
  bool saveBlocked = false;
  int saves = 0;
  std::deque<int32_t> script;
  int32_t otherwise = 0;
  std::vector<int32_t> asked;
};

}  // namespace QuarnHalvane::Testing
