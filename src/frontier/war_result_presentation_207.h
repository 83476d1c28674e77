#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {
struct BattleReportSaveData;
struct CentreRewardEntry;
struct FrontierWarRound;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Frontier {

// The bilingual words of the server's strategic battle reports, war round results and centre
// rewards: Turkish when english is false. Numbers follow the current (HUD) culture; names are
// returned as given (screens escape markup).
struct WarResultPresentation207 {
  // An alliance id's display name; blank when unknown.
  using AllianceName = std::function<std::string(std::string_view allianceId)>;

  // The English form of a known Turkish status text of the strategic reports; any other value,
  // and every value in Turkish, unchanged.
  static std::string StrategicMessage(std::string_view value, bool english);
  // The English name of a stored strategic target label; any other value, and every value in
  // Turkish, unchanged (absent stays absent).
  static std::optional<std::string> StrategicTarget(const std::optional<std::string>& value, bool english);
  // The caption of the battle's outcome; a fallback without a battle or for an unknown value.
  static std::string Outcome(const Core::BattleReportSaveData* battle, bool english);
  // The player's intact, damaged and lost units over two lines.
  static std::string PersonalLosses(const Core::BattleReportSaveData* battle, bool english);
  // A closed round's four lines for the player: winner, holder at the close, whether the
  // player was on a registered roster, and that a roster proves no combat.
  static std::string RoundSummary(const Core::FrontierWarRound* round, std::string_view player,
                                  const AllianceName& allianceName, bool english);
  // Where a centre reward entry stands: provisional, pending, below the threshold or delivered.
  static std::string RewardStatus(const Core::CentreRewardEntry* entry, const Core::FrontierWarRound* round,
                                  bool english);
};

}  // namespace QuarnHalvane::Frontier
