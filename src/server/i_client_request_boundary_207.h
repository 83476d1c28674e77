#pragma once

#include <memory>

#include "server/i_client_request_permit_207.h"

namespace QuarnHalvane::Server {

struct WebRequest;

// The hook through which a host may veto requests. The game has none; a client built with one
// sends nothing that the boundary gave no permit.
class IClientRequestBoundary207 {
 public:
  virtual ~IClientRequestBoundary207() = default;
  // The permit for the request about to be sent, or none.
  virtual std::shared_ptr<const IClientRequestPermit207> Capture(const WebRequest& request) = 0;
};

}  // namespace QuarnHalvane::Server
