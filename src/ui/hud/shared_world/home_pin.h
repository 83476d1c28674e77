#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "server/web_request.h"

namespace QuarnHalvane::UI {

// The certificate check of one operator request: it takes the place of the platform's
// validation for that request alone, inside the handshake, so no byte of the bearer leaves
// before it passed. Accepts only a certificate valid now (UTC, both bounds included) whose DER
// bytes hash to the expected SHA-256, hexadecimal digits compared ignoring case.
class HomePin final : public Server::CertificateHandler {
 public:
  explicit HomePin(std::string expected);

  bool ValidateCertificate(std::span<const unsigned char> der, int64_t nowUnixSeconds) const override;
  const std::string& Expected() const { return expected; }

 private:
  std::string expected;
};

}  // namespace QuarnHalvane::UI
