#pragma once

#include <optional>

#include "core/save/colony_link_save.h"

namespace QuarnHalvane::ColonyLink {

class IColonyLinkSession;

// The colony's link to the shared world, one per session for the life of its scene: the saved
// link state (the orders out in the shared world, what was applied, recalls, unloaded cargo,
// claims, stored items, the automatic rally) and whether a request of it is in flight.
class ColonyWorldLink {
 public:
  // `saved` is the save's link; without one the link starts a new state.
  ColonyWorldLink(IColonyLinkSession& session, std::optional<Core::ColonyLinkSave> saved);
  ColonyWorldLink(const ColonyWorldLink&) = delete;
  ColonyWorldLink& operator=(const ColonyWorldLink&) = delete;

  // Never null, and the same object for the life of the link.
  const Core::ColonyLinkSave& State() const { return state; }
  // Takes every field of a server's copy into the held state, which stays the same object.
  void Adopt(const Core::ColonyLinkSave& read);

  // True while the link's requests are in flight; blocks what must not overlap them.
  bool NetworkBusy() const { return networkBusy; }
  void SetNetworkBusy(bool value) { networkBusy = value; }

 private:
  [[maybe_unused]] IColonyLinkSession& session;
  Core::ColonyLinkSave state;
  bool networkBusy = false;
};

}  // namespace QuarnHalvane::ColonyLink
