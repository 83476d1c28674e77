#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Server {

// One request's identity towards the shared world: the server, account, token and colony link
// profile it was made for. Immutable; Verify returns a new session.
class SharedWorldSession207 {
 public:
  static constexpr std::string_view IntegrationApplicationId = "com.tolmane.quarnhalvane.integration";

  // The address loses its trailing "/"s; empty texts stand for none.
  SharedWorldSession207(std::optional<std::string> url, std::string account, std::string token, std::string profile,
                        bool verified = false);

  const std::optional<std::string>& Url() const { return url; }
  bool Verified() const { return verified; }

  // A verified copy when the request succeeded and the reply names this session's account both
  // as its player and as its profile's player; none otherwise.
  std::optional<SharedWorldSession207> Verify(std::string_view responseAccount,
                                              std::optional<std::string_view> responseProfile, bool success) const;
  // Same endpoint, and account, token and profile each non-empty and equal (ordinal).
  bool Matches(std::string_view url, std::string_view player, std::string_view bearer,
               std::string_view localProfile) const;
  // Verified, Matches, and the linked account empty or the player's.
  bool Ready(std::string_view url, std::string_view player, std::string_view bearer, std::string_view localProfile,
             std::string_view linkedAccount) const;

  // The client's one comparison of server addresses: both absolute, and equal in scheme, host
  // (its IDNA ASCII form, ignoring case), port, path without trailing "/", query, fragment and
  // user info. A host that does not convert makes no endpoint.
  static bool SameEndpoint(std::string_view a, std::string_view b);
  static bool Integration(std::string_view applicationId, bool development);
  static std::string_view SelectEndpoint(std::string_view applicationId, bool development,
                                         std::string_view productionAddress, std::string_view verifiedAddress);

 private:
  std::optional<std::string> url;
  std::string account;
  std::string token;
  std::string profile;
  bool verified = false;
};

}  // namespace QuarnHalvane::Server
