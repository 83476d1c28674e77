/*
 * Moves the PEM text into that one transport's authority, leaving other transports as they were.
 */
#include "testing/curl_web_transport_seam.h"

#include "server/curl_web_transport.h"

namespace QuarnHalvane::Testing {

void CurlWebTransportSeam::Trust(Server::CurlWebTransport& transport, std::string certificatePem) {
  transport.authority = std::move(certificatePem);
}

}  // namespace QuarnHalvane::Testing
