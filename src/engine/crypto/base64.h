#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Standard Base64 (alphabet A–Z a–z 0–9 + /) with "=" padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// Strict decoding: the length must be a multiple of four, padding only at the end (at most
// two "="), no white space or other characters, and unused bits of the last group zero.
// None for anything else.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace Engine
