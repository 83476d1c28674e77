#include "engine/input/clipboard.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace Engine::Clipboard {
namespace {

Sink& Replacement() {
  static Sink sink;
  return sink;
}

}  // namespace

bool SetText(std::string_view text) {
  if (const Sink& sink = Replacement()) return sink(text);
  // SDL keeps its clipboard on the video subsystem; without one there is nowhere to put it.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const std::string copy(text);
  return SDL_SetClipboardText(copy.c_str()) == 0;
}

void ReplaceForTests(Sink sink) { Replacement() = std::move(sink); }

}  // namespace Engine::Clipboard
