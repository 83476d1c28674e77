/*
 * Marks outgoing requests so the server can tell which protocol this build speaks, and reads from
 * a finished reply whether the two still agree. Attach works on a copy of the address and writes
 * to the request only once that address is known to be good. RequiresUpdate later looks for the
 * prefix Attach put there to know that an echo header is due.
 */
#include "server/client_build_transport_207.h"

#include "core/build_info.h"
#include "engine/net/absolute_url.h"
#include "engine/settings/settings.h"
#include "server/client_build_protocol_207.h"
#include "server/resource_reward_wire_208.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {

std::optional<std::string> ClientBuildTransport207::cachedBuild;

std::optional<std::string> ClientBuildTransport207::Attach(WebRequest& request) {
  std::optional<std::string> url = ResourceRewardWire208::RequestUrl(request.Url);
  if (!url) return std::string(ResourceRewardWire208::InvalidUrlText);
  std::vector<WebHeader> added;
  if (ResourceRewardWire208::Versioned(*url)) {
    added.push_back({std::string(ResourceRewardWire208::Header), std::string(ResourceRewardWire208::Version)});
    // RequestUrl gave an absolute address, so it reads again.
    Engine::Net::AbsoluteUrl parsed = *Engine::Net::AbsoluteUrl::Parse(*url);
    // The path /arena/state has become /resource-rewards208/v1/arena/state by now and ends as
    // /resource-encounter208/v1/resource-rewards208/v1/arena/state.
    parsed.Path = std::string(EncounterPrefix) + parsed.Path;
    url = parsed.ToString();
    added.push_back({std::string(EncounterHeader), "1"});
  }
  request.Url = std::move(*url);
  for (const WebHeader& header : added) request.SetRequestHeader(header.Name, header.Value);
  request.SetRequestHeader("X-Quarn-DSSA-Materials", "1");
  request.SetRequestHeader("X-Quarn-DSSA-XP", "1");
  // While no build is found the cache stays empty, and each Attach asks again.
  if (!cachedBuild) cachedBuild = ReadInstalledBuild();
  if (cachedBuild) request.SetRequestHeader(ClientBuildProtocol207::Header, *cachedBuild);
  return std::nullopt;
}

bool ClientBuildTransport207::RequiresUpdate(const WebOperation* finished) {
  if (!finished || !finished->IsDone()) return false;
  const std::string& url = finished->Request().Url;
  const WebResponse& response = finished->Response();
  const std::string* encounter = response.Header(EncounterHeader);
  const bool echoed = encounter && *encounter == "1";
  // A server that knows the prefix echoes the header with 1. Without that echo a 200, 404 or 405
  // counts as a different protocol; a 500 doesn't, as it says nothing about the route.
  if (url.find(std::string(EncounterPrefix) + "/") != std::string::npos && !echoed &&
      (response.Status == 200 || response.Status == 404 || response.Status == 405))
    return true;
  if (ResourceRewardWire208::ServerUnsupported(url, response.Status, response.Header(ResourceRewardWire208::Header)))
    return true;
  return ClientBuildProtocol207::RequiresUpdate(response.Status, &response.Body);
}

std::string_view ClientBuildTransport207::UpdateMessage() {
  return ResourceRewardWire208::Message(Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1);
}

std::optional<std::string> ClientBuildTransport207::ReadInstalledBuild() {
  const std::optional<int64_t> build = Core::BuildInfo::InstalledBuild();
  return build ? ClientBuildProtocol207::HeaderValue(*build) : std::nullopt;
}

}  // namespace QuarnHalvane::Server
