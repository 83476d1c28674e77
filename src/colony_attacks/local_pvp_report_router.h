#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "colony_attacks/i_pvp_report_sink.h"
#include "core/save/pvp_report_save_data.h"

namespace QuarnHalvane::Mail {
class MailboxService;
}

namespace QuarnHalvane::ColonyAttacks {

// Files the local player's colony battle reports as mail; a report for anyone else has nowhere to
// go on this device and is only counted. Owner ids match exactly, letter case included. The
// counters are not saved.
class LocalPvpReportRouter final : public IPvpReportSink {
 public:
  // Throws Engine::ArgumentNullError naming "mail", and Engine::ArgumentError "A router needs to
  // know who is local." for an empty "localOwnerId". The mailbox is not owned.
  LocalPvpReportRouter(Mail::MailboxService* mail, std::string_view localOwnerId);

  bool Deliver(std::string_view ownerId, const Core::PvpReportSaveData* report) override;

  int32_t Undelivered() const { return undelivered; }
  // The last report filed.
  const std::optional<Core::PvpReportSaveData>& Last() const { return last; }

 private:
  Mail::MailboxService* mail;
  std::string localOwnerId;
  int32_t undelivered = 0;
  std::optional<Core::PvpReportSaveData> last;
};

}  // namespace QuarnHalvane::ColonyAttacks
