#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace QuarnHalvane::Arena {

// The fixed numbers and texts of ranked and practice matches. ArenaAuthority's Accept and
// Practice (beside this header, in arena_matches.cpp) book them.
class ArenaMatches {
 public:
  // A daily milestone: paid once a day when that many ranked matches have been completed.
  struct Milestone {
    int32_t Completed;
    int32_t Bit;
    int64_t Tokens;
    const char* Item;
    int32_t Count;
  };
  static constexpr std::array<Milestone, 3> Milestones{{
      {1, 1, 20, "GeneralSpeedup5Minutes", 1},
      {3, 2, 30, "FluxTube10", 1},
      {5, 4, 50, "GeneralSpeedup5Minutes", 3},
  }};

  static constexpr int32_t MatchTokens = 20;
  static constexpr int32_t VictoryTokens = 10;
  static constexpr int32_t TutorialTokens = 50;
  // Of a defence's points, at most this many go in one day.
  static constexpr int32_t DailyDefenceLoss = 60;
  // No ranked match is accepted in the last minute of a week.
  static constexpr int64_t ClosingSeconds = 60;

  static constexpr const char* RankedFailed = "Sunucu simülasyon hatası; hak bir kez iade edildi";
  static constexpr const char* PracticeFailed = "Eğitim simülasyonu tamamlanamadı; hak ve ödül değişmedi";
  static constexpr const char* RankedEvent = "ArenaRankedCompleted";
  static constexpr const char* FallbackEvent = "ArenaFallbackCompleted";
  static constexpr const char* PracticeEvent = "ArenaPracticeCompleted";

  // A request id the engine can key a match by: not blank, and no longer than a stored
  // receipt id may be.
  static bool UsableRequestId(std::string_view requestId);
};

}  // namespace QuarnHalvane::Arena
