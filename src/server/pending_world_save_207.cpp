#include "server/pending_world_save_207.h"

namespace QuarnHalvane::Server {

void PendingWorldSave207::Dispose() {
  if (returned) return;
  returned = true;
  if (!connection.PendingProgress && remembered) connection.PendingProgress = std::move(remembered);
}

}  // namespace QuarnHalvane::Server
