#pragma once

namespace QuarnHalvane::Economy {
class IResourceCrateOwner;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Testing {

// Hands a session resource crates before the services that own them exist: the quest journal's,
// the committee event's and the shop's packs (any may be null). The owners must outlive the
// session's use of them.
struct CrateOwnersSeam {
  static void Set(QuarnHalvane::Session::GameSession& session, Economy::IResourceCrateOwner* quest,
                  Economy::IResourceCrateOwner* event, Economy::IResourceCrateOwner* choice);
};

}  // namespace QuarnHalvane::Testing
