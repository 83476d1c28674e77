#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captains/captain_chest.h"

namespace QuarnHalvane::Core {
class BetaRecruitmentRules;
struct CaptainHallSaveData;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

class ICaptainDrawSession;

// One line of the key hall's odds: the captain recruited, or one shard of it.
struct CaptainHallOutcome {
  std::string CaptainId;
  bool IsSeal = false;
  double Percent = 0;

  bool operator==(const CaptainHallOutcome&) const = default;
};

// The key hall, the older captain draw: one generic key for a free-pool captain, recruited at the
// rules' chance when not owned and one shard otherwise, with recruits guaranteed on every 10th
// and 40th draw; it shares the generic keys and the draw counter with the Platinum chest. Like
// the chests, it changes the roster only where the play-test tools are open.
struct CaptainHallRuntime {
  // The hall record of the session's roster; null without one.
  static Core::CaptainHallSaveData* State(ICaptainDrawSession* session);
  static bool Owns(ICaptainDrawSession* session, std::string_view captainId);
  // The captain's shards; 0 without a record.
  static int32_t Seals(ICaptainDrawSession* session, std::string_view captainId);
  // One generic key; false at the 32-bit limit.
  static bool GrantKey(ICaptainDrawSession* session);

  // The captains draw number n picks from, and whether it recruits (yes), gives a shard (no) or
  // rolls for it (none). The focus is not used.
  static std::vector<std::string> SelectionPool(const Core::CaptainRosterSaveData& roster, int64_t drawNumber,
                                                std::string_view focus, std::optional<bool>& forcedSeal);
  // Two lines per free-pool captain, recruit then shard, for the draw after `completedDraws`.
  static std::vector<CaptainHallOutcome> Odds(const Core::CaptainRosterSaveData* roster, int64_t completedDraws,
                                              std::string_view focus, const Core::BetaRecruitmentRules* rules);
  static bool Draw(ICaptainDrawSession* session, int32_t expectedDraws, const Core::BetaRecruitmentRules* rules,
                   const DrawRandom& random = {});
  static bool RecruitWithSeals(ICaptainDrawSession* session, std::string_view captainId,
                               const Core::BetaRecruitmentRules* rules);
  // The VIP level of the captain's VIP package; the 32-bit limit for a captain no package gives.
  static int32_t RequiredVip(std::string_view captainId);
  // A focus captain is not offered: always false, the loaded focus kept.
  static bool SetFocus(ICaptainDrawSession* session, std::string_view captainId);
};

}  // namespace QuarnHalvane::Captains
