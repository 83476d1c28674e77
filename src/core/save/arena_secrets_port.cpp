/*
 * Holds the installed port in one process-wide atomic pointer, null until the first Install; the
 * release store pairs with the acquire load, so a thread that gets the pointer also sees the port
 * as it was built before Install.
 */
#include "core/save/arena_secrets_port.h"

#include <atomic>

namespace QuarnHalvane::Core {
namespace {

std::atomic<const ArenaSecretsPort*> installed{nullptr};

}  // namespace

void ArenaSecretsPort::Install(const ArenaSecretsPort* port) { installed.store(port, std::memory_order_release); }

const ArenaSecretsPort* ArenaSecretsPort::Installed() { return installed.load(std::memory_order_acquire); }

}  // namespace QuarnHalvane::Core
