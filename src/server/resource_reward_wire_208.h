#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Server {

// The URL rules of the versioned server protocol: which request paths move under the version
// prefix, how a versioned address is told, and how a server without the protocol shows.
class ResourceRewardWire208 {
 public:
  static constexpr std::string_view Prefix = "/resource-rewards208/v1";
  static constexpr std::string_view Header = "X-Quarn-Resource-Rewards";
  static constexpr std::string_view Version = "1";
  static constexpr std::string_view InvalidUrlText = "Invalid server URL.";

  // The path is the root or lies under it, letters compared ignoring case; no path never does.
  static bool Segment(std::optional<std::string_view> path, std::string_view root);
  // Under one of the roots the server nests: "/account", "/arena", "/shared-world",
  // "/player-profile" (the whole first segment, so "/account-deletion" is not).
  static bool Protected(std::optional<std::string_view> path);
  // The address with a protected path moved under Prefix (scheme, host, port, query and
  // fragment kept); any other address unchanged. None for a text that is no absolute address.
  static std::optional<std::string> RequestUrl(std::string_view url);
  static bool Versioned(std::string_view url);
  // A versioned address answered 404 or 405 by a server that did not echo the protocol
  // header as "1" (a missing header is not "1").
  static bool ServerUnsupported(std::string_view url, int64_t status, const std::string* protocol);
  static std::string_view Message(bool english);
};

}  // namespace QuarnHalvane::Server
