/*
 * Decides which server addresses move under the versioned prefix and recognises them again when a
 * reply arrives. RequestUrl parses an address, tests its path and rewrites the path alone.
 * ServerUnsupported combines the same path test with the reply's status and echoed protocol.
 */
#include "server/resource_reward_wire_208.h"

#include <array>

#include "engine/net/absolute_url.h"

namespace QuarnHalvane::Server {
namespace {

constexpr std::array<std::string_view, 4> ProtectedRoots = {"/account", "/arena", "/shared-world", "/player-profile"};

// Changes ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsIgnoringCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (Lower(text[i]) != Lower(start[i])) return false;
  return true;
}

}  // namespace

bool ResourceRewardWire208::Segment(std::optional<std::string_view> path, std::string_view root) {
  if (!path || !StartsIgnoringCase(*path, root)) return false;
  // The length is tested first, which keeps the index inside the path. For the root "/arena",
  // "/arena" ends there, "/arena/x" has a slash at index 6, and "/arenas" has an 's' there and is
  // refused.
  return path->size() == root.size() || (*path)[root.size()] == '/';
}

bool ResourceRewardWire208::Protected(std::optional<std::string_view> path) {
  for (std::string_view root : ProtectedRoots)
    if (Segment(path, root)) return true;
  return false;
}

std::optional<std::string> ResourceRewardWire208::RequestUrl(std::string_view url) {
  std::optional<Engine::Net::AbsoluteUrl> parsed = Engine::Net::AbsoluteUrl::Parse(url);
  if (!parsed) return std::nullopt;
  // The caller's own text goes back here, not a rebuilt form. An address already under the prefix
  // ends here too, so a second call does not add the prefix twice.
  if (Segment(parsed->Path, Prefix) || !Protected(parsed->Path)) return std::string(url);
  parsed->Path = std::string(Prefix) + parsed->Path;
  return parsed->ToString();
}

bool ResourceRewardWire208::Versioned(std::string_view url) {
  const std::optional<Engine::Net::AbsoluteUrl> parsed = Engine::Net::AbsoluteUrl::Parse(url);
  return parsed && Segment(parsed->Path, Prefix);
}

bool ResourceRewardWire208::ServerUnsupported(std::string_view url, int64_t status, const std::string* protocol) {
  // A 404 that echoes "1" is an ordinary not-found from a server that knows the protocol.
  return Versioned(url) && (status == 404 || status == 405) && !(protocol && *protocol == Version);
}

std::string_view ResourceRewardWire208::Message(bool english) {
  return english ? "Game and server compatibility is required. Update the game or wait for the server update, then "
                   "retry the same pending action. Do not delete or reset your save."
                 : "Oyun ve sunucu uyumu gerekiyor. Oyunu güncelle veya sunucu güncellemesini bekle; ardından aynı "
                   "bekleyen işlemi yeniden dene. Kaydını silme veya sıfırlama.";
}

}  // namespace QuarnHalvane::Server
