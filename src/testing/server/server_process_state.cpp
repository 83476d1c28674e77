// The server layer's process-wide state that tests may leave set.
#include "server/arena_credential_store.h"
#include "testing/client_build_seam.h"
#include "testing/google_sign_in_seam.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/process_state.h"

namespace QuarnHalvane::Testing {
namespace {

const ProcessStateReset serverReset(2, [] {
  InternalTestTlsSeam::Clear();
  GoogleSignInSeam::Clear();
  ClientBuildSeam::SetCachedBuild(std::nullopt);
  Server::ArenaCredentialStore::Forget();
});

}  // namespace
}  // namespace QuarnHalvane::Testing
