#pragma once

#include <memory>
#include <utility>

#include "server/arena_server_client.h"
#include "server/integration_request_208.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {

// The transport held by one account request, with the request it opened: both released on
// every way out, so that an abandoned routine frees the transport and disposes the request.
struct ArenaServerClient::AccountTransport {
  explicit AccountTransport(ArenaServerClient& client) : client(client) {}
  AccountTransport(const AccountTransport&) = delete;
  AccountTransport& operator=(const AccountTransport&) = delete;
  ~AccountTransport() { Release(); }

  void Acquire() {
    client.transportBusy = true;
    held = true;
  }
  // Starts the request; the caller waits until it is done.
  WebOperation* Send(WebRequest request) {
    // The body may hold a password: the copy the client keeps is gone once it left.
    operation = IntegrationRequest208::Send(std::move(request), client.transport);
    return operation.get();
  }
  void Dispose() { operation.reset(); }
  void Release() {
    Dispose();
    if (held) client.transportBusy = false;
    held = false;
  }

  ArenaServerClient& client;
  bool held = false;
  std::unique_ptr<WebOperation> operation;
};

}  // namespace QuarnHalvane::Server
