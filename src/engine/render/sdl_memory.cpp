#include "engine/render/sdl_memory.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/fresh_pages.h"

namespace Engine {
namespace {

void* PrefaultedMalloc(size_t size) {
  void* block = std::malloc(size);
  PrefaultForWriting(block, size);
  return block;
}

void* PlainCalloc(size_t count, size_t size) { return std::calloc(count, size); }
void* PlainRealloc(void* block, size_t size) { return std::realloc(block, size); }
void PlainFree(void* block) { std::free(block); }

}  // namespace

void PrefaultSdlAllocations() {
  // calloc's blocks may stay partly unwritten, and fresh ones are zero already: they are left alone.
  static std::once_flag installed;
  std::call_once(installed, [] { SDL_SetMemoryFunctions(&PrefaultedMalloc, &PlainCalloc, &PlainRealloc, &PlainFree); });
}

}  // namespace Engine
