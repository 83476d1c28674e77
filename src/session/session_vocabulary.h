#pragma once

// The session composes the services in the game's shared vocabulary, so its code reads core's
// names as its own. Every file of the session includes this header.
namespace QuarnHalvane::Core {}

namespace QuarnHalvane::Session {
using namespace QuarnHalvane::Core;
}  // namespace QuarnHalvane::Session
