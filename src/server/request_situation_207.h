#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace QuarnHalvane::Core {
struct ArenaConnection;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {

// The server client as its requests' identities see it: what it holds now. The views stay
// valid until the client changes.
struct RequestSituation207 {
  // Advanced by every local sign-out.
  int64_t Epoch = 0;
  // The connection record object the client holds.
  const Core::ArenaConnection* Connection = nullptr;
  std::string_view Url;
  std::optional<std::string_view> Player;
  std::optional<std::string_view> Bearer;
  // The colony link's profile and account; none without a colony link.
  std::optional<std::string_view> Profile;
  std::optional<std::string_view> LinkedAccount;
};

}  // namespace QuarnHalvane::Server
