#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// Two hexadecimal digits per byte, no separators.
std::string ToHexLower(std::span<const uint8_t> bytes);
std::string ToHexUpper(std::span<const uint8_t> bytes);

}  // namespace Engine
