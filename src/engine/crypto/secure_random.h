#pragma once

#include <cstdint>
#include <span>

namespace Engine {

// Fills the buffer from the system's cryptographic generator. False (and an error logged)
// when the generator fails; the buffer's contents are then unspecified and must not be used.
bool SecureRandomBytes(std::span<uint8_t> out);

}  // namespace Engine
