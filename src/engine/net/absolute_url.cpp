/*
 * Parses an absolute URL strictly and writes it back as text. Parse refuses bytes outside
 * printable ASCII, then cuts the text from the outside in: scheme, authority, fragment, query, and
 * what remains is the path. ReadHostPort splits the authority into host and port and classes the
 * host as IPv6, IPv4 or a name; it needs the scheme to be set already, for the default port. Any
 * part that breaks its rule makes the whole parse return nullopt, so a caller never sees a
 * half-filled URL.
 */
#include "engine/net/absolute_url.h"

#include <cstddef>
#include <string>

namespace Engine::Net {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Works on ASCII letters alone and so does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

bool IsUnreserved(char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool IsSubDelim(char c) {
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

// Every character is one of `allowed` or a complete percent escape.
template <typename Allowed>
bool OnlyEscapesAnd(std::string_view text, Allowed allowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // Both digits must lie inside the text: in "a%4" the escape starts at 1, and 1 + 2 reaches
      // the size 3, so it is refused before anything is read past the end.
      if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
      i += 2;
      continue;
    }
    if (!allowed(text[i])) return false;
  }
  return true;
}

bool IsPathChar(char c) { return IsUnreserved(c) || IsSubDelim(c) || c == ':' || c == '@' || c == '/'; }
// A further '?' is allowed inside a query or fragment. '#' is in none of these sets, so a second
// '#' fails the fragment.
bool IsQueryChar(char c) { return IsPathChar(c) || c == '?'; }
bool IsUserInfoChar(char c) { return IsUnreserved(c) || IsSubDelim(c) || c == ':'; }

// 1..3 digits without a leading zero, 0..255.
std::optional<std::uint8_t> Ipv4Part(std::string_view part) {
  if (part.empty() || part.size() > 3) return std::nullopt;
  // Leading zeros are refused because some readers take "010" as octal 8 and others as 10.
  if (part.size() > 1 && part[0] == '0') return std::nullopt;
  int value = 0;
  for (char c : part) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<std::array<std::uint8_t, 4>> Ipv4Literal(std::string_view text) {
  std::array<std::uint8_t, 4> parts{};
  std::size_t start = 0;
  for (std::size_t n = 0; n < 4; ++n) {
    const std::size_t dot = text.find('.', start);
    const bool last = n == 3;
    // Parts 0 to 2 must be followed by a dot and part 3 must not: "1.2.3" fails at n = 2,
    // "1.2.3.4.5" at n = 3.
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    const auto part = Ipv4Part(text.substr(start, last ? std::string_view::npos : dot - start));
    if (!part) return std::nullopt;
    parts[n] = *part;
    // After the last part dot is npos and this wraps to 0, but the loop ends before start is used
    // again.
    start = dot + 1;
  }
  return parts;
}

// Groups of 1..4 hexadecimal digits, a dotted IPv4 tail counting as two; `groups` their number.
bool Ipv6Groups(std::string_view text, bool mayEndInIpv4, int& groups) {
  groups = 0;
  // Empty text is zero groups, which lets "::" stand at either end of an address or alone.
  if (text.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    const std::string_view group = text.substr(start, colon == std::string_view::npos ? colon : colon - start);
    // A dotted tail is accepted in the last group only, the one with no colon after it.
    if (colon == std::string_view::npos && mayEndInIpv4 && group.find('.') != std::string_view::npos) {
      if (!Ipv4Literal(group)) return false;
      groups += 2;
      return true;
    }
    if (group.empty() || group.size() > 4) return false;
    for (char c : group)
      if (!IsHex(c)) return false;
    ++groups;
    if (colon == std::string_view::npos) return true;
    start = colon + 1;
  }
}

bool IsIpv6Literal(std::string_view text) {
  const std::size_t gap = text.find("::");
  int before = 0;
  int after = 0;
  // Without a gap all eight groups must be written out.
  if (gap == std::string_view::npos) return Ipv6Groups(text, true, before) && before == 8;
  if (text.find("::", gap + 1) != std::string_view::npos) return false;
  const std::string_view head = text.substr(0, gap);
  const std::string_view tail = text.substr(gap + 2);
  // ":::" and a lone colon beside the gap leave an empty group on one side.
  if ((!head.empty() && head.back() == ':') || (!tail.empty() && tail.front() == ':')) return false;
  return Ipv6Groups(head, false, before) && Ipv6Groups(tail, true, after) && before + after <= 7;
}

// Tells whether a label reads as a decimal or 0x-prefixed number; a bare "0x" counts too.
bool IsNumberLabel(std::string_view label) {
  if (label.size() >= 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X')) {
    for (char c : label.substr(2))
      if (!IsHex(c)) return false;
    return true;
  }
  for (char c : label)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsHostName(std::string_view host) {
  std::size_t start = 0;
  std::string_view label;
  while (true) {
    const std::size_t dot = host.find('.', start);
    label = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // Refuses an empty host, doubled dots and a trailing dot.
    if (label.empty()) return false;
    for (char c : label)
      if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '_') return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return !IsNumberLabel(label);
}

// An escaped dot counts as a dot, in either letter case, so "%2E." is caught like "..".
bool IsDotSegment(std::string_view segment) {
  const std::string lowered = Lowered(segment);
  return lowered == "." || lowered == ".." || lowered == "%2e" || lowered == "%2e%2e" || lowered == ".%2e" ||
         lowered == "%2e.";
}

bool HasDotSegment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (IsDotSegment(path.substr(start, end - start))) return true;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return false;
}

std::optional<std::int32_t> PortNumber(std::string_view text) {
  // Five digits at most keeps the sum far from overflow. "0" and "080" are refused by the leading
  // zero, 99999 by the range check below.
  if (text.empty() || text.size() > 5 || text[0] == '0') return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return std::nullopt;
  return value;
}

// Fills host, kind and port from "host[:port]".
bool ReadHostPort(std::string_view text, AbsoluteUrl& url) {
  std::string_view host;
  std::string_view rest;
  if (!text.empty() && text[0] == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    // In "[::1]:8080" close is 4, giving host "::1" and rest ":8080".
    host = text.substr(1, close - 1);
    rest = text.substr(close + 1);
    if (!IsIpv6Literal(host)) return false;
    url.Kind = AbsoluteUrl::HostKind::IPv6;
    url.Host = Lowered(host);
  } else {
    // Splitting at the first colon sends any later colon into the port text, where it fails as a
    // non-digit. An IPv6 address therefore has to be in brackets.
    const std::size_t colon = text.find(':');
    host = text.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
    if (host.find_first_of("[]") != std::string_view::npos) return false;
    if (const auto parts = Ipv4Literal(host)) {
      url.Kind = AbsoluteUrl::HostKind::IPv4;
      url.Ipv4 = *parts;
      url.Host = std::string(host);
    } else if (IsHostName(host)) {
      url.Kind = AbsoluteUrl::HostKind::Name;
      url.Host = Lowered(host);
    } else {
      return false;
    }
  }
  if (rest.empty()) {
    // Stays -1 for a scheme without a known default.
    url.Port = AbsoluteUrl::DefaultPort(url.Scheme);
    return true;
  }
  if (rest[0] != ':') return false;
  // A colon with nothing after it is refused, since PortNumber takes no empty text.
  const auto port = PortNumber(rest.substr(1));
  if (!port) return false;
  url.Port = *port;
  // Remembers that the port was spelled out, so ToString keeps ":80" even where it equals the
  // default.
  url.PortWritten = true;
  return true;
}

}  // namespace

std::string AbsoluteUrl::ToString() const {
  std::string out = Scheme + "://";
  if (UserInfo) out += *UserInfo + "@";
  out += Kind == HostKind::IPv6 ? "[" + Host + "]" : Host;
  if (PortWritten) out += ":" + std::to_string(Port);
  out += Path;
  if (Query) out += "?" + *Query;
  if (Fragment) out += "#" + *Fragment;
  return out;
}

std::int32_t AbsoluteUrl::DefaultPort(std::string_view scheme) {
  const std::string lowered = Lowered(scheme);
  if (lowered == "http" || lowered == "ws") return 80;
  if (lowered == "https" || lowered == "wss") return 443;
  return -1;
}

std::optional<AbsoluteUrl> AbsoluteUrl::Parse(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '\\') return std::nullopt;
  }
  AbsoluteUrl url;

  const std::size_t colon = text.find(':');
  // The first colon must end the scheme: "localhost:80" reads as scheme "localhost" and is then
  // refused for lacking "//".
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(text[0])) return std::nullopt;
  for (char c : text.substr(0, colon))
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  url.Scheme = Lowered(text.substr(0, colon));
  if (text.substr(colon + 1, 2) != "//") return std::nullopt;

  std::string_view rest = text.substr(colon + 3);
  // The authority is cut off before looking for '@', so an '@' in the path or query is never taken
  // for user info.
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

  std::string_view hostPort = authority;
  const std::size_t at = authority.find('@');
  if (at != std::string_view::npos) {
    // With two '@' it would be ambiguous where the host begins, so the text is refused.
    if (authority.find('@', at + 1) != std::string_view::npos) return std::nullopt;
    const std::string_view userInfo = authority.substr(0, at);
    if (!OnlyEscapesAnd(userInfo, IsUserInfoChar)) return std::nullopt;
    url.UserInfo = std::string(userInfo);
    hostPort = authority.substr(at + 1);
  }
  if (!ReadHostPort(hostPort, url)) return std::nullopt;

  // The fragment goes first because it may contain '?': in "/a#b?c" the fragment is "b?c" and
  // there is no query.
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view fragment = rest.substr(hash + 1);
    if (!OnlyEscapesAnd(fragment, IsQueryChar)) return std::nullopt;
    url.Fragment = std::string(fragment);
    rest = rest.substr(0, hash);
  }
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    const std::string_view query = rest.substr(question + 1);
    if (!OnlyEscapesAnd(query, IsQueryChar)) return std::nullopt;
    url.Query = std::string(query);
    rest = rest.substr(0, question);
  }
  // Dot segments are refused rather than resolved, so Path holds the segments as written. The
  // query and fragment may contain them.
  if (!OnlyEscapesAnd(rest, IsPathChar) || HasDotSegment(rest)) return std::nullopt;
  url.Path = rest.empty() ? "/" : std::string(rest);
  return url;
}

}  // namespace Engine::Net
