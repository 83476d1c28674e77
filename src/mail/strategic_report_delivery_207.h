#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_save.h"
#include "core/save/mailbox_save_data.h"
#include "core/save/strategic_report_source_207.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Mail {

class MailboxService;

// A refusal of a projection or a delivery, carrying the Turkish text the screens show; nothing
// was changed.
class StrategicReportRefusalError : public Engine::ArgumentError {
 public:
  static constexpr const char* Binding = "Kişisel raporun hesap ve profil bağı doğrulanamadı.";
  static constexpr const char* ForeignOwner = "Başka hesap veya profilin raporu açılamaz.";
  static constexpr const char* MissingIdentity = "Kişisel savaş raporunun kimlik kaydı eksik.";
  static constexpr const char* UnverifiedSide = "Kişisel savaş tarafı doğrulanamadı.";
  static constexpr const char* ConflictingIdentity = "Çelişen kişisel rapor kimliği.";
  static constexpr const char* MailNotReady = "Kişisel posta kaydı hazır değil.";
  static constexpr const char* MailboxConflict = "Kişisel rapor bağlantısı çelişiyor; posta korundu.";

  explicit StrategicReportRefusalError(const std::string& message)
      : Engine::ArgumentError("", message, Engine::ParamNameNote::None) {}
};

// Turns the server's battle reports at strongholds and in rallies, carried by a colony-link
// reply, into the player's personal battle-report mail, each report once, and finds a report's
// one mail again. Every step checks that the report is the player's own: account, link profile,
// expedition owner and profile, the player's side, and the mission's identity. Stateless: what
// was delivered is the link state's AppliedBattleReports.
class StrategicReportDelivery207 {
 public:
  static constexpr const char* NoVerifiedSource =
      "Bu raporun doğrulanmış kişisel bağlantısı yok. Eski postalar otomatik eşleştirilmez.";
  static constexpr const char* NotReady =
      "Kişisel sunucu raporu henüz hazır değil veya bağlantısı doğrulanamadı. Yenile.";
  static constexpr const char* NoMailLink =
      "Kişisel posta bağlantısı bulunamadı veya doğrulanamadı. Eski ya da silinmiş rapor yerine başka rapor "
      "açılmaz.";
  static constexpr const char* RallyTargetMissing = "Rally hedef kimliği eksik.";
  static constexpr const char* NoRallyReports =
      "Doğrulanmış kişisel rapor bağlantısı bulunamadı. Rapor henüz gelmemiş, eski veya silinmiş olabilir; "
      "yenile.";

  // The site labels, stored in Turkish.
  static constexpr const char* CastleLabel = "Kale";
  static constexpr const char* SignalLabel = "Sinyal Kulesi";
  static constexpr const char* CentreLabel = "Merkez Kale";
  static constexpr const char* SectorLabel = "Sektör kontrolü";

  struct Resolution {
    // The mailbox's message; null on failure. Holds until the mailbox changes.
    const Core::MailMessageSaveData* Message = nullptr;
    std::optional<std::string> Error;
  };
  struct RallyListing {
    // Newest first, then by descending mail id.
    std::vector<const Core::MailMessageSaveData*> Messages;
    std::optional<std::string> Error;
  };

  // Not null, empty or white space.
  static bool Present(std::optional<std::string_view> value);

  // Null when the account and profile binding holds, else the refusal text.
  static std::optional<std::string> Context(const Core::ColonyLinkSave* state, const Core::ColonyLinkReply* reply,
                                            std::string_view account);
  // Both present and every field equal.
  static bool Same(const std::optional<Core::StrategicReportSource207>& a,
                   const std::optional<Core::StrategicReportSource207>& b);
  // The message as a JSON object, absent members as null, without "Id" and "IsRead".
  static Engine::Json::Value Content(const Core::MailMessageSaveData& message);
  static bool SameContent(const Core::MailMessageSaveData& a, const Core::MailMessageSaveData& b);

  // The personal report mails the reply yields, in reply order; no mailbox is changed. Throws
  // StrategicReportRefusalError.
  static std::vector<Core::MailMessageSaveData> Project(const Core::ColonyLinkSave* state,
                                                        const Core::ColonyLinkReply* reply, std::string_view account);
  // Files every projected report not yet delivered and records it. True when at least one report
  // was newly recorded. Throws StrategicReportRefusalError; a refusal leaves mailbox and state as
  // they were.
  static bool Apply(MailboxService* mail, Core::ColonyLinkSave* state, const Core::ColonyLinkReply* reply,
                    std::string_view account);
  // The one mailbox message of the source, verified against the reply; never throws a refusal.
  static Resolution TryResolve(const MailboxService* mail, const Core::ColonyLinkSave* state,
                               const Core::ColonyLinkReply* reply, std::string_view account,
                               const Core::StrategicReportSource207* source);
  // The verified report mails of one rally and target.
  static RallyListing ForRally(const MailboxService* mail, const Core::ColonyLinkSave* state,
                               const Core::ColonyLinkReply* reply, std::string_view account, std::string_view rally,
                               std::string_view target);

  // The stored label of the frontier site with that id.
  static const char* SiteLabel(std::string_view siteId);
};

}  // namespace QuarnHalvane::Mail
