/*
 * Computes SHA-256 through OpenSSL, either in one call or piece by piece, and offers the digest as
 * bytes, hexadecimal or Base64. Both ways share one fetched algorithm, and failures are thrown as
 * exceptions. The incremental hasher owns its OpenSSL context and is ready for new input after
 * construction and after each Finish.
 */
#include "engine/crypto/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "engine/crypto/base64.h"
#include "engine/crypto/hex.h"
#include "engine/crypto/openssl_start.h"

namespace Engine {
namespace {

// Fetched once; the implementation is immutable and shared by every hash.
const EVP_MD* Sha256Algorithm() {
  static const EVP_MD* algorithm = [] {
    StartOpenSsl();
    return EVP_MD_fetch(nullptr, "SHA256", nullptr);
  }();
  // A failed fetch stays null for the whole run, so each later call throws here as well.
  if (algorithm == nullptr) throw std::runtime_error("[Sha256] SHA-256 is not available from OpenSSL");
  return algorithm;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void Check(int ok, const char* step) {
  if (ok != 1) throw std::runtime_error(std::string("[Sha256] ") + step + " failed");
}

}  // namespace

Sha256Digest Sha256::Hash(std::span<const uint8_t> bytes) {
  Sha256Digest digest{};
  unsigned int length = 0;
  Check(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, Sha256Algorithm(), nullptr), "digest");
  return digest;
}

Sha256Digest Sha256::Hash(std::string_view bytes) { return Hash(AsBytes(bytes)); }

std::string Sha256::HexUpper(std::string_view bytes) { return ToHexUpper(Hash(bytes)); }

std::string Sha256::HexLower(std::string_view bytes) { return ToHexLower(Hash(bytes)); }

std::string Sha256::Base64(std::string_view bytes) { return Base64Encode(Hash(bytes)); }

// Defined here so that the header needs no OpenSSL types. Freeing a null context does nothing.
struct Sha256Hasher::Context {
  EVP_MD_CTX* ctx = nullptr;
  ~Context() { EVP_MD_CTX_free(ctx); }
};

Sha256Hasher::Sha256Hasher() : context(std::make_unique<Context>()) {
  context->ctx = EVP_MD_CTX_new();
  if (context->ctx == nullptr) throw std::bad_alloc();
  // If this throws, the already built member still frees the OpenSSL context.
  Check(EVP_DigestInit_ex(context->ctx, Sha256Algorithm(), nullptr), "init");
}

// Defaulted here rather than in the header, because unique_ptr needs the complete Context to
// delete it.
Sha256Hasher::~Sha256Hasher() = default;
// The source is left without a context and must be assigned a new hasher before it is fed or
// finished again.
Sha256Hasher::Sha256Hasher(Sha256Hasher&&) noexcept = default;
Sha256Hasher& Sha256Hasher::operator=(Sha256Hasher&&) noexcept = default;

void Sha256Hasher::Update(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  Check(EVP_DigestUpdate(context->ctx, bytes.data(), bytes.size()), "update");
}

void Sha256Hasher::Update(std::string_view bytes) { Update(AsBytes(bytes)); }

Sha256Digest Sha256Hasher::Finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  Check(EVP_DigestFinal_ex(context->ctx, digest.data(), &length), "final");
  // A finished context accepts no more data until it is initialised again.
  Check(EVP_DigestInit_ex(context->ctx, Sha256Algorithm(), nullptr), "init");
  return digest;
}

}  // namespace Engine
