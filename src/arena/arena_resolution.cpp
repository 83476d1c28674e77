/*
 * Runs the resolver on a detached thread against a copy of the match in a shared handoff, waits
 * there for at most the bound, and moves the result fields back only when the worker finished
 * without raising.
 */
#include "arena/arena_resolution.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace QuarnHalvane::Arena {

namespace {

// What the caller and the worker share: whichever of them lets go last frees it.
struct Handoff {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  bool failed = false;
  Core::ArenaMatch isolated;
};

}  // namespace

bool ArenaResolution::ResolveBounded(Core::ArenaMatch& match, const Resolver& solve, std::chrono::milliseconds bound) {
  auto handoff = std::make_shared<Handoff>();
  handoff->isolated = match;
  auto resolver = std::make_shared<const Resolver>(solve);
  try {
    std::thread([handoff, resolver] {
      bool failed = false;
      try {
        (*resolver)(handoff->isolated);
      } catch (...) {
        // An exception leaving a thread's function would end the whole process, so it becomes a
        // flag.
        failed = true;
      }
      // Taken only after the solve: wait_for needs this lock again to return, so holding it
      // meanwhile would defeat the bound.
      const std::lock_guard<std::mutex> hold(handoff->lock);
      handoff->done = true;
      handoff->failed = failed;
      handoff->finished.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }

  std::unique_lock<std::mutex> hold(handoff->lock);
  // The predicate covers spurious wake-ups and a worker that finished before the wait began.
  if (!handoff->finished.wait_for(hold, bound, [&] { return handoff->done; })) return false;
  if (handoff->failed) return false;
  match.Reason = std::move(handoff->isolated.Reason);
  match.Outcome = handoff->isolated.Outcome;
  match.Frames = std::move(handoff->isolated.Frames);
  return true;
}

}  // namespace QuarnHalvane::Arena
