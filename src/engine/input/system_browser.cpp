#include "engine/input/system_browser.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace Engine::SystemBrowser {
namespace {

Sink& Replacement() {
  static Sink sink;
  return sink;
}

// Only the secure scheme, and no control characters a shell or browser could read as more.
bool Secure(std::string_view url) {
  if (!url.starts_with("https://") || url.size() <= 8) return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;
  return true;
}

}  // namespace

bool Open(std::string_view url) {
  if (!Secure(url)) return false;
  if (const Sink& sink = Replacement()) return sink(url);
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const std::string copy(url);
  return SDL_OpenURL(copy.c_str()) == 0;
}

void ReplaceForTests(Sink sink) { Replacement() = std::move(sink); }

}  // namespace Engine::SystemBrowser
