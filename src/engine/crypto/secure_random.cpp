/*
 * Fills a buffer with OpenSSL's random bytes, starting the library first and stopping at the first
 * failure.
 */
#include "engine/crypto/secure_random.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <climits>
#include <string>

#include "engine/crypto/openssl_start.h"
#include "engine/log/log.h"

namespace Engine {

bool SecureRandomBytes(std::span<uint8_t> out) {
  StartOpenSsl();
  size_t done = 0;
  while (done < out.size()) {
    size_t chunk = out.size() - done;
    // RAND_bytes takes its length as an int, so a larger buffer is filled in several pieces.
    if (chunk > static_cast<size_t>(INT_MAX)) chunk = static_cast<size_t>(INT_MAX);
    if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) {
      Log::Error("[SecureRandom] RAND_bytes failed (OpenSSL error " + std::to_string(ERR_get_error()) + ")");
      return false;
    }
    done += chunk;
  }
  return true;
}

}  // namespace Engine
