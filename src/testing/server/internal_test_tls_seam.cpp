/*
 * Replaces the static endpoint as a whole, so host, port and pin change together; clearing leaves
 * no endpoint set.
 */
#include "testing/internal_test_tls_seam.h"

#include "server/internal_test_tls.h"

namespace QuarnHalvane::Testing {

void InternalTestTlsSeam::Aim(std::string host, int32_t port, std::string pin) {
  Server::InternalTestTls::endpoint = Server::InternalTestTls::Endpoint{std::move(host), port, std::move(pin)};
}

void InternalTestTlsSeam::Clear() { Server::InternalTestTls::endpoint.reset(); }

}  // namespace QuarnHalvane::Testing
