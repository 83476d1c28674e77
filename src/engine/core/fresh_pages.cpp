#include "engine/core/fresh_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace Engine {
namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// Below this a block's pages are likely present already (the heap's reused ones), and the call
// would cost more than the faults it saves.
constexpr size_t LeastPrefaulted = 64 * 1024;

}  // namespace

void PrefaultForWriting(void* data, size_t size) {
  if (!data || size < LeastPrefaulted) return;
  static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
  if (end <= first) return;
  // A kernel without it refuses the advice, and the writes fault the pages in as before.
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace Engine
