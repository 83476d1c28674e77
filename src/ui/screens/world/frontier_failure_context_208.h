#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::UI {

// Who saw a shared-world failure: the session (by identity), the player, the server and link
// profile, and the generation of the client's credentials. The bearer itself is never kept: a
// new sign-in moves the generation instead.
struct FrontierFailureContext208 {
  const void* session = nullptr;
  std::string playerId;
  std::string address;
  std::string linkProfile;
  int64_t credentialGeneration = 0;

  bool operator==(const FrontierFailureContext208&) const = default;
};

}  // namespace QuarnHalvane::UI
