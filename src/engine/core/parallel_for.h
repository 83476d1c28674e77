#pragma once

#include <type_traits>

namespace Engine {

// Fork-join work for the frame's heavy loops (drawing a big batch by bands, say): the calling
// thread and a few long-lived helper threads share the indices 0…count-1, each index run
// exactly once, and the call returns when all have run. The order between indices is not
// given, so each index must touch only what is its own. A call made from inside the work, or
// while another thread's call is running, runs its indices on the calling thread in order.
// The first exception thrown by the work is rethrown to the caller after every index has run
// or been dropped.
using ParallelBody = void (*)(void* context, int index);
void ParallelForRaw(int count, ParallelBody body, void* context);

template <class F>
void ParallelFor(int count, F&& work) {
  using Work = std::remove_reference_t<F>;
  ParallelForRaw(
      count, [](void* context, int index) { (*static_cast<Work*>(context))(index); },
      const_cast<void*>(static_cast<const void*>(&work)));
}

// Cuts rows [top, bottom) into `bands` bands of near-equal height and calls
// draw(bandTop, bandBottom) once for each, through ParallelFor; one band (or fewer) runs on the
// calling thread without a hand-off. A band's bounds depend only on its index, so every thread
// count cuts the rows alike. Each band must write only to its own rows.
template <class Draw>
void ParallelForRows(int top, int bottom, int bands, const Draw& draw) {
  if (top >= bottom) return;
  if (bands <= 1) {
    draw(top, bottom);
    return;
  }
  const long long rows = bottom - top;
  ParallelFor(bands, [&](int band) {
    draw(top + static_cast<int>(rows * band / bands), top + static_cast<int>(rows * (band + 1) / bands));
  });
}

// How many threads a call may use, the caller's included (1: every call runs on the caller).
int ParallelWidth();
// Sets that number (clamped to 1…16; 0 picks it from the machine's cores). Tests use it to
// compare one thread's result with several threads'. Not while a call is running.
void SetParallelWidth(int width);

}  // namespace Engine
