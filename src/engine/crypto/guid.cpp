/*
 * Makes random version-4 GUIDs and converts between their 16 bytes and the two text forms. Parsing
 * first reduces either form to 32 digits and then reads them in pairs, while both outputs start
 * from the same lower-case digits, so the byte order is the same everywhere.
 */
#include "engine/crypto/guid.h"

#include <random>

#include "engine/crypto/hex.h"
#include "engine/crypto/secure_random.h"
#include "engine/log/log.h"

namespace Engine {
namespace {

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

Guid Guid::NewGuid() {
  std::array<uint8_t, 16> bytes{};
  if (!SecureRandomBytes(bytes)) {
    // Ids must still be unique: fall back to the kernel's generator behind random_device.
    Log::Error("[Guid] secure random failed; using the system random device");
    // Each draw gives 32 bits, spread over four bytes, so four draws fill the array.
    std::random_device device;
    for (size_t i = 0; i < bytes.size(); i += 4) {
      uint32_t word = device();
      for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
  }
  // Keeps the low four bits and replaces the high four: 0xAB becomes 0x4B.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits, so 0xFF becomes 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  std::string digits;
  if (text.size() == 32) {
    digits = text;
  } else if (text.size() == 36) {
    for (size_t i = 0; i < text.size(); ++i) {
      bool hyphenSlot = i == 8 || i == 13 || i == 18 || i == 23;
      // Works both ways: a slot without its hyphen and a hyphen outside a slot both fail. What
      // passes leaves 36 - 4 = 32 digits for the loop below.
      if (hyphenSlot != (text[i] == '-')) return std::nullopt;
      if (!hyphenSlot) digits += text[i];
    }
  } else {
    return std::nullopt;
  }
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < 16; ++i) {
    int high = HexValue(digits[2 * i]);
    int low = HexValue(digits[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>((high << 4) | low);
  }
  return Guid(bytes);
}

std::string Guid::ToString() const { return ToHexLower(bytes); }

std::string Guid::ToHyphenatedString() const {
  std::string digits = ToString();
  return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" + digits.substr(16, 4) +
         "-" + digits.substr(20);
}

}  // namespace Engine
