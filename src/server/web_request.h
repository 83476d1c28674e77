#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QuarnHalvane::Server {

struct WebHeader {
  std::string Name;
  std::string Value;

  bool operator==(const WebHeader&) const = default;
};

// A check of the server's leaf certificate that takes the place of chain verification. It runs
// inside the TLS handshake, before any byte of the request leaves.
class CertificateHandler {
 public:
  virtual ~CertificateHandler() = default;
  // The certificate's DER bytes and the current UTC time in Unix seconds.
  virtual bool ValidateCertificate(std::span<const unsigned char> der, int64_t nowUnixSeconds) const = 0;
};

// One request as the game prepares it. No transport follows a redirect: a 3xx reply ends the
// exchange as a failure.
struct WebRequest {
  // A short name for the log (the server operation); the address is never logged.
  std::string Operation;
  std::string Method = "POST";
  std::string Url;
  // Sent in this order.
  std::vector<WebHeader> Headers;
  std::string Body;
  // The whole exchange; 0 for none.
  double TimeoutSeconds = 0;
  // None: the platform's peer and host verification.
  std::shared_ptr<const CertificateHandler> Certificate;

  // Replaces the value of a header of that name (letters compared ignoring case) in its place,
  // else appends it.
  void SetRequestHeader(std::string_view name, std::string_view value);
  const std::string* RequestHeader(std::string_view name) const;
};

enum class WebOutcome : std::uint8_t {
  Success,
  // The server answered with a status of 400 or more.
  HttpError,
  // The server answered 3xx; its Location was not followed.
  Redirected,
  // No connection: refused, unreachable or an unknown host.
  ConnectionFailed,
  TimedOut,
  // The certificate was refused (verification, host name or pin).
  CertificateRejected,
  // The TLS handshake failed for another reason.
  TlsFailed,
  // The transfer failed after it had started (a broken reply, a send error).
  TransferFailed,
  // The request was disposed of before it ended.
  Cancelled,
};

const char* WebOutcomeName(WebOutcome outcome);

struct WebResponse {
  WebOutcome Outcome = WebOutcome::Cancelled;
  // 0 when no HTTP reply came.
  int64_t Status = 0;
  std::vector<WebHeader> Headers;
  std::string Body;
  // The transport's own text for a failure; empty otherwise.
  std::string TransportError;

  // The first header of that name, letters compared ignoring case.
  const std::string* Header(std::string_view name) const;
};

// One request in flight. Polled from the main thread; destroying it before it is done ends the
// transfer.
class WebOperation {
 public:
  virtual ~WebOperation() = default;
  virtual const WebRequest& Request() const = 0;
  virtual bool IsDone() const = 0;
  // Valid once IsDone.
  virtual const WebResponse& Response() const = 0;
};

// Where requests are sent. Send never blocks: the transfer runs elsewhere.
class IWebTransport {
 public:
  virtual ~IWebTransport() = default;
  virtual std::unique_ptr<WebOperation> Send(WebRequest request) = 0;
};

}  // namespace QuarnHalvane::Server
