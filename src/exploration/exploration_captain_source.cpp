/*
 * Turns the manager's deployment check into a holder lookup, clearing the owner id on a miss so no
 * old value remains.
 */
#include "exploration/exploration_captain_source.h"

#include "exploration/exploration_manager.h"

namespace QuarnHalvane::Exploration {

bool ExplorationCaptainSource::TryFindHolder(std::string_view captainId, std::string& ownerId) const {
  if (manager == nullptr || !manager->IsDeployed(captainId)) {
    ownerId.clear();
    return false;
  }
  ownerId = std::string(captainId);
  return true;
}

}  // namespace QuarnHalvane::Exploration
