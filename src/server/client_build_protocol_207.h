#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Server {

// The client build header, and how a reply that demands a newer client is told from a real
// rejection of a command (which clears the pending command; an update demand keeps it).
class ClientBuildProtocol207 {
 public:
  static constexpr std::string_view Header = "X-Quarn-Client-Build";

  // The build number in decimal when it lies in 1..2,147,483,647; none otherwise.
  static std::optional<std::string> HeaderValue(int64_t build);
  // 426, or a 400 whose reply is a JSON object with "code" the string "client_update_required".
  static bool RequiresUpdate(int64_t status, const std::string* reply);
  // A 400 that is no update demand.
  static bool IsValidationRejection(int64_t status, const std::string* reply);
  static std::string_view UpdateMessage(bool english);
};

}  // namespace QuarnHalvane::Server
