/*
 * Decides which reward mails can be collected, takes new mails in, drops wrongly keyed ones, and
 * maps the records to JSON. Messages is the shared state: Enqueue stores a mail under its own Id,
 * and Repair restores that rule for an inbox filled another way. CollectableIds and SameContent
 * read absent texts through TextOf as empty ones.
 */
#include "core/save/reward_inbox.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "core/blank_text.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Core {
namespace {

// The view points into the optional's string, so it must not outlive the mail or a change to that
// text.
std::string_view TextOf(const std::optional<std::string>& text) { return text ? std::string_view(*text) : ""; }

// The comparison is case-sensitive, and an absent Kind equals neither name.
bool IsChoice(const RewardAttachment& attachment) {
  return attachment.Kind == "ResourceChoice" || attachment.Kind == "ShardChoice";
}

// Digits with an optional leading minus, no leading zero, within 64 bits: exactly the text an
// integer writes back to.
bool IsCanonicalInt64(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes a minus but no plus sign or space, and stops at the first character that does
  // not fit, so the stop is checked against the end.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Writing the value back catches what parsing accepts: "007" gives 7 and "-0" gives 0, and
  // neither matches its text.
  return error == std::errc() && stop == end && std::to_string(value) == text;
}

}  // namespace

bool RewardMail::RequiresChoice() const { return std::any_of(Attachments.begin(), Attachments.end(), IsChoice); }

bool RewardMail::IsVipDaily() const {
  const std::string_view id = TextOf(Id);
  const std::size_t first = id.find(':');
  if (first == std::string_view::npos) return false;
  const std::size_t second = id.find(':', first + 1);
  if (second == std::string_view::npos || id.find(':', second + 1) != std::string_view::npos) return false;
  // For "vip:login:20250" the colons are at 3 and 9, so this takes 5 characters from 4, "login",
  // and the number starts at 10.
  const std::string_view kind = id.substr(first + 1, second - first - 1);
  return id.substr(0, first) == "vip" && (kind == "login" || kind == "activity" || kind == "gift") &&
         IsCanonicalInt64(id.substr(second + 1));
}

bool RewardMail::SameContent(const RewardMail& other) const {
  const auto sameAttachment = [](const RewardAttachment& a, const RewardAttachment& b) {
    return TextOf(a.Kind) == TextOf(b.Kind) && TextOf(a.Item) == TextOf(b.Item) && a.Count == b.Count;
  };
  // The times and Archived are left out, so a resend of a mail claimed meanwhile still matches.
  // Giving std::equal both ends makes lists of different length unequal.
  return TextOf(Title) == TextOf(other.Title) && VipLevel == other.VipLevel &&
         std::equal(Attachments.begin(), Attachments.end(), other.Attachments.begin(), other.Attachments.end(),
                    sameAttachment);
}

std::vector<std::string> RewardInbox::CollectableIds() const {
  std::vector<std::string> ids;
  for (const auto& [key, mail] : Messages)
    if (!mail.Archived && mail.ClaimedAt <= 0 && !mail.RequiresChoice()) ids.push_back(std::string(TextOf(mail.Id)));
  // The map iterates in byte order, which differs from UTF-16 order for some characters, so the
  // ids are sorted again.
  std::sort(ids.begin(), ids.end(),
            [](const std::string& a, const std::string& b) { return Engine::CompareUtf16Ordinal(a, b) < 0; });
  return ids;
}

void RewardInbox::Enqueue(const RewardMail& mail) {
  // The Id is tested for presence before it is read, and all checks come before the first change
  // to Messages.
  if (!mail.Id || IsBlank(*mail.Id) || mail.Attachments.empty() ||
      std::any_of(mail.Attachments.begin(), mail.Attachments.end(),
                  [](const RewardAttachment& attachment) { return attachment.Count < 1; }))
    throw RewardInboxRefusalError(RewardInboxRefusalError::Invalid);
  const auto found = Messages.find(*mail.Id);
  if (found == Messages.end()) {
    Messages.emplace(*mail.Id, mail);
    return;
  }
  // An accepted resend is not copied over, so the stored mail keeps its own times and claimed
  // state.
  if (!found->second.SameContent(mail)) throw RewardInboxRefusalError(RewardInboxRefusalError::Immutable);
}

void RewardInbox::Repair() {
  std::erase_if(Messages, [](const auto& entry) {
    const auto& [key, mail] = entry;
    // A blank Id is dropped even when the key is the same blank text.
    if (mail.Id && !IsBlank(*mail.Id) && *mail.Id == key) return false;
    Engine::ReportRepair(fmt::format("[RewardInbox] Messages[\"{}\"] carries {}; the mail is dropped.", key,
                                     mail.Id && !IsBlank(*mail.Id) ? "another Id" : "no Id"));
    return true;
  });
}

const Engine::Json::RecordFields<RewardAttachment>& JsonFields(Engine::Json::Tag<RewardAttachment>) {
  using D = RewardAttachment;
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("Kind", &D::Kind).Field("Item", &D::Item).Field("Count", &D::Count);
  return fields;
}

const Engine::Json::RecordFields<RewardMail>& JsonFields(Engine::Json::Tag<RewardMail>) {
  using D = RewardMail;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Title", &D::Title)
                                 .Field("CreatedAt", &D::CreatedAt)
                                 .Field("ClaimedAt", &D::ClaimedAt)
                                 .Field("Archived", &D::Archived)
                                 .Field("VipLevel", &D::VipLevel)
                                 .Field("Attachments", &D::Attachments);
  return fields;
}

const Engine::Json::RecordFields<RewardInbox>& JsonFields(Engine::Json::Tag<RewardInbox>) {
  using D = RewardInbox;
  static const auto fields = Engine::Json::RecordFields<D>().Field("Messages", &D::Messages);
  return fields;
}

}  // namespace QuarnHalvane::Core
