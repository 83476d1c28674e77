#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/committee_save.h"
#include "economy/items/resource_crate_owner.h"

namespace QuarnHalvane::Committee {

// The committee ledger's unopened packs as resource crates. A pack opened to 0 stays in the
// ledger, so that writing a count back restores it under the same key. Does not own the record.
class CommitteeCrateOwner final : public Economy::IResourceCrateOwner {
 public:
  explicit CommitteeCrateOwner(Core::CommitteeSave& save) : save(save) {}

  std::vector<Economy::ResourceCrateOwnerPack> CratePacks() const override;
  // Sets the pack's count; a key without a pack is ignored.
  void SetCrateCount(const std::string& id, int32_t count) override;

 private:
  Core::CommitteeSave& save;
};

}  // namespace QuarnHalvane::Committee
