/*
 * Judges an account server address by parsing it once and then turning cases away in order:
 * unreadable text, extra URL parts, this-machine hosts on a phone, and last the scheme. Two local
 * helpers classify the host. Error picks its text by the same phone flag, so a caller passes both
 * methods the same value.
 */
#include "server/account_endpoint_policy.h"

#include <arpa/inet.h>

#include <array>
#include <optional>

#include "engine/net/absolute_url.h"

namespace QuarnHalvane::Server {
namespace {

bool EndsWithLocalhost(std::string_view host) {
  constexpr std::string_view suffix = ".localhost";
  // Strictly longer, so a bare ".localhost" does not match and the subtraction cannot wrap.
  return host.size() > suffix.size() && host.substr(host.size() - suffix.size()) == suffix;
}

bool IsLoopback(const Engine::Net::AbsoluteUrl& url) {
  switch (url.Kind) {
    case Engine::Net::AbsoluteUrl::HostKind::Name:
      return url.Host == "localhost";
    case Engine::Net::AbsoluteUrl::HostKind::IPv4:
      return url.Ipv4[0] == 127;
    case Engine::Net::AbsoluteUrl::HostKind::IPv6: {
      std::array<unsigned char, 16> bytes{};
      // Comparing parsed bytes makes every spelling of ::1 equal; text that does not parse is not
      // loopback.
      if (::inet_pton(AF_INET6, url.Host.c_str(), bytes.data()) != 1) return false;
      static constexpr std::array<unsigned char, 16> loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
      return bytes == loopback;
    }
  }
  return false;
}

}  // namespace

bool AccountEndpointPolicy::Allows(std::string_view address, bool phone) {
  const std::optional<Engine::Net::AbsoluteUrl> url = Engine::Net::AbsoluteUrl::Parse(address);
  if (!url) return false;
  if (url->UserInfo || url->Query || url->Fragment) return false;
  const bool loopback = IsLoopback(*url);
  // Host names are kept in lower case, so the suffix is compared without case.
  if (phone && (loopback || EndsWithLocalhost(url->Host))) return false;
  // On the desktop this also accepts https to loopback.
  if (url->Scheme == "https") return true;
  if (phone) return false;
  return url->Scheme == "http" && loopback;
}

const char* AccountEndpointPolicy::Error(bool phone) {
  return phone ? "Telefondan erişilebilen HTTPS test sunucusu adresini girin. localhost masaüstüne bağlanmaz. Yerel "
                 "oyun kullanılabilir."
               : "HTTPS veya yerel HTTP geliştirme adresi gerekir.";
}

}  // namespace QuarnHalvane::Server
