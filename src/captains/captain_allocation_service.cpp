/*
 * Tells where a captain serves by asking the registered sources on each call, and stores no
 * placement itself. Sources are held as plain pointers, so one must be removed before it is
 * destroyed if the service is still in use.
 */
#include "captains/captain_allocation_service.h"

#include <algorithm>
#include <string>

#include "captains/captain_allocation_source.h"

namespace QuarnHalvane::Captains {

void CaptainAllocationService::AddSource(ICaptainAllocationSource* source) {
  // Null and repeated sources are ignored, so one removal is enough.
  if (!source || std::find(sources.begin(), sources.end(), source) != sources.end()) return;
  sources.push_back(source);
}

void CaptainAllocationService::RemoveSource(ICaptainAllocationSource* source) {
  sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

CaptainAllocation CaptainAllocationService::Find(std::string_view captainId) const {
  if (captainId.empty()) return CaptainAllocation::Free;
  for (const ICaptainAllocationSource* source : sources) {
    std::string ownerId;
    // The first source that holds the captain wins, so the order of adding decides between two
    // claims.
    if (source->TryFindHolder(captainId, ownerId)) return {source->OwnerKind(), std::move(ownerId)};
  }
  return CaptainAllocation::Free;
}

bool CaptainAllocationService::IsFreeFor(std::string_view captainId, CaptainOwnerKind kind,
                                         std::string_view ownerId) const {
  const CaptainAllocation allocation = Find(captainId);
  // A captain already serving under this same kind and owner counts as free for it.
  return allocation.IsFree() || (allocation.Kind == kind && allocation.OwnerId == ownerId);
}

}  // namespace QuarnHalvane::Captains
