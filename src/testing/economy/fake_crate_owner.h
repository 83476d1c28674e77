#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "economy/items/resource_crate_owner.h"

namespace QuarnHalvane::Testing {

// A holder of resource crates for tests and the playable slice, until the quest journal, the
// committee event and the shop hold their own. Quest-style owners drop a pack written to 0 and
// keep it aside, so that writing its count back returns it under its key, as the journal does.
class FakeCrateOwner final : public Economy::IResourceCrateOwner {
 public:
  struct Pack {
    int32_t Count = 1;
    std::map<std::string, int64_t> Contents;
    bool operator==(const Pack&) const = default;
  };

  explicit FakeCrateOwner(bool dropsEmptyPacks = false) : dropsEmptyPacks(dropsEmptyPacks) {}

  void Put(const std::string& id, Pack pack) { packs[id] = std::move(pack); }

  std::vector<Economy::ResourceCrateOwnerPack> CratePacks() const override {
    std::vector<Economy::ResourceCrateOwnerPack> shown;
    for (const auto& [id, pack] : packs) shown.push_back({id, pack.Count, pack.Contents});
    return shown;
  }

  void SetCrateCount(const std::string& id, int32_t count) override {
    ++writes;
    auto held = packs.find(id);
    if (held == packs.end()) {
      auto kept = removed.find(id);
      if (kept == removed.end() || count == 0) return;
      held = packs.emplace(id, std::move(kept->second)).first;
      removed.erase(kept);
    }
    if (dropsEmptyPacks && count == 0) {
      removed[id] = std::move(held->second);
      packs.erase(held);
      return;
    }
    held->second.Count = count;
  }

  const std::map<std::string, Pack>& Packs() const { return packs; }
  int32_t Writes() const { return writes; }

 private:
  bool dropsEmptyPacks;
  std::map<std::string, Pack> packs;
  std::map<std::string, Pack> removed;
  int32_t writes = 0;
};

}  // namespace QuarnHalvane::Testing
