/*
 * Asks the client's boundary, if it has one, for a permit once at construction, and later calls
 * the request current only while its identity holds and the required permit agrees. Whether a
 * permit is required is stored apart from the permit, so a refused one is not mistaken for having
 * no boundary.
 */
#include "server/request_lease_207.h"

#include "server/i_client_request_boundary_207.h"

namespace QuarnHalvane::Server {

RequestLease207::RequestLease207(const IRequestScope207& remote, std::shared_ptr<const RequestIdentity207> identity,
                                 const WebRequest& request)
    : identity(std::move(identity)) {
  IClientRequestBoundary207* boundary = remote.RequestBoundary();
  required = boundary != nullptr;
  if (boundary) permit = boundary->Capture(request);
}

bool RequestLease207::IsCurrent() const {
  return identity->IsCurrent() && (!required || (permit && permit->IsCurrent()));
}

}  // namespace QuarnHalvane::Server
