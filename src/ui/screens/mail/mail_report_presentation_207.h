#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/save/mailbox_save_data.h"

namespace QuarnHalvane::UI {

// The two sides of a battle message as the mail panel shows them.
struct MailSides {
  std::string Own;
  std::string Other;
  std::span<const Core::BattleGroupSaveData> OwnGroups;
  std::span<const Core::BattleGroupSaveData> OtherGroups;
};

// The mail panel's tab filter, the side summaries and the colony battle texts. Plain text,
// Turkish unless english; numbers follow the current (HUD) culture.
class MailReportPresentation207 {
 public:
  // A unit's name by id and tier, or nothing; a captain's name by id, or nothing.
  using UnitName = std::function<std::optional<std::string>(std::string_view unitId, int32_t tier)>;
  using CaptainName = std::function<std::optional<std::string>(std::string_view captainId)>;

  // Whether the message belongs to the tab of that key.
  static bool Matches(const Core::MailMessageSaveData* message, std::string_view filter);
  // The groups point into the message and hold while it does.
  static MailSides Sides(const Core::MailMessageSaveData* message, bool english);
  // Four lines of summed unit counts, or the unavailable text for no groups or a negative count.
  static std::string GroupSummary(std::span<const Core::BattleGroupSaveData> groups, bool english);
  // The colony battle's result from the player's side.
  static std::string PvpOutcome(const Core::PvpReportSaveData* report, bool english);
  // The recorded combat factors, each line ended by a line break; invalid factors are left out.
  static std::string PvpFactors(std::span<const Core::BattleReasonSaveData> reasons, bool english);
  static std::string PvpBody(const Core::PvpReportSaveData* report, bool english, const UnitName& unitName,
                             const CaptainName& captainName);
};

}  // namespace QuarnHalvane::UI
