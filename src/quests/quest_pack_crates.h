#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/save/quest_resource_pack.h"
#include "economy/items/resource_crate_owner.h"

namespace QuarnHalvane::Quests {

class QuestService;

// The quest journal's packs as the crate planner sees them: each pack is one crate of its Metal
// and Ionex. Opening a pack (a count of 0) takes it out of the journal; any other count puts
// the same pack back under its key, so a command that fails after its crates opened loses none.
class QuestPackCrates : public Economy::IResourceCrateOwner {
 public:
  explicit QuestPackCrates(QuestService& quests) : quests(quests) {}

  std::vector<Economy::ResourceCrateOwnerPack> CratePacks() const override;
  void SetCrateCount(const std::string& id, int32_t count) override;

 private:
  QuestService& quests;
  // Packs opened here, until a count puts them back.
  std::map<std::string, Core::QuestResourcePack> opened;
};

}  // namespace QuarnHalvane::Quests
