/*
 * Encrypts and authenticates whole messages with AES-256-GCM through OpenSSL, with the 16-byte tag
 * laid directly after the cipher text. Sealing and opening run in the same order: check the
 * lengths, start a fresh context with key and nonce, feed the associated data, then the text, then
 * finish. The fetched algorithm is the only state that calls share, and a failed step gives an
 * empty optional.
 */
#include "engine/crypto/aes_256_gcm.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/crypto/openssl_start.h"

namespace Engine {
namespace {

// Fetched once; the implementation is immutable and shared by every message.
const EVP_CIPHER* Algorithm() {
  // StartOpenSsl must run before the fetch, or OpenSSL would initialise itself with its defaults.
  // A failed fetch is kept as null too, so later calls fail without another try.
  static const EVP_CIPHER* algorithm = [] {
    StartOpenSsl();
    return EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
  }();
  return algorithm;
}

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// OpenSSL takes lengths as int.
bool Fits(std::size_t bytes) { return bytes <= static_cast<std::size_t>(INT_MAX) - Aes256Gcm::TagBytes; }

Context Start(bool encrypt, const Aes256Gcm::Key& key, const Aes256Gcm::Nonce& nonce) {
  const EVP_CIPHER* algorithm = Algorithm();
  if (algorithm == nullptr) return nullptr;
  Context context(EVP_CIPHER_CTX_new());
  if (!context) return nullptr;
  // No call sets the nonce length, because 12 bytes is already OpenSSL's default for GCM.
  const int ok = encrypt ? EVP_EncryptInit_ex2(context.get(), algorithm, key.data(), nonce.data(), nullptr)
                         : EVP_DecryptInit_ex2(context.get(), algorithm, key.data(), nonce.data(), nullptr);
  if (ok != 1) return nullptr;
  return context;
}

}  // namespace

std::optional<std::vector<uint8_t>> Aes256Gcm::Seal(const Key& key, const Nonce& nonce,
                                                    std::span<const uint8_t> plaintext,
                                                    std::span<const uint8_t> associated) {
  if (!Fits(plaintext.size()) || !Fits(associated.size())) return std::nullopt;
  Context context = Start(true, key, nonce);
  if (!context) return std::nullopt;
  int length = 0;
  // A null output pointer marks the input as associated data, which has to go in before any text.
  if (!associated.empty() &&
      EVP_EncryptUpdate(context.get(), nullptr, &length, associated.data(), static_cast<int>(associated.size())) != 1)
    return std::nullopt;
  std::vector<uint8_t> sealed(plaintext.size() + TagBytes);
  int written = 0;
  if (!plaintext.empty() && EVP_EncryptUpdate(context.get(), sealed.data(), &written, plaintext.data(),
                                              static_cast<int>(plaintext.size())) != 1)
    return std::nullopt;
  int tail = 0;
  if (EVP_EncryptFinal_ex(context.get(), sealed.data() + written, &tail) != 1) return std::nullopt;
  // GCM adds no padding, so 30 bytes of text must give exactly 30 bytes here. The tag, available
  // only after the final step, then starts at offset 30.
  if (static_cast<std::size_t>(written + tail) != plaintext.size()) return std::nullopt;
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagBytes),
                          sealed.data() + plaintext.size()) != 1)
    return std::nullopt;
  return sealed;
}

std::optional<std::vector<uint8_t>> Aes256Gcm::Open(const Key& key, const Nonce& nonce, std::span<const uint8_t> sealed,
                                                    std::span<const uint8_t> associated) {
  // The tag length is tested first so that the subtraction below cannot wrap. Exactly 16 bytes is
  // a valid size: a message with empty text.
  if (sealed.size() < TagBytes || !Fits(sealed.size()) || !Fits(associated.size())) return std::nullopt;
  const std::size_t textBytes = sealed.size() - TagBytes;
  Context context = Start(false, key, nonce);
  if (!context) return std::nullopt;
  int length = 0;
  if (!associated.empty() &&
      EVP_DecryptUpdate(context.get(), nullptr, &length, associated.data(), static_cast<int>(associated.size())) != 1)
    return std::nullopt;
  std::vector<uint8_t> plain(textBytes);
  int written = 0;
  // This output is not yet authenticated; it leaves the function only if the final step accepts
  // the tag.
  if (textBytes > 0 &&
      EVP_DecryptUpdate(context.get(), plain.data(), &written, sealed.data(), static_cast<int>(textBytes)) != 1)
    return std::nullopt;
  // OpenSSL takes the expected tag through a non-const pointer but only reads it.
  std::array<uint8_t, TagBytes> tag{};
  std::copy(sealed.begin() + static_cast<std::ptrdiff_t>(textBytes), sealed.end(), tag.begin());
  // The expected tag has to be set before the final step, which compares against it.
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagBytes), tag.data()) != 1)
    return std::nullopt;
  int tail = 0;
  // The tag is checked here: any change to key, nonce, associated data, text or tag fails.
  if (EVP_DecryptFinal_ex(context.get(), plain.data() + written, &tail) != 1) return std::nullopt;
  return plain;
}

}  // namespace Engine
