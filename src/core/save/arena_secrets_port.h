#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {

// What keeps the server connection's secrets (the bearer, the deletion receipt) unreadable at
// rest. The record lives here, below the server client that owns the key, so the client
// installs its store once at start; with none installed nothing can be protected or opened.
class ArenaSecretsPort {
 public:
  virtual ~ArenaSecretsPort() = default;
  // The protected form of a non-empty secret; none when it cannot be protected.
  virtual std::optional<std::string> Protect(std::string_view secret) const = 0;
  // The secret back; none for anything this installation did not protect, or cannot open.
  virtual std::optional<std::string> Unprotect(std::string_view protectedText) const = 0;

  // The port in use; the pointer must outlive every record's use of it. Safe across threads.
  static void Install(const ArenaSecretsPort* port);
  static const ArenaSecretsPort* Installed();
};

}  // namespace QuarnHalvane::Core
