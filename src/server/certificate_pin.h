#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "server/web_request.h"

namespace QuarnHalvane::Server {

// Accepts exactly one certificate: valid now (UTC) and whose DER bytes hash (SHA-256, upper-case
// hexadecimal) to the pin. Anything that does not parse as one whole certificate is refused.
class CertificatePin : public CertificateHandler {
 public:
  explicit CertificatePin(std::string pin) : pin(std::move(pin)) {}

  bool ValidateCertificate(std::span<const unsigned char> der, int64_t nowUnixSeconds) const override;
  const std::string& Pin() const { return pin; }

  // The pin of a certificate: its DER bytes' SHA-256 in upper-case hexadecimal.
  static std::string PinOf(std::span<const unsigned char> der);

 private:
  std::string pin;
};

}  // namespace QuarnHalvane::Server
