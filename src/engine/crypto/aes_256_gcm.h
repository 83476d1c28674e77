#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

// AES-256 in Galois/counter mode, whole messages at a time: the one authenticated cipher the
// game keeps secrets at rest with. Nothing here throws; a failure is an empty result.
class Aes256Gcm {
 public:
  static constexpr std::size_t KeyBytes = 32;
  static constexpr std::size_t NonceBytes = 12;
  static constexpr std::size_t TagBytes = 16;
  using Key = std::array<uint8_t, KeyBytes>;
  using Nonce = std::array<uint8_t, NonceBytes>;

  // The cipher text followed by its tag; none when OpenSSL fails. A nonce must never be used
  // twice under one key: callers draw it from the secure generator for every message.
  static std::optional<std::vector<uint8_t>> Seal(const Key& key, const Nonce& nonce,
                                                  std::span<const uint8_t> plaintext,
                                                  std::span<const uint8_t> associated = {});
  // The plain text of a sealed message (cipher text followed by tag); none when the message is
  // shorter than a tag, was sealed under another key, nonce or associated data, or was altered.
  static std::optional<std::vector<uint8_t>> Open(const Key& key, const Nonce& nonce, std::span<const uint8_t> sealed,
                                                  std::span<const uint8_t> associated = {});
};

}  // namespace Engine
