/*
 * Writes bytes as hexadecimal text, high digit first, with one shared loop for both cases.
 */
#include "engine/crypto/hex.h"

namespace Engine {
namespace {

// The digits must hold 16 characters, indexed by half a byte: 0xAB picks entries 10 and 11.
std::string ToHex(std::span<const uint8_t> bytes, const char* digits) {
  std::string out;
  out.resize(bytes.size() * 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace

std::string ToHexLower(std::span<const uint8_t> bytes) { return ToHex(bytes, "0123456789abcdef"); }

std::string ToHexUpper(std::span<const uint8_t> bytes) { return ToHex(bytes, "0123456789ABCDEF"); }

}  // namespace Engine
