// The server client's process-wide state that tests may leave set.
#include "server/arena_credential_store.h"
#include "testing/process_state.h"

namespace QuarnHalvane::Testing {
namespace {

const ProcessStateReset serverReset(2, [] { Server::ArenaCredentialStore::Forget(); });

}  // namespace
}  // namespace QuarnHalvane::Testing
