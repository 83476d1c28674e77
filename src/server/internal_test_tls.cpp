#include "server/internal_test_tls.h"

#include <memory>

#include "engine/net/absolute_url.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {

std::optional<InternalTestTls::Endpoint> InternalTestTls::endpoint;

bool InternalTestTls::Matches(std::string_view url) {
  if (!endpoint) return false;
  const std::optional<Engine::Net::AbsoluteUrl> parsed = Engine::Net::AbsoluteUrl::Parse(url);
  return parsed && parsed->Scheme == "https" && parsed->Host == endpoint->Host && parsed->Port == endpoint->Port &&
         !parsed->UserInfo;
}

// Transports follow no redirect whatever is asked, so the limit of 0 needs no setting here.
void InternalTestTls::Configure(WebRequest& request) {
  if (Enabled && Matches(request.Url))
    request.Certificate = std::make_shared<const PinnedCertificate>(endpoint->CertificateSha256);
}

}  // namespace QuarnHalvane::Server
