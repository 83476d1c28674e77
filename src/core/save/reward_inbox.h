#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// An Enqueue refusal, carrying the Turkish text the screens show; the inbox is unchanged.
class RewardInboxRefusalError : public Engine::ArgumentError {
 public:
  static constexpr const char* Invalid = "Ödül içeriği geçersiz.";
  static constexpr const char* Immutable = "Ödül kaydı değiştirilemez.";

  explicit RewardInboxRefusalError(const std::string& message)
      : Engine::ArgumentError("", message, Engine::ParamNameNote::None) {}
};

// One attachment of a server reward mail.
struct RewardAttachment {
  // "ResourceChoice" and "ShardChoice" let the player choose what to receive.
  std::optional<std::string> Kind;
  std::optional<std::string> Item;
  // At least 1 in a valid attachment.
  int64_t Count = 0;

  bool operator==(const RewardAttachment&) const = default;
};

// A reward mail the server holds for the player; claimed and archived only by the server.
struct RewardMail {
  std::optional<std::string> Id;
  std::optional<std::string> Title;
  int64_t CreatedAt = 0;
  // 0 or less: not claimed.
  int64_t ClaimedAt = 0;
  bool Archived = false;
  int32_t VipLevel = 0;
  std::vector<RewardAttachment> Attachments;

  // Any attachment asks the player to choose.
  bool RequiresChoice() const;
  // A daily VIP reward key: "vip:" + "login", "activity" or "gift" + ":" + a canonical 64-bit
  // integer.
  bool IsVipDaily() const;
  // The same content as a resend would carry: title, VIP level and each attachment's kind,
  // item and count, in order (an absent text counts as empty); ids and times are not content.
  bool SameContent(const RewardMail& other) const;

  bool operator==(const RewardMail&) const = default;
};

// The server-held reward mail of the player, keyed by each mail's own Id.
struct RewardInbox {
  std::map<std::string, RewardMail> Messages;

  // The mails a claim of all may collect (not archived, not claimed, no choice), by Id in
  // UTF-16 ordinal order, as the server orders them.
  std::vector<std::string> CollectableIds() const;
  // Adds the mail; an identical resend changes nothing. Throws RewardInboxRefusalError for a
  // mail without a non-blank Id or with no attachments or an attachment count below 1
  // (Invalid), and for a resend whose content differs from the stored mail (Immutable).
  void Enqueue(const RewardMail& mail);

  // The load rule of the server's inbox: a mail keyed other than by its own Id, or with a blank
  // Id, is dropped with a log line.
  void Repair();

  bool operator==(const RewardInbox&) const = default;
};

const Engine::Json::RecordFields<RewardAttachment>& JsonFields(Engine::Json::Tag<RewardAttachment>);
const Engine::Json::RecordFields<RewardMail>& JsonFields(Engine::Json::Tag<RewardMail>);
const Engine::Json::RecordFields<RewardInbox>& JsonFields(Engine::Json::Tag<RewardInbox>);

}  // namespace QuarnHalvane::Core
