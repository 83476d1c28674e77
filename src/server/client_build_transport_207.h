#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Testing {
struct ClientBuildSeam;
}

namespace QuarnHalvane::Server {

struct WebRequest;
class WebOperation;

// Prepares every request to the game server: moves it under the versioned prefixes and adds
// the capability and build headers; on the way back, tells a reply that demands a newer client.
class ClientBuildTransport207 {
 public:
  static constexpr std::string_view EncounterPrefix = "/resource-encounter208/v1";
  static constexpr std::string_view EncounterHeader = "X-Quarn-Resource-Encounter";

  // Rewrites the request's address and adds the headers. "Invalid server URL." for an address
  // that is not absolute, and then the request is left as it was.
  static std::optional<std::string> Attach(WebRequest& request);
  // The finished request's reply means that this build and the server do not speak the same
  // protocol. No request: false.
  static bool RequiresUpdate(const WebOperation* finished);
  // In the language of the stored setting "quarn.ui.english".
  static std::string_view UpdateMessage();
  // The build number this desktop build was configured with, none by default.
  static std::optional<std::string> ReadInstalledBuild();

 private:
  friend struct Testing::ClientBuildSeam;
  // Read by the first Attach that finds one, then kept for the run.
  static std::optional<std::string> cachedBuild;
};

}  // namespace QuarnHalvane::Server
