#pragma once

#include <memory>
#include <string_view>

#include "server/certificate_pin.h"

namespace QuarnHalvane::Server {

class IWebTransport;
class WebOperation;
struct WebRequest;

// The one point through which every request to the game server leaves, and the rules of the
// isolated integration build, which this game is not: they are kept, and no path consults them.
class IntegrationRequest208 {
 public:
  static constexpr bool Enabled = false;
  static constexpr std::string_view Package = "com.tolmane.quarnhalvane.integration";
  static constexpr std::string_view Origin = "https://127.0.0.1:38443";
  // No integration server exists for this game, so no certificate carries this pin: an empty
  // pin never equals a hash.
  static constexpr std::string_view CertificateSha256 = "";

  // Starts the transfer of the prepared request.
  static std::unique_ptr<WebOperation> Send(WebRequest request, IWebTransport& transport);
  // The integration origin, with or without one trailing "/".
  static bool EndpointAllowed(std::string_view address);
  // A versioned request under a protected root, or an "/account-deletion/" one, at the
  // integration origin and nowhere else.
  static bool RequestAllowed(std::string_view address);

  class TestCertificate final : public CertificatePin {
   public:
    TestCertificate() : CertificatePin(std::string(CertificateSha256)) {}
  };
};

}  // namespace QuarnHalvane::Server
