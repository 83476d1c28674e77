#pragma once

#include <chrono>
#include <functional>

#include "core/save/arena_match.h"

namespace QuarnHalvane::Arena {

// A match resolved on a worker thread within a bound. The worker owns its copy of the match
// and of the resolver, so a worker that outruns the bound may go on after its caller (and its
// engine) are gone: it shares nothing with them, and what it later writes is never read. A
// future would not do, since its destructor waits for the worker it was meant to give up on.
class ArenaResolution {
 public:
  using Resolver = std::function<void(Core::ArenaMatch&)>;

  static constexpr std::chrono::milliseconds ResolveTimeout{5'000};

  // Resolves a copy of match and on success copies its Reason, Outcome and Frames back. False
  // when the resolver raised, no worker could start, or the bound passed first.
  static bool ResolveBounded(Core::ArenaMatch& match, const Resolver& solve, std::chrono::milliseconds bound);
};

}  // namespace QuarnHalvane::Arena
