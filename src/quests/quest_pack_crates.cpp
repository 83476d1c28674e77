/*
 * Moves a pack between the journal and the opened map rather than copying it, so the pack put back
 * still has the contents it had when it was opened.
 */
#include "quests/quest_pack_crates.h"

#include <utility>

#include "quests/quest_service.h"

namespace QuarnHalvane::Quests {

std::vector<Economy::ResourceCrateOwnerPack> QuestPackCrates::CratePacks() const {
  std::vector<Economy::ResourceCrateOwnerPack> packs;
  for (const auto& [id, pack] : quests.Journal().Packs) {
    packs.push_back(Economy::ResourceCrateOwnerPack{id, 1, {{"Metal", pack.Metal}, {"Ionex", pack.Ionex}}});
  }
  return packs;
}

void QuestPackCrates::SetCrateCount(const std::string& id, int32_t count) {
  auto& packs = quests.Journal().Packs;
  if (count == 0) {
    const auto found = packs.find(id);
    if (found == packs.end()) return;
    opened.insert_or_assign(id, std::move(found->second));
    packs.erase(found);
    return;
  }
  // A pack not opened here has nothing to restore, so a nonzero count leaves the journal as it is.
  const auto kept = opened.find(id);
  if (kept == opened.end()) return;
  packs.insert_or_assign(id, std::move(kept->second));
  opened.erase(kept);
}

}  // namespace QuarnHalvane::Quests
