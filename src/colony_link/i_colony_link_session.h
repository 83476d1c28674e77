#pragma once

namespace QuarnHalvane::ColonyLink {

// The game session as the colony's shared-world link sees it: the session's wiring fills it,
// so the link never includes the session. The link's outgoing and incoming sides grow it by
// what they read. Main thread only.
class IColonyLinkSession {
 public:
  virtual ~IColonyLinkSession() = default;
};

}  // namespace QuarnHalvane::ColonyLink
