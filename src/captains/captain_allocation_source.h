#pragma once

#include <string>
#include <string_view>

#include "captains/captain_allocation.h"

namespace QuarnHalvane::Captains {

// A duty that holds captains (the march slots, the exploration runs, the garrison) and says
// which of its places holds one.
class ICaptainAllocationSource {
 public:
  virtual ~ICaptainAllocationSource() = default;
  virtual CaptainOwnerKind OwnerKind() const = 0;
  // True with the place's owner id when this duty holds the captain.
  virtual bool TryFindHolder(std::string_view captainId, std::string& ownerId) const = 0;
};

}  // namespace QuarnHalvane::Captains
