#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QuarnHalvane::Economy {

// One owned pack as its owner shows it to the crate planner.
struct ResourceCrateOwnerPack {
  // The key of the pack in its owner's dictionary.
  std::string Id;
  // Crates of this pack still owned.
  int32_t Count = 0;
  // What one crate gives (for a choice pack: what each resource choice gives).
  std::map<std::string, int64_t> Contents;
};

// A holder of the player's resource crates (the quest journal, the committee event, the shop).
// ResourceCrates reads the packs through it and writes opened counts back.
class IResourceCrateOwner {
 public:
  virtual ~IResourceCrateOwner() = default;

  // Every pack, in ordinal order of the keys.
  virtual std::vector<ResourceCrateOwnerPack> CratePacks() const = 0;
  // Writes a new count for the pack under the key; the owner decides what a count of 0 means
  // for it (a quest pack leaves the journal, another pack stays at 0). Writing the count read
  // before puts the pack back as it was.
  virtual void SetCrateCount(const std::string& id, int32_t count) = 0;
};

}  // namespace QuarnHalvane::Economy
