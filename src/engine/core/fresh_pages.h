#pragma once

#include <cstddef>

namespace Engine {

// Makes the pages of a block about to be written whole present in one call, rather than one
// fault each as the writes first reach them: a fault costs far more than the page itself. Only
// the pages the block alone covers, and only for a block of many; nothing where the system
// cannot. The contents stay as they were.
void PrefaultForWriting(void* data, size_t size);

}  // namespace Engine
