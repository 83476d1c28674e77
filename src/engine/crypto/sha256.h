#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

using Sha256Digest = std::array<uint8_t, 32>;

// SHA-256 of whole inputs. Texts are hashed as their UTF-8 bytes.
class Sha256 {
 public:
  static Sha256Digest Hash(std::span<const uint8_t> bytes);
  static Sha256Digest Hash(std::string_view bytes);
  // 64 hexadecimal digits, no separators.
  static std::string HexUpper(std::string_view bytes);
  static std::string HexLower(std::string_view bytes);
  // Standard Base64 with padding (44 characters).
  static std::string Base64(std::string_view bytes);
};

// SHA-256 fed in pieces, for inputs too large to hold at once.
class Sha256Hasher {
 public:
  Sha256Hasher();
  ~Sha256Hasher();
  Sha256Hasher(Sha256Hasher&&) noexcept;
  Sha256Hasher& operator=(Sha256Hasher&&) noexcept;
  Sha256Hasher(const Sha256Hasher&) = delete;
  Sha256Hasher& operator=(const Sha256Hasher&) = delete;

  void Update(std::span<const uint8_t> bytes);
  void Update(std::string_view bytes);
  // The digest of everything fed since construction or the last Finish; starts afresh.
  Sha256Digest Finish();

 private:
  struct Context;
  std::unique_ptr<Context> context;
};

}  // namespace Engine
