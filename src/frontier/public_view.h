#pragma once

#include "core/save/test_world_state.h"

namespace QuarnHalvane::Frontier {

// The server side of the shared-world protocol: the document reduced to what one player's
// client may see. It speaks the colony-link protocol, shows the harvest fields active at the
// document's settled time as their public markers, and keeps of the expeditions only those
// under way (not complete, with a carrier on its march), each down to its owner, the order's
// id, operation, slot and target, and where the carrier and its march are. The harvest ledger,
// the rallies and their rewards stay on the server. The source is left as it was.
Core::TestWorldState PublicView(const Core::TestWorldState& source);

}  // namespace QuarnHalvane::Frontier
