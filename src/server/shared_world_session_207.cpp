/*
 * Ties a request to the server and player it was made for, and decides when two server addresses
 * mean the same endpoint. A session starts unverified; Verify gives a verified copy once the reply
 * names the same account, and Ready then compares that copy with the current address and identity.
 * Addresses are parsed and compared part by part, with host names brought to one ASCII form first.
 */
#include "server/shared_world_session_207.h"

#include <unicode/uidna.h>

#include "engine/net/absolute_url.h"

namespace QuarnHalvane::Server {
namespace {

// UTS #46 processing; opened once, and safe to share between threads. The address reader has
// already held the host to letters, digits, '-', '_' and dots, so the STD3 rules would only
// refuse the '_' it allows.
const UIDNA* Idna() {
  // A failed opening is remembered too: from then on no host name converts, and addresses with a
  // name equal nothing.
  static const UIDNA* idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    return U_SUCCESS(status) ? opened : nullptr;
  }();
  return idna;
}

// The host's ASCII form in lower case; none for one that does not convert. Address literals
// are kept as the reader gave them.
std::optional<std::string> AsciiHost(const Engine::Net::AbsoluteUrl& url) {
  // Literals are compared as text, so [::1] and [0:0:0:0:0:0:0:1] count as different hosts.
  if (url.Kind != Engine::Net::AbsoluteUrl::HostKind::Name) return url.Host;
  const UIDNA* idna = Idna();
  if (!idna) return std::nullopt;
  char out[256];
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uidna_nameToASCII_UTF8(idna, url.Host.data(), static_cast<int32_t>(url.Host.size()), out,
                                                static_cast<int32_t>(sizeof out), &info, &status);
  // ICU reports a bad label in info.errors while status still shows success, so both are needed. A
  // result that fills all 256 bytes is only a warning in ICU, hence the length check.
  if (U_FAILURE(status) || info.errors != 0 || length <= 0 || length >= static_cast<int32_t>(sizeof out))
    return std::nullopt;
  std::string host(out, static_cast<std::size_t>(length));
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return host;
}

// Removes all of them, so "/base//" becomes "/base" and "/" becomes empty, the same as no path.
std::string_view WithoutTrailingSlashes(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return path;
}

// An address of slashes alone ends up empty, not absent. An empty text is no endpoint, so such a
// session matches nothing.
std::optional<std::string> Trimmed(std::optional<std::string> url) {
  while (url && !url->empty() && url->back() == '/') url->pop_back();
  return url;
}

}  // namespace

// Inside the parentheses the names mean the parameters, not the members.
SharedWorldSession207::SharedWorldSession207(std::optional<std::string> url, std::string account, std::string token,
                                             std::string profile, bool verified)
    : url(Trimmed(std::move(url))),
      account(std::move(account)),
      token(std::move(token)),
      profile(std::move(profile)),
      verified(verified) {}

std::optional<SharedWorldSession207> SharedWorldSession207::Verify(std::string_view responseAccount,
                                                                   std::optional<std::string_view> responseProfile,
                                                                   bool success) const {
  // Without the test for an empty account, a reply with empty names would verify a session that
  // has none.
  if (!success || account.empty() || account != responseAccount || !responseProfile || account != *responseProfile)
    return std::nullopt;
  return SharedWorldSession207(url, account, token, profile, true);
}

// The url is tested before it is dereferenced. Empty values are refused even when both sides are
// empty, so a missing token never equals a missing token.
bool SharedWorldSession207::Matches(std::string_view otherUrl, std::string_view player, std::string_view bearer,
                                    std::string_view localProfile) const {
  return url && SameEndpoint(*url, otherUrl) && !account.empty() && account == player && !token.empty() &&
         token == bearer && !profile.empty() && profile == localProfile;
}

// An empty linked account means no link yet and does not stand in the way.
bool SharedWorldSession207::Ready(std::string_view otherUrl, std::string_view player, std::string_view bearer,
                                  std::string_view localProfile, std::string_view linkedAccount) const {
  return verified && Matches(otherUrl, player, bearer, localProfile) &&
         (linkedAccount.empty() || linkedAccount == player);
}

bool SharedWorldSession207::SameEndpoint(std::string_view a, std::string_view b) {
  const std::optional<Engine::Net::AbsoluteUrl> left = Engine::Net::AbsoluteUrl::Parse(a);
  const std::optional<Engine::Net::AbsoluteUrl> right = Engine::Net::AbsoluteUrl::Parse(b);
  // An address that does not parse is not even equal to itself.
  if (!left || !right) return false;
  if (left->Scheme != right->Scheme || left->Port != right->Port ||
      WithoutTrailingSlashes(left->Path) != WithoutTrailingSlashes(right->Path) || left->Query != right->Query ||
      left->Fragment != right->Fragment || left->UserInfo != right->UserInfo)
    return false;
  const std::optional<std::string> leftHost = AsciiHost(*left);
  const std::optional<std::string> rightHost = AsciiHost(*right);
  return leftHost && rightHost && *leftHost == *rightHost;
}

bool SharedWorldSession207::Integration(std::string_view applicationId, bool development) {
  return development && applicationId == IntegrationApplicationId;
}

// The result views one of the two arguments, so that text has to outlive it.
std::string_view SharedWorldSession207::SelectEndpoint(std::string_view applicationId, bool development,
                                                       std::string_view productionAddress,
                                                       std::string_view verifiedAddress) {
  return Integration(applicationId, development) ? verifiedAddress : productionAddress;
}

}  // namespace QuarnHalvane::Server
