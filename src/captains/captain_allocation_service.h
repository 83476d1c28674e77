#pragma once

#include <string_view>
#include <vector>

#include "captains/captain_allocation.h"

namespace QuarnHalvane::Captains {

class ICaptainAllocationSource;

// The one authority on where a captain serves. It keeps only its sources, asked in the order
// they were added; the first that holds the captain wins.
class CaptainAllocationService {
 public:
  // A null source or one already present is ignored.
  void AddSource(ICaptainAllocationSource* source);
  void RemoveSource(ICaptainAllocationSource* source);
  const std::vector<ICaptainAllocationSource*>& Sources() const { return sources; }

  // Free for an empty id, without asking any source.
  CaptainAllocation Find(std::string_view captainId) const;
  bool IsFree(std::string_view captainId) const { return Find(captainId).IsFree(); }
  // Free, or held by exactly that duty: a captain may be placed again where it already serves.
  bool IsFreeFor(std::string_view captainId, CaptainOwnerKind kind, std::string_view ownerId) const;

 private:
  std::vector<ICaptainAllocationSource*> sources;
};

}  // namespace QuarnHalvane::Captains
