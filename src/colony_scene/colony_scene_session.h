#pragma once

#include <string_view>

namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::ColonyScene {

// The session a walk of the scene (FindFirstObjectByType) gives now, which every scene building
// asks for at each refresh, found without walking the scene each time: while it is the only
// session there is, the walk gives it exactly when it is reachable (active, nothing on its way
// up waiting to be destroyed, in the active or the kept scene), so the one found last is kept
// and only checked; with none there is nothing to find, and with more the scene is walked.
const Session::GameSession* SceneSession();

// Whether that session has a built building of the type.
bool SceneSessionHasBuilt(std::string_view technicalId);

}  // namespace QuarnHalvane::ColonyScene
