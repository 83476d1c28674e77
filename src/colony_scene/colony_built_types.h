#pragma once

#include <string_view>

#include "engine/core/handle.h"

namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::ColonyScene {

// Answers whether the scene's session has built a type, as a walk of the scene for the session
// would, without walking it on every question: the session found is kept while it stays where
// the walk would find it (alive, not waiting to be destroyed, active), and looked for again once
// it is not, so a replaced session is found and a missing one is looked for at each question.
class ColonyBuiltTypes {
 public:
  bool IsBuilt(std::string_view technicalId);

 private:
  const Session::GameSession* Session();

  Engine::Handle<Session::GameSession> session;
};

}  // namespace QuarnHalvane::ColonyScene
