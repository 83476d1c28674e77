#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A 128-bit identifier. The 16 bytes are kept in the order of its text (the first byte is
// the first two hexadecimal digits); .NET's ToByteArray stores the first three groups
// little-endian, but only the text form ever leaves the game, so that order never matters.
class Guid {
 public:
  // The empty GUID (all zero).
  constexpr Guid() = default;
  explicit constexpr Guid(const std::array<uint8_t, 16>& bytes) : bytes(bytes) {}

  // A random version-4 GUID ("xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx") from the secure
  // generator.
  static Guid NewGuid();

  // Accepts exactly 32 hexadecimal digits or the hyphenated 8-4-4-4-12 form, in either case;
  // none for anything else (braces, spaces, other lengths, stray characters).
  static std::optional<Guid> Parse(std::string_view text);

  // 32 lower-case hexadecimal digits without separators (the "N" form the server uses).
  std::string ToString() const;
  // Lower-case 8-4-4-4-12 form.
  std::string ToHyphenatedString() const;

  const std::array<uint8_t, 16>& Bytes() const { return bytes; }
  bool IsEmpty() const { return *this == Guid(); }
  friend bool operator==(const Guid&, const Guid&) = default;

 private:
  std::array<uint8_t, 16> bytes{};
};

}  // namespace Engine
