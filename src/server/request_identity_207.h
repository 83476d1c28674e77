#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/client_request_cancellation_207.h"
#include "server/i_request_scope_207.h"

namespace QuarnHalvane::Server {

// The situation a request started in: its owner screen, the sign-out epoch, the connection
// object, address, player, token and colony link. A reply is applied only while all of it
// still holds; waiting routines check it every frame.
class RequestIdentity207 {
 public:
  static constexpr std::string_view RequestScopeError207 =
      "Hesap, sunucu veya ekran değişti; eski yanıt uygulanmadı. Bekleyen işlem korundu.";
  static constexpr std::string_view SharedSendError = "Hesap veya sunucu değişti; ortak işlem gönderilmedi.";
  static constexpr std::string_view SharedReplyError = "Hesap veya sunucu değişti; önceki yanıt uygulanmadı.";

  // Captures the client's present situation; the client outlives its requests.
  RequestIdentity207(const IRequestScope207& remote, std::shared_ptr<const ClientRequestCancellation207> owner);

  bool IsCurrent() const;
  // The owner is present and cancelled: the routine ends without a word.
  bool Cancelled() const { return owner && owner->IsCancelled(); }
  const IRequestScope207& Remote() const { return *remote; }

 private:
  const IRequestScope207* remote;
  std::shared_ptr<const ClientRequestCancellation207> owner;
  const Core::ArenaConnection* connection;
  int64_t epoch;
  std::string url;
  // Whether the captured address is one at all, so that an unchanged address needs no reading.
  bool urlIsEndpoint;
  std::optional<std::string> player;
  std::optional<std::string> bearer;
  std::optional<std::string> profile;
  std::optional<std::string> linkedAccount;
};

}  // namespace QuarnHalvane::Server
