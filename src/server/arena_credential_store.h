#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Server {

// Keeps the server connection's secrets unreadable at rest: AES-256-GCM under a 32-byte key of
// this installation, in a file of mode 0600 in the data folder that the first protection makes
// (exclusively, so two games starting at once agree on one key). The key never enters the save.
//
// The protected text is "v1:" followed by the Base64 of nonce, cipher text and tag. A key file
// of the wrong size, of a wider mode, not a plain file of this user, or unreadable makes every
// call fail for the rest of the run: protecting fails (signing in fails) and opening gives none
// (signed out), never a fallback to plain text. Nothing here throws, and no secret is logged.
class ArenaCredentialStore {
 public:
  static constexpr const char* KeyFileName = "arena-credential.key";
  static constexpr std::string_view Prefix = "v1:";

  // The protected text; empty for an empty secret; none when it cannot be protected.
  static std::optional<std::string> Protect(std::string_view secret);
  // The secret back; none for empty or foreign text, a changed one, or no usable key.
  static std::optional<std::string> Unprotect(std::string_view protectedText);

  // Makes this store the one the connection records protect their secrets with.
  static void Install();
  // Forgets the key in memory and a failure kept for the run, so that the next call reads the
  // key file afresh; for tests, which change the data folder and the file under it.
  static void Forget();
};

}  // namespace QuarnHalvane::Server
