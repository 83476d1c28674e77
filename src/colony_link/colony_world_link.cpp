#include "colony_link/colony_world_link.h"

#include <utility>

namespace QuarnHalvane::ColonyLink {

ColonyWorldLink::ColonyWorldLink(IColonyLinkSession& session, std::optional<Core::ColonyLinkSave> saved)
    : session(session), state(saved ? std::move(*saved) : Core::ColonyLinkSave::New()) {}

void ColonyWorldLink::Adopt(const Core::ColonyLinkSave& read) { state = read; }

}  // namespace QuarnHalvane::ColonyLink
