/*
 * Stores, replaces and looks up headers on requests and replies, and turns outcomes into text.
 * Setting and reading share one comparison that ignores ASCII case, so a name that would be
 * replaced is also the one found.
 */
#include "server/web_request.h"

namespace QuarnHalvane::Server {
namespace {

// Folds A to Z only, whatever the locale; other bytes, including those of UTF-8 text beyond ASCII,
// pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The pointer leads into the vector, so it is good only until the headers change or their owner
// goes; null means no such header.
const std::string* Find(const std::vector<WebHeader>& headers, std::string_view name) {
  for (const WebHeader& header : headers)
    if (SameName(header.Name, name)) return &header.Value;
  return nullptr;
}

}  // namespace

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  for (WebHeader& header : Headers) {
    if (SameName(header.Name, name)) {
      header.Value = std::string(value);
      return;
    }
  }
  Headers.push_back({std::string(name), std::string(value)});
}

const std::string* WebRequest::RequestHeader(std::string_view name) const { return Find(Headers, name); }

const std::string* WebResponse::Header(std::string_view name) const { return Find(Headers, name); }

const char* WebOutcomeName(WebOutcome outcome) {
  switch (outcome) {
    case WebOutcome::Success:
      return "Success";
    case WebOutcome::HttpError:
      return "HttpError";
    case WebOutcome::Redirected:
      return "Redirected";
    case WebOutcome::ConnectionFailed:
      return "ConnectionFailed";
    case WebOutcome::TimedOut:
      return "TimedOut";
    case WebOutcome::CertificateRejected:
      return "CertificateRejected";
    case WebOutcome::TlsFailed:
      return "TlsFailed";
    case WebOutcome::TransferFailed:
      return "TransferFailed";
    case WebOutcome::Cancelled:
      return "Cancelled";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

}  // namespace QuarnHalvane::Server
