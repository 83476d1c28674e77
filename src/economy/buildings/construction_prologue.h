#pragma once

#include <cstdint>
#include <string_view>

#include "economy/buildings/prologue_work.h"

namespace QuarnHalvane::Economy {

// What the construction rules need of the opening route's support: whether a job (building
// kind id, work, level the job reaches) is paid for by the game, its fixed time, and the end
// of the prologue once the Command Centre stands high enough.
class IConstructionPrologue {
 public:
  virtual ~IConstructionPrologue() = default;

  virtual bool Covers(std::string_view buildingId, PrologueWork work, int32_t level) const = 0;
  // The fixed time of a covered job, or -1 when the job is not covered.
  virtual int64_t SecondsFor(std::string_view buildingId, PrologueWork work, int32_t level) const = 0;
  // Uses one allowance of a covered job; false when the job is not covered.
  virtual bool TryConsume(std::string_view buildingId, PrologueWork work, int32_t level) = 0;
  virtual bool IsActive() const = 0;
  // Ends an active prologue at that time.
  virtual void Finish(int64_t at) = 0;
};

}  // namespace QuarnHalvane::Economy
