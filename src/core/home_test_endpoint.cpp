/*
 * Judges a test-server address, its token and its certificate fingerprint as one set. IsValid
 * settles the token first, then the shape of the parsed address, and last the host, which decides
 * the port and fingerprint required.
 */
#include "core/home_test_endpoint.h"

#include <algorithm>

#include "core/blank_text.h"
#include "engine/net/absolute_url.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Core {
namespace {

// The kind is tested before the octets are read, so host names and IPv6 literals are refused here.
bool IsPrivateIpv4(const Engine::Net::AbsoluteUrl& url) {
  if (url.Kind != Engine::Net::AbsoluteUrl::HostKind::IPv4) return false;
  const auto& b = url.Ipv4;
  return b[0] == 10 || (b[0] == 172 && b[1] >= 16 && b[1] <= 31) || (b[0] == 192 && b[1] == 168);
}

// Empty text passes, so IsValid must also compare the length.
bool IsHexDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
}

}  // namespace

bool HomeTestEndpoint::IsValid(std::string_view url, std::string_view token, std::string_view fingerprint) {
  // Characters as the operator typed them, not bytes.
  if (IsBlank(token) || Engine::Utf8ToUtf16(token).size() < MinimumTokenLength) return false;
  const auto address = Engine::Net::AbsoluteUrl::Parse(url);
  if (!address || address->Scheme != "https" || address->UserInfo || address->Path != "/" || address->Query ||
      address->Fragment)
    return false;
  // Parsed host names are in lower case, and so is the constant.
  if (address->Host == PublicHost) return address->Port == 443 && fingerprint.empty();
  return fingerprint.size() == FingerprintLength && address->Port == 8443 && IsPrivateIpv4(*address) &&
         IsHexDigits(fingerprint);
}

}  // namespace QuarnHalvane::Core
