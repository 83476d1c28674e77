/*
 * Answers from a table keyed by id, work and level, where a job counts as paid for only while the
 * route is active and its entry has uses left. The other queries go through that same test, so
 * finishing the route refuses every job without touching the table.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "economy/buildings/construction_prologue.h"

namespace QuarnHalvane::Testing {

// An opening route that pays for the jobs it lists, each a given number of times, while active.
class FakeConstructionPrologue final : public Economy::IConstructionPrologue {
 public:
  struct Allowance {
    int32_t count = 1;
    int64_t seconds = 0;
  };
  using Key = std::tuple<std::string, Economy::PrologueWork, int32_t>;

  bool Covers(std::string_view id, Economy::PrologueWork work, int32_t level) const override {
    auto found = allowances.find(Key(std::string(id), work, level));
    return active && found != allowances.end() && found->second.count > 0;
  }
  int64_t SecondsFor(std::string_view id, Economy::PrologueWork work, int32_t level) const override {
    // -1 means not covered, which keeps it apart from a covered job of 0 seconds.
    return Covers(id, work, level) ? allowances.at(Key(std::string(id), work, level)).seconds : -1;
  }
  bool TryConsume(std::string_view id, Economy::PrologueWork work, int32_t level) override {
    if (!Covers(id, work, level)) return false;
    // A count of 2 allows two calls; the third finds 0 and is refused.
    --allowances.at(Key(std::string(id), work, level)).count;
    return true;
  }
  bool IsActive() const override { return active; }
  void Finish(int64_t at) override {
    // A second call keeps the first finishing time.
    if (!active) return;
    active = false;
    finishedAt = at;
  }

  bool active = true;
  int64_t finishedAt = 0;
  std::map<Key, Allowance> allowances;
};

}  // namespace QuarnHalvane::Testing
