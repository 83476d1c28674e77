#include "colony_scene/colony_scene_session.h"

#include "core/building_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "session/game_session.h"

namespace QuarnHalvane::ColonyScene {

namespace {

// Whether a walk of the current runtime's scenes reaches the session's object: it starts at the
// roots of the active scene and of the kept one, and goes no further into an object that is
// inactive or waits to be destroyed.
bool Reachable(const Session::GameSession& session) {
  if (session.IsDestroyPending()) return false;
  const Engine::GameObject* node = &session.GetGameObject();
  for (;; node = node->Parent()) {
    if (node->IsDestroyPending() || !node->ActiveInHierarchy()) return false;
    if (!node->Parent()) break;
  }
  const Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
  const Engine::Scene* scene = &node->GetScene();
  return scene == &scenes.ActiveScene() || scene == &scenes.KeptScene();
}

// The session found last, for every building.
Engine::Handle<Session::GameSession>& Kept() {
  static Engine::Handle<Session::GameSession> kept;
  return kept;
}

}  // namespace

const Session::GameSession* SceneSession() {
  const int live = Session::GameSession::LiveCount();
  if (live == 0) return nullptr;
  if (live == 1)
    if (const Session::GameSession* only = Kept().Get()) return Reachable(*only) ? only : nullptr;
  Session::GameSession* found = Engine::FindFirstObjectByType<Session::GameSession>();
  if (found) Kept() = found;
  return found;
}

bool SceneSessionHasBuilt(std::string_view technicalId) {
  const Session::GameSession* session = SceneSession();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  if (!manager) return false;
  for (const Economy::BuildingInstance* instance : manager->GetAll())
    if (instance && instance->Definition().id == technicalId && instance->IsBuilt()) return true;
  return false;
}

}  // namespace QuarnHalvane::ColonyScene
