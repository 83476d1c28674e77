/*
 * Runs OpenSSL's initialisation once, through a function-local static that also holds when threads
 * race.
 */
#include "engine/crypto/openssl_start.h"

#include <openssl/crypto.h>

namespace Engine {

void StartOpenSsl() {
  static const bool started =
      OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr) == 1;
  (void)started;
}

}  // namespace Engine
