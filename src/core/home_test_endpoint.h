#pragma once

#include <string_view>

namespace QuarnHalvane::Core {

// Whether the operator's test-server connection may be used: the shared world's built-in
// public test host over TLS on 443 without a pinned certificate, or a machine on a private
// IPv4 network on 8443 with the SHA-256 fingerprint of its certificate pinned.
class HomeTestEndpoint {
 public:
  // Under ".invalid", which names no machine anywhere: an operator file pointing at the public
  // host reaches nothing until a real one is configured.
  static constexpr std::string_view PublicHost = "world-test.quarn.invalid";
  static constexpr std::size_t MinimumTokenLength = 40;
  static constexpr std::size_t FingerprintLength = 64;

  // The base address must be https with the path "/" (or none) and no user information, query
  // or fragment; the token at least 40 characters and not blank; the fingerprint empty for the
  // public host, 64 hexadecimal digits otherwise.
  static bool IsValid(std::string_view url, std::string_view token, std::string_view fingerprint);
};

}  // namespace QuarnHalvane::Core
