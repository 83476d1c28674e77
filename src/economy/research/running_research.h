#pragma once

#include <cstdint>

namespace QuarnHalvane::Economy {

// What the population allocation needs of research: its running jobs stretched or shrunk when
// the research speed changes. Research implements it; the allocation works without it.
class IRunningResearch {
 public:
  virtual ~IRunningResearch() = default;

  // previous and next are the ResearchSpeed multipliers before and after a change at timestamp.
  virtual void RescaleRemainingResearch(int64_t timestamp, float previous, float next) = 0;
};

}  // namespace QuarnHalvane::Economy
