#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {
struct BattleReportSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Frontier {

// The bilingual words of the server's strategic battle reports: Turkish when english is false.
// Numbers follow the current (HUD) culture.
struct WarResultPresentation207 {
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
};

}  // namespace QuarnHalvane::Frontier
