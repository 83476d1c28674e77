/*
 * Looks a type up in the building list of a session that is kept between questions and checked
 * again at each one.
 */
#include "colony_scene/colony_built_types.h"

#include "core/building_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "session/game_session.h"

namespace QuarnHalvane::ColonyScene {

const Session::GameSession* ColonyBuiltTypes::Session() {
  const Session::GameSession* kept = session.Get();
  // The component and its object tree are asked separately, since either can be waiting for
  // destruction while the other is not.
  if (kept && !kept->IsDestroyPending() && kept->GetGameObject().ActiveInHierarchy() &&
      !kept->GetGameObject().IsDestroyPendingInHierarchy())
    return kept;
  session = Engine::FindFirstObjectByType<Session::GameSession>();
  return session.Get();
}

bool ColonyBuiltTypes::IsBuilt(std::string_view technicalId) {
  const Session::GameSession* found = Session();
  const Economy::BuildingManager* manager = found ? found->Buildings() : nullptr;
  // Without a session or its manager, nothing counts as built.
  if (!manager) return false;
  for (const Economy::BuildingInstance* instance : manager->GetAll())
    if (instance && instance->Definition().id == technicalId && instance->IsBuilt()) return true;
  return false;
}

}  // namespace QuarnHalvane::ColonyScene
