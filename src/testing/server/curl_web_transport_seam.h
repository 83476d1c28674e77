#pragma once

#include <string>

namespace QuarnHalvane::Server {
class CurlWebTransport;
}

namespace QuarnHalvane::Testing {

// Hands a transport the test's own certificate authority in place of the system's store, so
// that full peer and host verification can be run against the loopback server.
struct CurlWebTransportSeam {
  static void Trust(Server::CurlWebTransport& transport, std::string certificatePem);
};

}  // namespace QuarnHalvane::Testing
