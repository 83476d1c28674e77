// The mail rule: the server's new battle reports and convoy notices are filed into the local
// mailbox, through the mailbox's own filing and pruning, so that the player's own mail stays.
#include <optional>
#include <string>
#include <vector>

#include "core/save/convoy_order.h"
#include "core/save/mailbox_save_data.h"
#include "core/save/pvp_report_save_data.h"
#include "engine/json/json_record.h"
#include "mail/mailbox_service.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_reconcile_detail.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

using Refusal = ColonyPvpReconcile::Refusal;
using OptionalId = std::optional<std::string>;

constexpr std::string_view MailLabel = "Mail";

// A report's or order's id: none when missing or null; false when it is not a text.
bool ReadId(const Object& holder, std::string_view name, OptionalId& id) {
  const Value* value = holder.Find(name);
  if (AbsentOrNull(value)) {
    // Cleared because callers reuse one variable for a report and then an order. Otherwise a
    // message whose report is r1 and whose order has no id would list the order as r1.
    id.reset();
    return true;
  }
  const std::string* text = value->TryGetString();
  if (text == nullptr) return false;
  id = *text;
  return true;
}

// Used for the baseline alone, where a null result just leaves the lists of known ids empty. The
// server's section is checked strictly in MergeMail instead.
const Array* MessagesOf(const Object& document) {
  return ArrayOf(MemberOf(ObjectMember(&document, "Mail"), "Messages"));
}

// Reads a record the server sent into a message; false when a member does not fit.
template <typename Record>
bool ReadRecord(const Value& json, Record& record) {
  Engine::Json::ReadContext context;
  // Both tests are needed: a conversion that succeeds but noted issues in the context is turned
  // down too.
  return Engine::Json::FromJson(json, record, context) && !context.HasIssues();
}

// The local mailbox as the save loads it: messages that do not fit are dropped with a warning,
// then the restore's ids and bound.
bool LoadLocal(const Object& local, Mail::MailboxService& mailbox) {
  const Value* section = local.Find("Mail");
  if (AbsentOrNull(section)) {
    mailbox.LoadFrom(nullptr);
    return true;
  }
  if (!section->IsObject()) return false;
  Value copy = *section;
  std::optional<std::vector<Core::MailMessageSaveData>> messages;
  // Without a Messages member the record keeps its default list. With one, a list that
  // TakeMessages cannot take fails the load, and the merge is refused.
  if (copy.AsObject().Contains("Messages")) {
    messages = Core::MailboxSaveData::TakeMessages(copy);
    if (!messages) return false;
  }
  Core::MailboxSaveData record;
  if (!ReadRecord(copy, record)) return false;
  // The messages go back into the record before LoadFrom, so that the mailbox sees them together
  // with the rest of the section.
  if (messages) record.Messages = std::move(*messages);
  mailbox.LoadFrom(&record);
  return true;
}

}  // namespace

// Loads the local mailbox, gathers the ids the baseline held, then walks the server's messages and
// files those found in neither place. Only the Pvp or Convoy record is handed over, not the server
// message's own Id, so numbering is left to the mailbox.
Refusal ColonyPvpReconcile::MergeMail(const Object& baseline, const Object& local, const Object& server,
                                      Object& result) {
  Mail::MailboxService mailbox;
  if (!LoadLocal(local, mailbox)) return ConflictText(MailLabel);

  // Ids that were in the baseline count as dealt with even when the local mailbox lacks them,
  // because the player may have deleted the mail since.
  std::vector<OptionalId> knownReports;
  std::vector<OptionalId> knownOrders;
  if (const Array* messages = MessagesOf(baseline)) {
    for (const Value& message : *messages) {
      const Object* object = message.TryGetObject();
      OptionalId id;
      // Lenient on purpose of the lookup: a baseline id that is not a text is skipped here, while
      // the same in a server message refuses the merge.
      if (const Object* report = ObjectMember(object, "Pvp"); report && ReadId(*report, "ReportId", id))
        knownReports.push_back(id);
      if (const Object* order = ObjectMember(object, "Convoy"); order && ReadId(*order, "Id", id))
        knownOrders.push_back(id);
    }
  }
  // Optionals compare equal when both are empty, so a baseline record without an id makes a server
  // record without one count as known.
  auto listed = [](const std::vector<OptionalId>& ids, const OptionalId& id) {
    for (const OptionalId& known : ids)
      if (known == id) return true;
    return false;
  };

  if (const Value* section = server.Find("Mail"); !AbsentOrNull(section)) {
    const Value* list = MemberOf(section->TryGetObject(), "Messages");
    if (!section->IsObject() || (!AbsentOrNull(list) && !list->IsArray())) return ConflictText(MailLabel);
    // Gives the reference below something to bind to when the server's section has no list; the
    // loop then runs zero times.
    static const Array none;
    const Array& messages = AbsentOrNull(list) ? none : *list->TryGetArray();
    for (const Value& message : messages) {
      const Object* object = message.TryGetObject();
      if (object == nullptr) return ConflictText(MailLabel);
      // A message can carry a report, an order, both or neither. One with neither is passed over
      // without a refusal.
      if (const Value* report = object->Find("Pvp"); !AbsentOrNull(report)) {
        OptionalId id;
        if (!report->IsObject() || !ReadId(*report->TryGetObject(), "ReportId", id)) return ConflictText(MailLabel);
        bool filed = listed(knownReports, id);
        // Looks through the mailbox as it stands now, including what this loop has filed already,
        // so a report the server lists twice is filed once.
        for (const Core::MailMessageSaveData& kept : mailbox.Messages())
          filed = filed || (kept.Pvp && kept.Pvp->ReportId == id);
        if (!filed) {
          Core::PvpReportSaveData read;
          // The full record is read only when it is about to be filed; a known report with a
          // member that does not fit does not stop the merge.
          if (!ReadRecord(*report, read)) return ConflictText(MailLabel);
          mailbox.FilePvpReport(&read);
        }
      }
      if (const Value* order = object->Find("Convoy"); !AbsentOrNull(order)) {
        OptionalId id;
        if (!order->IsObject() || !ReadId(*order->TryGetObject(), "Id", id)) return ConflictText(MailLabel);
        // Orders have their own list of known ids, so an order and a report that share an id do
        // not hide each other.
        bool filed = listed(knownOrders, id);
        for (const Core::MailMessageSaveData& kept : mailbox.Messages())
          filed = filed || (kept.Convoy && kept.Convoy->Id == id);
        if (!filed) {
          Core::ConvoyOrder read;
          if (!ReadRecord(*order, read)) return ConflictText(MailLabel);
          mailbox.FileConvoy(read);
        }
      }
    }
  }
  // Written after the whole list has passed, so a refusal above leaves the result's Mail as it
  // was.
  result.Set("Mail", Engine::Json::ToJson(mailbox.Capture(), Engine::Json::Profile::Server));
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
