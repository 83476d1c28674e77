#include "ui/hud/shared_world/home_pin.h"

#include <algorithm>
#include <utility>

#include "server/certificate_pin.h"

namespace QuarnHalvane::UI {

HomePin::HomePin(std::string expected) : expected(std::move(expected)) {}

bool HomePin::ValidateCertificate(std::span<const unsigned char> der, int64_t nowUnixSeconds) const {
  // The server's pin compares upper-case digits; a developer may write either case.
  std::string upper = expected;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  if (upper.size() != 64) return false;
  return Server::CertificatePin(std::move(upper)).ValidateCertificate(der, nowUnixSeconds);
}

}  // namespace QuarnHalvane::UI
