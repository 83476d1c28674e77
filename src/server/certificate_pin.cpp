/*
 * Checks a server certificate by parsing it, comparing its validity dates with the given time, and
 * matching the hash of its raw bytes against the pin.
 */
#include "server/certificate_pin.h"

#include <openssl/asn1.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>
#include <optional>

#include "engine/crypto/hex.h"
#include "engine/crypto/sha256.h"

namespace QuarnHalvane::Server {
namespace {

std::optional<int64_t> UnixSeconds(const ASN1_TIME* time) {
  std::tm parts{};
  if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return std::nullopt;
  // timegm reads the parts as UTC; mktime would shift them by the local time zone.
  return static_cast<int64_t>(timegm(&parts));
}

}  // namespace

bool CertificatePin::ValidateCertificate(std::span<const unsigned char> der, int64_t nowUnixSeconds) const {
  if (der.empty()) return false;
  const unsigned char* cursor = der.data();
  std::unique_ptr<X509, decltype(&X509_free)> certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())),
                                                          &X509_free);
  // d2i_X509 moves cursor past what it read, so bytes left after the certificate show here and are
  // refused.
  if (!certificate || cursor != der.data() + der.size()) return false;
  const std::optional<int64_t> notBefore = UnixSeconds(X509_get0_notBefore(certificate.get()));
  const std::optional<int64_t> notAfter = UnixSeconds(X509_get0_notAfter(certificate.get()));
  // Both ends count as valid: a time equal to notBefore or notAfter passes.
  if (!notBefore || !notAfter || nowUnixSeconds < *notBefore || nowUnixSeconds > *notAfter) return false;
  return PinOf(der) == pin;
}

std::string CertificatePin::PinOf(std::span<const unsigned char> der) {
  const Engine::Sha256Digest digest = Engine::Sha256::Hash(std::span<const uint8_t>(der.data(), der.size()));
  return Engine::ToHexUpper(digest);
}

}  // namespace QuarnHalvane::Server
