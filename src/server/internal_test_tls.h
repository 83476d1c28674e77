#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/certificate_pin.h"

namespace QuarnHalvane::Testing {
struct InternalTestTlsSeam;
}

namespace QuarnHalvane::Server {

struct WebRequest;

// The server client's transport rules: no redirect, and the maker's LAN test server trusted by
// its pinned certificate instead of a chain. This game names no such server, so no address
// matches and every request keeps full verification; tests aim it at their own server.
class InternalTestTls {
 public:
  static constexpr bool Enabled = true;
  static constexpr int32_t Port = 8443;

  // The LAN test server: scheme "https", its host, its port and the pin of its certificate.
  struct Endpoint {
    std::string Host;
    int32_t Port = InternalTestTls::Port;
    std::string CertificateSha256;
  };

  // The address is exactly the LAN test server's: https, its host as written, its port and no
  // user info.
  static bool Matches(std::string_view url);
  // Pins the certificate for an address that Matches; others keep the platform's checks.
  static void Configure(WebRequest& request);

  class PinnedCertificate final : public CertificatePin {
   public:
    using CertificatePin::CertificatePin;
  };

 private:
  friend struct Testing::InternalTestTlsSeam;
  static std::optional<Endpoint> endpoint;
};

}  // namespace QuarnHalvane::Server
