/*
 * Answers name and runtime through the owning game object, so a component must be attached before
 * these calls. Destruction is queued with the runtime.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {

const std::string& Component::Name() const { return gameObject->Name(); }

Runtime& Component::GetRuntime() const { return gameObject->GetRuntime(); }

bool Component::IsDestroyPendingInHierarchy() const {
  return IsDestroyPending() || gameObject->IsDestroyPendingInHierarchy();
}

void Component::ScheduleDestroy() { GetRuntime().QueueDestroy(*this); }

}  // namespace Engine
