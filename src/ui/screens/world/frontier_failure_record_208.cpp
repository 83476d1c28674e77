/*
 * Keeps the latest failure and decides whether its title may be shown. Record overwrites the
 * previous message, kind and identity together, and Badge later compares the current error and
 * identity with them. Any mismatch falls back to the neutral notice, so one player's failure is
 * not shown as another's.
 */
#include "ui/screens/world/frontier_failure_record_208.h"

namespace QuarnHalvane::UI {

namespace {

// Turkish comes first in the arguments, although the flag asks for English.
std::string Pick(bool english, const char* turkish, const char* englishText) { return english ? englishText : turkish; }

}  // namespace

std::string FrontierFailureRecord208::Record(std::string value, FrontierFailure208 valueKind,
                                             FrontierFailureContext208 valueContext) {
  message = std::move(value);
  kind = valueKind;
  context = std::move(valueContext);
  // Separates a real record from a new object, whose empty message could equal an empty error.
  recorded = true;
  return message;
}

std::string FrontierFailureRecord208::Badge(const std::optional<std::string>& homeError,
                                            const FrontierFailureContext208& current, bool english) const {
  if (recorded && homeError && *homeError == message && current == context) {
    switch (kind) {
      case FrontierFailure208::Unconfirmed:
        return Pick(english, "Sonuç doğrulanamadı", "Result unconfirmed");
      case FrontierFailure208::Connection:
        return Pick(english, "Bağlantı kesildi", "Connection lost");
      case FrontierFailure208::Rejected:
        return Pick(english, "İşlem reddedildi", "Action rejected");
      case FrontierFailure208::Notice:
        // Leaves the switch and shares the neutral text below with the mismatch cases.
        break;
    }
  }
  return Pick(english, "İşlem bildirimi", "Action notice");
}

std::string FrontierFailureRecord208::UnconfirmedNotice208(bool connectionLost, bool english) {
  if (english)
    return std::string(connectionLost ? "Could not reach the server. "
                                      : "The server response could not be confirmed. ") +
           "Action and fee status are unconfirmed; refresh to check.";
  return std::string(connectionLost ? "Sunucuya ulaşılamadı. " : "Sunucu yanıtı doğrulanamadı. ") +
         "İşlem ve ücret durumu belirsiz; yenileyerek kontrol et.";
}

}  // namespace QuarnHalvane::UI
