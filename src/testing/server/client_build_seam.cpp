/*
 * Writes the transport's static cached build directly; passing nullopt leaves no build cached.
 */
#include "testing/client_build_seam.h"

#include "server/client_build_transport_207.h"

namespace QuarnHalvane::Testing {

void ClientBuildSeam::SetCachedBuild(std::optional<std::string> build) {
  Server::ClientBuildTransport207::cachedBuild = std::move(build);
}

}  // namespace QuarnHalvane::Testing
