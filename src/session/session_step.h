#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <span>

#include "engine/log/log.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// One row of the session's ordered tables, named as the game's order names the step. A row
// without an action holds the place of a service this build does not have yet: building the
// service fills its rows, and their places never have to be found again.
template <class... Args>
struct SessionStep {
  const char* name;
  void (*run)(Args...) = nullptr;

  bool Built() const { return run != nullptr; }
};

// Runs the rows that have an action, in table order.
template <class... Args, class... Given>
void RunSteps(std::span<const SessionStep<Args...>> steps, Given&&... given) {
  for (const SessionStep<Args...>& step : steps)
    if (step.run != nullptr) step.run(given...);
}

// The same, where one row's failure must not stop the rows after it: a row that throws is
// logged as "[<context>] <row> threw: <what>" and the walk goes on.
template <class... Args, class... Given>
void RunStepsGuarded(std::span<const SessionStep<Args...>> steps, const char* context, Given&&... given) {
  for (const SessionStep<Args...>& step : steps) {
    if (step.run == nullptr) continue;
    try {
      step.run(given...);
    } catch (const std::exception& error) {
      Engine::Log::Error(fmt::format("[{0}] {1} threw: {2}", context, step.name, error.what()));
    }
  }
}

// One service of a chain whose timed events depend on each other, so that its services are
// settled together, boundary by boundary.
template <class Context>
struct ChainStep {
  const char* name;
  // Settles the service at the time; null while the service is not built.
  void (*settleAt)(Context&, int64_t at) = nullptr;
  // The service's next boundary after the time; null for a service that reports none.
  int64_t (*nextBoundaryAfter)(const Context&, int64_t after) = nullptr;
};

// A chain of services settled from a cursor, boundary by boundary up to a time, and never moved
// backwards.
template <class Context>
struct ChainTable {
  static constexpr int64_t NoBoundary = std::numeric_limits<int64_t>::max();

  // Where the chain stands; null while the service that keeps the cursor is not built, and
  // then the chain has nothing to move.
  const char* cursorName;
  int64_t (*cursor)(const Context&) = nullptr;
  std::span<const ChainStep<Context>> steps;
  // Moves a cursor that no step moves by settling to the time the chain was settled to; null
  // when the cursor's own service moves it.
  void (*moveCursor)(Context&, int64_t at) = nullptr;

  // The earliest next boundary of any step after the time; NoBoundary when none is pending.
  int64_t NextBoundaryAfter(const Context& context, int64_t after) const {
    int64_t next = NoBoundary;
    for (const ChainStep<Context>& step : steps)
      if (step.nextBoundaryAfter != nullptr) next = std::min(next, step.nextBoundaryAfter(context, after));
    return next;
  }

  // Every built step at the time, in table order.
  void SettleAt(Context& context, int64_t at) const {
    for (const ChainStep<Context>& step : steps)
      if (step.settleAt != nullptr) step.settleAt(context, at);
  }

  // At the cursor, at every boundary strictly between it and the time, then at the time. A time
  // before the cursor changes nothing.
  void Settle(Context& context, int64_t timestamp) const {
    if (cursor == nullptr) return;
    int64_t at = cursor(context);
    if (timestamp < at) return;
    SettleAt(context, at);
    while (at < timestamp) {
      const int64_t next = NextBoundaryAfter(context, at);
      if (!(at < next && next < timestamp)) break;
      SettleAt(context, next);
      at = next;
    }
    SettleAt(context, timestamp);
    if (moveCursor != nullptr) moveCursor(context, timestamp);
  }
};

}  // namespace QuarnHalvane::Session
