/*
 * Lists the saved packs as crate packs in the order the record holds them, empty ones included,
 * and writes new counts straight into that same record without ever adding a key.
 */
#include "committee/committee_crate_owner.h"

namespace QuarnHalvane::Committee {

std::vector<Economy::ResourceCrateOwnerPack> CommitteeCrateOwner::CratePacks() const {
  std::vector<Economy::ResourceCrateOwnerPack> packs;
  packs.reserve(save.Packs.size());
  for (const auto& [id, pack] : save.Packs) packs.push_back({id, pack.Count, pack.Resources});
  return packs;
}

void CommitteeCrateOwner::SetCrateCount(const std::string& id, int32_t count) {
  const auto found = save.Packs.find(id);
  if (found != save.Packs.end()) found->second.Count = count;
}

}  // namespace QuarnHalvane::Committee
