#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Net {

// An absolute address "scheme://[userinfo@]host[:port][/path][?query][#fragment]", read
// strictly so that whoever else reads the same text cannot see another endpoint in it:
// - ASCII only; a space, a control character, a backslash or any character RFC 3986 does not
//   allow where it stands makes the text no address (percent escapes are kept as written,
//   and a host may hold none);
// - a host is a name (letters, digits, '-', '_', dots between non-empty labels; kept in lower
//   case), an IPv4 literal of exactly four decimal parts 0..255 without leading zeros, or an
//   IPv6 literal in brackets (no zone). A name whose last label is a number, or a hexadecimal
//   "0x..." one, is refused: other readers take "10.1" or "0x0a.0.0.1" for an IPv4 address;
// - a port is 1..65535 without leading zeros; without one the scheme's own applies (http and
//   ws 80, https and wss 443), or none for another scheme;
// - "." and ".." path segments are refused rather than resolved; an empty path reads as "/".
struct AbsoluteUrl {
  enum class HostKind : std::uint8_t { Name, IPv4, IPv6 };

  // Lower case.
  std::string Scheme;
  // The text before '@', absent without one.
  std::optional<std::string> UserInfo;
  // A name in lower case, an IPv4 literal as written, an IPv6 literal without its brackets.
  std::string Host;
  HostKind Kind = HostKind::Name;
  // The four parts of an IPv4 host.
  std::array<std::uint8_t, 4> Ipv4{};
  // The port written, else the scheme's default, else -1.
  std::int32_t Port = -1;
  bool PortWritten = false;
  std::string Path = "/";
  // Without its '?' or '#'; absent when the text has none, empty after a bare '?' or '#'.
  std::optional<std::string> Query;
  std::optional<std::string> Fragment;

  // Absent when the text is no absolute address by the rules above.
  static std::optional<AbsoluteUrl> Parse(std::string_view text);
  // The port a scheme has when none is written, or -1.
  static std::int32_t DefaultPort(std::string_view scheme);
  // The address as text, which Parse reads back as this one: a port only when one was written,
  // the host as kept (lower case, an IPv6 literal in brackets).
  std::string ToString() const;

  bool operator==(const AbsoluteUrl&) const = default;
};

}  // namespace Engine::Net
