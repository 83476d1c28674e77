#pragma once

namespace Engine {

// Gives SDL's allocations of large blocks (surfaces, which SDL clears whole at once) their pages
// in one call each (PrefaultForWriting), through SDL's memory functions, which keep malloc's and
// free's own: blocks from before stay as valid as ever. Once is enough; safe to call again.
void PrefaultSdlAllocations();

}  // namespace Engine
