#pragma once

#include <memory>

#include "server/i_client_request_permit_207.h"
#include "server/request_identity_207.h"

namespace QuarnHalvane::Server {

struct WebRequest;

// One web request in flight: its request's identity and, when the client has a boundary, the
// permit the boundary gave for it. A required lease without a permit is never current.
class RequestLease207 {
 public:
  RequestLease207(const IRequestScope207& remote, std::shared_ptr<const RequestIdentity207> identity,
                  const WebRequest& request);

  bool IsCurrent() const;
  bool Cancelled() const { return identity->Cancelled(); }
  bool Required() const { return required; }

 private:
  std::shared_ptr<const RequestIdentity207> identity;
  bool required;
  std::shared_ptr<const IClientRequestPermit207> permit;
};

}  // namespace QuarnHalvane::Server
