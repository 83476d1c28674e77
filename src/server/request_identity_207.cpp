/*
 * Takes a snapshot of a client's situation when a request starts and later compares it with what
 * the client holds then. The snapshot copies the text into strings of its own, because the views
 * it receives last only until the client changes. The client is held by plain pointer and read
 * again at the check.
 */
#include "server/request_identity_207.h"

#include "server/shared_world_session_207.h"

namespace QuarnHalvane::Server {
namespace {

std::optional<std::string> Copy(std::optional<std::string_view> value) {
  return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

// An absent value equals only another absent one, so an empty string does not match it. Both sides
// are known to be present before either is dereferenced.
bool Same(const std::optional<std::string>& captured, std::optional<std::string_view> current) {
  return captured.has_value() == current.has_value() && (!captured || *captured == *current);
}

}  // namespace

RequestIdentity207::RequestIdentity207(const IRequestScope207& remote,
                                       std::shared_ptr<const ClientRequestCancellation207> owner)
    : remote(&remote), owner(std::move(owner)) {
  const RequestSituation207 now = remote.Situation();
  connection = now.Connection;
  epoch = now.Epoch;
  url = std::string(now.Url);
  // Comparing the address with itself tells whether it is an endpoint at all: "/base" gives false,
  // and the identity is then not current even while the text stays the same.
  urlIsEndpoint = SharedWorldSession207::SameEndpoint(url, url);
  player = Copy(now.Player);
  bearer = Copy(now.Bearer);
  profile = Copy(now.Profile);
  linkedAccount = Copy(now.LinkedAccount);
}

bool RequestIdentity207::IsCurrent() const {
  if (Cancelled()) return false;
  const RequestSituation207 now = remote->Situation();
  if (now.Epoch != epoch || now.Connection != connection) return false;
  // The same text is the same endpoint exactly when it is one.
  if (!(now.Url == url ? urlIsEndpoint : SharedWorldSession207::SameEndpoint(url, now.Url))) return false;
  return Same(player, now.Player) && Same(bearer, now.Bearer) && Same(profile, now.Profile) &&
         Same(linkedAccount, now.LinkedAccount);
}

}  // namespace QuarnHalvane::Server
