#pragma once

// Counts every allocation of the benchmark executable that includes it, so that a benchmark
// can report what a warm frame allocates. Include it in one file of an executable only: it
// replaces the global operators new and delete.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace QuarnBench {

inline std::atomic<long> allocations{0};

// Out of line, so that the compiler pairs no inlined malloc with a delete.
[[gnu::noinline]] inline void* Take(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] inline void Give(void* p) noexcept { std::free(p); }

}  // namespace QuarnBench

void* operator new(std::size_t size) { return QuarnBench::Take(size); }
void* operator new[](std::size_t size) { return QuarnBench::Take(size); }
void operator delete(void* p) noexcept { QuarnBench::Give(p); }
void operator delete[](void* p) noexcept { QuarnBench::Give(p); }
void operator delete(void* p, std::size_t) noexcept { QuarnBench::Give(p); }
void operator delete[](void* p, std::size_t) noexcept { QuarnBench::Give(p); }
