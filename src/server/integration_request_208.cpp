#include "server/integration_request_208.h"

#include <string>

#include "engine/net/absolute_url.h"
#include "server/resource_reward_wire_208.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {

std::unique_ptr<WebOperation> IntegrationRequest208::Send(WebRequest request, IWebTransport& transport) {
  return transport.Send(std::move(request));
}

bool IntegrationRequest208::EndpointAllowed(std::string_view address) {
  return address == Origin || address == std::string(Origin) + "/";
}

bool IntegrationRequest208::RequestAllowed(std::string_view address) {
  const std::string origin = std::string(Origin) + "/";
  if (address.substr(0, origin.size()) != origin || address.find('\\') != std::string_view::npos) return false;
  const std::optional<Engine::Net::AbsoluteUrl> url = Engine::Net::AbsoluteUrl::Parse(address);
  if (!url || url->Scheme != "https" || url->Kind != Engine::Net::AbsoluteUrl::HostKind::IPv4 ||
      url->Host != "127.0.0.1" || url->Port != 38443 || url->UserInfo || url->Query || url->Fragment)
    return false;
  const std::string prefix = std::string(ResourceRewardWire208::Prefix) + "/";
  if (url->Path.starts_with(prefix))
    return ResourceRewardWire208::Protected(std::string_view(url->Path).substr(ResourceRewardWire208::Prefix.size()));
  return url->Path.starts_with("/account-deletion/");
}

}  // namespace QuarnHalvane::Server
