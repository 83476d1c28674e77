/*
 * Sorts each battle report by its owner: the local player's goes to the mailbox and is remembered,
 * any other is counted.
 */
#include "colony_attacks/local_pvp_report_router.h"

#include <limits>

#include "engine/core/argument_error.h"
#include "mail/mailbox_service.h"

namespace QuarnHalvane::ColonyAttacks {

LocalPvpReportRouter::LocalPvpReportRouter(Mail::MailboxService* mail, std::string_view localOwnerId)
    : mail(mail), localOwnerId(localOwnerId) {
  if (mail == nullptr) throw Engine::ArgumentNullError("mail");
  if (this->localOwnerId.empty()) throw Engine::ArgumentError("localOwnerId", "A router needs to know who is local.");
}

bool LocalPvpReportRouter::Deliver(std::string_view ownerId, const Core::PvpReportSaveData* report) {
  // Comes before the owner check, so a missing report is never counted as undelivered.
  if (report == nullptr) return false;
  if (ownerId != localOwnerId) {
    if (undelivered < std::numeric_limits<int32_t>::max()) ++undelivered;
    return false;
  }
  // Filed first, so last stays unchanged if filing throws.
  mail->FilePvpReport(report);
  last = *report;
  return true;
}

}  // namespace QuarnHalvane::ColonyAttacks
