#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/save/mailbox_save_data.h"

namespace QuarnHalvane::Core {
struct CaptainPresentationCatalog;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

// The mail panel's words for each message: tab labels, icon, headline, preview and the detail
// body of every payload, Turkish unless english. Battle bodies and headlines are rich text, and
// every string from outside (server labels, unit ids, reward texts) is escaped in them; numbers
// follow the current (HUD) culture.
class MailPanelTexts {
 public:
  static std::string Label174(std::string_view key, bool english);
  // The HUD icon id.
  static std::string Icon174(const Core::MailMessageSaveData* message);
  static std::string Headline(const Core::MailMessageSaveData* message, bool english);
  // The one-line preview; empty when the message has nothing to preview.
  static std::string Summary(const Core::MailMessageSaveData* message, bool english);
  static std::string MissingBody(const Core::TargetMissingSaveData* missing, bool english);
  static std::string GroupLines(std::span<const Core::BattleGroupSaveData> groups, bool english);
  // One line per positive amount: metal, ionex, crystal.
  static std::string Amounts(std::string_view indent, int64_t metal, int64_t ionex, int64_t crystal, bool english);
  static int64_t Permanent(std::span<const Core::BattleGroupSaveData> groups);
  static std::string BattleBody(const Core::BattleReportSaveData& battle, bool english);
  // "yyyy-MM-dd" of the UTC day, whatever the machine's zone.
  static std::string UtcDate(int64_t day);
  // The detail body of the message, by its first payload; the captains name the defenders of a
  // colony battle (none: unnamed).
  static std::string Body(const Core::MailMessageSaveData* message, bool english,
                          const Core::CaptainPresentationCatalog* captains);
};

}  // namespace QuarnHalvane::UI
