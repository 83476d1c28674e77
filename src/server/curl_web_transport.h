#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/web_request.h"

namespace QuarnHalvane::Testing {
struct CurlWebTransportSeam;
}

namespace QuarnHalvane::Server {

// HTTPS on libcurl. Every transfer runs on one worker thread of the transport's own (a multi
// handle), so that Send and the polling of an operation never block a frame; destroying an
// operation in flight ends its transfer there.
//
// What every transfer holds to, whatever the request asks:
// - https only, no proxy, no redirect followed (a 3xx ends the exchange as Redirected);
// - peer and host verification set on each handle, never switched off; a request's certificate
//   check replaces the chain check inside the handshake, on the leaf's DER bytes, so that a
//   refused certificate ends the exchange before any byte of the request leaves;
// - a connection and TLS session of its own, so that no request rides on a connection that was
//   verified in another way;
// - the log names the operation, the status, the outcome and the transport's error text, never
//   the address, a header or a body.
class CurlWebTransport final : public IWebTransport {
 public:
  // Replies larger than this end as TransferFailed.
  static constexpr std::size_t MaxReplyBytes = 64u << 20;

  CurlWebTransport();
  ~CurlWebTransport() override;
  CurlWebTransport(const CurlWebTransport&) = delete;
  CurlWebTransport& operator=(const CurlWebTransport&) = delete;

  std::unique_ptr<WebOperation> Send(WebRequest request) override;

  struct Shared;

 private:
  friend struct Testing::CurlWebTransportSeam;
  // The certificates (PEM) trusted in place of the system's store.
  std::string authority;
  std::shared_ptr<Shared> shared;
  std::thread worker;
};

}  // namespace QuarnHalvane::Server
